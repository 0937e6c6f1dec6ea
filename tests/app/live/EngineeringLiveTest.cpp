// The service dialogs on the simulated ZG410, live in a real main window: Ctrl+Alt+Shift+V with Space held
// opens the vendor-request dialog only in developer mode, its request reaches the camera, and the A/D
// offset dialog stores "no offset" in the camera's EEPROM.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../WxTestApp.h"
#include "app/EngineeringDialogs.h"
#include "app/LiveFrames.h"
#include "app/LookTexts.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/VideoFrame.h"
#include "camera/CameraPane.h"
#include "driver/api/zenvoycam.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/lingo/Lingo.h"

namespace {

// The driver reads its simulator switch when it loads; the program's other live tests set the same.
const bool kServiceSimulatorOn = [] {
    setenv("ZENVOYCAM_SIM", "1", 0);
    setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 0);
    return true;
}();

// The vendor-request dialog's fields.
constexpr int kVenReqRequestField = 1039;
constexpr int kVenReqLengthField = 1057;
constexpr int kVenReqBufferField = 1044;

void ServiceSettle(int rounds = 3) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
}

bool ServiceWaitFor(const std::function<bool()>& condition, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        ServiceSettle(1);
        wxMilliSleep(5);
    }
    return condition();
}

void ServiceClick(wxWindow* window) {
    ASSERT_NE(window, nullptr);
    wxUIActionSimulator mouse;
    mouse.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
    ServiceSettle();
    mouse.MouseClick();
    ServiceSettle();
}

// A click into the field, its text selected and replaced by what is typed (nothing clears it).
void ServiceType(wxTextCtrl* field, const char* text) {
    ASSERT_NE(field, nullptr);
    ServiceClick(field);
    field->SelectAll();
    wxUIActionSimulator keys;
    keys.Char(WXK_DELETE);
    if (*text) keys.Text(text);
    EXPECT_TRUE(ServiceWaitFor([&] { return field->GetValue() == text; }, 5000)) << text;
}

// The person at the screen: message boxes are read and answered Yes or OK; a modal dialog runs `step`
// inside its own loop and is cancelled after it.
class ServiceDialogHook : public wxModalDialogHook {
  public:
    ServiceDialogHook() { Register(); }
    ~ServiceDialogHook() override { Unregister(); }

    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage().utf8_string());
            return box->GetMessageDialogStyle() & wxYES_NO ? wxID_YES : wxID_OK;
        }
        if (!step) return wxID_CANCEL;
        dialog->CallAfter([this, dialog] {
            ServiceWaitFor([dialog] { return dialog->IsShownOnScreen(); }, 2000);
            ServiceSettle();
            auto run = std::move(step);
            run(dialog);
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

    std::function<void(wxDialog*)> step;
    std::vector<std::string> messages;
};

class EngineeringLiveTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    // These tests need the camera open, not its video: two frames a second leave the window free to answer.
    void SetUp() override {
        if (const char* interval = std::getenv("ZENVOYCAM_SIM_FRAME_MS")) frameInterval_ = interval;
        setenv("ZENVOYCAM_SIM_FRAME_MS", "500", 1);
    }

    // The main window with the simulated ZG410 live in it.
    CVideoFrame* StartLive(bool developer) {
        EXPECT_TRUE(kServiceSimulatorOn);
        EXPECT_TRUE(lingo_init(std::string(RESOURCE_FOLDER) + "/lingo", "en"));
        ApplyProductDefaults(state_.config);
        state_.config.driverLibrary = "zenvoycam.dll";
        state_.switches.developerMode = developer;
        frame_ = new CMainFrame(state_, profile_, MainFramePaths{TEST_BINARY_DIR, RESOURCE_FOLDER});
        if (!frame_->LoadFrame(128)) return nullptr;
        frame_->SetSize(1200, 900);
        frame_->Show();
        frame_->Raise();
        EXPECT_TRUE(frame_->liveFrames().EnumerateCaptureDevices());
        SendFrameMessage(frame_, kMsgDeviceListChanged, 0, 1);
        ServiceSettle(20);
        wxListBox* list = nullptr;
        for (wxWindow* child : frame_->cameraPane()->GetChildren())
            if (auto* box = dynamic_cast<wxListBox*>(child)) list = box;
        if (!list) return nullptr;
        int row = -1;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            if (list->GetString(i).Contains("410")) row = int(i);
        if (row < 0) {
            ADD_FAILURE() << "no simulated ZG410 among " << list->GetCount() << " cameras";
            return nullptr;
        }
        int y = 0;
        while (y < list->GetClientSize().y && list->HitTest(wxPoint(12, y)) != row)
            ++y;
        for (int attempt = 0; attempt < 3 && !ActiveDriverCamera(); ++attempt) {
            frame_->Raise();
            ServiceSettle(5);
            wxUIActionSimulator mouse;
            mouse.MouseMove(list->ClientToScreen(wxPoint(12, y + 4)));
            ServiceSettle(5);
            mouse.MouseDblClick();
            ServiceWaitFor([] { return ActiveDriverCamera() != nullptr; }, 5000);
        }
        return ActiveVideoFrame();
    }

    void TearDown() override {
        if (frame_) frame_->Destroy();
        ServiceSettle(20);
        framehub_fini();
        if (frameInterval_.empty())
            unsetenv("ZENVOYCAM_SIM_FRAME_MS");
        else
            setenv("ZENVOYCAM_SIM_FRAME_MS", frameInterval_.c_str(), 1);
    }

    // Ctrl+Alt+Shift and the letter, with Space held down, over the live video (where Space presses no
    // button).
    void PressServiceKeys(char letter) {
        frame_->Raise();
        ActiveVideoFrame()->SetFocus();
        ServiceSettle();
        ASSERT_EQ(dynamic_cast<wxButton*>(wxWindow::FindFocus()), nullptr);
        wxUIActionSimulator keys;
        keys.KeyDown(WXK_SPACE);
        ServiceSettle();
        keys.Char(letter, wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT);
        ServiceSettle();
        keys.KeyUp(WXK_SPACE);
        ServiceSettle();
    }

    static CVenReqDlg* VendorDialog() {
        auto* dialog = dynamic_cast<CVenReqDlg*>(wxWindow::FindWindowByName("VenReq"));
        return dialog && dialog->IsShown() ? dialog : nullptr;
    }

    // What the camera's serial port holds: the simulated camera hands back what it was sent there.
    static std::vector<uint8_t> SerialPortBytes() {
        std::vector<uint8_t> bytes(16, 0);
        const int32_t n = ActiveDriverCamera()->read_UART(bytes.data(), uint32_t(bytes.size()));
        bytes.resize(n > 0 ? size_t(n) : 0);
        return bytes;
    }

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* frame_ = nullptr;
    ServiceDialogHook hook_;
    std::string frameInterval_;
};

