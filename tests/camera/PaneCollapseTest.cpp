// PaneCollapseTest.cpp - collapsing and expanding the camera pane's groups by their captions and by the
// pane's right-click menu, the collapsed states kept in the profile, and the wheel that scrolls the pane.
#include <glib.h>
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "camera/CameraGroupCaption.h"
#include "camera/ExposureGroup.h"
#include "camera/PaneMenu.h"
#include "camera/RoiGroup.h"
#include "camera/presets/PresetGroup.h"
#include "tests/camera/PaneCameraFixture.h"
#include "tests/camera/PaneMenuKeys.h"
#include "view/NameDlg.h"

// Last: the X headers define macros such as None that other headers use as names.
#include "tests/support/WheelTurn.h"

namespace {

class CameraPaneCollapseTest : public PaneCameraFixture {
  protected:
    void SetUp() override { OpenCamera(RegisterNoTriggerZg410()); }

    // A pane on the profile with the camera attached as a live frame attaches it: the layout is rebuilt.
    CCameraPane* Attach() {
        frame_ = new wxFrame(nullptr, wxID_ANY, "pane", wxPoint(20, 20), wxSize(640, 760));
        pane_ = new CCameraPane(frame_, "", 0);
        pane_->AttachProfile(profile_, false);
        frame_->Show();
        frame_->Raise();
        pane_->RequestRebuild();
        pane_->SetCamera(camera_, camera_, CameraDriver, 0, model_);
        frame_->Layout();
        GuiSettle(kGuiStepSettleRounds);
        return pane_;
    }

    template <class T>
    T* Group() const {
        for (CCameraBaseDlg* group : pane_->Groups())
            if (auto* found = dynamic_cast<T*>(group)) return found;
        return nullptr;
    }

    void ChoosePaneMenuItem(wxWindow* at, std::initializer_list<const char*> path) {
        ChooseCameraPaneMenuItem(pane_, at, path);
    }

