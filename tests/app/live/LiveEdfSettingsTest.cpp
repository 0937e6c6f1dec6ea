// LiveEdfSettingsTest.cpp - live focus stacking as its settings and the main window shape it: the status
// bar's layout while it stacks, the thumbnail strip on stopping, the calibration, the inset size and the
// automatic exposure set on the preferences' Misc page.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LiveFrameFixture.h"
#include "LiveMagnification.h"
#include "LiveSettingValues.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/edf/EdfView.h"
#include "app/edf/LiveEdf.h"
#include "app/images/BrowseCommand.h"
#include "app/live/VideoFrame.h"
#include "app/prefs/MiscPage.h"
#include "app/prefs/PreferencesSheet.h"
#include "app/prefs/TreeOptionsCtrl.h"
#include "browse/ThumbnailStrip.h"
#include "camera/ExposureGroup.h"
#include "camera/trigger/TriggerGroup.h"
#include "driver/include/zenvoycam.h"
#include "platform/lingo/Lingo.h"
#include "tests/camera/PaneGroupAccess.h"

namespace {

// The numbers ShownLayout() reports: the test expects 2 while the live window is active and 6
// while the stacking window is.
constexpr int kLiveLayout = 2;
constexpr int kEdfLayout = 6;
// Two pixels to the micrometre; any positive value would do, since the test compares the stack's
// resolution with the live view's rather than with a number of its own.
constexpr double kEdfPixelsPerMetre = 2000000;
constexpr int kDefaultInsetPercent = 25;
constexpr int kSmallestInsetPercent = 10;

class LiveEdfSettingsTest : public LiveFrameFixture {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenMainFrame()); }
    // GoogleTest calls this even when an assertion ended the test early, so a magnification chosen
    // in the body is dropped on failure too.
    void TearDown() override {
        LiveFrameFixture::TearDown();
        ForgetLiveTestMagnifications();
    }

    // An ASSERT in here returns from this helper alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Activate(wxMDIChildFrame* child) {
        child->Activate();
        ASSERT_TRUE(GuiWaitFor([&] { return frame_->GetActiveChild() == child; }));
    }

    int ShownLayout() const { return frame_->statusBar()->ShownLayout(); }

    // Preferences from the menu: on the Misc page each label (under its group, when one is given) is
    // clicked and Space pressed on it, then OK.
    struct Choice {
        const char* group;  // null: `label` is found anywhere in the tree
        const char* label;
    };
    // Space toggles a check box rather than setting it, so a choice only gives the expected value
    // from a known starting state: "Res" counts as 1 at first and is 0 afterwards. The steps are
    // handed to the driver before the menu opens the sheet, and return false while no sheet is
    // open. They refer to this function's locals, hence the wait for Finished() before it ends.
    void ChooseOnMiscPage(const std::vector<Choice>& choices) {
        int chosen = 0;
        driver_.Run({[&] {
                         auto* sheet = PaneDialogDriver::OpenDialog<CPreferencesSheet>();
                         if (!sheet) return false;
                         CMiscPage* misc = nullptr;
                         for (size_t i = 0; i < sheet->Pages().size(); ++i)
                             if (auto* page = dynamic_cast<CMiscPage*>(sheet->Pages()[i])) {
                                 sheet->GetBookCtrl()->SetSelection(i);
                                 misc = page;
                             }
                         GuiSettle(kGuiStepSettleRounds);
                         CTreeOptionsCtrl* tree = misc->Tree();
                         for (const Choice& c : choices) {
                             const wxTreeItemId item =
                                 c.group ? ChildLabelled(tree, misc->FindItem(c.group), c.label)
                                         : misc->FindItem(c.label);
                             // A label that isn't found is skipped, so the sheet still gets its
                             // OK; the count compared at the end then reports the miss.
                             if (!item.IsOk()) continue;
                             // Scrolled into view and settled first, because an item out of sight
                             // has no usable rectangle.
                             tree->EnsureVisible(item);
                             GuiSettle(kGuiStepSettleRounds);
                             wxRect rect;
                             // With true the rectangle covers the label's text without its image,
                             // so a point 4 pixels in hits the text: a rectangle at x 40, y 100
                             // and 20 high is clicked at (44, 110).
                             tree->GetBoundingRect(item, rect, true);
                             ClickAt(tree->ClientToScreen(wxPoint(rect.x + 4, rect.y + rect.height / 2)));
                             // Simulated keys go to whichever window has the focus, so the tree
                             // must have it before Space is sent.
                             tree->SetFocus();
                             GuiSettle(kGuiStepSettleRounds);
                             wxUIActionSimulator().Char(WXK_SPACE);
                             GuiSettle(kGuiStepSettleRounds);
                             ++chosen;
                         }
                         return true;
                     },
                     [&] {
                         auto* sheet = PaneDialogDriver::OpenDialog<CPreferencesSheet>();
                         if (!sheet) return false;
                         PaneDialogDriver::ClickButton(sheet->FindWindow(wxID_OK));
                         return true;
                     }});
        ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Preferences..."));
        // OK is pressed inside the last step, so both are awaited: the steps done and the sheet
        // gone. Callers read the profile right after this.
        ASSERT_TRUE(GuiWaitFor(
            [&] { return driver_.Finished() && !PaneDialogDriver::OpenDialog<CPreferencesSheet>(); },
            kGuiLongWaitMilliseconds));
        EXPECT_EQ(chosen, int(choices.size()));
    }

    // Looks at direct children only and compares the whole text, so "10%" is matched within its
    // own group. Without a match the returned id is invalid, which the caller's IsOk() catches.
    static wxTreeItemId ChildLabelled(CTreeOptionsCtrl* tree, wxTreeItemId parent, const wxString& label) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
             child = tree->GetNextChild(parent, cookie))
            if (tree->GetItemText(child) == label) return child;
        return wxTreeItemId();
    }

    PaneDialogDriver driver_;
};

