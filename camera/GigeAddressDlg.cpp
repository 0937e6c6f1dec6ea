// GigeAddressDlg.cpp - reading, checking and editing the network address of a GigE camera.
#include "camera/GigeAddressDlg.h"

#include <wx/button.h>
#include <wx/msgdlg.h>

// The generic box needs the message dialog declarations first.
#include <wx/generic/msgdlgg.h>

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/lingo/Lingo.h"

namespace {

constexpr int kGigeFields = 4;
constexpr int kGigeFieldMax = 255;
constexpr int kGigeFieldDigits = 3;

std::string GigeTrimmed(const std::string& text) {
    size_t first = 0, last = text.size();
    // std::isspace is undefined for negative values, so bytes above 0x7F need the cast to unsigned
    // char. Text that is all white space comes back empty.
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

}  // namespace

bool ParseGigeAddress(const std::string& text, uint32_t* address) {
    const std::string s = GigeTrimmed(text);
    uint32_t value = 0;
    size_t at = 0;
    for (int field = 0; field < kGigeFields; ++field) {
        if (field > 0) {
            if (at >= s.size() || s[at] != '.') return false;
            ++at;
        }
        int digits = 0, number = 0;
        // Three digits at most, so number cannot overflow. A fourth digit stays unread and then
        // fails the test for the dot or for the end of the text. Leading zeros stay decimal: 010
        // is 10.
        while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])) &&
               digits < kGigeFieldDigits) {
            number = number * 10 + (s[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || number > kGigeFieldMax) return false;
        value = value << 8 | static_cast<uint32_t>(number);
    }
    // Anything left after the fourth field, such as a fifth one, refuses the whole text; the
    // caller's value is written only after this test.
    if (at != s.size()) return false;
    *address = value;
    return true;
}

bool ParseGigeMask(const std::string& text, uint32_t* mask) {
    uint32_t value = 0;
    if (!ParseGigeAddress(text, &value)) return false;
    // Ones first: the inverted mask plus one is a power of two (or zero for the full mask).
    const uint32_t rest = ~value;
    if ((rest & (rest + 1)) != 0) return false;
    *mask = value;
    return true;
}

std::string GigeAddressText(uint32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF,
                  (address >> 8) & 0xFF, address & 0xFF);
    return text;
}

CGigenetDlg::CGigenetDlg(wxWindow* parent, const GigeAddressRecord& record)
    : wxDialog(parent, wxID_ANY, "IP Address"), record_(record) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP starts a new radio group and the Manual button created next joins it, so the
    // creation order of the two matters.
    auto* lla = new wxRadioButton(this, kGigeLinkLocal, "LLA", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    manual_ = new wxRadioButton(this, kGigeManual, "Manual");
    (record.mode == kGigeModeManual ? manual_ : lla)->SetValue(true);
    column->Add(lla, 0, wxALL, 4);
    column->Add(manual_, 0, wxALL, 4);
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    // A zero address or mask shows as an empty field rather than as 0.0.0.0.
    address_ = new wxTextCtrl(this, kGigeAddress, record.address ? GigeAddressText(record.address) : "");
    mask_ = new wxTextCtrl(this, kGigeMask, record.mask ? GigeAddressText(record.mask) : "");
    grid->Add(new wxStaticText(this, wxID_ANY, "IP Address:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(address_, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Subnet Mask:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(mask_, 1, wxEXPAND);
    column->Add(grid, 0, wxEXPAND | wxALL, 4);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(column);
    // OnOk does not skip the event, so the default OK handling of wxDialog does not run and the
    // dialog closes with OK only through EndModal.
    Bind(wxEVT_BUTTON, &CGigenetDlg::OnOk, this, wxID_OK);
}

void CGigenetDlg::Refuse(wxTextCtrl* field) {
    field->SetFocus();
    wxGenericMessageDialog box(this, wxString::FromUTF8(lingo_string_utf8("ids_inputv")), GetTitle(),
                               wxOK | wxICON_INFORMATION);
    box.ShowModal();
}

void CGigenetDlg::OnOk(wxCommandEvent&) {
    // Starting from zeros clears both unused ranges too, whatever the record passed to the
    // constructor held there.
    GigeAddressRecord record{};
    record.mode = manual_->GetValue() ? kGigeModeManual : kGigeModeLinkLocal;
    uint32_t address = 0, mask = 0;
    // A malformed or empty address, or a mask that is not one, goes nowhere: the dialog stays open.
    if (!ParseGigeAddress(address_->GetValue().utf8_string(), &address) || address == 0) {
        Refuse(address_);
        return;
    }
    const std::string maskText = mask_->GetValue().utf8_string();
    // The parser refuses empty text, so an empty mask is let through first and stays 0.
    if (!GigeTrimmed(maskText).empty() && !ParseGigeMask(maskText, &mask)) {
        Refuse(mask_);
        return;
    }
    record.address = address;
    record.mask = mask;
    // Replaced only after both fields pass; after a cancel or a refusal Record() still returns the
    // earlier record.
    record_ = record;
    EndModal(wxID_OK);
}