    std::vector<bool> Collapsed() const {
        std::vector<bool> states;
        for (int index = 1; index <= pane_->GroupCount(); ++index)
            states.push_back(pane_->IsGroupCollapsed(index));
        return states;
    }
};

// Attaching a camera rebuilds the groups with only the capture group open, whatever the profile holds;
// a click on a caption opens its group and a second click closes it again.
TEST_F(CameraPaneCollapseTest, AttachingLeavesOnlyTheCaptureGroupOpenAndCaptionsToggleTheirGroup) {
    profile_.ints["CameraPane\\Collapse11"] = 0;
    Attach();
    ASSERT_GE(pane_->GroupCount(), 5);
    EXPECT_EQ(pane_->GroupNumberAt(1), 0);
    EXPECT_FALSE(pane_->IsGroupCollapsed(1));
    for (int index = 2; index <= pane_->GroupCount(); ++index)
        EXPECT_TRUE(pane_->IsGroupCollapsed(index)) << "group " << pane_->GroupNumberAt(index);

    CCameraRoiDlg* roi = Group<CCameraRoiDlg>();
    ASSERT_NE(roi, nullptr);
    EXPECT_FALSE(roi->IsShown());
    EXPECT_EQ(pane_->TrackedCollapsed(CCameraPane::kTrackRoi), 1);
    wxWindow* caption = pane_->GroupCaption(roi);
    ASSERT_NE(caption, nullptr);
    ClickGroupCaption(caption);
    EXPECT_TRUE(roi->IsShown());
    EXPECT_TRUE(roi->IsShownOnScreen());
    EXPECT_EQ(pane_->TrackedCollapsed(CCameraPane::kTrackRoi), 0);
    // The groups below moved down to make room for the open group.
    CCameraPresetDlg* preset = Group<CCameraPresetDlg>();
    ASSERT_NE(preset, nullptr);
    EXPECT_GE(pane_->GroupCaption(preset)->GetPosition().y, roi->GetRect().GetBottom());
    ClickGroupCaption(caption);
    EXPECT_FALSE(roi->IsShown());
    EXPECT_EQ(pane_->TrackedCollapsed(CCameraPane::kTrackRoi), 1);
}

namespace {

// The captions of the pane's groups in the pane's order.
std::vector<CCameraGroupCaption*> GroupCaptions(wxWindow* window) {
    std::vector<CCameraGroupCaption*> captions;
    for (wxWindow* child : window->GetChildren()) {
        if (auto* caption = dynamic_cast<CCameraGroupCaption*>(child)) captions.push_back(caption);
        const std::vector<CCameraGroupCaption*> inside = GroupCaptions(child);
        captions.insert(captions.end(), inside.begin(), inside.end());
    }
    return captions;
}

// The group windows standing beside the captions, in the order they were made.
std::vector<CCameraBaseDlg*> MadeGroups(wxWindow* groupArea) {
    std::vector<CCameraBaseDlg*> groups;
    for (wxWindow* child : groupArea->GetChildren())
        if (auto* group = dynamic_cast<CCameraBaseDlg*>(child)) groups.push_back(group);
    return groups;
}

}  // namespace

// Without a camera only the open groups have windows; a collapsed group gets its window when its caption
// first opens it, between its caption and the next one, and attaching a camera makes every group.
TEST_F(CameraPaneCollapseTest, CollapsedGroupsAreMadeWhenFirstOpenedAndAllForACamera) {
    frame_ = new wxFrame(nullptr, wxID_ANY, "pane", wxPoint(20, 20), wxSize(640, 760));
    pane_ = new CCameraPane(frame_, "", 0);
    pane_->AttachProfile(profile_, false);
    frame_->Show();
    frame_->Raise();
    GuiSettle(kGuiStepSettleRounds);
    const std::vector<CCameraGroupCaption*> captions = GroupCaptions(pane_);
    ASSERT_GE(pane_->GroupCount(), 4);
    ASSERT_EQ(int(captions.size()), pane_->GroupCount());
    wxWindow* area = captions.front()->GetParent();
    ASSERT_EQ(MadeGroups(area).size(), 1u);
    EXPECT_EQ(pane_->GroupCaption(MadeGroups(area).front()), captions.front());
    EXPECT_TRUE(MadeGroups(area).front()->IsShownOnScreen());

    for (const int index : {pane_->GroupCount(), 2}) {
        CCameraGroupCaption* caption = captions[size_t(index) - 1];
        ASSERT_TRUE(pane_->IsGroupCollapsed(index));
        ScrollPaneGroupsTo(caption, 30);
        GuiSettle(kGuiStepSettleRounds);
        ClickGroupCaption(caption);
        ASSERT_TRUE(GuiWaitFor([&] { return !pane_->IsGroupCollapsed(index); })) << "group " << index;
        // The group follows its caption in the keyboard's order too.
        const std::vector<CCameraBaseDlg*> groups = MadeGroups(area);
        const auto found = std::find_if(groups.begin(), groups.end(), [&](CCameraBaseDlg* group) {
            return pane_->GroupCaption(group) == caption;
        });
        ASSERT_NE(found, groups.end()) << "group " << index;
        CCameraBaseDlg* made = *found;
        EXPECT_EQ(caption->GetNextSibling(), made);
        EXPECT_TRUE(made->IsShownOnScreen());
        EXPECT_FALSE(made->GetChildren().empty());
        EXPECT_GE(made->GetPosition().y, caption->GetRect().GetBottom());
        if (index < pane_->GroupCount()) {
            EXPECT_GE(captions[size_t(index)]->GetPosition().y, made->GetRect().GetBottom());
        }
    }
    EXPECT_EQ(MadeGroups(area).size(), 3u);
    pane_->SaveCollapsedStates();
    EXPECT_EQ(profile_.ints["CameraPane\\Collapse" + std::to_string(pane_->GroupNumberAt(2))], 0);
    EXPECT_EQ(profile_.ints["CameraPane\\Collapse" + std::to_string(pane_->GroupNumberAt(3))], 1);

    pane_->SetCamera(camera_, camera_, CameraDriver, 0, model_);
    GuiSettle(kGuiStepSettleRounds);
    const std::vector<CCameraGroupCaption*> attached = GroupCaptions(pane_);
    ASSERT_FALSE(attached.empty());
    EXPECT_EQ(int(MadeGroups(attached.front()->GetParent()).size()), pane_->GroupCount());
}

namespace {

// Counts the toolkit's critical warnings while it lives and keeps the last one.
class GtkCriticalCount {
  public:
    GtkCriticalCount() : handler_(g_log_set_handler("Gtk", G_LOG_LEVEL_CRITICAL, &Count, this)) {}
    ~GtkCriticalCount() { g_log_remove_handler("Gtk", handler_); }
    GtkCriticalCount(const GtkCriticalCount&) = delete;
    GtkCriticalCount& operator=(const GtkCriticalCount&) = delete;

    int count = 0;
    std::string last;

