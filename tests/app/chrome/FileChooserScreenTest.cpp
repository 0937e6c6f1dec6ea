// FileChooserScreenTest.cpp - File > Open and File > Save As on the small screens users have: on X servers
// of their own with 1280 x 800 and 1366 x 768 screens, the chooser lies inside the screen with its name
// field and its buttons on it.
#include <wx/display.h>
#include <wx/filedlg.h>

#include <chrono>

#include "ChromeFrameFixture.h"
#include "GtkProbe.h"
#include "tests/support/OwnScreen.h"

namespace {

// The screen size the chooser case runs on, as "<width>x<height>"; set by the case that starts its server.
constexpr char kScreenVariable[] = "VIREON_TEST_CHOOSER_SCREEN";

class FileChooserScreenTest : public ChromeFrameTest {};

struct ChooserGeometry {
    wxRect dialog, accept, cancel, name;
};

// The chooser's parts once it is on the screen; the chooser is then cancelled.
ChooserGeometry MeasureChooser(wxDialog* dialog) {
    auto* chooser = dynamic_cast<wxFileDialog*>(dialog);
    if (!chooser) return {};
    // Placed and sized by the time its buttons are laid out where the window is.
    GuiWaitFor([chooser] {
        const wxRect frame = FileChooserScreenRect(*chooser);
        return !frame.IsEmpty() && frame.Contains(FileChooserButtonRect(*chooser, true));
    });
    GuiSettle();
    return {FileChooserScreenRect(*chooser), FileChooserButtonRect(*chooser, true),
            FileChooserButtonRect(*chooser, false), FileChooserNameRect(*chooser)};
}

}  // namespace

// Runs the case below on each screen of its own and reports what it found.
TEST(FileChooserOnSmallScreens, OpenAndSaveAsFitEachScreen) {
    const std::string scratch = std::string(TEST_BINARY_DIR) + "/chooser-screen";
    constexpr auto kCaseSeconds = std::chrono::seconds(240);
    for (const wxSize size : {wxSize(1280, 800), wxSize(1366, 768)})
        EXPECT_EQ(RunCaseOnOwnScreen("FileChooserScreenTest.OpenAndSaveAsLieWithinTheScreen", size.x, size.y,
                                     kScreenVariable, scratch, kCaseSeconds),
                  "");
}

TEST_F(FileChooserScreenTest, OpenAndSaveAsLieWithinTheScreen) {
    const char* size = ::getenv(kScreenVariable);
    if (!size) GTEST_SKIP() << "runs on a screen of its own, started by FileChooserOnSmallScreens";
    StartMainFrame();
    const wxRect screen = wxDisplay(0u).GetGeometry();
    ASSERT_EQ(std::to_string(screen.width) + "x" + std::to_string(screen.height), size);
    // The main window fills the screen, as a user there has it.
    main_->SetSize(screen);
    ASSERT_NE(OpenPicture(64, 48, "chooser.png"), nullptr);

    const struct {
        const char* command;
        bool saving;
    } cases[] = {{"Open...", false}, {"Save As...", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ChooserGeometry shown;
        bool measured = false;
        DialogAnswers answers(ChromeFrameTest::answers_, [&](wxDialog* dialog) {
            if (!dynamic_cast<wxFileDialog*>(dialog)) return int(wxID_CANCEL);
            return RunOnceShown(dialog, [&](wxDialog* d) {
                shown = MeasureChooser(d);
                measured = true;
            });
        });
        ASSERT_TRUE(ClickFrameMenu(main_, {"File", c.command}));
        ASSERT_TRUE(GuiWaitFor([&] { return measured; }, kGuiLongWaitMilliseconds));
        EXPECT_FALSE(shown.dialog.IsEmpty());
        EXPECT_TRUE(screen.Contains(shown.dialog)) << shown.dialog.x << "," << shown.dialog.y << " "
                                                   << shown.dialog.width << " x " << shown.dialog.height;
        for (const wxRect& part : {shown.accept, shown.cancel}) {
            EXPECT_FALSE(part.IsEmpty());
            EXPECT_TRUE(screen.Contains(part) && shown.dialog.Contains(part))
                << part.x << "," << part.y << " " << part.width << " x " << part.height;
        }
        if (c.saving) {
            EXPECT_FALSE(shown.name.IsEmpty());
            EXPECT_TRUE(screen.Contains(shown.name) && shown.dialog.Contains(shown.name));
        }
    }
}
