// ProfileFrameTest.cpp - Process > Profile... in the real main frame: the chart follows the line drawn
// with the line tool and moved with the mouse, exports the chosen columns as text and all of them as a
// workbook, keeps an old file when the folder cannot be written, tells once when there is no line, and
// shows its statistics whole.
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ChromeFrameFixture.h"
#include "commands/CommandNames.h"
#include "imaging/analysis/ProfileDlg.h"
#include "imaging/analysis/ProfileGraph.h"
#include "tests/support/DesktopStandIn.h"
#include "view/DibClipboard.h"

namespace {

class ProfileFrameTest : public ChromeFrameTest {
  protected:
    void SetUp() override { StartMainFrame(); }

    // Red = x, green 40 + y, blue 200.
    CScopeView* OpenRamp() {
        cv::Mat picture(60, 256, CV_8UC3);
        for (int y = 0; y < picture.rows; ++y)
            for (int x = 0; x < picture.cols; ++x)
                picture.at<cv::Vec3b>(y, x) = cv::Vec3b(200, uint8_t(40 + y), uint8_t(x));
        const std::string path = folder_.File("ramp.png");
        EXPECT_TRUE(cv::imwrite(path, picture));
        main_->imageFrames().OpenPath(path);
        GuiSettle();
        if (ScopeViewList().empty()) return nullptr;
        EXPECT_TRUE(ClickFrameMenu(main_, {"View", "Zoom", "100%"}));
        main_->Raise();
        GuiSettle();
        return ScopeViewList().back();
    }

    // Draws the line from (10, 20) to (200, 20) with the line tool and opens the profile window on it.
    CProfileDlg* ProfileOfDrawnLine(CScopeView* view) {
        if (!ClickFrameMenu(main_, {"Measurements", "Line", "Arbitrary"})) return nullptr;
        main_->Raise();
        GuiSettle();
        ClickImage(view, 10, 20);
        ClickImage(view, 200, 20);
        if (view->Layers().GetObjectCount() == 0 || !ClickFrameMenu(main_, {"Process", "Profile..."}))
            return nullptr;
        CProfileDlg* dialog = ProfileDialog();
        if (!dialog || !GuiWaitFor([dialog] { return dialog->Graph()->HasSamples(); })) return nullptr;
        return dialog;
    }

    // The first sample's green on the chart; -1 without samples.
    static int FirstGreen(CProfileDlg* dialog) {
        int maximum = 0;
        const std::vector<ProfileSample> samples = dialog->Graph()->GetSamples(&maximum, nullptr);
        return samples.empty() ? -1 : samples.front().green;
    }

    // The folder made unwritable even for the superuser (read-only, then immutable when that is not
    // enough); false when neither holds.
    static bool LockFolder(const std::string& folder) {
        std::filesystem::permissions(folder,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        if (::access(folder.c_str(), W_OK) != 0) return true;
        if (std::system(("chattr +i '" + folder + "' 2>/dev/null").c_str()) != 0) return false;
        const std::string probe = folder + "/probe";
        std::FILE* file = std::fopen(probe.c_str(), "w");
        if (!file) return true;
        std::fclose(file);
        std::remove(probe.c_str());
        return false;
    }

    static void UnlockFolder(const std::string& folder) {
        [[maybe_unused]] const int unlocked = std::system(("chattr -i '" + folder + "' 2>/dev/null").c_str());
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }

    // The workbook as comma-separated lines, converted by the office suite.
    std::vector<std::string> WorkbookLines(const std::string& path) {
        const std::string out = folder_.File("converted");
        const std::string command =
            "cd / && soffice -env:UserInstallation=file://" + folder_.File("office-profile") +
            " --headless --convert-to csv --outdir " + out + " " + path + " >/dev/null 2>&1";
        [[maybe_unused]] const int converted = std::system(command.c_str());
        return ProfileLines(out + "/" + std::filesystem::path(path).stem().string() + ".csv");
    }

    static std::vector<std::string> ProfileLines(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    bool ClickProfileTool(int command) {
        CProfileDlg* dialog = ProfileDialog();
        return dialog && ClickToolUntilPressed(*dialog->ToolBar(), command);
    }
};

int RampLuminance(int r, int g, int b) {
    return int((0.587 * g + 0.299 * r) + 0.114 * b);
}

}  // namespace

TEST_F(ProfileFrameTest, LineToolProfileExportsRedAndBrightnessAndFollowsTheLine) {
    CScopeView* view = OpenRamp();
    ASSERT_NE(view, nullptr);
    CProfileDlg* dialog = ProfileOfDrawnLine(view);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Graph()->Range().count, 190);
    SaveWindowShot(dialog, "profile-window.png");

