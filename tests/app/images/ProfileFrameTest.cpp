// ProfileFrameTest.cpp - Process > Profile... in the real main frame: the chart follows the line drawn
// with the line tool, exports the chosen columns as text, and tells once when there is no line.
#include <wx/checkbox.h>
#include <wx/toolbar.h>

#include <fstream>

#include "ChromeFrameFixture.h"
#include "GtkProbe.h"
#include "commands/CommandNames.h"
#include "imaging/analysis/ProfileDlg.h"
#include "imaging/analysis/ProfileGraph.h"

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

    void ClickImage(CScopeView* view, int x, int y) {
        const ViewRect display = view->GetImageDisplayRect();
        ::ClickAt(view->ClientToScreen(wxPoint(display.left + x, display.top + y)));
    }

    bool ClickProfileTool(int command) {
        CProfileDlg* dialog = ProfileDialog();
        if (!dialog || !dialog->ToolBar()->GetToolEnabled(command)) return false;
        const wxRect button = ToolScreenRect(*dialog->ToolBar(), command);
        if (button.IsEmpty()) return false;
        ::ClickAt(button.GetPosition() + button.GetSize() / 2);
        GuiSettle();
        return true;
    }
};

std::vector<std::string> ProfileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

TEST_F(ProfileFrameTest, LineToolProfileExportsRedAndBrightnessAndFollowsTheLine) {
    CScopeView* view = OpenRamp();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Line", "Arbitrary"}));
    main_->Raise();
    GuiSettle();
    ClickImage(view, 10, 20);
    ClickImage(view, 200, 20);
    ASSERT_GT(view->Layers().GetObjectCount(), 0);
    ASSERT_TRUE(ClickFrameMenu(main_, {"Process", "Profile..."}));
    CProfileDlg* dialog = ProfileDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(GuiWaitFor([dialog] { return dialog->Graph()->HasSamples(); }));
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
    const auto luminance = [](int r, int g, int b) { return int((0.587 * g + 0.299 * r) + 0.114 * b); };
    EXPECT_EQ(lines.front(), std::to_string(10) + "\t" + std::to_string(luminance(10, 60, 200)) + "\r");
    EXPECT_EQ(lines.back(), std::to_string(199) + "\t" + std::to_string(luminance(199, 60, 200)) + "\r");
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
