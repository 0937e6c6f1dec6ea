// LiveEditViewCommandsTest.cpp - the Edit, View and Measurements menu commands that work on live video:
// copying the frame, the image selection, the zoom to actual size, a divided grid, a scale bar and the import
// of measurements.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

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

TEST_F(LiveEditViewCommandsTest, ImageSelectTakesABandOnTheVideoAndSelectAllTheWholeVideo) {
    // A camera without focus zones: a press on one of those picks the zone first.
    CVideoFrame* live = OpenCamera(0, 2);
    ASSERT_NE(live, nullptr);
    CScopeView* view = live->View();
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Edit", "Image Select"}));
    ASSERT_EQ(view->Tool(), ToolImageSelection);

    // A band dragged over the picture becomes the selection in the video's own pixels.
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const wxSize client = view->GetClientSize();
    const int w = GetZoomedVideoWidth(g), h = GetZoomedVideoHeight(g);
    const wxPoint origin(w < client.x ? (client.x - w) / 2 : 0, h < client.y ? (client.y - h) / 2 : 0);
    frame_->Raise();
    GuiSettle(kGuiStepSettleRounds);
    // Pressed, moved in steps and released, as a hand does; the band becomes the selection at the release.
    wxUIActionSimulator hand;
    hand.MouseMove(view->ClientToScreen(origin + wxPoint(40, 30)));
    GuiSettle(kGuiStepSettleRounds);
    hand.MouseDown();
    GuiSettle(kGuiStepSettleRounds);
    for (int step = 1; step <= 4; ++step) {
        hand.MouseMove(view->ClientToScreen(origin + wxPoint(40 + 40 * step, 30 + 30 * step)));
        GuiSettle(kGuiStepSettleRounds);
    }
    hand.MouseUp();
    ASSERT_TRUE(GuiWaitFor([view] { return view->HasImageSelection(); }))
        << "origin " << origin.x << "," << origin.y << " client " << client.x << "x" << client.y << " zoom "
        << g.zoomNum << "/" << g.zoomDen;
    const double scale = double(g.zoomDen) / g.zoomNum;
    const SelectionRect& band = view->ImageSelection();
    EXPECT_NEAR(band.left, 40 * scale, 2 * scale);
    EXPECT_NEAR(band.top, 30 * scale, 2 * scale);
    EXPECT_NEAR(band.right, 200 * scale, 2 * scale);
    EXPECT_NEAR(band.bottom, 150 * scale, 2 * scale);

    ASSERT_TRUE(ClickFrameMenu(frame_, {"Edit", "Select All"}));
    ASSERT_TRUE(view->HasImageSelection());
    const SelectionRect& all = view->ImageSelection();
    EXPECT_EQ(all.left, 0);
    EXPECT_EQ(all.top, 0);
    EXPECT_EQ(all.right, GetVideoWidth());
    EXPECT_EQ(all.bottom, GetVideoHeight());

    // Image Select again starts afresh: the selection goes.
    ASSERT_TRUE(ClickFrameMenu(frame_, {"Edit", "Image Select"}));
    EXPECT_FALSE(view->HasImageSelection());
}
