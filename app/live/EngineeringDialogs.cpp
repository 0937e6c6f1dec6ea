// EngineeringDialogs.cpp - engine switches, raw vendor requests and the A/D offset, for service work.
#include "app/live/EngineeringDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

#include "app/FrameMessage.h"
#include "app/LibraryApi.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/SystemErrorMessage.h"
#include "app/chrome/LookTexts.h"
#include "app/live/LiveFrames.h"
#include "app/live/VideoFrame.h"
#include "capture/CameraKind.h"
#include "commands/CommandNames.h"
#include "controls/WindowMessages.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/FramehubSwitches.h"
#include "platform/pixwork/PixworkIpp.h"

namespace {

constexpr int kVenReqRequest = 1039;
constexpr int kVenReqValue = 1041;
constexpr int kVenReqIndex = 1050;
constexpr int kVenReqLength = 1057;
constexpr int kVenReqBuffer = 1044;
constexpr int kAdOffsetApply = 1092;
constexpr int kSecretFactoryOff = 1197;
constexpr int kSecretFactoryOn = 1207;
constexpr int kSecretFrameRate = 1041;
constexpr int kSecretFrameRateSpin = 1155;
constexpr int kSecretIpp = 1059;
constexpr int kSecretSimd = 1066;
constexpr int kSecretLibraryIpp = 1172;
constexpr unsigned long kFrameRateChars = 5;
constexpr int kFrameRateLeast = 1, kFrameRateMost = 10000;
constexpr uint32_t kIppFlag = 0x2000;
constexpr uint32_t kSimdFlag = 0x4000;
constexpr int kIppStateByte = 0xFF;
// The network library's private flag that is set while factory mode is on.
constexpr uint32_t kNetFactoryFlag = 0x20;
// What the Secret dialog last sent to the capture engine, for the run.
bool factoryModeOff = false;
constexpr int32_t kEFail = int32_t(0x80004005);

std::string TrimEngineering(const wxString& text) {
    wxString copy = text;
    copy.Trim(true).Trim(false);
    return copy.utf8_string();
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void TellEngineering(wxWindow* parent, wxWindow* field, const char* key) {
    if (field) field->SetFocus();
    wxMessageBox(LookText(key), wxTheApp->GetAppDisplayName(), wxOK | wxICON_INFORMATION, parent);
}

wxBoxSizer* LabelledRow(wxWindow* parent, const wxString& label, wxWindow* control) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(control, 1);
    return row;
}

}  // namespace

bool ReadHexUShort(const std::string& text, uint16_t& value) {
    if (text.empty()) {
        value = 0;
        return true;
    }
    if (text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return HexDigitValue(c) >= 0; }))
        return false;
    value = uint16_t(std::strtoul(text.c_str(), nullptr, 16));
    return true;
}

bool ReadVenReqLength(const std::string& text, uint32_t& length) {
    length = 0;
    if (text.empty()) return true;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    if (end == text.c_str() || *end != '\0' || text[0] == '-' || value > 0xFFFF) return false;
    length = uint32_t(value);
    return true;
}

std::vector<uint8_t> FillVenReqBuffer(const std::string& text, uint32_t length) {
    std::vector<uint8_t> buffer(length, 0);
    for (size_t i = 0; i < length && 2 * i < text.size(); ++i) {
        const int high = HexDigitValue(text[2 * i]);
        const int low = 2 * i + 1 < text.size() ? HexDigitValue(text[2 * i + 1]) : -1;
        buffer[i] = uint8_t((high >= 0 ? high << 4 : 0) | (low >= 0 ? low : 0));
    }
    return buffer;
}

ICam* ActiveDriverCamera() {
    CVideoFrame* live = ActiveVideoFrame();
    // A network camera's interface is the network library's, no driver camera.
    return live && live->Source().kind == CameraDriver ? static_cast<ICam*>(live->Camera()) : nullptr;
}

