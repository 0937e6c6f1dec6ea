// IoAdvancedPage.cpp - the advanced trigger page: its fields as the camera reports them, the UART
// buttons, and Apply in order up to the first bad field.
#include "camera/trigger/IoAdvancedPage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>

#include "camera/EntryChecks.h"
#include "camera/EntryInput.h"
#include "camera/trigger/TriggerGroup.h"
#include "driver/include/zenvoycam.h"
#include "files/SettingsStore.h"
#include "platform/lingo/Lingo.h"

namespace {

// I/O controls of the UART and the exposure-active output; all act on line 0.
constexpr uint32_t kCodeUartEnable = 42;
constexpr uint32_t kCodeUartBaudRate = 44;
constexpr uint32_t kCodeUartLineMode = 46;
constexpr uint32_t kCodeExposureActiveMode = 48;
constexpr uint32_t kCodeExposureStartLine = 50;
constexpr uint32_t kCodeExposureEndLine = 52;
// For example, the exposure-active mode is written with code 48 and read with code 47.
constexpr uint32_t kAdvReadOf = 1;  // a write code less this is its read code

// The position in this list, not the rate itself, is what the choice, the settings store and the
// camera exchange: index 4 means 115200. Reordering the list would change the meaning of stored
// settings.
const char* const kBaudRates[] = {"9600", "19200", "38400", "57600", "115200"};
constexpr int kLastBaudIndex = static_cast<int>(std::size(kBaudRates)) - 1;
// The start and end line fields are usable, and are sent by Apply, only in this mode.
constexpr int kExposureActiveLines = 0;  // the mode whose start and end lines the user sets
constexpr int kAdvHexBase = 16;
constexpr int kTxChars = 4;
constexpr uint32_t kRxBytes = 2;
constexpr int kUartSendOne = 1;

wxString AdvLingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// Builds a row of label, number field and spin button, with the sensor height as the largest spin
// value. The spin button writes into the field, while typing does not move the spin button.
wxTextCtrl* AddLineEdit(wxWindow* page, wxSizer* sizer, const char* label, int id, int spinId, int height) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(page, wxID_ANY, label), 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    auto* edit = new wxTextCtrl(page, id, "0", wxDefaultPosition, wxSize(90, -1));
    // The field takes as many characters as the height has digits: four for a height of 2160. This
    // limits the length and not the value, so 9999 can still be typed.
    edit->SetMaxLength(std::to_string(height).size());
    auto* spin = new wxSpinButton(page, spinId);
    spin->SetRange(0, height);
    spin->Bind(wxEVT_SPIN,
               [edit](wxSpinEvent& event) { edit->ChangeValue(std::to_string(event.GetPosition())); });
    row->Add(edit, 0, wxALL, 2);
    row->Add(spin, 0, wxALL, 2);
    sizer->Add(row, 0, wxEXPAND);
    return edit;
}

}  // namespace

