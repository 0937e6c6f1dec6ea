// StillGreyCalibrationTest.cpp - grey calibration of a still image in the real main frame: the toolbar
// button switches the area on, its caption measures the image, and the area is dragged with the mouse.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <string>

#include "ChromeFrameFixture.h"
#include "GtkProbe.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

class StillGreyCalibrationTest : public ChromeFrameTest {
  protected:
    void SetUp() override { StartMainFrame(); }

    wxToolBarToolBase* GreyTool() {
        wxToolBar* bar = main_->GetToolBar();
        bar->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(int(i));
            if (tool->GetShortHelp() == "Gray Calibration") return const_cast<wxToolBarToolBase*>(tool);
        }
        return nullptr;
    }

    // A mouse click on the button where it shows; one pushed into the toolbar's overflow runs what the
    // toolkit's click runs.
    void ClickGreyTool() {
        wxToolBarToolBase* tool = GreyTool();
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(tool->IsEnabled());
        const wxRect button = ToolScreenRect(*main_->GetToolBar(), tool->GetId());
        if (button.IsEmpty()) {
            main_->GetToolBar()->OnLeftClick(tool->GetId(), false);
        } else {
            ClickAt(button.GetPosition() + button.GetSize() / 2);
        }
        GuiSettle();
    }

    static double CaptionMean(CScopeView* view) {
        wxString text;
        if (!view->FormatGrayCalibration(text)) return -1;
        double mean = -1;
        std::sscanf(text.utf8_string().c_str(), "Gray Calibration (Mean: %lf", &mean);
        return mean;
    }
};

// A 300 x 150 picture, grey 100 left of x = 200 and 250 from there: the middle third (100..200) reads
// 100, and moved 100 pixels to the right by its inside it reads 250; it stays inside the picture.
TEST_F(StillGreyCalibrationTest, ToolbarButtonMeasuresTheMiddleThirdAndTheDraggedAreaFollows) {
    EXPECT_FALSE(GreyTool() && GreyTool()->IsEnabled()) << "no image yet";
    cv::Mat picture(150, 300, CV_8UC3, cv::Scalar(100, 100, 100));
    picture.colRange(200, 300).setTo(cv::Scalar(250, 250, 250));
    const std::string path = folder_.File("halves.png");
    ASSERT_TRUE(cv::imwrite(path, picture));
    main_->imageFrames().OpenPath(path);
    GuiSettle();
    ASSERT_FALSE(ScopeViewList().empty());
    CScopeView* view = ScopeViewList().back();
    ASSERT_FALSE(view->GreyCalibrationShown());

    ClickGreyTool();
    ASSERT_TRUE(view->GreyCalibrationShown());
    EXPECT_DOUBLE_EQ(view->GreyArea().left, 100);
    EXPECT_DOUBLE_EQ(view->GreyArea().bottom, 100);
    EXPECT_DOUBLE_EQ(CaptionMean(view), 100);
    // The sum and the spread follow Settings\GreyCalibration.
    view->Document().Context().settings.WriteInt("Settings", "GreyCalibration", 3);
    wxString text;
    ASSERT_TRUE(view->FormatGrayCalibration(text));
    EXPECT_EQ(text, "Gray Calibration (Mean: 100.0; Sum: 500000; Std: 0.0)");
    view->Document().Context().settings.WriteInt("Settings", "GreyCalibration", 0);

    // The outline is drawn in its pink over the picture.
    view->Update();
    const wxSize client = view->GetClientSize();
    wxBitmap shot(client.x, client.y);
    {
        wxMemoryDC memory(shot);
        view->PrepareDC(memory);
        view->EraseBackgroundBands(memory);
        view->OnDraw(memory);
    }
    const ViewRect display = view->GetImageDisplayRect();
    const ZoomRatio zoom = view->Zoom();
    const wxImage drawn = shot.ConvertToImage();
    const int edgeY = display.top + 50 * zoom.num / zoom.den;
    int pink = 0;
    for (int x = display.left + 120 * zoom.num / zoom.den; x < display.left + 180 * zoom.num / zoom.den; ++x)
        if (drawn.GetRed(x, edgeY) == 255 && drawn.GetGreen(x, edgeY) == 128 &&
            drawn.GetBlue(x, edgeY) == 128)
            ++pink;
    EXPECT_GT(pink, 30 * zoom.num / zoom.den);

    // Pressed inside and dragged right: the whole area moves, as far as the picture's edge.
    const wxPoint from = view->ClientToScreen(
        wxPoint(display.left + 150 * zoom.num / zoom.den, display.top + 75 * zoom.num / zoom.den));
    wxUIActionSimulator mouse;
    mouse.MouseMove(from);
    GuiSettle();
    mouse.MouseDown();
    GuiSettle();
    for (int step = 1; step <= 4; ++step) {
        mouse.MouseMove(from + wxPoint(step * 40 * zoom.num / zoom.den, 0));
        GuiSettle();
    }
    mouse.MouseUp();
    GuiSettle();
    EXPECT_DOUBLE_EQ(view->GreyArea().left, 200);
    EXPECT_DOUBLE_EQ(view->GreyArea().right, 300);
    EXPECT_DOUBLE_EQ(CaptionMean(view), 250);

    ClickGreyTool();
    EXPECT_FALSE(view->GreyCalibrationShown());
}
