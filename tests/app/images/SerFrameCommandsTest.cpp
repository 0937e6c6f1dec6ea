// SerFrameCommandsTest.cpp - stepping, seeking and deleting frames of a SER sequence in the real
// astronomy-mode main frame: toolbar buttons by label, the slider and the Delete key by keyboard.
#include <gtest/gtest.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/images/ScopeFrame.h"
#include "files/FileTexts.h"
#include "files/SerFile.h"
#include "files/SerWriter.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "platform/picfile/DibLayout.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "view/ScopeViewList.h"

namespace {

// Frame f of the test sequences is grey level 10 * (f + 1) all over, so any sample names the frame.
uint8_t SerLevelOfFrame(int f) {
    return uint8_t(10 * (f + 1));
}

void WriteLevelSequence(const std::string& path, int frames) {
    SerWriter writer;
    ASSERT_TRUE(writer.Open(path, SerWriterOptions{}));
    for (int f = 0; f < frames; ++f) {
        DibBuffer frame = AllocateDib(16, 8, 8, MakeFourCC("YYYY"));
        std::fill_n(DibPixels(frame.get()), 16 * 8, SerLevelOfFrame(f));
        ASSERT_TRUE(writer.AddFrame(frame.get(), SerTicksFromUnixMicroseconds(1'700'000'000'000'000 + f)));
    }
    ASSERT_TRUE(writer.Close());
}

// The levels of every frame in the file, read the way the view reads them.
std::vector<int> LevelsInFile(const std::string& path) {
    std::vector<int> levels;
    SerFile ser;
    if (ser.Open(path) != 0) return levels;
    for (int f = 0; f < ser.FrameCount(); ++f) {
        DibBuffer frame = ser.ReadFrame(~f);
        levels.push_back(frame ? DibPixels(frame.get())[0] : -1);
    }
    return levels;
}

class SerFrameCommandsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        state_.config.astronomy = true;
        main_ = ShowTestMainFrame(state_, profile_,
                                  {.resource = kAstronomyMainFrame, .size = {1400, 900}, .raise = false});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
    }

    void TearDown() override {
        main_->Destroy();
        GuiSettle();
        framehub_fini();
    }

    // Opens the sequence the way File Open does and returns its view.
    CScopeView* OpenSequence(const std::string& path) {
        main_->imageFrames().OpenPath(path);
        GuiSettle();
        return ScopeViewList().empty() ? nullptr : ScopeViewList().back();
    }

    wxToolBarToolBase* ToolLabelled(const char* label) {
        wxToolBar* bar = main_->GetToolBar();
        for (size_t i = 0; bar && i < bar->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(int(i));
            if (tool->GetShortHelp() == label) return const_cast<wxToolBarToolBase*>(tool);
        }
        return nullptr;
    }

    bool ToolEnabled(const char* label) {
        main_->GetToolBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxToolBarToolBase* tool = ToolLabelled(label);
        return tool && tool->IsEnabled();
    }

    std::string Status() const { return main_->statusBar()->PaneText(159).utf8_string(); }
    static int ShownLevel(CScopeView* view) { return DibPixels(view->Image())[0]; }

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    FrameDialogAnswers answers_;
    FrameScratchFolder folder_;
};

TEST_F(SerFrameCommandsTest, ToolbarSliderAndDeleteKeyWalkAndShortenTheSequence) {
    const std::string path = folder_.File("walk.ser");
    WriteLevelSequence(path, 5);
    CScopeView* view = OpenSequence(path);
    ASSERT_NE(view, nullptr);
    auto* frame = dynamic_cast<CScopeFrame*>(view->GetParent());
    ASSERT_NE(frame, nullptr);
    wxSlider* slider = frame->FrameSlider();
    ASSERT_NE(slider, nullptr);

    // Opened on the first frame: the slider counts 1 to 5, Previous is greyed.
    EXPECT_TRUE(slider->IsShown());
    EXPECT_EQ(slider->GetMin(), 1);
    EXPECT_EQ(slider->GetMax(), 5);
    EXPECT_EQ(slider->GetValue(), 1);
    EXPECT_EQ(ShownLevel(view), SerLevelOfFrame(0));
    EXPECT_EQ(Status(), "1/5");
    EXPECT_FALSE(ToolEnabled("Previous Frame"));

    ASSERT_TRUE(ClickToolWithTip(*main_->GetToolBar(), "Next Frame"));
    ASSERT_TRUE(ClickToolWithTip(*main_->GetToolBar(), "Next Frame"));
    EXPECT_EQ(ShownLevel(view), SerLevelOfFrame(2));
    EXPECT_EQ(slider->GetValue(), 3);
    EXPECT_EQ(Status(), "3/5");
    ASSERT_TRUE(ClickToolWithTip(*main_->GetToolBar(), "Previous Frame"));
    EXPECT_EQ(ShownLevel(view), SerLevelOfFrame(1));
    EXPECT_EQ(Status(), "2/5");

    // The slider's End key seeks to the last frame, where Next is greyed.
    ClickControl(slider);
    PressKey(slider, WXK_END);
    EXPECT_EQ(slider->GetValue(), 5);
    EXPECT_EQ(ShownLevel(view), SerLevelOfFrame(4));
    EXPECT_EQ(Status(), "5/5");
    EXPECT_FALSE(ToolEnabled("Next Frame"));

    // Delete on the middle frame, answered No, keeps the file; Yes removes that frame and shows
    // the one that followed it.
    ASSERT_TRUE(ClickToolWithTip(*main_->GetToolBar(), "Previous Frame"));
    ASSERT_TRUE(ClickToolWithTip(*main_->GetToolBar(), "Previous Frame"));
    EXPECT_EQ(ShownLevel(view), SerLevelOfFrame(2));
    answers_.yesNoAnswer = wxID_NO;
    ClickControl(view);
    PressKey(view, WXK_DELETE);
    ASSERT_EQ(answers_.messages.size(), 1u);
    EXPECT_EQ(answers_.messages[0], FileText("ids_pddeletesure"));
    EXPECT_EQ(LevelsInFile(path), (std::vector<int>{10, 20, 30, 40, 50}));

    answers_.yesNoAnswer = wxID_YES;
    ClickControl(view);
    PressKey(view, WXK_DELETE);
    EXPECT_EQ(answers_.messages.size(), 2u);
    EXPECT_EQ(ShownLevel(view), SerLevelOfFrame(3));
    EXPECT_EQ(slider->GetMax(), 4);
    EXPECT_EQ(slider->GetValue(), 3);
    EXPECT_EQ(Status(), "3/4");
    EXPECT_EQ(view->Document().Ser()->FrameCount(), 4);
    EXPECT_EQ(LevelsInFile(path), (std::vector<int>{10, 20, 40, 50}));
}

TEST_F(SerFrameCommandsTest, TheOnlyFrameCannotBeDeleted) {
    const std::string path = folder_.File("single.ser");
    WriteLevelSequence(path, 1);
    CScopeView* view = OpenSequence(path);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Status(), "1/1");
    EXPECT_FALSE(ToolEnabled("Next Frame"));
    EXPECT_FALSE(ToolEnabled("Previous Frame"));
    ClickControl(view);
    PressKey(view, WXK_DELETE);
    EXPECT_TRUE(answers_.messages.empty());
    EXPECT_EQ(LevelsInFile(path), (std::vector<int>{10}));
}

}  // namespace