TEST_F(LiveEdfSettingsTest, StatusBarStripCalibrationAndInsetSizeFollowTheSettings) {
    CVideoFrame* live = OpenCamera("410", 2);
    ASSERT_NE(live, nullptr);
    ASSERT_TRUE(ChooseLiveTestMagnification(frame_, u"10x", kEdfPixelsPerMetre));
    // The resolution has to be above 0 before it is noted: an uncalibrated stack reports 0, and
    // comparing 0 with 0 would prove nothing.
    ASSERT_TRUE(GuiWaitFor([&] { return live->View()->Layers().calibration.resolution > 0; }));
    const double liveResolution = live->View()->Layers().calibration.resolution;
    ASSERT_TRUE(
        ClickToolWithTip(*frame_->GetToolBar(), wxString::FromUTF8(lingo_string_utf8("ids_thumbnail"))));
    ASSERT_TRUE(GuiWaitFor([] { return CurrentThumbnailFrame() != nullptr; }));
    CThumbnailView* strip = CurrentThumbnailFrame()->view();

    // While it stacks the window has the live focus-stacking layout; the live window its own.
    ASSERT_NO_FATAL_FAILURE(Activate(live));
    ASSERT_NO_FATAL_FAILURE(ClickEdf(true));
    CEdfView* view = RunningLiveEdf();
    ASSERT_TRUE(GuiWaitFor([&] { return ShownLayout() == kEdfLayout; }));
    EXPECT_EQ(frame_->statusBar()->PaneIds(), (std::vector<int>{154, 152}));
    // The stack goes on running through these switches, so the layout must follow the active
    // window and not the mere fact that something is stacking.
    ASSERT_NO_FATAL_FAILURE(Activate(live));
    EXPECT_TRUE(GuiWaitFor([&] { return ShownLayout() == kLiveLayout; }));
    auto* edfFrame = static_cast<wxMDIChildFrame*>(view->GetParent());
    ASSERT_NO_FATAL_FAILURE(Activate(edfFrame));
    EXPECT_TRUE(GuiWaitFor([&] { return ShownLayout() == kEdfLayout; }));
    // Calibrated as the live video is ("Res" 1 without a stored value), the inset a quarter wide.
    EXPECT_DOUBLE_EQ(view->ImageInfo().Resolution(), liveResolution);
    EXPECT_EQ(view->InsetPercent(), kDefaultInsetPercent);
    EXPECT_TRUE(SaveWindowShot(frame_, "live-edf-status-bar.png"));

    // The smallest inset and no calibration chosen: the inset shrinks at once.
    ASSERT_NO_FATAL_FAILURE(
        ChooseOnMiscPage({{"Live Picture Size", "10%"}, {nullptr, "Calibrate the result with the current"}}));
    // The profile holds a code for the choice, not the percentage: "10%" is stored as 6, and the
    // view turns it back into 10.
    EXPECT_EQ(profile_.ReadInt("EDF", "Size"), 6);
    EXPECT_EQ(profile_.ReadInt("EDF", "Res"), 0);
    ASSERT_TRUE(GuiWaitFor([&] { return view->InsetPercent() == kSmallestInsetPercent; }));
    // Corner 1 is the bottom left. The expected width is a share of the view's present client
    // width, so it holds at whatever size the window has.
    EXPECT_EQ(view->GetInsetRect(1).Width(), view->GetClientSize().x * kSmallestInsetPercent / kWhole);

    // Stopped: the strip shows the still at once, and the status bar the image layout.
    ASSERT_NO_FATAL_FAILURE(Activate(edfFrame));
    // Checked before the stop, so that finding the view in the strip afterwards can only come from
    // stopping.
    EXPECT_TRUE(std::none_of(strip->Items().begin(), strip->Items().end(),
                             [&](const auto& item) { return item->m_view == view; }));
    // The same menu command stops a running stack. No wait follows, so the stack must have ended
    // and the strip been updated by the time the click returns.
    ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "EDF..."));
    ASSERT_EQ(RunningLiveEdf(), nullptr);
    // The image pointers are compared as well: an entry for the view that still showed another
    // picture would not pass.
    EXPECT_TRUE(std::any_of(strip->Items().begin(), strip->Items().end(), [&](const auto& item) {
        return item->m_view == view && item->m_imageShown == view->Image();
    }));
    EXPECT_TRUE(GuiWaitFor([&] { return ShownLayout() == kImageLayout; }));
    // "Res" has been 0 since the preferences closed, yet this still keeps its calibration: the
    // setting counts when a stack starts, unlike the inset size, which changed the running one.
    EXPECT_DOUBLE_EQ(view->ImageInfo().Resolution(), liveResolution);

    // The next stack starts uncalibrated with the small inset.
    ASSERT_NO_FATAL_FAILURE(Activate(live));
    ASSERT_NO_FATAL_FAILURE(ClickEdf(true));
    // The first stack's window stays open as a still, so the running view is fetched anew.
    CEdfView* next = RunningLiveEdf();
    EXPECT_EQ(next->ImageInfo().Resolution(), 0);
    EXPECT_EQ(next->InsetPercent(), kSmallestInsetPercent);
    ASSERT_NO_FATAL_FAILURE(ClickEdf(false));
}

