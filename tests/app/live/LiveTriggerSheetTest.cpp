// The trigger options sheet of a live camera with I/O lines, opened in the real main window from the
// trigger group's "Options...": its pages in order, and the UART settings the program stored.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/timer.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LiveFrameFixture.h"
#include "camera/trigger/IoAdvancedPage.h"
#include "camera/trigger/TriggerGroup.h"
#include "camera/trigger/TriggerSheet.h"

namespace {

// The simulated ZG410 with four I/O lines, a UART and an exposure-active output; set before the driver
// library is loaded, taken back at the end for a run of the whole program in one process.
class LiveTriggerSheetTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        setenv("ZENVOYCAM_SIM_TEST_ROWS", "1", 1);
        setenv("ZENVOYCAM_SIM_DEVICES", "7F36", 1);
    }
    void TearDown() override {
        LiveFrameFixture::TearDown();
        setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 1);
        unsetenv("ZENVOYCAM_SIM_TEST_ROWS");
    }
};

// "Options..." in software trigger mode shows the Output, Sequence, I/O and Advanced pages in that order;
// the stored baud-rate index 7, past the list, opens as its last rate.
TEST_F(LiveTriggerSheetTest, OptionsShowsTheFourPagesAndTheStoredUartRate) {
    profile_.WriteInt("Settings", "UartEnable", 1);
    profile_.WriteInt("Settings", "UartBaudrate", 7);
    // The last trigger source, Software, keeps the trigger mode the software one.
    constexpr int kSoftwareSource = 5;
    profile_.WriteInt("CameraTrigger", "IoSource", kSoftwareSource);
    OpenMainFrame();
    CVideoFrame* live = OpenCamera("I/O lines");
    ASSERT_NE(live, nullptr);
    CCameraTriggerDlg* group = frame_->cameraPane()->TriggerGroup();
    ASSERT_NE(group, nullptr);
    GiveCameraPaneRoom(wxSize(300, 700));
    frame_->cameraPane()->ExpandGroup(group);
    GuiSettle(20);
    frame_->Raise();
    ClickControl(group->FindWindow(kTriggerModeRadio));
    ASSERT_TRUE(GuiWaitFor([] { return AppTriggerSession().mode == kTriggerSoftware; }, 3000));

    std::vector<std::string> captions;
    std::string baud;
    bool shot = false;
    wxTimer user;
    user.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        auto* sheet = ShownTopLevel<CTriggerSheet>();
        if (!sheet || !sheet->AdvancedPage()) return;
        user.Stop();
        wxBookCtrlBase* book = sheet->GetBookCtrl();
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            captions.push_back(book->GetPageText(i).utf8_string());
        book->SetSelection(size_t(book->FindPage(sheet->AdvancedPage())));
        baud = static_cast<wxChoice*>(sheet->AdvancedPage()->FindWindow(kAdvBaudRate))->GetStringSelection();
        sheet->Refresh();
        sheet->Update();
        GuiSettle(10);
        shot = SaveWindowShot(sheet, "live_trigger_sheet_advanced.png");
        ClickControl(sheet->FindWindow(wxID_CANCEL));
    });
    user.Start(100);
    ClickControl(group->FindWindow(kTriggerOptions));
    GuiWaitFor([&] { return !captions.empty() && !ShownTopLevel<CTriggerSheet>(); }, 10000);
    user.Stop();
    EXPECT_EQ(captions,
              (std::vector<std::string>{lingo_string_utf8("ids_ioctrlop"), lingo_string_utf8("ids_squ"),
                                        lingo_string_utf8("ids_ioctrl"), lingo_string_utf8("ids_adv")}));
    EXPECT_EQ(baud, "115200");
    EXPECT_TRUE(shot);
}

}  // namespace
