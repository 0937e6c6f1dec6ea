// PaneMenu.h - the camera pane's right-click menu: configuration export, renaming, temperature log,
// test pattern, collapsing and expanding all groups.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <functional>
#include <string>

enum PaneMenuId : int {
    kPaneMenuCfgFile = 31673,
    kPaneMenuCfgEeprom = 31674,
    kPaneMenuCfgAddress = 31582,
    kPaneMenuTemperatureLog = 31231,
    kPaneMenuPatternNone = 30710,  // to 30714
    kPaneMenuRename = 31679,
    kPaneMenuGigeAddress = 31684,
    kPaneMenuCollapseAll = 30241,
    kPaneMenuExpandAll = 30240,
    kAddressEdit = 1039,
};

// One line of the exported temperature log: the sample's local time and degrees, ending in "\r\n".
std::string TemperatureLogLine(int64_t seconds, int16_t tenths);
// An EEPROM address as typed: "0x" or "0X" and hexadecimal, else decimal; empty is 0. False when
// anything follows the number or it does not fit 32 bits.
bool ParseEepromAddress(const std::string& text, uint32_t* address);
// The address as the driver's configuration export takes it: "0x%08x".
std::string EepromAddressText(uint32_t address);

// Asks for an EEPROM address (field 1039, "0x0" at first); OK only for a valid number.
class CAddressDlg : public wxDialog {
  public:
    explicit CAddressDlg(wxWindow* parent);
    uint32_t Address() const { return address_; }

  private:
    void OnOk(wxCommandEvent&);
    uint32_t address_ = 0;
};

// Where the menu's save dialogs ask for a file; the empty path cancels. Replaceable for tests.
using PaneMenuFileChooser =
    std::function<std::string(wxWindow* parent, const char* filter, const char* extension)>;
void SetPaneMenuFileChooser(PaneMenuFileChooser chooser);
