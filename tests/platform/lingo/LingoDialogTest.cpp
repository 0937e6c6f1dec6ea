// LingoDialogTest.cpp - tests that a real dialog gets its caption and control texts by its name.
#include "platform/lingo/LingoDialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <filesystem>
#include <fstream>

// Localises a real dialog (needs an X display; Xvfb under make test).
TEST(LingoDialog, CaptionAndControlsByDialogName) {
    // mkdtemp overwrites the trailing XXXXXX in place, so the template has to be a writable string
    // rather than a literal.
    std::string templ = std::string(TEST_BINARY_DIR) + "/lingo-dialog-XXXXXX";
    const std::filesystem::path folder = mkdtemp(templ.data());
    std::filesystem::create_directories(folder / "en");
    std::filesystem::create_directories(folder / "de");
    std::ofstream(folder / "en" / "lingo.txt") << "#code=en\nIDD_NAME=Name\nIDD_NAME.1141=Enter a name:\n";
    std::ofstream(folder / "de" / "lingo.txt") << "#code=de\nIDD_NAME=Name eingeben\nIDD_NAME.1=Gut\n"
                                                  "IDD_NAME.1141=Name:\nIDD_NAME.2=\n";
    ASSERT_TRUE(lingo_init(folder.string(), "de"));

    // wxEntryStart works with the application object already installed, so the instance is set
    // first.
    wxApp::SetInstance(new wxApp);
    int argc = 1;
    char name[] = "platform_lingo_tests";
    char* argv[] = {name, nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "needs an X display";
    {
        // The inner block destroys the dialog, and with it the child panel and controls, before
        // wxEntryCleanup shuts the toolkit down.
        wxDialog dialog(nullptr, wxID_ANY, "Name");
        auto* panel = new wxPanel(&dialog);
        // Window id 1141 matches the number after the dot in IDD_NAME.1141. The text sits inside a
        // panel, so the lookup has to reach nested children too.
        auto* prompt = new wxStaticText(panel, 1141, "Enter a name:");
        auto* ok = new wxButton(&dialog, 1, "OK");
        auto* cancel = new wxButton(&dialog, 2, "Cancel");
        lingo_dialog(&dialog, "IDD_NAME");
        EXPECT_EQ(dialog.GetTitle(), "Name eingeben");
        EXPECT_EQ(prompt->GetLabel(), "Name:");
        EXPECT_EQ(ok->GetLabel(), "Gut");
        // The German entry for id 2 is empty, so the button keeps the text it was created with.
        EXPECT_EQ(cancel->GetLabel(), "Cancel");
        // A null name or a null dialog only has to return without crashing.
        lingo_dialog(&dialog, nullptr);
        lingo_dialog(nullptr, "IDD_NAME");
    }
    wxEntryCleanup();
    std::filesystem::remove_all(folder);
}