    // Red and Brightness ticked, as a user leaves them.
    answers_.savePath = folder_.File("profile.txt");
    DialogAnswers channels(answers_, [this](wxDialog* shown) {
        if (!dynamic_cast<CChannelDlg*>(shown)) return answers_.Enter(shown);
        return RunOnceShown(shown, [](wxDialog* box) {
            for (int id : {CChannelDlg::kGreenId, CChannelDlg::kBlueId}) {
                auto* check = FindControl<wxCheckBox>(box, id);
                ClickControl(check);
                GuiWaitFor([check] { return !check->GetValue(); });
            }
            ClickControl(FindControl(box, wxID_OK));
            GuiWaitFor([box] { return !box->IsModal(); });
        });
    });
    ASSERT_TRUE(ClickProfileTool(kCmdGraphExport));
    ASSERT_TRUE(GuiWaitFor([this] { return std::filesystem::exists(answers_.savePath); }));
    const std::vector<std::string> lines = ProfileLines(answers_.savePath);
    ASSERT_EQ(lines.size(), 190u);
    EXPECT_EQ(lines.front(), std::to_string(10) + "\t" + std::to_string(RampLuminance(10, 60, 200)) + "\r");
    EXPECT_EQ(lines.back(), std::to_string(199) + "\t" + std::to_string(RampLuminance(199, 60, 200)) + "\r");

