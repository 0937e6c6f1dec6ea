// TabGroupsChromeTest.cpp - tab groups in the real main frame: split off and moved between from the Window
// menu and from a tab's context menu, picked by their labels as a user does; what a new frame does to the
// groups and to the measurement being drawn; renaming an image from its tab.
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/menu.h>

#include <cstring>
#include <string_view>

#include "ChromeFrameFixture.h"
#include "GtkProbe.h"
#include "PromptSaveAnswerHook.h"
#include "app/chrome/TabGroups.h"
#include "app/images/ScopeFrame.h"
#include "measure/layers/CurrentTool.h"
#include "measure/layers/LayerSet.h"
#include "platform/picfile/DibLayout.h"
#include "view/NameDlg.h"

class TabGroupsChromeTest : public ChromeFrameTest {
  protected:
    // Images opened from files; their frames in the order they opened.
    std::vector<wxMDIChildFrame*> OpenFrames(int count) {
        std::vector<wxMDIChildFrame*> frames;
        for (int i = 0; i < count; ++i) {
            CScopeView* view = OpenPicture(160, 120, "tab" + std::to_string(opened_++) + ".png");
            EXPECT_NE(view, nullptr);
            if (view) frames.push_back(dynamic_cast<wxMDIChildFrame*>(view->GetParent()));
        }
        GuiSettle();
        return frames;
    }

    TabGroups& Groups() { return main_->tabGroups(); }

    // The group (its place on the screen) that holds the frame; -1 when none does.
    int GroupOf(const wxMDIChildFrame* frame) {
        const auto& groups = Groups().Groups();
        for (size_t i = 0; i < groups.size(); ++i)
            if (frame->GetParent() == groups[i]) return int(i);
        return -1;
    }

    // Brings a frame forward with a click on its tab's title.
    bool ClickTab(wxMDIChildFrame* frame) {
        return GuiWaitFor([&] {
            const wxRect tab = TabTitleScreenRect(*frame);
            if (!tab.IsEmpty() && main_->GetActiveChild() != frame)
                ClickAt(tab.GetPosition() + tab.GetSize() / 2);
            return main_->GetActiveChild() == frame;
        });
    }

    // The labels of the context menu the active frame's tab shows, its items' states as the menu shows them.
    std::vector<wxString> TabMenuLabels(std::unique_ptr<wxMenu>& menu) {
        menu = Groups().BuildTabMenu();
        std::vector<wxString> labels;
        if (!menu) return labels;
        menu->UpdateUI(main_->GetActiveChild());
        for (wxMenuItem* item : menu->GetMenuItems())
            if (!item->IsSeparator()) labels.push_back(item->GetItemLabelText());
        return labels;
    }

    // A right click on the frame's tab, then the item with the label picked from the menu it shows.
    bool PickFromTabMenu(wxMDIChildFrame* frame, const char* label) {
        std::unique_ptr<wxMenu> menu;
        TabMenuLabels(menu);
        const std::vector<int> keys = menu ? PopupMenuKeys(menu.get(), {label}) : std::vector<int>();
        if (keys.empty() || !GuiWaitFor([&] { return !TabTitleScreenRect(*frame).IsEmpty(); })) return false;
        const wxRect tab = TabTitleScreenRect(*frame);
        return RightClickAndType(frame, tab.GetPosition() + tab.GetSize() / 2, keys);
    }

    static bool Has(const std::vector<wxString>& labels, const char* label) {
        return std::find(labels.begin(), labels.end(), wxString(label)) != labels.end();
    }

    int opened_ = 0;
};