CIoAdvancedPage::CIoAdvancedPage(wxWindow* parent, ICam* camera, SettingsStore* store, UartSettings* uart,
                                 std::function<void()> mixChanged)
    : wxPanel(parent), camera_(camera), store_(store), uart_(uart), mixChanged_(std::move(mixChanged)) {
    // The session tells which features the camera supports; those it lacks are shown but disabled.
    const TriggerSession& session = AppTriggerSession();
    auto* column = new wxBoxSizer(wxVERTICAL);
    mix_ = new wxCheckBox(this, kAdvMix, "Always enable software trigger");
    column->Add(mix_, 0, wxALL, 4);

    auto* uartBox = new wxStaticBoxSizer(wxVERTICAL, this, "UART");
    uartEnable_ = new wxCheckBox(this, kAdvUartEnable, "Enable");
    uartBox->Add(uartEnable_, 0, wxALL, 3);
    auto* grid = new wxFlexGridSizer(3, 2, 4);
    grid->Add(new wxStaticText(this, wxID_ANY, "Baud Rate:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    baud_ = new wxChoice(this, kAdvBaudRate);
    for (const char* rate : kBaudRates)
        baud_->Append(rate);
    grid->Add(baud_, 1, wxEXPAND | wxALL, 2);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, "Line Mode:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    lineMode_ = new wxChoice(this, kAdvLineMode);
    lineMode_->Append("TX(GPIO_0)/RX(GPIO_1)");
    lineMode_->Append("TX(GPIO_1)/RX(GPIO_0)");
    grid->Add(lineMode_, 1, wxEXPAND | wxALL, 2);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, wxID_ANY, "Tx:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    tx_ = new wxTextCtrl(this, kAdvTx, "");
    tx_->SetMaxLength(kTxChars);
    grid->Add(tx_, 1, wxEXPAND | wxALL, 2);
    grid->Add(new wxButton(this, kAdvSend, "Send"), 0, wxALL, 2);
    grid->Add(new wxStaticText(this, wxID_ANY, "Rx:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    rx_ = new wxTextCtrl(this, kAdvRx, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    grid->Add(rx_, 1, wxEXPAND | wxALL, 2);
    grid->Add(new wxButton(this, kAdvRecv, "Recv"), 0, wxALL, 2);
    uartBox->Add(grid, 0, wxEXPAND);
    column->Add(uartBox, 0, wxEXPAND | wxALL, 4);

    auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
    modeRow->Add(new wxStaticText(this, wxID_ANY, "Exposure Active Mode:"), 1,
                 wxALIGN_CENTER_VERTICAL | wxALL, 3);
    exposureMode_ = new wxChoice(this, kAdvExposureActiveMode);
    exposureMode_->Append(AdvLingo("ids_expactive0"));
    exposureMode_->Append(AdvLingo("ids_expactive1"));
    exposureMode_->SetSelection(0);
    modeRow->Add(exposureMode_, 0, wxALL, 2);
    column->Add(modeRow, 0, wxEXPAND);
    // If the size cannot be read, the height stays 0 and the spin buttons of both line fields are
    // limited to 0. A negative height is raised to 0 as well, which keeps the spin range valid.
    int32_t width = 0, height = 0;
    camera_->get_Size(&width, &height);
    height = std::max(height, 0);
    AddLineEdit(this, column, "Exposure Start Line:", kAdvStartLine, kAdvStartLineSpin, height);
    AddLineEdit(this, column, "Exposure End Line:", kAdvEndLine, kAdvEndLineSpin, height);

    auto* lowRow = new wxBoxSizer(wxHORIZONTAL);
    lowRow->Add(new wxStaticText(this, kAdvLowPowerLabel,
                                 wxString::Format("%s(%s):", AdvLingo("ids_lowpc"), AdvLingo("ids_us"))),
                1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    lowRow->Add(new wxTextCtrl(this, kAdvLowPower, "", wxDefaultPosition, wxSize(90, -1)), 0, wxALL, 2);
    column->Add(lowRow, 0, wxEXPAND);
    SetSizer(column);

    // The current mode and lines are read from the camera. A failed read, or a mode the choice has
    // no entry for, leaves the first mode selected; a line that cannot be read keeps its "0".
    if (session.exposureActiveSupported) {
        int32_t value = 0;
        if (camera_->IoControl(0, kCodeExposureActiveMode - kAdvReadOf, 0, &value) >= 0 && value >= 0 &&
            static_cast<unsigned>(value) < exposureMode_->GetCount())
            exposureMode_->SetSelection(value);
        // The two fields were made by AddLineEdit and are found again by id. The value is shown as
        // unsigned, matching how Apply parses it.
        for (const auto& [code, id] :
             {std::pair{kCodeExposureStartLine, kAdvStartLine}, std::pair{kCodeExposureEndLine, kAdvEndLine}})
            if (camera_->IoControl(0, code - kAdvReadOf, 0, &value) >= 0)
                dynamic_cast<wxTextCtrl*>(FindWindow(id))
                    ->ChangeValue(std::to_string(static_cast<uint32_t>(value)));
    } else {
        exposureMode_->Disable();
    }
    // Called once by hand after the mode is known, since selecting an entry from code raises no
    // choice event.
    EnableLineFields();
    exposureMode_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { EnableLineFields(); });

    mix_->SetValue(session.mix);

    // The saved UART settings are sent to the camera as the page opens, even when the UART is off.
    // The handlers are bound only in this branch, so they can rely on uart_ being set.
    if (session.uartSupported && uart_) {
        uartEnable_->SetValue(uart_->enable);
        // The saved index may be out of range; clamping turns 7 into 4, the last entry, and -1
        // into 0.
        baud_->SetSelection(std::clamp(uart_->baud, 0, kLastBaudIndex));
        lineMode_->SetSelection(uart_->lineMode ? 1 : 0);
        camera_->IoControl(0, kCodeUartEnable, uart_->enable ? 1 : 0, nullptr);
        camera_->IoControl(0, kCodeUartBaudRate, std::clamp(uart_->baud, 0, kLastBaudIndex), nullptr);
        camera_->IoControl(0, kCodeUartLineMode, uart_->lineMode ? 1 : 0, nullptr);
        uartEnable_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnUartEnable(); });
        baud_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnBaudRate(); });
        lineMode_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnLineMode(); });
        FindWindow(kAdvSend)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSend(); });
        FindWindow(kAdvRecv)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRecv(); });
        EnableUartFields();
    } else {
        baud_->SetSelection(0);
        lineMode_->SetSelection(0);
        for (int id : {kAdvUartEnable, kAdvTx, kAdvSend, kAdvRecv, kAdvBaudRate, kAdvLineMode})
            FindWindow(id)->Disable();
    }

    // A nonzero feature value means that the camera has a low power time. The same value is then
    // shown when the current setting cannot be read from the option.
    int32_t fallback = 0;
    lowPower_ = camera_->query_Feature("lowpowertime", &fallback) >= 0 && fallback != 0;
    auto* lowPower = dynamic_cast<wxTextCtrl*>(FindWindow(kAdvLowPower));
    if (lowPower_) {
        int32_t time = 0;
        if (camera_->get_Option(ZENVOYCAM_OPTION_LOW_POWER_EXPOTIME, &time) < 0) time = fallback;
        lowPower->ChangeValue(std::to_string(static_cast<uint32_t>(time)));
    } else {
        lowPower->Disable();
    }
}

