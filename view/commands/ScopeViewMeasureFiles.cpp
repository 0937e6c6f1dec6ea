// ScopeViewMeasureFiles.cpp - Layer > Import... and Export... of the image's measurements as a
// measurement file (.msm).
#include <wx/filedlg.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "commands/CommandNames.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

namespace {}  // namespace

// Reads a chosen measurement file into the view's layers, and wires the import and export menu
// commands with their enabling rules. Import keeps a blob of the current measurements, loads the
// file over them, and puts the blob back when the load fails. The calibration's resolution is
// restored on both paths, and OnLayersModified is called after a successful load, not after a
// restore.
bool CScopeView::ImportMeasurementFile(const std::string& path) {
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    // A damaged file leaves the measurements as they were; the image's own calibration always stays.
    std::vector<uint8_t> before(m_layers.GetBlobSize(true));
    // The result is remembered because a blob that was not written fully must not be loaded back.
    const bool kept = m_layers.SaveToBlob(before.data(), true);
    const double resolution = m_layers.calibration.resolution;
    const bool loaded = m_layers.LoadBlobFromFile(file.get());
    if (!loaded && kept) m_layers.LoadFromBlob(before.data(), before.size());
    // This comes after both the load and the restore, since either may overwrite the calibration.
    m_layers.calibration.resolution = resolution;
    if (loaded) OnLayersModified();
    Refresh(false);
    return loaded;
}

void CScopeView::BindMeasureFileCommands() {
    // Read once at binding and captured by value, so a later change does not reach these handlers.
    const bool astronomy = GetViewEnvironment().astronomy;
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            const wxString filter = wxString::Format("%s|%s|*.*", "Measurement Files|*.msm",
                                                     wxString::FromUTF8(lingo_string_utf8("ids_allfiles")));
            wxFileDialog dialog(this, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, filter,
                                wxFD_OPEN | wxFD_FILE_MUST_EXIST);
            if (dialog.ShowModal() == wxID_OK) ImportMeasurementFile(dialog.GetPath().utf8_string());
        },
        kCmdLayerImport);
    m_updateUi.Add([this, astronomy](wxUpdateUIEvent& e) { e.Enable(!astronomy && HasOverlayPicture()); },
                   kCmdLayerImport);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { m_layers.ExportMsm(); }, kCmdLayerExport);
    m_updateUi.Add(
        [this, astronomy](wxUpdateUIEvent& e) { e.Enable(!astronomy && m_layers.GetObjectCount() > 0); },
        kCmdLayerExport);
}
