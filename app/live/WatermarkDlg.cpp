// WatermarkDlg.cpp - the Video Watermark dialog: an image or drawing laid over the live video.
#include "app/live/WatermarkDlg.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "camera/EntryChecks.h"
#include "camera/EntryInput.h"
#include "capture/LiveVideoGeometry.h"
#include "platform/framehub/FramehubOverlays.h"
#include "platform/framehub/WatermarkBitmap.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

constexpr int32_t kWatermarkRefused = static_cast<int32_t>(0x80070057);

wxString WaterLingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

bool IsDrawingFile(const wxString& name) {
    const wxString lower = name.Lower();
    return lower.EndsWith(".dxf") || lower.EndsWith(".dwg");
}

}  // namespace

int WatermarkTransparencyFromProfile(int stored) {
    const int low = stored & 0xFF;
    return low >= 100 ? 99 : low;
}

CWatermarkDlg::CWatermarkDlg(wxWindow* parent, FramehubHandle handle, int value)
    : wxDialog(parent, wxID_ANY, "Video Watermark"), transparency(value), handle_(handle) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, "Image File:"), 0, wxLEFT | wxTOP, 8);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    fileRow->Add(new wxTextCtrl(this, kFileId, wxString(), wxDefaultPosition, wxSize(320, -1)), 1, wxEXPAND);
    fileRow->Add(new wxButton(this, kBrowseId, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0,
                 wxLEFT, 4);
    column->Add(fileRow, 0, wxEXPAND | wxALL, 8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Transparent (%):"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    auto* edit = new wxTextCtrl(this, kTransparencyId, wxString::Format("%d", value), wxDefaultPosition,
                                wxSize(50, -1), wxTE_RIGHT);
    edit->SetMaxLength(2);
    row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
    auto* spin =
        new wxSpinButton(this, kUpDownId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    spin->SetRange(0, 99);
    spin->SetValue(value);
    spin->Bind(wxEVT_SPIN, [edit](wxSpinEvent& event) {
        edit->ChangeValue(wxString::Format("%d", event.GetPosition()));
    });
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(row, 0, wxALL, 8);
    column->Add(new wxStaticText(this, wxID_ANY,
                                 "Use Shift + Up/Down/Left/Right arrow key to move the watermark.\n"
                                 "Use Shift + Ctrl + Left/Right arrow key to rotate the watermark."),
                0, wxALL, 8);
    column->Add(new wxStaticText(
                    this, wxID_ANY,
                    "For 32 bits bmp, use the alpha channel.\nFor 24 bits bmp, when transparency is set to "
                    "0%, the first pixel will be used as the color key, otherwise, the transparency will "
                    "work if set to other value between 1% and 99%."),
                0, wxALL, 8);
    column->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    Bind(wxEVT_BUTTON, &CWatermarkDlg::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CWatermarkDlg::OnBrowse, this, kBrowseId);
}

void CWatermarkDlg::OnBrowse(wxCommandEvent&) {
    const wxString filter = wxString::Format(
        "%s|*.bmp;*.dxf;*.dwg|Bitmap Files|*.bmp|Drawing Exchange Format|*.dxf|AutoCAD Files|*.dwg|%s|*",
        WaterLingo("ids_allsupported"), WaterLingo("ids_allfiles"));
    wxFileDialog choose(this, wxString(), wxString(), wxString(), filter, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (choose.ShowModal() == wxID_OK)
        static_cast<wxTextCtrl*>(FindWindow(kFileId))->SetValue(choose.GetPath());
}

void CWatermarkDlg::TellFileError(const std::string& file) {
    TellPaneInfo(this, FindWindow(kFileId), lingo_string_utf8("ids_erropenfile") + ": " + file);
}

void CWatermarkDlg::OnOk(wxCommandEvent&) {
    const wxString file = wxString::FromUTF8(DialogFieldText(this, kFileId)).Trim(true).Trim(false);
    // Anything but a number from 0 to 99, an empty entry included, is out of range.
    uint64_t value = 0;
    if (ParseUnsignedEntry(DialogFieldText(this, kTransparencyId), &value) != EntryVerdict::Number ||
        value > 99) {
        TellPaneInfoKey(this, FindWindow(kTransparencyId), "ids_outofrange");
        return;
    }
    transparency = static_cast<int>(value);
    const std::u16string name = Utf8ToUtf16(file.utf8_string());
    std::vector<uint8_t> block;
    WatermarkSource source{nullptr, nullptr};
    if (!file.empty() && IsDrawingFile(file)) {
        source.drawing = name.c_str();
    } else if (!file.empty()) {
        std::ifstream in(file.utf8_string(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        const WatermarkLoad load =
            in.bad() ? WatermarkLoad::Unreadable : WatermarkFromBmp(bytes, transparency, &block);
        if (load == WatermarkLoad::NotTrueColour) {
            TellPaneInfoKey(this, nullptr, "ids_watermarkdlg24bit");
            return;
        }
        if (load != WatermarkLoad::Ok) {
            TellFileError(file.utf8_string());
            return;
        }
        source.bitmap = block.data();
    }
    if (handle_) {
        const LiveVideoGeometry& g = TheLiveVideoGeometry();
        if (framehub_set_water(handle_, &source, GetVideoWidth(g), GetVideoHeight(g), g.pixelsPerMetre) ==
            kWatermarkRefused)
            TellFileError(file.utf8_string());
    }
    EndModal(wxID_OK);
}
