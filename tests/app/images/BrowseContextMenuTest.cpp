// The browser's right-click menu in the real main frame: which items a right click shows enabled for no,
// one and three selected files, the multi-image commands reached from it and from their keys, and the
// key that clears the thumbnail cache.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <map>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "BrowseFrameSupport.h"
#include "browse/BrowseFileOps.h"
#include "imaging/multi/stitch/StitchWizard.h"

namespace {

struct BrowseMenuEntry {
    bool enabled = false;
    bool checked = false;
};
using BrowseShownMenu = std::map<std::string, BrowseMenuEntry>;

// Every item of a menu and its sub-menus as the open menu shows it, by label.
void RecordBrowseMenu(wxMenu* menu, BrowseShownMenu& shown) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        if (item->IsSubMenu()) {
            RecordBrowseMenu(item->GetSubMenu(), shown);
            continue;
        }
        shown[item->GetItemLabelText().utf8_string()] = {item->IsEnabled(),
                                                         item->IsCheckable() && item->IsChecked()};
    }
}

class BrowseContextMenuTest : public BrowseFrameFixture {
  protected:
    // Five 24-bit pictures of one size, a.png to e.png, shown in the browser and loaded.
    CBrowseView* BrowseFivePictures() {
        for (char name = 'a'; name <= 'e'; ++name)
            EXPECT_TRUE(cv::imwrite(pictures_.File(std::string(1, name) + ".png"),
                                    cv::Mat(30, 40, CV_8UC3, cv::Scalar::all(40 * (name - 'a' + 1)))));
        CBrowseFrame* frame = Browse(pictures_.File(""));
        if (!frame) return nullptr;
        WaitLoaded(frame);
        return frame->view();
    }

    // A right click with the pointer at a point of the view, the menu it opens read and closed.
    BrowseShownMenu RightClickMenu(CBrowseView* view, const wxPoint& at) {
        BrowseShownMenu shown;
        auto record = [&shown](wxMenuEvent& event) {
            event.Skip();
            if (shown.empty() && event.GetMenu() && !event.GetMenu()->GetParent())
                RecordBrowseMenu(event.GetMenu(), shown);
        };
        view->Bind(wxEVT_MENU_OPEN, record);
        EXPECT_TRUE(RightClickAndType(view, at, {WXK_ESCAPE}));
        view->Unbind(wxEVT_MENU_OPEN, record);
        return shown;
    }

    // A point of the view below its last row of cells, on no item.
    static wxPoint EmptySpot(CBrowseView* view) {
        std::lock_guard<std::recursive_mutex> guard(view->list().lock());
        const BrowseCell& last = view->list().items().back()->largeCell;
        const wxPoint client = view->CalcScrolledPosition(wxPoint(last.left + 4, last.bottom + 8));
        EXPECT_LT(client.y, view->GetClientSize().y);
        return view->ClientToScreen(client);
    }

    // A click on item `first`, then Ctrl+clicks on the others.
    static void SelectItems(CBrowseView* view, std::initializer_list<size_t> items) {
        wxUIActionSimulator mouse;
        bool first = true;
        for (size_t k : items) {
            mouse.MouseMove(ItemCentre(view, k));
            GuiSettle();
            if (!first) mouse.KeyDown(WXK_CONTROL);
            mouse.MouseClick();
            if (!first) mouse.KeyUp(WXK_CONTROL);
            GuiSettle();
            first = false;
        }
        ASSERT_EQ(view->SelectedCount(), int(items.size()));
    }

    FrameScratchFolder pictures_;
};

TEST_F(BrowseContextMenuTest, RightClickShowsEachCommandEnabledForTheSelection) {
    StartMicroscopeFrame();
    ClearBrowseClipboard();
    CBrowseView* view = BrowseFivePictures();
    ASSERT_NE(view, nullptr);

    // A right click on no item clears the selection; on an unselected item selects it alone; on a
    // selected one keeps the selection.
    const BrowseShownMenu none = RightClickMenu(view, EmptySpot(view));
    EXPECT_EQ(view->SelectedCount(), 0);
    const BrowseShownMenu one = RightClickMenu(view, ItemCentre(view, 1));
    EXPECT_EQ(view->SelectedCount(), 1);
    SelectItems(view, {0, 2, 4});
    const BrowseShownMenu three = RightClickMenu(view, ItemCentre(view, 2));
    EXPECT_EQ(view->SelectedCount(), 3);

    const struct {
        const char* label;
        bool none, one, three;
    } table[] = {
        {"Open", false, true, true},
        {"Cut", false, true, true},
        {"Copy", false, true, true},
        // The clipboard holds no files.
        {"Paste", false, false, false},
        {"Paste Shortcut", false, false, false},
        {"Delete", false, true, true},
        // Every picture is loaded, so the sort commands are open.
        {"Sort by Name", true, true, true},
        {"Sort by Type", true, true, true},
        {"Sort by Size", true, true, true},
        {"Sort by Width", true, true, true},
        {"Sort by Height", true, true, true},
        {"Ascending", true, true, true},
        {"Descending", true, true, true},
        {"Large Icons", true, true, true},
        {"Small Icons", true, true, true},
        {"Refresh", true, true, true},
        {"Properties...", false, true, false},
        {"Select All", true, true, true},
        {"Select None", false, true, true},
        // Nothing selected: the jobs take the whole folder; one selected file is no set.
        {"Stitch...", true, false, true},
        {"High Dynamic Range (HDR)...", true, false, true},
        {"EDF...", true, false, true},
        {"Color Composite...", false, true, true},
    };
    const std::pair<const char*, const BrowseShownMenu*> rounds[] = {
        {"none", &none}, {"one", &one}, {"three", &three}};
    for (const auto& [name, shown] : rounds) {
        EXPECT_EQ(shown->size(), std::size(table)) << name;
        for (const auto& row : table) {
            const auto found = shown->find(row.label);
            ASSERT_NE(found, shown->end()) << name << ": " << row.label;
            const bool wanted = name == std::string("none")  ? row.none
                                : name == std::string("one") ? row.one
                                                             : row.three;
            EXPECT_EQ(found->second.enabled, wanted) << name << ": " << row.label;
        }
        for (const char* checked : {"Sort by Name", "Ascending", "Large Icons"})
            EXPECT_TRUE(shown->at(checked).checked) << name << ": " << checked;
        for (const char* unchecked : {"Sort by Size", "Descending", "Small Icons"})
            EXPECT_FALSE(shown->at(unchecked).checked) << name << ": " << unchecked;
    }
}

