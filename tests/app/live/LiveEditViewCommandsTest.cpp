// LiveEditViewCommandsTest.cpp - the Edit, View and Measurements menu commands that work on live video:
// copying the frame, the zoom to actual size, a divided grid, a scale bar and the import of measurements.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <string>

#include "LiveFrameFixture.h"
#include "capture/LiveVideoGeometry.h"
#include "measure/layers/GridDivideDlg.h"
#include "measure/layers/Layer.h"
#include "measure/layers/LayerSet.h"
#include "measure/layers/ScalebarDialogs.h"
#include "measure/objects/Mobj.h"
#include "measure/objects/shapes/Scalebar.h"
#include "view/DibClipboard.h"
#include "view/ScopeView.h"

namespace {

// The person at the screen: a division and a scale bar length typed in, file dialogs given `savePath`.
class LiveCommandAnswers : public FrameDialogAnswers {
  public:
    int Enter(wxDialog* dialog) override {
        if (auto* divide = dynamic_cast<CDivideDlg*>(dialog)) {
            divide->spacing->SetValue(wxString::FromUTF8(divideSpacing));
            return divide->Accept() ? wxID_OK : wxID_CANCEL;
        }
        if (auto* bar = dynamic_cast<CScalebarPixelsDlg*>(dialog)) {
            bar->edit->SetValue(wxString::FromUTF8(barPixels));
            return bar->Accept() ? wxID_OK : wxID_CANCEL;
        }
        return FrameDialogAnswers::Enter(dialog);
    }
    std::string divideSpacing;
    std::string barPixels;
};

void ClearClipboard() {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
}

}  // namespace

class LiveEditViewCommandsTest : public LiveFrameFixture {
  protected:
    static void SetUpTestSuite() {
        LiveFrameFixture::SetUpTestSuite();
        BindLibraries();
        // Start-up registers the measurement kinds a file may hold; the import reads a scale bar back.
        RegisterScalebarCreator();
    }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenMainFrame()); }

    // A camera opened and its video showing.
    CScopeView* OpenLiveView() {
        CVideoFrame* live = OpenCamera(1, 2);
        return live ? live->View() : nullptr;
    }

    LiveCommandAnswers answers_;
    FrameScratchFolder folder_{"live-commands-"};
};

TEST_F(LiveEditViewCommandsTest, CopyAndDeepCopyPutTheWholeLiveFrameOnTheClipboard) {
    ASSERT_NE(OpenLiveView(), nullptr);
    const int width = GetVideoWidth(), height = GetVideoHeight();
    ASSERT_GT(width, 0);
    for (const char* command : {"Copy", "Deep Copy"}) {
        SCOPED_TRACE(command);
        ASSERT_NO_FATAL_FAILURE(ClearClipboard());
        ASSERT_TRUE(ClickFrameMenu(frame_, {"Edit", command}));
        DibBuffer copied = ReadClipboardDib();
        ASSERT_TRUE(copied);
        const BitmapInfoHeader& header = *DibHeader(copied.get());
        EXPECT_EQ(header.biWidth, width);
        EXPECT_EQ(int(DibHeight(header)), height);
    }
}

TEST_F(LiveEditViewCommandsTest, ActualSizeShowsTheLiveVideoAtOneToOne) {
    ASSERT_NE(OpenLiveView(), nullptr);
    ASSERT_TRUE(ClickFrameMenu(frame_, {"View", "Zoom", "50%"}));
    ASSERT_TRUE(
        GuiWaitFor([] { return TheLiveVideoGeometry().zoomNum * 2 == TheLiveVideoGeometry().zoomDen; }));
    ASSERT_TRUE(ClickFrameMenu(frame_, {"View", "Actual Size"}));
    EXPECT_TRUE(GuiWaitFor([] { return TheLiveVideoGeometry().zoomNum == TheLiveVideoGeometry().zoomDen; }));
}

TEST_F(LiveEditViewCommandsTest, DivideGivesTheLiveVideoADividedGrid) {
    CScopeView* view = OpenLiveView();
    ASSERT_NE(view, nullptr);
    answers_.divideSpacing = "25";
    ASSERT_TRUE(ClickFrameMenu(frame_, {"View", "Grids", "Divide..."}));
    EXPECT_EQ(view->GetGridMode(), GridDivide);
    ASSERT_EQ(view->GridLines().size(), 1u);
    EXPECT_EQ(view->GridLines()[0].position, 25);
}

TEST_F(LiveEditViewCommandsTest, ScaleBarLandsOnTheVideoAndItsExportImportsBack) {
    CScopeView* view = OpenLiveView();
    ASSERT_NE(view, nullptr);
    answers_.barPixels = "100";
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Measurements", "Scale Bar..."}));
    ASSERT_EQ(view->Layers().GetObjectCount(), 1);
    ASSERT_NE(view->Layers().CurrentLayer(), nullptr);
    const IRect bar = view->Layers().CurrentLayer()->Objects().at(0)->bounds;
    EXPECT_TRUE(bar.left >= 0 && bar.right <= GetVideoWidth() && bar.top >= 0 &&
                bar.bottom <= GetVideoHeight())
        << "the bar lies outside the video";

    answers_.savePath = folder_.File("bar.msm");
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Measurements", "Layer", "Export..."}));
    ASSERT_TRUE(std::filesystem::exists(answers_.savePath));
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Edit", "Delete"}));
    ASSERT_EQ(view->Layers().GetObjectCount(), 0);
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Measurements", "Layer", "Import..."}));
    EXPECT_EQ(view->Layers().GetObjectCount(), 1);
}