  private:
    static void Count(const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
        auto* counter = static_cast<GtkCriticalCount*>(self);
        ++counter->count;
        counter->last = message ? message : "";
    }
    guint handler_;
};

}  // namespace

// A wheel turned over a slider the user has not clicked scrolls the pane and leaves the camera's value
// alone.
TEST_F(CameraPaneCollapseTest, WheelOverAnUnfocusedSliderScrollsThePane) {
    Attach();
    auto* exposure = Group<CCameraExposureDlg>();
    ASSERT_NE(exposure, nullptr);
    if (!exposure->IsShown()) ClickGroupCaption(pane_->GroupCaption(exposure));
    ASSERT_TRUE(exposure->IsShown());
    // A short pane, so that its groups scroll.
    frame_->SetSize(wxSize(640, 360));
    frame_->Layout();
    GuiSettle(kGuiStepSettleRounds);
    wxScrolledWindow* area = PaneGroupScroller(exposure);
    ASSERT_NE(area, nullptr);
    wxSlider* slider = nullptr;
    for (wxWindow* child : exposure->GetChildren())
        if (auto* found = dynamic_cast<wxSlider*>(child); !slider && found && found->IsEnabled())
            slider = found;
    ASSERT_NE(slider, nullptr);
    area->Scroll(0, 0);
    int unitX = 0, unitY = 1;
    area->GetScrollPixelsPerUnit(&unitX, &unitY);
    const int sliderTop =
        area->CalcUnscrolledPosition(area->ScreenToClient(slider->GetScreenRect().GetLeftTop())).y;
    area->Scroll(0, std::max(0, sliderTop - 40) / std::max(1, unitY));
    GuiSettle(kGuiStepSettleRounds);
    ASSERT_TRUE(area->GetClientRect().Contains(area->ScreenToClient(slider->GetScreenRect().GetLeftTop())));
    ASSERT_NE(wxWindow::FindFocus(), slider);
    const int value = slider->GetValue();
    const int start = area->GetViewStart().y;

    wxUIActionSimulator().MouseMove(slider->GetScreenRect().GetPosition() + slider->GetSize() / 2);
    GuiSettle(kGuiStepSettleRounds);
    ASSERT_GT(start, 0) << area->GetVirtualSize().y << " in " << area->GetClientSize().y;
    TurnWheel(3);
    EXPECT_TRUE(GuiWaitFor([&] { return area->GetViewStart().y < start; })) << start;
    EXPECT_EQ(slider->GetValue(), value);
}

// Attaching a camera and scrolling its pane with the wheel, its collapsed groups hidden, log no critical
// warning of the toolkit.
TEST_F(CameraPaneCollapseTest, AttachingAndWheelScrollingLogNoCriticalWarning) {
    GtkCriticalCount criticals;
    Attach();
    ASSERT_TRUE(pane_->IsGroupCollapsed(pane_->GroupCount()));
    // A short pane, so that its groups scroll.
    frame_->SetSize(wxSize(640, 360));
    frame_->Layout();
    GuiSettle(kGuiStepSettleRounds);
    wxScrolledWindow* area = PaneGroupScroller(pane_->Groups().front());
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->GetViewStart().y, 0);

    wxUIActionSimulator().MouseMove(area->GetScreenRect().GetPosition() + area->GetSize() / 2);
    GuiSettle(kGuiStepSettleRounds);
    TurnWheel(-3);
    ASSERT_TRUE(GuiWaitFor([&] { return area->GetViewStart().y > 0; }))
        << area->GetVirtualSize().y << " in " << area->GetClientSize().y;
    TurnWheel(3);
    ASSERT_TRUE(GuiWaitFor([&] { return area->GetViewStart().y == 0; }));
    GuiSettle(kGuiStepSettleRounds);
    EXPECT_EQ(criticals.count, 0) << criticals.last;
}

// The pane's right-click menu ends with Collapse All and Expand All; they act on every group, the
// capture group included.
TEST_F(CameraPaneCollapseTest, PaneMenuCollapsesAndExpandsEveryGroup) {
    Attach();
    std::unique_ptr<wxMenu> menu = pane_->BuildPaneMenu();
    const wxMenuItemList& items = menu->GetMenuItems();
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[items.size() - 2]->GetItemLabelText(), "Collapse All");
    EXPECT_EQ(items[items.size() - 1]->GetItemLabelText(), "Expand All");
    EXPECT_TRUE(items[items.size() - 1]->IsEnabled());

    wxWindow* firstCaption = pane_->GroupCaption(pane_->Groups().front());
    ChoosePaneMenuItem(firstCaption, {"Expand All"});
    EXPECT_EQ(Collapsed(), std::vector<bool>(size_t(pane_->GroupCount()), false));
    EXPECT_EQ(pane_->TrackedCollapsed(CCameraPane::kTrackExposure), 0);
    ChoosePaneMenuItem(firstCaption, {"Collapse All"});
    EXPECT_EQ(Collapsed(), std::vector<bool>(size_t(pane_->GroupCount()), true));
    EXPECT_EQ(pane_->TrackedCollapsed(CCameraPane::kTrackExposure), 1);
}