// The page also works without a store; changes then reach only the settings in memory and the
// camera.
void CIoAdvancedPage::WriteStore(const char* name, int value) {
    if (store_) store_->WriteInt("Settings", name, value);
}

// Only sending and receiving depend on the enabled state here; the baud rate and the line mode can
// still be chosen while the UART is off. uart_ must be set.
void CIoAdvancedPage::EnableUartFields() {
    for (int id : {kAdvTx, kAdvSend, kAdvRecv})
        FindWindow(id)->Enable(uart_->enable);
}

// Both conditions are tested, because an unsupported camera also leaves the disabled choice at its
// first entry, which would otherwise enable the fields.
void CIoAdvancedPage::EnableLineFields() {
    const bool lines =
        AppTriggerSession().exposureActiveSupported && exposureMode_->GetSelection() == kExposureActiveLines;
    for (int id : {kAdvStartLine, kAdvStartLineSpin, kAdvEndLine, kAdvEndLineSpin})
        FindWindow(id)->Enable(lines);
}

// The rate and the line mode are applied after the new state is stored, because OnBaudRate and
// OnLineMode return at once while the UART is off. Choices made while it was off are thus saved
// and sent when it is switched on.
void CIoAdvancedPage::OnUartEnable() {
    const bool enable = uartEnable_->GetValue();
    if (enable != uart_->enable) {
        uart_->enable = enable;
        WriteStore("UartEnable", enable ? 1 : 0);
        camera_->IoControl(0, kCodeUartEnable, enable ? 1 : 0, nullptr);
    }
    OnBaudRate();
    OnLineMode();
    EnableUartFields();
}