CSecretDlg::CSecretDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Secret") {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* factory = new wxStaticBoxSizer(wxHORIZONTAL, this, "Factory Mode");
    factoryOff_ = new wxRadioButton(factory->GetStaticBox(), kSecretFactoryOff, "Disable", wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
    factoryOn_ = new wxRadioButton(factory->GetStaticBox(), kSecretFactoryOn, "Enable");
    (factoryModeOff ? factoryOff_ : factoryOn_)->SetValue(true);
    factory->Add(factoryOff_, 0, wxALL, 4);
    factory->Add(factoryOn_, 0, wxALL, 4);
    column->Add(factory, 0, wxEXPAND | wxALL, 6);
    auto* rateRow = new wxBoxSizer(wxHORIZONTAL);
    rate_ = new wxTextCtrl(this, kSecretFrameRate, wxString::Format("%u", framehub_get_framerate()));
    rate_->SetMaxLength(kFrameRateChars);
    rateSpin_ = new wxSpinButton(this, kSecretFrameRateSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    rateSpin_->SetRange(kFrameRateLeast, kFrameRateMost);
    rateSpin_->SetValue(int(framehub_get_framerate()));
    rateSpin_->Bind(wxEVT_SPIN,
                    [this](wxSpinEvent& e) { rate_->ChangeValue(wxString::Format("%d", e.GetPosition())); });
    rateRow->Add(LabelledRow(this, "Frame rate (%):", rate_), 1, wxALIGN_CENTER_VERTICAL);
    rateRow->Add(rateSpin_, 0, wxEXPAND);
    column->Add(rateRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    ipp_ = new wxCheckBox(this, kSecretIpp, "IPP");
    simd_ = new wxCheckBox(this, kSecretSimd, "SIMD");
    libraryIpp_ = new wxCheckBox(this, kSecretLibraryIpp, "OPENCV IPP");
    const uint32_t flags = g_zenvoycam.DllgetPrivateFlag ? g_zenvoycam.DllgetPrivateFlag() : 0;
    ipp_->SetValue((flags & kIppFlag) != 0);
    simd_->SetValue((flags & kSimdFlag) != 0);
    ipp_->Enable(g_zenvoycam.DllputPrivateFlag != nullptr);
    simd_->Enable(g_zenvoycam.DllputPrivateFlag != nullptr);
    // The state's low byte.
    libraryIpp_->SetValue((pwx_get_ipp() & kIppStateByte) != 0);
    for (wxCheckBox* box : {ipp_, simd_, libraryIpp_})
        column->Add(box, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    column->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(column);
    Bind(wxEVT_BUTTON, &CSecretDlg::OnOk, this, wxID_OK);
}

bool CSecretDlg::FactoryModeOff() {
    return factoryModeOff;
}

void CSecretDlg::OnOk(wxCommandEvent&) {
    pwx_set_ipp(libraryIpp_->GetValue());
    factoryModeOff = factoryOff_->GetValue();
    framehub_factorymode(!factoryModeOff);
    if (g_orielnam.PriFlag) g_orielnam.PriFlag(factoryModeOff ? 0 : kNetFactoryFlag, kNetFactoryFlag);
    if (g_zenvoycam.DllputPrivateFlag) {
        g_zenvoycam.DllputPrivateFlag(ipp_->GetValue() ? kIppFlag : 0, kIppFlag);
        g_zenvoycam.DllputPrivateFlag(simd_->GetValue() ? kSimdFlag : 0, kSimdFlag);
    }
    framehub_set_framerate(uint32_t(std::strtoul(TrimEngineering(rate_->GetValue()).c_str(), nullptr, 10)));
    EndModal(wxID_OK);
}

CVenReqDlg::CVenReqDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "VenReq", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxMINIMIZE_BOX) {
    SetName("VenReq");
    auto* column = new wxBoxSizer(wxVERTICAL);
    direction_ = new wxChoice(this, 1143);
    direction_->Append("OUT");
    direction_->Append("IN");
    direction_->SetSelection(0);
    column->Add(LabelledRow(this, "Direction:", direction_), 0, wxEXPAND | wxALL, 6);
    const std::pair<int, const char*> fields[] = {{kVenReqRequest, "Request:"},
                                                  {kVenReqValue, "Value:"},
                                                  {kVenReqIndex, "Index:"},
                                                  {kVenReqLength, "Length:"},
                                                  {kVenReqBuffer, "Buffer:"}};
    for (const auto& [id, label] : fields)
        column->Add(LabelledRow(this, label, new wxTextCtrl(this, id)), 0,
                    wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    obscure_ = new wxCheckBox(this, 1059, "Obscure");
    column->Add(obscure_, 0, wxLEFT | wxBOTTOM, 6);
    result_ = new wxStaticText(this, 1141, "RESULT:");
    column->Add(result_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "Send"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 6);
    SetSizerAndFit(column);
    SetMinSize(wxSize(320, -1));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Send(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, wxID_CANCEL);
}

wxTextCtrl* CVenReqDlg::Field(int id) const {
    return static_cast<wxTextCtrl*>(FindWindow(id));
}

bool CVenReqDlg::ReadField(int id, uint16_t& value) {
    if (ReadHexUShort(TrimEngineering(Field(id)->GetValue()), value)) return true;
    TellEngineering(this, Field(id), "ids_inputv");
    return false;
}

void CVenReqDlg::Send() {
    ICam* camera = ActiveDriverCamera();
    if (!camera) return;
    uint16_t request = 0;
    uint16_t value = 0;
    uint16_t index = 0;
    if (!ReadField(kVenReqRequest, request) || !ReadField(kVenReqValue, value) ||
        !ReadField(kVenReqIndex, index))
        return;
    uint32_t length = 0;
    if (!ReadVenReqLength(TrimEngineering(Field(kVenReqLength)->GetValue()), length))
        return TellEngineering(this, Field(kVenReqLength), "ids_inputv");
    const bool in = direction_->GetSelection() != 0;
    std::vector<uint8_t> buffer =
        in ? std::vector<uint8_t>(length, 0)
           : FillVenReqBuffer(TrimEngineering(Field(kVenReqBuffer)->GetValue()), length);
    uint32_t transferred = 0;
    const int32_t hr = camera->VenReq(obscure_->GetValue() ? 1 : 0, uint8_t(request & 0xFF), in ? 1 : 0,
                                      index, value, length ? buffer.data() : nullptr, length, &transferred);
    if (hr < 0) {
        if (in) Field(kVenReqBuffer)->ChangeValue("");
        result_->SetLabel(hr == kEFail ? wxString("HRESULT: FAIL")
                                       : wxString::Format("HRESULT: 0x%08x", unsigned(hr)));
        return;
    }
    if (in) {
        Field(kVenReqLength)->ChangeValue(wxString::Format("%x", transferred));
        std::string hex;
        for (uint32_t i = 0; i < transferred && i < buffer.size(); ++i)
            hex += wxString::Format("%02x", buffer[i]).utf8_string();
        Field(kVenReqBuffer)->ChangeValue(wxString::FromUTF8(hex));
    }
    result_->SetLabel("HRESULT: OK");
}

CAdOffsetDlg::CAdOffsetDlg(wxWindow* parent, Profile& profile)
    : wxDialog(parent, wxID_ANY, "A/D Offset"), profile_(profile) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    edit_ = new wxTextCtrl(this, 1039);
    edit_->SetMaxLength(4);
    edit_->ChangeValue(wxString::Format(
        "%d", std::clamp<int>(int16_t(profile_.GetInt("Settings", "AdOffset", 0)), -255, 255)));
    auto* spin =
        new wxSpinButton(this, 1149, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    spin->SetRange(-255, 255);
    long current = 0;
    spin->SetValue(edit_->GetValue().ToLong(&current) ? int(current) : 0);
    spin->Bind(wxEVT_SPIN,
               [this](wxSpinEvent& e) { edit_->ChangeValue(wxString::Format("%d", e.GetPosition())); });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(edit_, 1);
    row->Add(spin);
    row->Add(new wxStaticText(this, wxID_ANY, "[-255, 255]"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    column->Add(row, 0, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, kAdOffsetApply, "Apply"));
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 6);
    SetSizerAndFit(column);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { SendOffset(); }, kAdOffsetApply);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (SendOffset()) EndModal(wxID_OK);
        },
        wxID_OK);
}

