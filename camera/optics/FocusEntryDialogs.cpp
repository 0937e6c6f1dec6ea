// FocusEntryDialogs.cpp - the distance, step and zoom dialogs, each refusing a wrong entry with one
// message and staying open.
#include "camera/optics/FocusEntryDialogs.h"

#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "camera/EntryChecks.h"
#include "camera/optics/FocusScale.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Asks for a focus distance, a focus step or a zoom factor and keeps it only once it is valid.
// Each constructor builds its controls through BuildEntryDialog, puts the current value in the
// edit and binds OK to its own OnOk. Distance and zoom go through ReadScaledEntry, which turns a
// decimal entry into whole smaller units, while the step dialog parses an integer itself. A bad
// entry returns before any member changes, so the getters give the starting value until a good OK.
constexpr int kStepTextLength = 4;

// The text without surrounding white space.
std::string TrimmedEntry(const wxString& text) {
    std::string entry = text.utf8_string();
    const size_t start = entry.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return {};
    // For "  12 " the first character kept is at 2 and the last at 3, so the length is 3 - 2 + 1 =
    // 2.
    return entry.substr(start, entry.find_last_not_of(" \t\r\n") - start + 1);
}

// A typed number times `scale`, truncated, within [minimum, maximum]. The range is checked on the
// double, so a huge or non-finite entry is out of range instead of overflowing the conversion. On
// failure the lingo key of the message, else null.
const char* ReadScaledEntry(const wxString& text, int scale, int minimum, int maximum, int* out) {
    const std::string entry = TrimmedEntry(text);
    double number = 0;
    // from_chars ignores the locale, so the decimal separator is a point everywhere and "2,5"
    // stops at the comma.
    const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), number);
    // Requiring the parse to reach the end refuses trailing text such as "2.5x". A number too
    // large for a double is let through here, to be told as out of range below.
    if (entry.empty() || error == std::errc::invalid_argument || end != entry.data() + entry.size())
        return "ids_inputv";
    // Truncation comes before the range check: a zoom of 2.57 becomes 25.7, then 25, and passes a
    // maximum of 25.
    const double scaled = std::trunc(number * scale);
    // "nan" parses as a number and compares false with both limits, so only the isfinite test
    // stops it.
    if (error != std::errc() || !std::isfinite(scaled) || scaled < minimum || scaled > maximum)
        return "ids_outofrange";
    *out = static_cast<int>(scaled);
    return nullptr;
}

// The edit, a spin when given, the unit label after them, and OK / Cancel below.
wxTextCtrl* BuildEntryDialog(wxDialog* dialog, const char* name, const wxString& unit, bool spin) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* edit =
        new wxTextCtrl(dialog, kFocusEntryField, wxString(), wxDefaultPosition, wxSize(110, -1), wxTE_RIGHT);
    row->Add(edit, 1, wxALIGN_CENTER_VERTICAL);
    if (spin)
        row->Add(new wxSpinButton(dialog, kFocusEntrySpin, wxDefaultPosition, wxDefaultSize,
                                  wxSP_VERTICAL | wxSP_ARROW_KEYS),
                 0, wxALIGN_CENTER_VERTICAL);
    if (!unit.empty())
        row->Add(new wxStaticText(dialog, wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxEXPAND | wxALL, 8);
    column->Add(dialog->CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    dialog->SetSizerAndFit(column);
    lingo_dialog(dialog, name);
    dialog->CentreOnParent();
    return edit;
}

}  // namespace

CAf1Dlg::CAf1Dlg(wxWindow* parent, int minDistance, int maxDistance, int distance, const wxString& text)
    : wxDialog(parent, wxID_ANY, "Position"),
      minDistance_(minDistance),
      maxDistance_(maxDistance),
      distance_(distance),
      text_(text) {
    edit_ = BuildEntryDialog(this, "IDD_AF", "mm", false);
    edit_->ChangeValue(text);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void CAf1Dlg::OnOk() {
    int distance = 0;
    if (const char* key = ReadScaledEntry(edit_->GetValue(), kMicrometresPerMillimetre, minDistance_,
                                          maxDistance_, &distance)) {
        TellPaneInfoKey(this, edit_, key);
        return;
    }
    distance_ = distance;
    // The text is rebuilt from the stored distance, not from what was typed: 1.23456 is kept as
    // 1234 and shown as "1.23mm".
    text_ = wxString::Format("%.2fmm", static_cast<double>(distance) / kMicrometresPerMillimetre);
    EndModal(wxID_OK);
}

// The maximum comes before the minimum, as in CZoomDlg but unlike CAf1Dlg; a swapped pair still
// compiles.
CAf2Dlg::CAf2Dlg(wxWindow* parent, int maximum, int minimum, int value)
    : wxDialog(parent, wxID_ANY, "Position"), maximum_(maximum), minimum_(minimum), value_(value) {
    edit_ = BuildEntryDialog(this, "IDD_AF", wxString(), true);
    // The spin exists only because BuildEntryDialog was called with true, which the unchecked cast
    // relies on.
    auto* spin = static_cast<wxSpinButton*>(FindWindow(kFocusEntrySpin));
    spin->SetRange(minimum, maximum);
    spin->SetValue(value);
    // The spin only writes into the edit; OnOk reads the edit alone.
    spin->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
        edit_->ChangeValue(wxString::Format("%d", event.GetPosition()));
    });
    edit_->SetMaxLength(kStepTextLength);
    edit_->ChangeValue(wxString::Format("%u", static_cast<unsigned>(value)));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void CAf2Dlg::OnOk() {
    const std::string entry = TrimmedEntry(edit_->GetValue());
    int64_t value = 0;
    const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    // Only whole numbers pass: "4.5" stops at the point and gets the integer message.
    if (entry.empty() || error == std::errc::invalid_argument || end != entry.data() + entry.size()) {
        TellPaneInfoKey(this, edit_, "ids_integerinvalid");
        return;
    }
    // The error is tested first because an overflowing parse leaves value at 0, which could lie
    // within the range.
    if (error != std::errc() || value < minimum_ || value > maximum_) {
        TellPaneInfoKey(this, edit_, "ids_outofrange");
        return;
    }
    value_ = static_cast<int>(value);
    EndModal(wxID_OK);
}

CZoomDlg::CZoomDlg(wxWindow* parent, int maximum, int minimum, int value)
    : wxDialog(parent, wxID_ANY, "Zoom"), maximum_(maximum), minimum_(minimum), value_(value) {
    edit_ = BuildEntryDialog(this, "IDD_ZOOM", "X", false);
    // Tenths are shown as a factor, so 25 appears as "2.5", and OnOk turns "2.5" back into 25.
    edit_->ChangeValue(wxString::Format("%.1f", static_cast<double>(value) / kZoomTenthsPerFactor));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void CZoomDlg::OnOk() {
    int zoom = 0;
    if (const char* key =
            ReadScaledEntry(edit_->GetValue(), kZoomTenthsPerFactor, minimum_, maximum_, &zoom)) {
        TellPaneInfoKey(this, edit_, key);
        return;
    }
    value_ = zoom;
    EndModal(wxID_OK);
}