    // Copy puts the chart as the screen shows it on the clipboard as a bitmap.
    ASSERT_TRUE(ClickProfileTool(kCmdGraphCopy));
    ASSERT_TRUE(GuiWaitFor([] { return ClipboardHasDib(); }));
    const DibBuffer copied = ReadClipboardDib();
    ASSERT_TRUE(copied);
    EXPECT_EQ(DibHeader(copied.get())->biWidth, dialog->Graph()->GetClientSize().x);
    EXPECT_EQ(int(DibHeight(*DibHeader(copied.get()))), dialog->Graph()->GetClientSize().y);
}

TEST_F(ProfileFrameTest, ExcelExportOpensAWorkbookWithTheSamplesInAToD) {
    CScopeView* view = OpenRamp();
    ASSERT_NE(view, nullptr);
    CProfileDlg* dialog = ProfileOfDrawnLine(view);
    ASSERT_NE(dialog, nullptr);
    // The opener keeps a copy of what it was given; the workbook is made in the temporary folder.
    const std::string temporary = folder_.File("tmp");
    std::filesystem::create_directory(temporary);
    const std::string opened = folder_.File("opened.xlsx");
    const std::string opener = folder_.File("opener.sh");
    std::ofstream(opener) << "#!/bin/sh\ncp \"$1\" '" << opened << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ::setenv("VIREON_FOLDER_OPENER", opener.c_str(), 1);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    const bool clicked = ClickProfileTool(kCmdGraphExportExcel);
    ::unsetenv("TMPDIR");
    ASSERT_TRUE(clicked);
    ASSERT_TRUE(GuiWaitFor([&opened] { return std::filesystem::exists(opened); }));
    ::setenv("VIREON_FOLDER_OPENER", kStandInOpener, 1);
    const std::vector<std::string> rows = WorkbookLines(opened);
    ASSERT_EQ(rows.size(), 190u);
    for (int i = 0; i < 190; ++i) {
        const int red = 10 + i;
        std::ostringstream want;
        want << red << ",60,200," << RampLuminance(red, 60, 200);
        ASSERT_EQ(rows[size_t(i)], want.str()) << i;
    }
    EXPECT_TRUE(answers_.messages.empty());
}

TEST_F(ProfileFrameTest, ExportsIntoAnUnwritableFolderLeaveNothingAndTheOldFileIntact) {
    CScopeView* view = OpenRamp();
    ASSERT_NE(view, nullptr);
    CProfileDlg* dialog = ProfileOfDrawnLine(view);
    ASSERT_NE(dialog, nullptr);
    const std::string locked = folder_.File("locked");
    std::filesystem::create_directory(locked);
    const std::string kept = locked + "/profile.txt";
    std::ofstream(kept) << "old";
    if (!LockFolder(locked)) {
        UnlockFolder(locked);
        GTEST_SKIP() << "no way to make a folder unwritable here";
    }
    answers_.savePath = kept;
    DialogAnswers allColumns(answers_, [this](wxDialog* shown) {
        return dynamic_cast<CChannelDlg*>(shown) ? int(wxID_OK) : answers_.Enter(shown);
    });
    const bool text = ClickProfileTool(kCmdGraphExport);
    // The workbook's temporary folder cannot be written either: its error shows once.
    ::setenv("TMPDIR", locked.c_str(), 1);
    const bool workbook = ClickProfileTool(kCmdGraphExportExcel);
    ::unsetenv("TMPDIR");
    GuiSettle();
    const size_t entries = size_t(std::distance(std::filesystem::directory_iterator(locked), {}));
    UnlockFolder(locked);
    EXPECT_TRUE(text);
    EXPECT_TRUE(workbook);
    EXPECT_EQ(entries, 1u);
    std::ifstream in(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    ASSERT_EQ(allColumns.messages.size(), 1u);
    EXPECT_EQ(allColumns.messages.front(), lingo_string_utf8("ids_filewriteerror"));
}

TEST_F(ProfileFrameTest, MovingTheLineRefreshesTheChart) {
    CScopeView* view = OpenRamp();
    ASSERT_NE(view, nullptr);
    CProfileDlg* dialog = ProfileOfDrawnLine(view);
    ASSERT_NE(dialog, nullptr);
    // Green is 40 + y: the line at y = 20 reads 60.
    ASSERT_EQ(FirstGreen(dialog), 60);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Object Select"}));
    main_->Raise();
    GuiSettle();
    const ViewRect display = view->GetImageDisplayRect();
    const auto at = [&](int x, int y) {
        return view->ClientToScreen(wxPoint(display.left + x, display.top + y));
    };
    DragUntil(at(100, 20), at(100, 35), [dialog] { return FirstGreen(dialog) != 60; }, {.nudge = {0, 3}});
    EXPECT_TRUE(GuiWaitFor([dialog] { return FirstGreen(dialog) == 75; })) << FirstGreen(dialog);
    SaveWindowShot(dialog, "profile-moved-line.png");
}

TEST_F(ProfileFrameTest, WithoutALineTheTipShowsOnce) {
    ASSERT_NE(OpenRamp(), nullptr);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Profile..."}));
    ASSERT_TRUE(GuiWaitFor([this] { return !answers_.messages.empty(); }));
    GuiSettle();
    ProfileDlgRefreshIfTracking(ScopeViewList().back());
    GuiSettle();
    ASSERT_EQ(answers_.messages.size(), 1u);
    EXPECT_EQ(answers_.messages.front(), lingo_string_utf8("ids_lptips"));
}

// The statistics of a colour profile, four values each, stand whole inside the chart of the window at its
// first size, which fits a 1280 x 800 screen.
TEST_F(ProfileFrameTest, StatisticsOfAColourProfileFitTheChart) {
    CScopeView* view = OpenRamp();
    ASSERT_NE(view, nullptr);
    CProfileDlg* dialog = ProfileOfDrawnLine(view);
    ASSERT_NE(dialog, nullptr);
    CGraphImpl* graph = dialog->Graph();
    if (!graph->IsStatisticsShown()) {
        ASSERT_TRUE(ClickProfileTool(kCmdGraphStatistics));
    }
    ASSERT_TRUE(graph->IsColoured());
    EXPECT_LE(dialog->GetSize().x, 1280);
    EXPECT_LE(dialog->GetSize().y, 800);
    const auto fits = [graph](const char* when) {
        GuiScreenshot(graph);
        const std::vector<wxString> lines = graph->StatisticsLines();
        ASSERT_FALSE(lines.empty()) << when;
        std::string joined;
        wxClientDC dc(graph);
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        for (const wxString& line : lines) {
            joined += (joined.empty() ? "" : "; ") + line.utf8_string();
            EXPECT_LE(dc.GetTextExtent(line).x, graph->GetClientSize().x) << when << ": " << line;
        }
        // Nothing is left out: the lines read as the one line of a wide chart.
        EXPECT_EQ(joined, graph->StatisticsText()) << when;
        EXPECT_NE(joined.find("Std"), std::string::npos) << joined;
    };
    fits("first size");
    SaveWindowShot(dialog, "profile-statistics.png");
}