bool CAdOffsetDlg::SendOffset() {
    ICam* camera = ActiveDriverCamera();
    if (!camera) return false;
    const std::string text = TrimEngineering(edit_->GetValue());
    int16_t offset = -32768;
    if (!text.empty()) {
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        if (end == text.c_str() || *end != '\0') {
            TellEngineering(this, edit_, "ids_inputv");
            return false;
        }
        if (value < -255 || value > 255) {
            TellEngineering(this, edit_, "ids_outofrange");
            return false;
        }
        offset = int16_t(value);
    }
    const int32_t hr = camera->WritePtr("~adoffset", &offset, sizeof offset);
    if (hr < 0) {
        ShowSystemErrorMessage(this, hr);
        return false;
    }
    if (!text.empty()) profile_.WriteInt("Settings", "AdOffset", offset);
    return true;
}

std::vector<wxAcceleratorEntry> EngineeringAccelerators() {
    return {{wxACCEL_CTRL | wxACCEL_ALT | wxACCEL_SHIFT, 'S', kCmdSecretDialog},
            {wxACCEL_CTRL | wxACCEL_ALT | wxACCEL_SHIFT, 'V', kCmdVendorRequest},
            {wxACCEL_CTRL | wxACCEL_ALT | wxACCEL_SHIFT, 'A', kCmdAdOffset}};
}

void BindEngineeringCommands(wxFrame& frame, Profile& profile) {
    // Space held as the command arrives, and for two of them the driver camera to talk to.
    auto allowed = [](bool needsCamera) {
        return wxGetKeyState(WXK_SPACE) && (!needsCamera || ActiveDriverCamera() != nullptr);
    };
    frame.Bind(
        wxEVT_MENU,
        [&frame, allowed](wxCommandEvent&) {
            if (!allowed(false)) return;
            const bool wasOff = CSecretDlg::FactoryModeOff();
            CSecretDlg dialog(&frame);
            if (dialog.ShowModal() != wxID_OK || CSecretDlg::FactoryModeOff() == wasOff) return;
            // Factory mode changes which devices the engine lists: the camera pane lists them again.
            auto* main = dynamic_cast<CMainFrame*>(&frame);
            if (main && main->liveFrames().EnumerateCaptureDevices())
                PostFrameMessage(&frame, kMsgDeviceListChanged, 0, 1);
        },
        kCmdSecretDialog);
    frame.Bind(
        wxEVT_MENU,
        [&frame, allowed](wxCommandEvent&) {
            if (!allowed(true)) return;
            auto* dialog = static_cast<CVenReqDlg*>(wxWindow::FindWindowByName("VenReq", &frame));
            if (!dialog) dialog = new CVenReqDlg(&frame);
            if (dialog->IsIconized()) dialog->Iconize(false);
            dialog->Show();
            dialog->Raise();
        },
        kCmdVendorRequest);
    frame.Bind(
        wxEVT_MENU,
        [&frame, &profile, allowed](wxCommandEvent&) {
            if (!allowed(true)) return;
            CAdOffsetDlg dialog(&frame, profile);
            dialog.ShowModal();
        },
        kCmdAdOffset);
}