TEST_F(EngineeringLiveTest, WithoutDeveloperModeTheVendorKeysDoNothing) {
    ASSERT_NE(StartLive(false), nullptr);
    PressServiceKeys('v');
    EXPECT_EQ(VendorDialog(), nullptr);
    EXPECT_TRUE(hook_.messages.empty());
}

TEST_F(EngineeringLiveTest, VendorRequestBytesAndTheEmptyAdOffsetReachTheCamera) {
    ASSERT_NE(StartLive(true), nullptr);
    PressServiceKeys('v');
    ASSERT_TRUE(ServiceWaitFor([&] { return hook_.messages.size() == 1; }, 5000));
    EXPECT_EQ(hook_.messages[0], LookText("ids_engineeringask").utf8_string());
    CVenReqDlg* dialog = nullptr;
    ASSERT_TRUE(ServiceWaitFor([&] { return (dialog = VendorDialog()) != nullptr; }, 3000));

    // OUT, request 0xEC (the camera's serial port), length 2: only the first two of the three bytes go.
    ServiceType(dialog->Field(kVenReqRequestField), "EC");
    ServiceType(dialog->Field(kVenReqLengthField), "2");
    ServiceType(dialog->Field(kVenReqBufferField), "1A2B3C");
    ServiceClick(dialog->FindWindow(wxID_OK));
    EXPECT_TRUE(ServiceWaitFor([&] { return dialog->Result()->GetLabel() == "HRESULT: OK"; }, 5000))
        << dialog->Result()->GetLabel();
    EXPECT_EQ(SerialPortBytes(), (std::vector<uint8_t>{0x1A, 0x2B}));

    // A length past 0xFFFF is refused before anything is sent.
    ServiceType(dialog->Field(kVenReqLengthField), "10000");
    ServiceClick(dialog->FindWindow(wxID_OK));
    ASSERT_TRUE(ServiceWaitFor([&] { return hook_.messages.size() == 2; }, 5000));
    EXPECT_EQ(hook_.messages[1], LookText("ids_inputv").utf8_string());
    EXPECT_TRUE(SerialPortBytes().empty());
    ServiceClick(dialog->FindWindow(wxID_CANCEL));
    EXPECT_TRUE(ServiceWaitFor([] { return VendorDialog() == nullptr; }, 5000));

    // Ctrl+Alt+Shift+A: an empty offset sends -32768. The camera keeps it in its AD-offset record, and then
    // answers that it cannot put the offset into effect on its sensor, which the dialog reports.
    hook_.step = [](wxDialog* adOffset) {
        auto* offset = dynamic_cast<CAdOffsetDlg*>(adOffset);
        ASSERT_NE(offset, nullptr);
        ServiceType(offset->Edit(), "");
        ServiceClick(offset->FindWindow(wxID_OK));
    };
    PressServiceKeys('a');
    ASSERT_TRUE(ServiceWaitFor([&] { return hook_.messages.size() >= 4; }, 5000));
    EXPECT_EQ(hook_.messages[3], LookText("ids_errgeneric").utf8_string() + "\n0x80004001");
    uint8_t record[20] = {};
    ASSERT_EQ(ActiveDriverCamera()->RdEEPROM(0, record, sizeof record), 20);
    const uint8_t expected[20] = {'$', '1', 'A', 0x00, 0x80, '#', '2', 'D'};
    EXPECT_EQ(std::vector<uint8_t>(record, record + 20), std::vector<uint8_t>(expected, expected + 20));
    EXPECT_EQ(profile_.GetInt("Settings", "AdOffset", 77), 77);
}

}  // namespace