void CIoAdvancedPage::OnBaudRate() {
    if (!uart_->enable) return;
    // GetSelection gives -1 when nothing is selected; the clamp turns that into the first rate.
    uart_->baud = std::clamp(baud_->GetSelection(), 0, kLastBaudIndex);
    WriteStore("UartBaudrate", uart_->baud);
    camera_->IoControl(0, kCodeUartBaudRate, uart_->baud, nullptr);
}

void CIoAdvancedPage::OnLineMode() {
    if (!uart_->enable) return;
    uart_->lineMode = lineMode_->GetSelection() == 1;
    WriteStore("UartLinemode", uart_->lineMode ? 1 : 0);
    camera_->IoControl(0, kCodeUartLineMode, uart_->lineMode ? 1 : 0, nullptr);
}

// The text is read as hexadecimal, so "1f" sends the single byte 31. An invalid entry is reported
// at the field and nothing is sent.
void CIoAdvancedPage::OnSend() {
    if (!uart_->enable) return;
    uint64_t value = 0;
    if (ParseUnsignedEntry(tx_->GetValue().utf8_string(), &value, kAdvHexBase) == EntryVerdict::Invalid) {
        TellPaneInfoKey(this, tx_, "ids_inputv");
        return;
    }
    const auto byte = static_cast<uint8_t>(value);
    camera_->write_UART(&byte, kUartSendOne);
}

void CIoAdvancedPage::OnRecv() {
    if (!uart_->enable) return;
    uint8_t bytes[kRxBytes] = {};
    // Two bytes are shown as one hexadecimal number with the first byte lowest: 0x34 followed by
    // 0x12 appears as "1234". Any other result is shown itself in eight digits, so -1 appears as
    // "ffffffff" and can be told from data by its length.
    const int32_t result = camera_->read_UART(bytes, kRxBytes);
    if (result == static_cast<int32_t>(kRxBytes))
        rx_->ChangeValue(wxString::Format("%04hx", static_cast<unsigned short>(bytes[0] | (bytes[1] << 8))));
    else
        rx_->ChangeValue(wxString::Format("%08x", static_cast<uint32_t>(result)));
}

// Returns false at the first field that fails its check. The low power time is checked before
// anything is written, although it is sent last, so a bad entry there leaves the camera and the
// session unchanged.
bool CIoAdvancedPage::Apply() {
    TriggerSession& session = AppTriggerSession();
    uint32_t lowPowerTime = 0;
    if (lowPower_ && !GetDlgItemUIntChecked(this, kAdvLowPower, &lowPowerTime, 0, UINT32_MAX)) return false;
    if (session.exposureActiveSupported) {
        const int mode = exposureMode_->GetSelection();
        if (mode == kExposureActiveLines) {
            // Both lines are checked before either is sent, so the camera never gets a new start
            // line together with a rejected end line. The mode follows once its lines are in
            // place.
            uint32_t start = 0, end = 0;
            if (!GetDlgItemUIntChecked(this, kAdvStartLine, &start, 0, UINT32_MAX)) return false;
            if (!GetDlgItemUIntChecked(this, kAdvEndLine, &end, 0, UINT32_MAX)) return false;
            camera_->IoControl(0, kCodeExposureStartLine, static_cast<int32_t>(start), nullptr);
            camera_->IoControl(0, kCodeExposureEndLine, static_cast<int32_t>(end), nullptr);
        }
        camera_->IoControl(0, kCodeExposureActiveMode, mode, nullptr);
    }
    // The session and the store are updated before mixChanged_ runs, so the callback already sees
    // the new value. Pressing Apply again without a change does not call it.
    if (mix_->GetValue() != session.mix) {
        session.mix = mix_->GetValue();
        WriteStore("TriggerMix", session.mix ? 1 : 0);
        if (mixChanged_) mixChanged_();
    }
    // Times above INT32_MAX travel as negative numbers with the same bits; the constructor
    // converts them back to unsigned for display.
    if (lowPower_)
        camera_->put_Option(ZENVOYCAM_OPTION_LOW_POWER_EXPOTIME, static_cast<int32_t>(lowPowerTime));
    return true;
}
