// ChromeFrameFixture.h - the real main frame for the tests of its chrome.
#pragma once
// The real main frame for the tests of its chrome (rulers, toolbar, status bar): started with the
// English texts, a profile in memory the views read, and pictures written to a scratch folder.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <initializer_list>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>

#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "app/Profile.h"
#include "app/images/ViewSetup.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MeasurementPanes.h"
#include "measure/layers/sheet/SheetList.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"

class ChromeFrameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    // Profile values the frame should start with go in before this runs.
    void StartMainFrame(bool astronomy = false) {
        ASSERT_TRUE(LoadTestTexts());
        ApplyProductDefaults(state_.config);
        state_.config.astronomy = astronomy;
        InitBuiltInLengthUnits();
        ConfigureViewEnvironment(state_, profile_);
        main_ = ShowTestMainFrame(state_, profile_,
                                  {.resource = astronomy ? kAstronomyMainFrame : kMicroscopeMainFrame});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
    }

    void TearDown() override {
        if (main_) main_->Destroy();
        GuiSettle();
        ReleaseViewEnvironment();
        framehub_fini();
    }

    CScopeView* OpenPicture(int width, int height, const std::string& name) {
        cv::Mat picture(height, width, CV_8UC3, cv::Scalar(90, 140, 200));
        const std::string path = folder_.File(name);
        EXPECT_TRUE(cv::imwrite(path, picture));
        main_->imageFrames().OpenPath(path);
        GuiSettle();
        return ScopeViewList().empty() ? nullptr : ScopeViewList().back();
    }

    // The list of the measurement sheet pane, or null.
    static CMeasureList* MeasurementSheet() {
        if (!g_measurementSheetPane) return nullptr;
        if (auto* list = dynamic_cast<CMeasureList*>(g_measurementSheetPane)) return list;
        for (wxWindow* child : g_measurementSheetPane->GetChildren())
            if (auto* list = dynamic_cast<CMeasureList*>(child)) return list;
        return nullptr;
    }

    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    FrameScratchFolder folder_;
    FrameDialogAnswers answers_;
};
