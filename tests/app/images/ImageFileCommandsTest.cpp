// ImageFileCommandsTest.cpp - the commands on an image's file, reached as a user reaches them: the
// menu of the status bar's file pane.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "ChromeFrameFixture.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/images/ScopeFrame.h"
#include "tests/support/DesktopStandIn.h"
#include "view/NameDlg.h"

namespace {

struct ShownItem {
    wxString label;
    bool enabled;
};

class ImageFileCommandsTest : public ChromeFrameTest {
  protected:
    void SetUp() override { StartMainFrame(); }

    // Right-clicks at a screen point; the menu that opens is read, then the item labelled `pick` is
    // chosen with the keyboard (the arrow keys pass over greyed items), or the menu is dismissed.
    std::vector<ShownItem> RightClickAndPick(wxWindow* owner, wxPoint screen, const wxString& pickLabel) {
        std::vector<ShownItem> shown;
        auto onOpen = [&shown, pickLabel](wxMenuEvent& e) {
            e.Skip();
            wxMenu* menu = e.GetMenu();
            if (!menu || !shown.empty()) return;
            menu->UpdateUI();
            int pick = 0, enabled = 0;
            for (wxMenuItem* item : menu->GetMenuItems()) {
                if (item->IsSeparator()) continue;
                shown.push_back({item->GetItemLabelText(), item->IsEnabled()});
                if (item->IsEnabled()) ++enabled;
                if (item->IsEnabled() && item->GetItemLabelText() == pickLabel) pick = enabled;
            }
            wxTheApp->CallAfter([pick] {
                wxUIActionSimulator keys;
                if (pick == 0) {
                    keys.Char(WXK_ESCAPE);
                    return;
                }
                for (int i = 0; i < pick; ++i)
                    keys.Char(WXK_DOWN);
                keys.Char(WXK_RETURN);
            });
        };
        owner->Bind(wxEVT_MENU_OPEN, onOpen);
        wxUIActionSimulator mouse;
        mouse.MouseMove(screen);
        GuiSettle();
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
        GuiSettle();
        owner->Unbind(wxEVT_MENU_OPEN, onOpen);
        return shown;
    }

    wxPoint FilePanePoint() {
        MainStatusBar* bar = main_->statusBar();
        wxRect pane;
        EXPECT_TRUE(bar->GetFieldRect(bar->PaneIndex(149), pane));
        return bar->ClientToScreen(pane.GetPosition() + wxPoint(5, pane.height / 2));
    }

    static bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 200 && !done(); ++i) {
            GuiSettle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
};

// Types a new name into the name dialog and confirms it while OK is enabled.
class RenameAnswer : public DialogAnswers {
  public:
    RenameAnswer()
        : DialogAnswers([](wxDialog* dialog) {
              auto* names = dynamic_cast<CFileNameDlg*>(dialog);
              if (!names) return wxID_CANCEL;
              names->NameEdit()->SetValue(" Sample slide ");
              return names->OkButton()->IsEnabled() ? wxID_OK : wxID_CANCEL;
          }) {}
};

std::string ClipboardText() {
    wxTextDataObject text;
    if (!wxTheClipboard->Open()) return {};
    wxTheClipboard->GetData(text);
    wxTheClipboard->Close();
    return text.GetText().utf8_string();
}

}  // namespace

TEST_F(ImageFileCommandsTest, FilePaneMenuCopiesThePathAndOpensTheFolderAsOneArgument) {
    const std::string folder = folder_.File("a b;c");
    std::filesystem::create_directory(folder);
    CScopeView* view = OpenPicture(320, 240, "a b;c/pane.png");
    ASSERT_NE(view, nullptr);
    const std::string path = folder + "/pane.png";
    ASSERT_EQ(view->SourcePath(), path);

    // The folder opener records how many arguments it got and the first one.
    const std::string opener = folder_.File("opener.sh");
    const std::string record = folder_.File("opened.txt");
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ::setenv("VIREON_FOLDER_OPENER", opener.c_str(), 1);

    std::vector<ShownItem> shown = RightClickAndPick(main_->statusBar(), FilePanePoint(), "Copy Full Path");
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].label, "File Properties...");
    EXPECT_EQ(shown[1].label, "Rename...");
    EXPECT_EQ(shown[2].label, "Copy Full Path");
    EXPECT_EQ(shown[3].label, "Browse Containing Folder");
    EXPECT_EQ(shown[4].label, "Open Containing Folder");
    // An image in a file is renamed with its file, not here.
    const std::vector<bool> enabled{true, false, true, true, true};
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].enabled, enabled[i]) << shown[i].label;
    EXPECT_EQ(ClipboardText(), path);

    RightClickAndPick(main_->statusBar(), FilePanePoint(), "Open Containing Folder");
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(record); }));
    std::ifstream lines(record);
    std::string count, first;
    std::getline(lines, count);
    std::getline(lines, first);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(first, folder);
    ::setenv("VIREON_FOLDER_OPENER", kStandInOpener, 1);
}

TEST_F(ImageFileCommandsTest, RenameFromTheFilePaneNamesAnImageWithoutAFile) {
    CScopeView* view = main_->imageFrames().NewImageFrame(AllocateDib(120, 90, 24));
    ASSERT_NE(view, nullptr);
    GuiSettle();
    const std::string before = view->SourcePath();

    // The name dialog gets its text and is confirmed.
    RenameAnswer answer;
    std::vector<ShownItem> shown = RightClickAndPick(main_->statusBar(), FilePanePoint(), "Rename...");
    ASSERT_EQ(shown.size(), 5u);
    // Without a file only the name can be changed or copied.
    const std::vector<bool> enabled{false, true, true, false, false};
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].enabled, enabled[i]) << shown[i].label;
    EXPECT_NE(before, "Sample slide");
    EXPECT_EQ(view->SourcePath(), "Sample slide");
    // The new image has never been saved: its title keeps the modified mark.
    EXPECT_EQ(view->GetParent()->GetLabel(), "Sample slide*");
}