// The check box and the camera are both asked, since either could change without the other.
TEST_F(LiveEdfSettingsTest, AutomaticExposureIsOffWhileStackingAsThePreferencesSay) {
    CVideoFrame* live = OpenCamera("410", 2);
    ASSERT_NE(live, nullptr);
    // The ZG410's exposure sits in its trigger group.
    CCameraTriggerDlg* exposure = frame_->cameraPane()->TriggerGroup();
    ASSERT_NE(exposure, nullptr);
    auto* box = dynamic_cast<wxCheckBox*>(exposure->FindWindow(kAutoExposureBox));
    ASSERT_NE(box, nullptr);
    // A click toggles, so it is made only when the box is clear. Automatic exposure must be on at
    // the start, or finding it off while stacking would show nothing.
    if (!box->GetValue()) ClickControl(box);
    ASSERT_TRUE(GuiWaitFor([&] { return box->GetValue(); }));

    auto* camera = static_cast<ICam*>(live->Camera());
    const auto cameraAutoExposure = [camera] {
        // Neither 0 nor 1, so a call that leaves the value untouched fails both comparisons below.
        int32_t on = -1;
        camera->get_AutoExpoEnable(&on);
        return on;
    };
    ASSERT_NO_FATAL_FAILURE(ClickEdf(true));
    EXPECT_FALSE(box->GetValue()) << "automatic exposure off while stacking";
    EXPECT_EQ(cameraAutoExposure(), 0);
    ASSERT_NO_FATAL_FAILURE(ClickEdf(false));
    EXPECT_TRUE(box->GetValue()) << "and on again after";
    EXPECT_EQ(cameraAutoExposure(), 1);

    // Unticked on the Misc page: the next stack leaves automatic exposure on.
    ASSERT_NO_FATAL_FAILURE(ChooseOnMiscPage({{nullptr, "Switch automatic exposure off while focus"}}));
    // The setting is worded as a switch-off: 0 means that stacking leaves automatic exposure
    // alone.
    EXPECT_EQ(profile_.ReadInt("EDF", "DisableAutoExpo"), 0);
    // The still left by the first stack is a window of its own, so the live one is brought to the
    // front before stacking again.
    ASSERT_NO_FATAL_FAILURE(Activate(live));
    ASSERT_NO_FATAL_FAILURE(ClickEdf(true));
    EXPECT_TRUE(box->GetValue());
    // Stopping must not disturb the box either when the start had switched nothing off.
    ASSERT_NO_FATAL_FAILURE(ClickEdf(false));
    EXPECT_TRUE(box->GetValue());
}

}  // namespace