// Five images, two of them captures never saved: the temporary ones close, a vertical group splits one
// image off beside the others, the image moves back, and Close All asks once for the one modified image.
TEST_F(TabGroupsChromeTest, WindowMenuSplitsAndMovesTabsAmongFiveImages) {
    StartMainFrame();
    std::vector<wxMDIChildFrame*> files = OpenFrames(3);
    ASSERT_EQ(files.size(), 3u);
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(main_->imageFrames().NewCapturedImageFrame(AllocateDib(120, 90, 24), {}), nullptr);
    GuiSettle();
    ASSERT_EQ(ScopeViewList().size(), 5u);
    {
        PromptSaveAnswerHook hook(answers_, kPromptButtonNoToAll);
        ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "Close All Temporary Images"}));
        ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 3; }));
    }
    ASSERT_TRUE(ClickTab(files[2]));

    ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "New Vertical Tab Group"}));
    ASSERT_TRUE(GuiWaitFor([&] { return Groups().Count() == 2 && GroupOf(files[2]) == 1; }));
    EXPECT_EQ(GroupOf(files[0]), 0);
    EXPECT_EQ(GroupOf(files[1]), 0);
    EXPECT_EQ(main_->GetActiveChild(), files[2]);
    // Side by side: the new group stands right of the first.
    const wxRect left = Groups().Groups()[0]->GetScreenRect();
    const wxRect right = Groups().Groups()[1]->GetScreenRect();
    EXPECT_LE(left.GetRight(), right.GetLeft());
    EXPECT_GT(right.width, 0);
    EXPECT_GT(right.height, left.height / 2);
    // The moved tab keeps its close button.
    EXPECT_TRUE(GuiWaitFor([&] { return !TabCloseButtonScreenRect(*files[2]).IsEmpty(); }));
    EXPECT_TRUE(SaveWindowShot(main_, "tab-groups-vertical.png"));
    // Groups stand in one direction only, and a group of one tab is not split again.
    ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "New Horizontal Tab Group"}));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "Move to Next Tab Group"}));
    GuiSettle();
    EXPECT_EQ(Groups().Count(), 2u);
    EXPECT_EQ(GroupOf(files[2]), 1);

    ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "Move to Previous Tab Group"}));
    ASSERT_TRUE(GuiWaitFor([&] { return Groups().Count() == 1; }));
    EXPECT_EQ(files[2]->GetParent(), main_->GetClientWindow());
    EXPECT_EQ(main_->GetActiveChild(), files[2]);

    ScopeViewList().front()->Document().MarkImageModified();
    answers_.yesNoAnswer = wxID_YES;
    ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "Close All"}));
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().empty(); }));
    EXPECT_EQ(answers_.messages.size(), 1u);
    EXPECT_TRUE(SaveWindowShot(main_, "tab-groups-closed.png"));
}

TEST_F(TabGroupsChromeTest, HorizontalGroupsStandOneAboveAnotherAndTheActiveGroupFollowsTheClick) {
    StartMainFrame();
    std::vector<wxMDIChildFrame*> frames = OpenFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "New Horizontal Tab Group"}));
    ASSERT_TRUE(GuiWaitFor([&] { return Groups().Count() == 2 && GroupOf(frames[2]) == 1; }));
    const wxRect top = Groups().Groups()[0]->GetScreenRect();
    const wxRect bottom = Groups().Groups()[1]->GetScreenRect();
    EXPECT_LE(top.GetBottom(), bottom.GetTop());
    EXPECT_GT(bottom.height, 0);
    EXPECT_TRUE(SaveWindowShot(main_, "tab-groups-horizontal.png"));

    // A click on a tab of the first group makes that group the one the commands act on.
    ASSERT_TRUE(ClickTab(frames[0]));
    EXPECT_EQ(main_->GetActiveChild(), frames[0]);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "Move to Next Tab Group"}));
    ASSERT_TRUE(GuiWaitFor([&] { return GroupOf(frames[0]) == 1; }));
    EXPECT_EQ(GroupOf(frames[1]), 0);
    EXPECT_EQ(GroupOf(frames[2]), 1);
    EXPECT_EQ(main_->GetActiveChild(), frames[0]);

    // The first group's last tab leaves: the groups become one again, every tab kept.
    ASSERT_TRUE(ClickTab(frames[1]));
    ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "Move to Next Tab Group"}));
    ASSERT_TRUE(GuiWaitFor([&] { return Groups().Count() == 1; }));
    for (wxMDIChildFrame* frame : frames)
        EXPECT_EQ(frame->GetParent(), main_->GetClientWindow());
    EXPECT_EQ(main_->GetActiveChild(), frames[1]);
    EXPECT_TRUE(GuiWaitFor([&] { return !TabTitleScreenRect(*frames[0]).IsEmpty(); }));
}

