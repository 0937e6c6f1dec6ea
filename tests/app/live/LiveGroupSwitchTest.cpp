// The camera pane's group switches in a real main window with the simulated ZG410: a group the product
// configuration hides starts hidden, and the white-balance group switched off in the preferences leaves
// the pane at the next camera the pane attaches and comes back when switched on again.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/stattext.h>

#include <string>

#include "LiveFrameFixture.h"
#include "app/chrome/InterfaceStyles.h"
#include "app/prefs/MiscPage.h"
#include "app/prefs/PreferencesSheet.h"
#include "app/prefs/TreeOptionsCtrl.h"
#include "camera/ColorAdjustGroup.h"
#include "camera/WhiteBalanceGroup.h"
#include "tests/camera/PaneDialogDriver.h"

namespace {

// The product file's key "coloradjust": group 4.
constexpr int kColourAdjustGroup = 4;
constexpr int kWhiteBalanceGroup = 3;

class LiveGroupSwitchTest : public LiveFrameFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenMainFrame(
            {.configure = [this] { state_.config.hiddenCameraGroups = {kColourAdjustGroup}; }}));
    }

    template <class T>
    bool PaneShows() const {
        for (CCameraBaseDlg* group : frame_->cameraPane()->Groups())
            if (dynamic_cast<T*>(group)) return true;
        return false;
    }

    // Whether the pane lists a group of that number under its caption.
    bool PaneListsNumber(int number) const {
        for (int index = 1; index <= frame_->cameraPane()->GroupCount(); ++index)
            if (frame_->cameraPane()->GroupNumberAt(index) == number) return true;
        return false;
    }

    // Opens Preferences from the menu, ticks or clears "White Balance" among the camera pane's groups on
    // the Misc page with a click and the space bar, and confirms the sheet.
    void SwitchWhiteBalanceGroup(bool on) {
        bool toggled = false;
        driver_.Run({[&] {
                         auto* sheet = PaneDialogDriver::OpenDialog<CPreferencesSheet>();
                         if (!sheet) return false;
                         for (size_t i = 0; i < sheet->Pages().size(); ++i)
                             if (dynamic_cast<CMiscPage*>(sheet->Pages()[i]))
                                 sheet->GetBookCtrl()->SetSelection(i);
                         GuiSettle(kGuiStepSettleRounds);
                         CMiscPage* misc = nullptr;
                         for (CPreferencePage* page : sheet->Pages())
                             if (auto* found = dynamic_cast<CMiscPage*>(page)) misc = found;
                         CTreeOptionsCtrl* tree = misc->Tree();
                         const wxTreeItemId groups = misc->FindItem("Groups Shown");
                         if (!groups.IsOk()) return true;
                         wxTreeItemIdValue cookie;
                         wxTreeItemId item;
                         for (wxTreeItemId child = tree->GetFirstChild(groups, cookie); child.IsOk();
                              child = tree->GetNextChild(groups, cookie))
                             if (tree->GetItemText(child) == "White Balance") item = child;
                         bool checked = false;
                         if (!item.IsOk() || !tree->GetItemChecked(item, checked)) return true;
                         if (checked != on) {
                             tree->EnsureVisible(item);
                             GuiSettle(kGuiStepSettleRounds);
                             wxRect rect;
                             tree->GetBoundingRect(item, rect, true);
                             ClickAt(tree->ClientToScreen(wxPoint(rect.x + 4, rect.y + rect.height / 2)));
                             tree->SetFocus();
                             GuiSettle(kGuiStepSettleRounds);
                             wxUIActionSimulator().Char(WXK_SPACE);
                             GuiSettle(kGuiStepSettleRounds);
                         }
                         toggled = tree->GetItemChecked(item, checked) && checked == on;
                         return true;
                     },
                     [&] {
                         auto* sheet = PaneDialogDriver::OpenDialog<CPreferencesSheet>();
                         if (!sheet) return false;
                         PaneDialogDriver::ClickButton(sheet->FindWindow(wxID_OK));
                         return true;
                     }});
        ASSERT_TRUE(ClickFrameMenuLabelled(frame_, "Preferences..."));
        ASSERT_TRUE(GuiWaitFor(
            [&] { return driver_.Finished() && !PaneDialogDriver::OpenDialog<CPreferencesSheet>(); }, 8000));
        EXPECT_TRUE(toggled);
    }

    // The user closes the live frame and opens the camera again, so the pane attaches it anew.
    CVideoFrame* ReopenCamera(CVideoFrame* live) {
        live->Close(true);
        if (!GuiWaitFor([] { return ActiveVideoFrame() == nullptr; }, 3000)) return nullptr;
        return OpenCamera(0, 1);
    }

    PaneDialogDriver driver_;
};

TEST_F(LiveGroupSwitchTest, HiddenByTheProductAndSwitchedByTheUser) {
    CVideoFrame* live = OpenCamera(0, 1);
    ASSERT_NE(live, nullptr);
    // Hidden by the product configuration.
    EXPECT_FALSE(PaneShows<CCameraHSBDlg>());
    ASSERT_TRUE(PaneShows<CCameraWBTemptintDlg>());
    EXPECT_TRUE(PaneListsNumber(kWhiteBalanceGroup));

    SwitchWhiteBalanceGroup(false);
    EXPECT_EQ(profile_.GetInt("CameraSidebar", "3", -1), 0);
    live = ReopenCamera(live);
    ASSERT_NE(live, nullptr);
    EXPECT_FALSE(PaneShows<CCameraWBTemptintDlg>());
    EXPECT_FALSE(PaneListsNumber(kWhiteBalanceGroup));
    frame_->Raise();
    GuiSettle(10);
    SaveWindowShot(frame_->cameraPane(), "camera-pane-without-white-balance.png");

    SwitchWhiteBalanceGroup(true);
    live = ReopenCamera(live);
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(PaneShows<CCameraWBTemptintDlg>());
    EXPECT_TRUE(PaneListsNumber(kWhiteBalanceGroup));
    // The product's hidden group stays hidden meanwhile.
    EXPECT_FALSE(PaneShows<CCameraHSBDlg>());
}

// A style chosen after start-up reaches the groups the pane builds for a camera opened later.
TEST_F(LiveGroupSwitchTest, GroupsBuiltAfterAStyleChangeTakeItsColours) {
    ApplyInterfaceStyle(frame_, &frame_->dockManager(), kUiStyleSilver);
    CVideoFrame* live = OpenCamera(0, 1);
    ASSERT_NE(live, nullptr);
    ASSERT_FALSE(frame_->cameraPane()->Groups().empty());
    size_t texts = 0;
    for (CCameraBaseDlg* group : frame_->cameraPane()->Groups()) {
        EXPECT_EQ(RefFromColour(group->GetBackgroundColour()), GetDialogBackColor());
        for (wxWindow* child : group->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child)) {
                EXPECT_EQ(RefFromColour(text->GetForegroundColour()), GetDialogTextColor());
                ++texts;
            }
    }
    EXPECT_GT(texts, 0u);
    frame_->Raise();
    GuiSettle(10);
    SaveWindowShot(frame_->cameraPane(), "camera-pane-silver.png");
    ApplyInterfaceStyle(frame_, &frame_->dockManager(), 0);
}

}  // namespace
