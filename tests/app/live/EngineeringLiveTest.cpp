// The service dialogs on the simulated ZG410, live in a real main window: Ctrl+Alt+Shift+V opens the
// vendor-request dialog only with Space held and a live driver camera, its request reaches the camera, and
// the A/D offset dialog stores "no offset" in the camera's EEPROM.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "LiveFrameFixture.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/chrome/LookTexts.h"
#include "app/live/EngineeringDialogs.h"
#include "app/live/LiveFrames.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/lingo/Lingo.h"

namespace {

// The vendor-request dialog's fields.
constexpr int kVenReqRequestField = 1039;
constexpr int kVenReqLengthField = 1057;
constexpr int kVenReqBufferField = 1044;

void ServiceClick(wxWindow* window) {
    ClickControl(window);
}

// A click into the field, its text selected and replaced by what is typed (nothing clears it).
void ServiceType(wxTextCtrl* field, const char* text) {
    ASSERT_NE(field, nullptr);
    ServiceClick(field);
    field->SelectAll();
    wxUIActionSimulator keys;
    keys.Char(WXK_DELETE);
    if (*text) keys.Text(text);
    EXPECT_TRUE(GuiWaitFor([&] { return field->GetValue() == text; }, 5000))
        << text << " typed, the field holds " << field->GetValue();
}

// The person at the screen: message boxes are read and answered Yes or OK; a modal dialog runs `step`
// inside its own loop and is cancelled after it.
class ServiceDialogHook : public DialogAnswers {
  public:
    ServiceDialogHook()
        : DialogAnswers([this](wxDialog* dialog) {
              return step ? RunOnceShown(dialog, std::exchange(step, nullptr)) : wxID_CANCEL;
          }) {}

    std::function<void(wxDialog*)> step;
};

class EngineeringLiveTest : public LiveFrameFixture {
  protected:
    // These tests need the camera open, not its video: two frames a second leave the window free to answer.
    void SetUp() override {
        if (const char* interval = std::getenv("ZENVOYCAM_SIM_FRAME_MS")) frameInterval_ = interval;
        setenv("ZENVOYCAM_SIM_FRAME_MS", "500", 1);
    }

    // The main window with the simulated ZG410 live in it.
    CVideoFrame* StartLive() {
        OpenMainFrame({.size = {1200, 900}});
        if (HasFatalFailure()) return nullptr;
        return OpenZg410();
    }

    // A double click on the ZG410 in the camera list; its live window.
    CVideoFrame* OpenZg410() {
        const int row = CameraRow("410");
        if (row == wxNOT_FOUND) {
            ADD_FAILURE() << "no simulated ZG410 among the cameras";
            return nullptr;
        }
        DoubleClickCamera(row);
        GuiWaitFor([] { return ActiveDriverCamera() != nullptr; }, 5000);
        return ActiveVideoFrame();
    }

    void TearDown() override {
        LiveFrameFixture::TearDown();
        if (frameInterval_.empty())
            unsetenv("ZENVOYCAM_SIM_FRAME_MS");
        else
            setenv("ZENVOYCAM_SIM_FRAME_MS", frameInterval_.c_str(), 1);
    }