TEST_F(TabGroupsChromeTest, ClosingTheLastTabOfAGroupRemovesTheGroup) {
    StartMainFrame();
    std::vector<wxMDIChildFrame*> frames = OpenFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "New Vertical Tab Group"}));
    ASSERT_TRUE(GuiWaitFor([&] { return Groups().Count() == 2; }));
    // A new image opens in the first group and is the one worked on.
    std::vector<wxMDIChildFrame*> more = OpenFrames(1);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(GroupOf(more[0]), 0);
    EXPECT_TRUE(GuiWaitFor([&] { return main_->GetActiveChild() == more[0]; }));

    ASSERT_TRUE(GuiWaitFor([&] { return !TabCloseButtonScreenRect(*frames[1]).IsEmpty(); }));
    const wxRect button = TabCloseButtonScreenRect(*frames[1]);
    ClickAt(button.GetPosition() + button.GetSize() / 2);
    ASSERT_TRUE(GuiWaitFor([&] { return Groups().Count() == 1 && ScopeViewList().size() == 2; }));
    EXPECT_EQ(main_->GetActiveChild(), more[0]);
    EXPECT_EQ(frames[0]->GetParent(), main_->GetClientWindow());
}

// An accessibility client reads the state of a tab's accessible page object as the page leaves; closing the
// tab logs no critical warning of the toolkit for it, and the other tab keeps its tab shown.
TEST_F(TabGroupsChromeTest, ClosingATabWhoseAccessiblePageIsReadLogsNoCriticalWarning) {
    StartMainFrame();
    std::vector<wxMDIChildFrame*> frames = OpenFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    GtkNotebook* notebook = GTK_NOTEBOOK(main_->GetClientWindow()->GetHandle());
    AtkObject* page =
        atk_object_ref_accessible_child(gtk_widget_get_accessible(GTK_WIDGET(notebook)),
                                        gtk_notebook_page_num(notebook, frames[1]->GetHandle()));
    ASSERT_NE(page, nullptr);
    // As the accessibility bridge does when an object's parent changes.
    g_signal_connect(page, "notify::accessible-parent",
                     G_CALLBACK(+[](GObject* object, GParamSpec*, gpointer) {
                         g_object_unref(atk_object_ref_state_set(ATK_OBJECT(object)));
                     }),
                     nullptr);
    int criticals = 0;
    const guint handler = g_log_set_handler(
        "Gtk", GLogLevelFlags(G_LOG_LEVEL_CRITICAL),
        [](const gchar*, GLogLevelFlags, const gchar*, gpointer count) { ++*static_cast<int*>(count); },
        &criticals);
    ASSERT_TRUE(GuiWaitFor([&] { return !TabCloseButtonScreenRect(*frames[1]).IsEmpty(); }));
    const wxRect button = TabCloseButtonScreenRect(*frames[1]);
    ClickAt(button.GetPosition() + button.GetSize() / 2);
    const bool closed = GuiWaitFor([&] { return ScopeViewList().size() == 1; });
    g_log_remove_handler("Gtk", handler);
    g_object_unref(page);
    ASSERT_TRUE(closed);
    EXPECT_EQ(criticals, 0);
    EXPECT_TRUE(gtk_notebook_get_show_tabs(notebook));
    EXPECT_TRUE(GuiWaitFor([&] { return !TabTitleScreenRect(*frames[0]).IsEmpty(); }));
}

