// GigeAddressDlg.h - the network address of a GigE camera: its record and the dialog that edits it.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <string>

class wxRadioButton;
class wxTextCtrl;

// The record the driver's "ip" key exchanges (49 bytes): the addressing mode (0 automatic link-local,
// 2 manual), the IPv4 address and the subnet mask, each first field in the highest byte.
#pragma pack(push, 1)
struct GigeAddressRecord {
    uint8_t mode;
    uint32_t address;
    uint8_t unused1[28];
    uint32_t mask;
    uint8_t unused2[12];
};
#pragma pack(pop)
static_assert(sizeof(GigeAddressRecord) == 49);

enum GigeAddressId : int {
    kGigeLinkLocal = 1197,
    kGigeManual = 1207,
    kGigeAddress = 2003,
    kGigeMask = 2004,
};
constexpr uint8_t kGigeModeLinkLocal = 0, kGigeModeManual = 2;

// A dotted IPv4 address ("192.168.1.20", white space around it allowed): four decimal fields of 0..255
// without signs; false for anything else.
bool ParseGigeAddress(const std::string& text, uint32_t* address);
// A subnet mask: a dotted address whose ones all lie before its zeros.
bool ParseGigeMask(const std::string& text, uint32_t* mask);
std::string GigeAddressText(uint32_t address);

// Edits a record: Manual or LLA, the address and the mask. OK closes only with a valid, non-zero address
// and a valid mask (an empty mask is 0); otherwise the field with the fault takes the focus and an
// information box with "ids_inputv" shows.
class CGigenetDlg : public wxDialog {
  public:
    CGigenetDlg(wxWindow* parent, const GigeAddressRecord& record);
    const GigeAddressRecord& Record() const { return record_; }

  private:
    void OnOk(wxCommandEvent&);
    void Refuse(wxTextCtrl* field);

    GigeAddressRecord record_;
    wxRadioButton* manual_ = nullptr;
    wxTextCtrl* address_ = nullptr;
    wxTextCtrl* mask_ = nullptr;
};
