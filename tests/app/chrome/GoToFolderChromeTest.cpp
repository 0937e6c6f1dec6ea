// GoToFolderChromeTest.cpp - the astronomy toolbar's go-to button and the folder commands without a live
// video.
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChromeFrameFixture.h"
#include "app/live/LiveFolderCommands.h"
#include "commands/CommandNames.h"
#include "tests/support/DesktopStandIn.h"
#include "view/CommandIds.h"

namespace {

class GoToFolderChromeTest : public ChromeFrameTest {
  protected:
    // A folder opener that appends the folder it is given to a list, one line each.
    void RecordOpenedFolders() {
        const std::string opener = folder_.File("opener.sh");
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << openedList_ << "'\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        ::setenv("VIREON_FOLDER_OPENER", opener.c_str(), 1);
    }

    void TearDown() override {
        ::setenv("VIREON_FOLDER_OPENER", kStandInOpener, 1);
        ChromeFrameTest::TearDown();
    }

    // The folders opened so far, once `count` are listed.
    std::vector<std::string> OpenedFolders(size_t count) {
        std::vector<std::string> lines;
        GuiWaitFor([&] {
            lines.clear();
            std::ifstream in(openedList_);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            return lines.size() >= count;
        });
        return lines;
    }

    std::string openedList_ = folder_.File("opened.txt");
};

}  // namespace

TEST_F(GoToFolderChromeTest, WithoutLiveVideoTheButtonDropsItsMenuAndTheShortcutsOpenTheFolders) {
    profile_.WriteString("Record", "Path", folder_.File("records") + "  ");
    profile_.WriteInt("Record", "Subdir", 1);
    profile_.WriteString("Autoastro", "Path", folder_.File("auto"));
    profile_.WriteInt("Autoastro", "Subdir", 0);
    state_.target = "M31";
    RecordOpenedFolders();
    StartMainFrame(true);
    wxToolBar* bar = main_->GetToolBar();
    const int button = WxCommandId(kCmdGoToFolder);
    ASSERT_NE(bar->FindById(button), nullptr);
    EXPECT_EQ(bar->FindById(button)->GetKind(), wxITEM_DROPDOWN);

    // The button drops its menu down; "Open Record Folder" is chosen with the keyboard.
    std::vector<wxString> shown;
    auto onOpen = [&shown](wxMenuEvent& e) {
        e.Skip();
        if (!e.GetMenu() || !shown.empty()) return;
        for (wxMenuItem* item : e.GetMenu()->GetMenuItems())
            shown.push_back(item->GetItemLabelText());
        wxTheApp->CallAfter([] {
            wxUIActionSimulator keys;
            keys.Char(WXK_DOWN);
            keys.Char(WXK_RETURN);
        });
    };
    bar->Bind(wxEVT_MENU_OPEN, onOpen);
    bar->OnLeftClick(button, false);
    GuiSettle();
    bar->Unbind(wxEVT_MENU_OPEN, onOpen);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Open Record Folder");
    EXPECT_EQ(shown[1], "Open Image Folder");
    // The record folder without its trailing blanks, with the target's sub-folder, made on the way.
    const std::string records = folder_.File("records") + "/M31";
    ASSERT_EQ(OpenedFolders(1), std::vector<std::string>{records});
    EXPECT_TRUE(std::filesystem::is_directory(records));

    // Ctrl+I opens the image folder from the keyboard.
    main_->SetFocus();
    GuiSettle();
    wxUIActionSimulator keys;
    keys.Char('I', wxMOD_CONTROL);
    const std::vector<std::string> opened = OpenedFolders(2);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], folder_.File("auto"));
}
