// IoAdvancedPage.h - the trigger sheet's advanced page: mixed triggering, UART, exposure-active output.
#pragma once

// Whether the software trigger stays usable while the external trigger is selected; the camera's UART
// on two GPIO lines with a one-byte send and a two-byte receive for testing; the exposure-active output
// with its start and end lines; and the exposure time of the low-power mode.

#include <wx/panel.h>

#include <cstdint>
#include <functional>

class ICam;
class SettingsStore;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

enum IoAdvancedPageId : int {
    kAdvLowPower = 1039,
    kAdvTx = 1041,
    kAdvEndLine = 1044,
    kAdvRx = 1050,
    kAdvStartLine = 1057,
    kAdvMix = 1059,
    kAdvSend = 1101,
    kAdvRecv = 1131,
    kAdvLowPowerLabel = 1141,
    kAdvBaudRate = 1143,
    kAdvLineMode = 1147,
    kAdvStartLineSpin = 1149,
    kAdvExposureActiveMode = 1156,
    kAdvEndLineSpin = 1167,
    kAdvUartEnable = 1172,
};

// The UART settings the live frame keeps for its camera; the page changes them and stores each change.
struct UartSettings {
    bool enable = false;
    bool lineMode = false;  // false: Tx on GPIO 0, Rx on GPIO 1
    int baud = 0;           // index into 9600, 19200, 38400, 57600, 115200
};

class CIoAdvancedPage : public wxPanel {
  public:
    // `mixChanged` runs after Apply changed the session's mix.
    CIoAdvancedPage(wxWindow* parent, ICam* camera, SettingsStore* store, UartSettings* uart,
                    std::function<void()> mixChanged);
    // False after telling the user of a bad field (the sheet stays open).
    bool Apply();

  private:
    void OnUartEnable();
    void OnBaudRate();
    void OnLineMode();
    void OnSend();
    void OnRecv();
    void EnableUartFields();
    void EnableLineFields();
    void WriteStore(const char* name, int value);

    ICam* camera_;
    SettingsStore* store_;
    UartSettings* uart_;
    std::function<void()> mixChanged_;
    bool lowPower_ = false;
    wxCheckBox* mix_ = nullptr;
    wxCheckBox* uartEnable_ = nullptr;
    wxChoice* baud_ = nullptr;
    wxChoice* lineMode_ = nullptr;
    wxTextCtrl* tx_ = nullptr;
    wxTextCtrl* rx_ = nullptr;
    wxChoice* exposureMode_ = nullptr;
};