// The states are written per group number when the frame saves its layout and come back in the next
// pane on the same profile, where an unknown group starts collapsed.
TEST_F(CameraPaneCollapseTest, SavedStatesComeBackInTheNextPane) {
    Attach();
    CCameraRoiDlg* roi = Group<CCameraRoiDlg>();
    ASSERT_NE(roi, nullptr);
    ClickGroupCaption(pane_->GroupCaption(roi));
    ASSERT_TRUE(roi->IsShown());
    pane_->SaveCollapsedStates();
    EXPECT_EQ(profile_.ints["CameraPane\\Collapse11"], 0);
    EXPECT_EQ(profile_.ints["CameraPane\\Collapse19"], 1);
    EXPECT_EQ(profile_.ints.count("CameraPane\\Collapse0"), 0u) << "the capture group is not kept";
    profile_.ints.erase("CameraPane\\Collapse1");

    auto* next = new CCameraPane(frame_, "", 0);
    next->AttachProfile(profile_, false);
    ASSERT_EQ(next->GroupCount(), pane_->GroupCount());
    for (int index = 2; index <= next->GroupCount(); ++index)
        EXPECT_EQ(next->IsGroupCollapsed(index), next->GroupNumberAt(index) != 11)
            << "group " << next->GroupNumberAt(index);
    next->Destroy();
}

// Camera > Rename... offers the camera's stored name, refuses a name that cannot be a file-name part,
// writes the new one into the camera and has the camera list enumerated again.
TEST_F(CameraPaneCollapseTest, RenameWritesTheNameIntoTheCamera) {
    constexpr int32_t kNotImplemented = static_cast<int32_t>(0x80004001u);
    char before[256] = {};
    ASSERT_NE(camera_->ReadPtr("name", before, sizeof before), kNotImplemented);
    Attach();
    int renamed = 0;
    pane_->SetCamerasRenamedHandler([&renamed] { ++renamed; });
    // Here the handle is the camera itself: the probe asks it as the engine asks a driver camera.
    pane_->SetDeviceNameProbe([this](void*) {
        char name[256] = {};
        return camera_->ReadPtr("name", name, sizeof name) != kNotImplemented;
    });
    bool refusedSlash = false;
    driver_.Run({[] {
                     auto* dialog = PaneDialogDriver::OpenDialog<CNameDlg>();
                     return dialog && PaneDialogDriver::Type(dialog, CNameDlg::kNameEditId, "a/b")();
                 },
                 [&refusedSlash] {
                     auto* dialog = PaneDialogDriver::OpenDialog<CNameDlg>();
                     refusedSlash = dialog && !dialog->OkButton()->IsEnabled();
                     return dialog && PaneDialogDriver::Type(dialog, CNameDlg::kNameEditId, "Bench Scope")();
                 },
                 [this] {
                     auto* dialog = PaneDialogDriver::OpenDialog<CNameDlg>();
                     return dialog && driver_.Click(dialog, wxID_OK)();
                 }});
    // A loaded machine may let the keys reach the menu before its submenu is open: choose again then.
    for (int attempt = 0; attempt < 3 && !driver_.Finished(); ++attempt) {
        ChoosePaneMenuItem(pane_->GroupCaption(pane_->Groups().front()), {"Camera", "Rename..."});
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!(driver_.Finished() && !PaneDialogDriver::OpenDialog<CNameDlg>()) &&
               std::chrono::steady_clock::now() < end)
            GuiSettle(kGuiStepSettleRounds);
    }
    ASSERT_TRUE(driver_.Finished());
    EXPECT_TRUE(refusedSlash);
    char after[256] = {};
    ASSERT_GE(camera_->ReadPtr("name", after, sizeof after), 0);
    EXPECT_STREQ(after, "Bench Scope");
    EXPECT_EQ(renamed, 1);
}

}  // namespace
