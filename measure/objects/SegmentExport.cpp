// Export of an object's segment lengths and angles to the clipboard or a CSV file.
#include "measure/objects/SegmentExport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "measure/objects/MeasureSettings.h"
#include "measure/objects/Mobj.h"
#include "platform/lingo/Lingo.h"
#include "platform/picfile/SafeFileWriter.h"

std::string FormatSegmentValues(const Mobj& object, bool lengths) {
    const MeasureSettings& settings = GetMeasureSettings();
    uint32_t count = lengths ? object.GetSegmentLengthCount() : object.GetSegmentAngleCount();
    double factor = lengths ? 1.0 : settings.AngleFactor();
    std::string text;
    for (uint32_t i = 0; i < count; ++i) {
        double v = 0;
        bool ok = lengths ? object.GetSegmentLength(int(i), v) : object.GetSegmentAngle(int(i), v);
        if (!ok) continue;
        char value[64];
        std::snprintf(value, sizeof value, "%.*f", std::clamp(settings.decimals, 0, 6), v * factor);
        if (!text.empty()) text += ",";
        text += value;
    }
    return text;
}

bool WriteSegmentCsv(const std::string& path, const std::string& text) {
    return WriteFileSafely(path, [&](int fd) {
        bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
        return ::close(fd) == 0 && ok;
    });
}

void ExportSegmentValues(const Mobj& object, bool lengths, int mode, wxWindow* parent) {
    std::string text = FormatSegmentValues(object, lengths);
    if (text.empty()) return;
    if (mode == 0) {
        wxClipboardLocker locker;
        if (!locker) return;
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
        return;
    }
    if (mode != 1) return;
    wxString filter = wxString::Format("%s|%s|*.*", "CSV Files|*.csv",
                                       wxString::FromUTF8(lingo_string_utf8("ids_allfiles")));
    wxFileDialog dialog(parent, wxEmptyString, wxEmptyString, wxEmptyString, filter,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    std::string path = dialog.GetPath().utf8_string();
    if (path.find('.', path.find_last_of('/') + 1) == std::string::npos) path += ".csv";
    if (!WriteSegmentCsv(path, text))
        wxMessageBox(wxString::FromUTF8(path), wxString::FromUTF8(lingo_string_utf8("ids_errorfile")),
                     wxOK | wxICON_ERROR, parent);
}