// The tab menu lists the group items that can act, and a right click on a tab works on that tab's frame.
TEST_F(TabGroupsChromeTest, TabMenuOffersTheGroupItemsThatApplyAndActsOnTheClickedTab) {
    StartMainFrame();
    std::vector<wxMDIChildFrame*> frames = OpenFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    ASSERT_TRUE(ClickTab(frames[0]));
    std::unique_ptr<wxMenu> menu;
    std::vector<wxString> labels = TabMenuLabels(menu);
    for (const char* label : {"Close", "Close All But This", "Close All Temporary Images", "Copy Full Path",
                              "New Horizontal Tab Group", "New Vertical Tab Group"})
        EXPECT_TRUE(Has(labels, label)) << label;
    for (const char* label : {"Move to Next Tab Group", "Move to Previous Tab Group"})
        EXPECT_FALSE(Has(labels, label)) << label;

    ASSERT_TRUE(PickFromTabMenu(frames[0], "New Vertical Tab Group"));
    ASSERT_TRUE(GuiWaitFor([&] { return Groups().Count() == 2 && GroupOf(frames[0]) == 1; }));
    EXPECT_TRUE(SaveWindowShot(main_, "tab-groups-menu.png"));

    // Alone in the last group: it can only move back.
    labels = TabMenuLabels(menu);
    EXPECT_TRUE(Has(labels, "Move to Previous Tab Group"));
    for (const char* label : {"Move to Next Tab Group", "New Horizontal Tab Group", "New Vertical Tab Group"})
        EXPECT_FALSE(Has(labels, label)) << label;
    ASSERT_TRUE(PickFromTabMenu(frames[0], "Move to Previous Tab Group"));
    ASSERT_TRUE(GuiWaitFor([&] { return Groups().Count() == 1; }));
    EXPECT_EQ(frames[0]->GetParent(), main_->GetClientWindow());

    // A tab that is not in front, right-clicked: Close All But This keeps its image only. The menu's items
    // are read with that tab in front, as the click will bring it.
    ASSERT_TRUE(ClickTab(frames[1]));
    std::unique_ptr<wxMenu> shown;
    TabMenuLabels(shown);
    const std::vector<int> keys = PopupMenuKeys(shown.get(), {"Close All But This"});
    ASSERT_FALSE(keys.empty());
    ASSERT_TRUE(ClickTab(frames[2]));
    const wxRect tab = TabTitleScreenRect(*frames[1]);
    ASSERT_TRUE(RightClickAndType(frames[1], tab.GetPosition() + tab.GetSize() / 2, keys));
    ASSERT_TRUE(GuiWaitFor([] { return ScopeViewList().size() == 1; }));
    EXPECT_EQ(ScopeViewList().front(), static_cast<CScopeFrame*>(frames[1])->View());
}

