// WxFileUiTest.cpp - tests that the layer-format reminder dialog answers by the button pressed.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>

#include "FileTestSupport.h"
#include "files/ImageSaver.h"
#include "files/WxFileUi.h"

namespace {

// Runs the real reminder without a user. The press has to be queued before the dialog opens,
// because the call that shows it does not return until a button has answered.
class WxFileUiTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForFileDialogs()); }

    // Presses a button of the reminder once it is shown, ticking "Don't remind later." first when asked.
    static void PressWhenShown(int buttonId, bool tick) {
        // CallAfter holds the press back until events are processed, which happens in the dialog's
        // own loop; run directly, it would find no button.
        wxTheApp->CallAfter([buttonId, tick] {
            wxWindow* button = wxWindow::FindWindowById(buttonId);
            ASSERT_NE(button, nullptr);
            wxWindow* dialog = wxGetTopLevelParent(button);
            for (wxWindow* child : dialog->GetChildren()) {
                if (auto* box = dynamic_cast<wxCheckBox*>(child)) box->SetValue(tick);
            }
            wxCommandEvent click(wxEVT_BUTTON, buttonId);
            click.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(click);
        });
    }
};

TEST_F(WxFileUiTest, ReminderAnswersReselectCancelAndContinue) {
    WxFileUi ui(nullptr);
    struct Case {
        int button;
        bool tick;
        int answer;
    };
    for (Case c : {Case{wxID_RETRY, false, kSaveReselect}, Case{wxID_CANCEL, true, kSaveCancelled},
                   Case{wxID_OK, false, kReminderContinue}}) {
        PressWhenShown(c.button, c.tick);
        // Starts as the opposite of the expected value, so the check below passes only if the
        // dialog wrote the tick back, even on Cancel.
        bool dontRemind = !c.tick;
        EXPECT_EQ(ui.AskLayerFormatReminder(70000, dontRemind), c.answer);
        EXPECT_EQ(dontRemind, c.tick);
    }
}

}  // namespace