TEST_F(BrowseContextMenuTest, AstronomyMenuHasNoHdrEdfOrColorComposite) {
    StartAstronomyFrame();
    CBrowseView* view = BrowseFivePictures();
    ASSERT_NE(view, nullptr);
    const BrowseShownMenu shown = RightClickMenu(view, EmptySpot(view));
    ASSERT_TRUE(shown.count("Stitch..."));
    EXPECT_TRUE(shown.at("Stitch...").enabled);
    for (const char* missing : {"High Dynamic Range (HDR)...", "EDF...", "Color Composite..."})
        EXPECT_EQ(shown.count(missing), 0u) << missing;
}

// HDR chosen from the menu over three selected files merges those three: the folder's fourth file has
// another size, and a merge of the whole folder would stop at it.
TEST_F(BrowseContextMenuTest, HdrFromTheMenuMergesTheSelectedFiles) {
    StartMicroscopeFrame();
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(cv::imwrite(pictures_.File("p" + std::to_string(k) + ".png"),
                                cv::Mat(48, 64, CV_8UC3, cv::Scalar::all(60 + 60 * k))));
    ASSERT_TRUE(cv::imwrite(pictures_.File("wide.png"), cv::Mat(48, 80, CV_8UC3, cv::Scalar::all(90))));
    CBrowseFrame* frame = Browse(pictures_.File(""));
    ASSERT_NE(frame, nullptr);
    WaitLoaded(frame);
    CBrowseView* view = frame->view();
    SelectItems(view, {0, 1, 2});
    const std::vector<int> keys =
        PopupMenuKeys(view->BuildContextMenu().get(), {"High Dynamic Range (HDR)..."});
    ASSERT_FALSE(keys.empty());
    // The progress dialog shows; message boxes are read.
    DialogAnswers answers(ChromeFrameTest::answers_, LetDialogShow);
    const size_t before = ScopeViewList().size();
    ASSERT_TRUE(RightClickAndType(view, ItemCentre(view, 1), keys));
    constexpr int kJobMilliseconds = 30000;
    GuiWaitFor([&] { return !answers.messages.empty() || ScopeViewList().size() != before; },
               kJobMilliseconds);
    GuiSettle();
    EXPECT_TRUE(answers.messages.empty());
    ASSERT_EQ(ScopeViewList().size(), before + 1);
    const BitmapInfoHeader& merged = *DibHeader(ScopeViewList().back()->Image());
    EXPECT_EQ(merged.biWidth, 64);
    EXPECT_EQ(merged.biHeight, 48);
}

// Ctrl+Shift+T, the key the main menu gives Stitch, starts the browser's stitch of its files; with one
// file selected, where the menu item is greyed, it does nothing.
TEST_F(BrowseContextMenuTest, StitchKeysOpenTheWizardOnlyForASet) {
    StartMicroscopeFrame();
    CBrowseView* view = BrowseFivePictures();
    ASSERT_NE(view, nullptr);
    int wizards = 0;
    DialogAnswers answers(ChromeFrameTest::answers_, [&wizards](wxDialog* dialog) {
        if (dynamic_cast<CStitchPropertySheet*>(dialog)) ++wizards;
        return wxID_CANCEL;
    });
    SelectItems(view, {1});
    wxUIActionSimulator().Char('t', wxMOD_CONTROL | wxMOD_SHIFT);
    GuiSettle();
    EXPECT_EQ(wizards, 0);
    // Item 1 clicked again so soon would be a double click, which opens it.
    SelectItems(view, {3, 1});
    wxUIActionSimulator().Char('t', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(GuiWaitFor([&] { return wizards == 1; }));
    EXPECT_TRUE(answers.messages.empty());
}

// Ctrl+Alt+Shift+C in the browser deletes the cache files and keeps their folders; the shown thumbnails stay.
TEST_F(BrowseContextMenuTest, CacheKeysClearTheThumbnailCache) {
    StartMicroscopeFrame();
    CBrowseView* view = BrowseFivePictures();
    ASSERT_NE(view, nullptr);
    const auto count = [this](bool files) {
        size_t n = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(cacheHome_.File("")))
            n += (files ? entry.is_regular_file() : entry.is_directory()) ? 1 : 0;
        return n;
    };
    ASSERT_EQ(count(true), 5u);
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cacheHome_.File("")))
        if (entry.is_directory()) folders.push_back(entry.path());
    PressKey(view, 'c', wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT);
    EXPECT_TRUE(GuiWaitFor([&] { return count(true) == 0; }));
    // Every folder stays; the loader may already be caching a shown thumbnail again in a folder of its own.
    for (const std::filesystem::path& folder : folders)
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    std::lock_guard<std::recursive_mutex> guard(view->list().lock());
    for (const BrowseItemPtr& item : view->list().items())
        EXPECT_FALSE(item->large.empty()) << item->path;
}

}  // namespace