    // Ctrl+Alt+Shift and the letter, with Space held down or not, over the live video (where Space presses
    // no button), or over the empty window area when no live window is open (not the camera list, where
    // Space opens a camera).
    void PressServiceKeys(char letter, bool space = true) {
        frame_->Raise();
        if (CVideoFrame* live = ActiveVideoFrame())
            live->SetFocus();
        else
            frame_->GetClientWindow()->SetFocus();
        GuiSettle(3);
        ASSERT_EQ(dynamic_cast<wxButton*>(wxWindow::FindFocus()), nullptr);
        wxUIActionSimulator keys;
        if (space) keys.KeyDown(WXK_SPACE);
        GuiSettle(3);
        keys.Char(letter, wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT);
        GuiSettle(3);
        if (space) keys.KeyUp(WXK_SPACE);
        GuiSettle(3);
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

    ServiceDialogHook hook_;
    std::string frameInterval_;
};

// Without Space the keys do nothing over a live camera; with Space they need one.
TEST_F(EngineeringLiveTest, TheVendorKeysNeedSpaceAndALiveDriverCamera) {
    OpenMainFrame({.size = {1200, 900}});
    ASSERT_FALSE(HasFatalFailure());
    PressServiceKeys('v');
    EXPECT_EQ(VendorDialog(), nullptr);
    EXPECT_EQ(ActiveVideoFrame(), nullptr);
    ASSERT_NE(OpenZg410(), nullptr);
    PressServiceKeys('v', false);
    EXPECT_EQ(VendorDialog(), nullptr);
    EXPECT_TRUE(hook_.messages.empty());
}

TEST_F(EngineeringLiveTest, VendorRequestBytesAndTheEmptyAdOffsetReachTheCamera) {
    ASSERT_NE(StartLive(), nullptr);
    PressServiceKeys('v');
    CVenReqDlg* dialog = nullptr;
    ASSERT_TRUE(GuiWaitFor([&] { return (dialog = VendorDialog()) != nullptr; }, 3000));

    // OUT, request 0xEC (the camera's serial port), length 2: only the first two of the three bytes go.
    ServiceType(dialog->Field(kVenReqRequestField), "EC");
    ServiceType(dialog->Field(kVenReqLengthField), "2");
    ServiceType(dialog->Field(kVenReqBufferField), "1A2B3C");
    ServiceClick(dialog->FindWindow(wxID_OK));
    EXPECT_TRUE(GuiWaitFor([&] { return dialog->Result()->GetLabel() == "HRESULT: OK"; }, 5000))
        << dialog->Result()->GetLabel();
    EXPECT_EQ(SerialPortBytes(), (std::vector<uint8_t>{0x1A, 0x2B}));

    // A length past 0xFFFF is refused before anything is sent.
    ServiceType(dialog->Field(kVenReqLengthField), "10000");
    ServiceClick(dialog->FindWindow(wxID_OK));
    ASSERT_TRUE(GuiWaitFor([&] { return hook_.messages.size() == 1; }, 5000));
    EXPECT_EQ(hook_.messages[0], LookText("ids_inputv").utf8_string());
    EXPECT_TRUE(SerialPortBytes().empty());
    ServiceClick(dialog->FindWindow(wxID_CANCEL));
    EXPECT_TRUE(GuiWaitFor([] { return VendorDialog() == nullptr; }, 5000));

    // Ctrl+Alt+Shift+A: an empty offset sends -32768. The camera keeps it in its AD-offset record, and then
    // answers that it cannot put the offset into effect on its sensor, which the dialog reports.
    hook_.step = [](wxDialog* adOffset) {
        auto* offset = dynamic_cast<CAdOffsetDlg*>(adOffset);
        ASSERT_NE(offset, nullptr);
        ServiceType(offset->Edit(), "");
        ServiceClick(offset->FindWindow(wxID_OK));
    };
    PressServiceKeys('a');
    ASSERT_TRUE(GuiWaitFor([&] { return hook_.messages.size() >= 2; }, 5000));
    EXPECT_EQ(hook_.messages[1], LookText("ids_errgeneric").utf8_string() + "\n0x80004001");
    EXPECT_EQ(hook_.messages.size(), 2u);
    uint8_t record[20] = {};
    ASSERT_EQ(ActiveDriverCamera()->RdEEPROM(0, record, sizeof record), 20);
    const uint8_t expected[20] = {'$', '1', 'A', 0x00, 0x80, '#', '2', 'D'};
    EXPECT_EQ(std::vector<uint8_t>(record, record + 20), std::vector<uint8_t>(expected, expected + 20));
    EXPECT_EQ(profile_.GetInt("Settings", "AdOffset", 77), 77);
}

}  // namespace
