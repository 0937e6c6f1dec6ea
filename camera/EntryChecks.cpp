// EntryChecks.cpp - validated reading of dialog fields and the information messages they give.
#include "camera/EntryChecks.h"

#include <wx/msgdlg.h>

// The generic box needs the message dialog declarations first.
#include <wx/generic/msgdlgg.h>

#include <wx/textctrl.h>

#include "camera/EntryInput.h"
#include "camera/ExposureScale.h"
#include "platform/lingo/Lingo.h"

void TellPaneInfo(wxWindow* parent, wxWindow* focus, const std::string& text) {
    if (focus) focus->SetFocus();
    // The generic box runs the program's own event loop, so the message can be read and closed like
    // any other dialog of the program.
    wxGenericMessageDialog box(parent ? wxGetTopLevelParent(parent) : nullptr, wxString::FromUTF8(text),
                               wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                               wxOK | wxICON_INFORMATION);
    box.ShowModal();
}

void TellPaneInfoKey(wxWindow* parent, wxWindow* focus, const char* key) {
    TellPaneInfo(parent, focus, lingo_string_utf8(key));
}

void ShowExposureOutOfRange(wxWindow* parent, wxWindow* focus, uint32_t minimum, uint32_t maximum) {
    const wxString text = wxString::Format(wxString::FromUTF8(lingo_string_utf8("ids_exptimeoutofrange")),
                                           FormatExposureTime(minimum), FormatExposureTime(maximum));
    TellPaneInfo(parent, focus, text.utf8_string());
}

std::string DialogFieldText(wxWindow* dialog, int id) {
    auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    return field ? field->GetValue().utf8_string() : std::string();
}

namespace {

// Reads a field as an unsigned number at full width (0 when empty); false after telling "ids_inputv".
bool ReadUnsignedField(wxWindow* dialog, int id, uint64_t* value, int base, bool* empty = nullptr) {
    *value = 0;
    const EntryVerdict verdict = ParseUnsignedEntry(DialogFieldText(dialog, id), value, base);
    if (empty) *empty = verdict == EntryVerdict::Empty;
    if (verdict != EntryVerdict::Invalid) return true;
    TellPaneInfoKey(dialog, dialog->FindWindow(id), "ids_inputv");
    return false;
}

}  // namespace

bool GetDlgItemUShortChecked(wxWindow* dialog, int id, uint16_t* out, int base) {
    uint64_t value = 0;
    if (!ReadUnsignedField(dialog, id, &value, base)) return false;
    if (value > UINT16_MAX) {
        TellPaneInfoKey(dialog, dialog->FindWindow(id), "ids_outofrange");
        return false;
    }
    *out = static_cast<uint16_t>(value);
    return true;
}

bool GetDlgItemUIntChecked(wxWindow* dialog, int id, uint32_t* out, uint32_t low, uint32_t high) {
    uint64_t value = 0;
    bool empty = false;
    if (!ReadUnsignedField(dialog, id, &value, 10, &empty)) return false;
    if (!empty && (value < low || value > high)) {
        TellPaneInfoKey(dialog, dialog->FindWindow(id), "ids_outofrange");
        return false;
    }
    *out = static_cast<uint32_t>(value);
    return true;
}

bool GetAeMaxGainChecked(wxWindow* dialog, uint16_t* out, uint16_t high) {
    uint32_t value = 0;
    if (!GetDlgItemUIntChecked(dialog, 1041, &value, 100, high)) return false;
    *out = static_cast<uint16_t>(value);
    return true;
}