TEST_F(TabGroupsChromeTest, FullScreenKeepsEveryGroupAndTheyCoverTheScreenTogether) {
    StartMainFrame();
    ASSERT_EQ(OpenFrames(2).size(), 2u);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "New Vertical Tab Group"}));
    ASSERT_TRUE(GuiWaitFor([&] { return Groups().Count() == 2; }));
    ASSERT_TRUE(ClickFrameMenu(main_, {"View", "Full Screen"}));
    const wxRect monitor = wxDisplay(0u).GetGeometry();
    const auto covered = [&] {
        wxRect area = Groups().Groups()[0]->GetScreenRect();
        return area.Union(Groups().Groups()[1]->GetScreenRect());
    };
    EXPECT_TRUE(GuiWaitFor([&] { return covered() == monitor; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(covered(), monitor);
    for (wxMDIClientWindow* group : Groups().Groups())
        EXPECT_TRUE(group->IsShownOnScreen());
    // The menu bar lies off the screen in full screen: the floating toolbar's button leaves it.
    wxButton* leave = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (window->IsShown() && window->GetLabel() == "Full Screen")
            for (wxWindow* child : window->GetChildren())
                if (auto* button = dynamic_cast<wxButton*>(child)) leave = button;
    ASSERT_NE(leave, nullptr);
    // The button goes with full screen, so the click is made once and full screen watched instead.
    ClickControl(leave);
    EXPECT_TRUE(GuiWaitFor([&] { return !covered().Contains(monitor); }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(Groups().Count(), 2u);
}

// A measurement half drawn in one group's image ends when another image opens, the groups stay as they
// were and every tab's close button says what it does.
TEST_F(TabGroupsChromeTest, AnImageOpeningEndsTheMeasurementHalfDrawnInAnotherGroup) {
    StartMainFrame();
    std::vector<wxMDIChildFrame*> frames = OpenFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Window", "New Vertical Tab Group"}));
    ASSERT_TRUE(GuiWaitFor([&] { return Groups().Count() == 2 && GroupOf(frames[1]) == 1; }));
    CScopeView* view = static_cast<CScopeFrame*>(frames[1])->View();
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Polygon", "Multipoint Connection"}));
    wxUIActionSimulator mouse;
    const ViewRect display = view->GetImageDisplayRect();
    for (const wxPoint at : {wxPoint(20, 30), wxPoint(120, 30)}) {
        mouse.MouseMove(view->ClientToScreen(wxPoint(display.left, display.top) + at));
        GuiSettle();
        mouse.MouseClick();
        GuiSettle();
    }
    ASSERT_TRUE(GuiWaitFor([&] { return view->Layers().GetObjectCount() == 1; }));

    std::vector<wxMDIChildFrame*> more = OpenFrames(1);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(view->Layers().GetObjectCount(), 0);
    EXPECT_EQ(Groups().Count(), 2u);
    EXPECT_EQ(GroupOf(frames[1]), 1);
    for (wxMDIChildFrame* frame : {frames[0], frames[1], more[0]})
        EXPECT_EQ(TabCloseButtonTooltip(*frame), "Close");
    EXPECT_TRUE(SaveWindowShot(main_, "tab-groups-new-frame.png"));
    SetCurrentToolType(0);
    GetToolState() = {};
}

// Rename... in a tab's menu names an image that has no file, and stands greyed for one that has.
TEST_F(TabGroupsChromeTest, TabMenuRenameNamesAnImageWithoutAFile) {
    StartMainFrame();
    std::vector<wxMDIChildFrame*> files = OpenFrames(1);
    ASSERT_EQ(files.size(), 1u);
    CScopeView* pasted = main_->imageFrames().NewImageFrame(AllocateDib(120, 90, 24));
    ASSERT_NE(pasted, nullptr);
    auto* untitled = static_cast<wxMDIChildFrame*>(pasted->GetParent());
    GuiSettle();
    const auto renameEnabled = [this] {
        std::unique_ptr<wxMenu> menu;
        TabMenuLabels(menu);
        const int id = menu ? menu->FindItem("Rename...") : wxNOT_FOUND;
        return id != wxNOT_FOUND && menu->IsEnabled(id);
    };
    ASSERT_TRUE(ClickTab(files[0]));
    EXPECT_FALSE(renameEnabled());
    ASSERT_TRUE(ClickTab(untitled));
    EXPECT_TRUE(renameEnabled());

    // The person types a name with blanks around it and confirms it.
    DialogAnswers naming(answers_, [](wxDialog* dialog) {
        auto* names = dynamic_cast<CFileNameDlg*>(dialog);
        if (!names) return int(wxID_CANCEL);
        names->NameEdit()->SetValue(" Slide 7 ");
        return names->OkButton()->IsEnabled() ? int(wxID_OK) : int(wxID_CANCEL);
    });
    ASSERT_TRUE(PickFromTabMenu(untitled, "Rename..."));
    ASSERT_TRUE(GuiWaitFor([&] { return pasted->SourcePath() == "Slide 7"; }));
    // Never saved: the title keeps the modified mark.
    EXPECT_EQ(untitled->GetTitle(), "Slide 7*");
    EXPECT_EQ(static_cast<CScopeFrame*>(files[0])->View()->SourcePath(), folder_.File("tab0.png"));
}

namespace {

// The toolkit's warnings that it drew a part of a window with a negative size, counted from the first call
// on; every message still goes to the standard writer. GLib takes one writer per process, so it stays.
int NegativeSizeWarnings() {
    static int count = 0;
    static const bool installed = [] {
        g_log_set_writer_func(
            [](GLogLevelFlags level, const GLogField* fields, gsize n, gpointer) {
                for (gsize i = 0; i < n; ++i)
                    if (std::string_view(fields[i].key) == "MESSAGE" && fields[i].length < 0 &&
                        std::strstr(static_cast<const char*>(fields[i].value), "negative dimensions"))
                        ++count;
                return g_log_writer_default(level, fields, n, nullptr);
            },
            nullptr, nullptr);
        return true;
    }();
    return installed ? count : -1;
}

}  // namespace

// A new image's tab is drawn at once only after the toolkit gave it its size: drawn unsized, the tab has a
// negative size and the toolkit warns of it.
TEST_F(TabGroupsChromeTest, ANewImageTabIsDrawnWithItsSize) {
    const int before = NegativeSizeWarnings();
    StartMainFrame();
    ASSERT_EQ(OpenFrames(2).size(), 2u);
    EXPECT_EQ(NegativeSizeWarnings(), before);
}
