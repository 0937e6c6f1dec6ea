// SurfacePlotTest.cpp - Process > Surface Plot in the real main frame: the plot drawn in its three
// modes, lit, with axes, turned, tilted and zoomed with the mouse, the kept choices, and the view's
// image and undo history untouched.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <cmath>
#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "WxTestApp.h"
#include "app/MainFrame.h"
#include "app/ProductConfig.h"
#include "app/chrome/UndoPane.h"
#include "imaging/ops/PddllKey.h"
#include "imaging/surface/C3DDlg.h"
#include "imaging/surface/C3DSurface.h"
#include "imaging/surface/SurfacePlotStore.h"
#include "platform/framehub/Framehub.h"
#include "platform/lingo/Lingo.h"
#include "platform/registry/RegKey.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/MainFrameFixture.h"
#include "view/ScopeViewList.h"

// Last: the X headers define macros such as None and COUNT that other headers use as names.
#include "tests/support/WheelTurn.h"

namespace surfaceplottest {

// Runs the surface plot from the Process menu in a real main frame and checks both the dialog's
// settings and the pixels its OpenGL window shows. RunPlot clicks the menu item and hands the
// test's body to WhilePlotShown, which runs it inside the modal dialog, so what is checked after
// RunPlot concerns the closed dialog. The pictures come from DrawnPlot, which repeats ShownPlot
// until something darker than the background appears. Kept choices live in a settings folder that
// belongs to the test, where StoreChoice can place them before the dialog opens. Mouse tests move
// the real pointer in screen coordinates, so the window must be in front and events must settle
// between the steps.
constexpr const char* kMenuLabel = "Surface Plot...";
// A pixel of the plot: anything darker than the white background.
constexpr int kBackgroundFloor = 250;

std::vector<uint8_t> ViewBlock(const CScopeView* view) {
    const uint8_t* dib = view->Image();
    // A copy of the whole block, header included, so a later comparison finds a change in any
    // byte.
    return {dib, dib + DibBlockSize(*DibHeader(dib))};
}

cv::Mat GaussianBump(int width, int height) {
    cv::Mat picture(height, width, CV_8UC3);
    // The division is in floating point, so even a picture one pixel high has a width of 0.2 and
    // the exponent below does not divide by zero.
    const double sigma = height / 5.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double d2 = std::pow(x - width / 2, 2) + std::pow(y - height / 2, 2);
            // The level is 240 at the centre and falls towards 20. With a height of 600 sigma is
            // 120, and 120 pixels from the centre the level is 20 + 220 * 0.607, about 153.
            const auto level = uint8_t(20 + 220 * std::exp(-d2 / (2 * sigma * sigma)));
            picture.at<cv::Vec3b>(y, x) = cv::Vec3b(level, uint8_t(level / 2), uint8_t(255 - level / 2));
        }
    return picture;
}

// The mean brightness of the plot's own pixels in a shot of the canvas, and how many there are.
struct PlotPixels {
    double mean = 0;
    long count = 0;
};
PlotPixels PlotPixelsOf(const wxImage& shot) {
    PlotPixels plot;
    double sum = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x) {
            const int grey = (shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y)) / 3;
            // Background pixels are left out of both the sum and the count, so sparse lines and
            // filled faces can be compared by their mean brightness.
            if (grey >= kBackgroundFloor) continue;
            sum += grey;
            ++plot.count;
        }
    // A shot without plot pixels gives a mean of 0 instead of a division by zero.
    plot.mean = plot.count ? sum / double(plot.count) : 0;
    return plot;
}

// The mean colour of a square of the shot.
double RegionMean(const wxImage& shot, int x0, int y0, int side) {
    // The square must lie wholly inside the shot. A side of 40 sums 4800 channel values, which the
    // division brings back to a scale of 0 to 255.
    double sum = 0;
    for (int y = y0; y < y0 + side; ++y)
        for (int x = x0; x < x0 + side; ++x)
            sum += shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y);
    return sum / (3.0 * side * side);
}

// What the plot's own window shows. The screen's copy is not read: the X server keeps no copy of a
// window of another visual inside the root window's image.
wxImage ShownPlot(C3DSurface* surface) {
    // Refresh marks the window for painting and Update paints it at once, so the pixels read below
    // belong to the current settings.
    surface->Refresh(false);
    surface->Update();
    GuiSettle(kGuiStepSettleRounds);
    const wxSize size = surface->GetClientSize();
    GdkPixbuf* pixbuf =
        gdk_pixbuf_get_from_window(gtk_widget_get_window(surface->GetHandle()), 0, 0, size.x, size.y);
    // An empty image tells the caller that there was nothing to read, and DrawnPlot then tries
    // again.
    if (!pixbuf) return {};
    wxImage image(size.x, size.y);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int rowStride = gdk_pixbuf_get_rowstride(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // The row stride may be longer than the pixels of a row, and a pixel may have a fourth
            // channel for alpha, so both are taken from the pixbuf rather than assumed.
            const guchar* p = pixels + y * rowStride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    // The pixbuf belongs to the caller and has to be released. The wxImage holds its own copy of
    // the colours.
    g_object_unref(pixbuf);
    return image;
}

// The plot as its window shows it once something is drawn; saved as `name` in the test's build
// folder when given, for a person to look at.
wxImage DrawnPlot(C3DSurface* surface, const std::string& name = {}) {
    wxImage shot;
    // When the time runs out the last shot is returned as it is, blank or not valid, so the tests
    // still check what they receive.
    GuiWaitFor(
        [&] {
            shot = ShownPlot(surface);
            return shot.IsOk() && PlotPixelsOf(shot).count > 0;
        },
        kGuiLongWaitMilliseconds);
    if (!name.empty() && shot.IsOk()) {
        // Saving PNG needs its image handler, which is added just when none is registered yet,
        // since this runs many times in one process.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        EXPECT_TRUE(shot.SaveFile(std::string(TEST_BINARY_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
    }
    return shot;
}

// Opens the tab pages with ">>" and shows the page asked for by a click on its tab.
void ShowPlotPage(C3DDlg* dialog, int page) {
    auto* expand = FindControl<wxButton>(dialog, C3DDlg::kExpand);
    // The button's label tells the state: ">>" means the pages are hidden. When they are already
    // open the click is left out, as it would hide them.
    if (expand->GetLabel() == ">>") {
        EXPECT_TRUE(ClickControlUntil(expand, [expand] { return expand->GetLabel() == "<<"; }));
    }
    auto* tabs = FindControl<wxNotebook>(dialog, C3DDlg::kTabs);
    ASSERT_NE(tabs, nullptr);
    // The assertions here leave just this function. The caller's body goes on and reports its own
    // failures.
    ASSERT_TRUE(ClickNotebookTab(tabs, page)) << page;
}

// A drag over the plot turns, tilts or zooms it through this many pointer moves.
constexpr int kPlotDragSteps = 10;

// Runs `body` on the surface-plot dialog once it is on the screen; other dialogs are cancelled.
class WhilePlotShown : public DialogAnswers {
  public:
    // The base class receives a lambda holding this before body_ is set. That works because the
    // lambda is called later, when a dialog opens, and it also means the object must stay where it
    // was built.
    WhilePlotShown(FrameDialogAnswers& answers, std::function<void(C3DDlg*)> body)
        : DialogAnswers(answers, [this](wxDialog* dialog) { return Show(dialog); }), body_(std::move(body)) {}
    // RunPlot accepts a run only when this is exactly one, so a dialog that failed to open or
    // opened twice fails the test.
    int shown = 0;

  private:
    int Show(wxDialog* dialog) {
        if (!dynamic_cast<C3DDlg*>(dialog)) return wxID_CANCEL;
        ++shown;
        // The cast needs no check, because the dynamic_cast above has already let only this dialog
        // type through.
        return RunOnceShown(dialog, [this](wxDialog* typed) { body_(static_cast<C3DDlg*>(typed)); });
    }
    std::function<void(C3DDlg*)> body_;
};

}  // namespace surfaceplottest

using namespace surfaceplottest;

class SurfacePlotTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }

    void SetUp() override {
        ASSERT_TRUE(LoadTestTexts());
        // The settings root is moved to the scratch folder before the key is opened, so the
        // choices are written there and not among the user's own settings.
        registry::SetUserConfigRoot(folder_.File("config"));
        ASSERT_TRUE(OpenPddllKey("TestCo", "TestApp"));
        ApplyProductDefaults(state_.config);
        main_ = ShowTestMainFrame(state_, profile_, {});
        ASSERT_NE(main_, nullptr);
        GuiSettle();
        // UndoRowCount reads the history from this pane. The item is sent with its check state
        // turned round, as a user's click would do.
        wxMenuItem* undoPane = FrameMenuItem(main_, {"View", "Undo/Redo"});
        ASSERT_TRUE(undoPane && undoPane->IsEnabled());
        undoPane->GetMenu()->SendEvent(undoPane->GetId(), !undoPane->IsChecked());
        GuiSettle();
    }

    void TearDown() override {
        // A question asked while the frame closes is answered with No, so the closing does not
        // depend on a person.
        answers_.yesNoAnswer = wxID_NO;
        EndTestMainFrame(main_);
        // The root is reset after the frame has ended, so anything written during closing still
        // goes to the scratch folder.
        registry::SetUserConfigRoot("");
    }

    // Uses EXPECT for the file because ASSERT cannot be used in a function that returns a value.
    // Null means that no view is open.
    CScopeView* Open(const cv::Mat& picture, const std::string& name) {
        const std::string path = folder_.File(name);
        EXPECT_TRUE(cv::imwrite(path, picture));
        main_->imageFrames().OpenPath(path);
        GuiSettle();
        if (ScopeViewList().empty()) return nullptr;
        main_->Raise();
        GuiSettle();
        return ScopeViewList().back();
    }

    int UndoRowCount() {
        auto* pane = dynamic_cast<CUrImplPane*>(main_->FindPane(CUrImplPane::kPaneId));
        // A missing pane gives -1, which cannot be mistaken for the 0 of an empty list.
        return pane ? int(pane->List()->GetItemCount()) : -1;
    }

    // Runs the plot from the Process menu with `body` working the dialog; whether it was shown.
    bool RunPlot(std::function<void(C3DDlg*)> body) {
        // The click returns after the modal dialog has closed, so user outlives the body, and what
        // the body captured by reference is still there.
        WhilePlotShown user(answers_, std::move(body));
        const bool clicked = ClickFrameMenuLabelled(main_, kMenuLabel);
        GuiSettle();
        return clicked && user.shown == 1;
    }

    static void StoreChoice(const char* value, uint32_t stored) {
        // Has to run before the dialog opens to have an effect on it, as the tests that use it do.
        PddllKey()->CreateSubKey("3DDlg")->SetDword(value, stored);
    }

    // Members are destroyed in reverse order, so the folder that holds the pictures and settings
    // goes last.
    FrameScratchFolder folder_;
    AppState state_;
    MemoryProfile profile_;
    CMainFrame* main_ = nullptr;
    FrameDialogAnswers answers_;
};

TEST_F(SurfacePlotTest, BumpShowsInEveryModeAndTheViewKeepsItsImageAndHistory) {
    CScopeView* view = Open(GaussianBump(1000, 600), "bump.png");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(DibHeader(view->Image())->biBitCount, 24);
    // Both are taken before the plot runs. The dialog works from the view's picture but may change
    // neither the picture nor the history.
    const std::vector<uint8_t> before = ViewBlock(view);
    const int steps = UndoRowCount();
    ASSERT_TRUE(RunPlot([&](C3DDlg* dialog) {
        C3DSurface* surface = dialog->Surface();
        for (const auto& [mode, shotName] : {std::pair{CRenderModeDlg::kQuads, "surface-quads.png"},
                                             {CRenderModeDlg::kLine, "surface-line.png"},
                                             {CRenderModeDlg::kTriangle, "surface-triangle.png"}}) {
            ShowPlotPage(dialog, 0);
            EXPECT_TRUE(ClickRadioButton(dialog->RenderPage(), mode));
            const wxImage shot = DrawnPlot(surface, shotName);
            const int side = 40;
            // The centre square falls on the plot and the corner square on the background, so
            // equal means would show that the mode drew nothing in the middle.
            const double centre =
                RegionMean(shot, (shot.GetWidth() - side) / 2, (shot.GetHeight() - side) / 2, side);
            const double corner = RegionMean(shot, 0, 0, side);
            EXPECT_NE(centre, corner) << shotName;
            // More than a few stray pixels are demanded, since thin lines cover far less of the
            // window than quads do.
            EXPECT_GT(PlotPixelsOf(shot).count, 500) << shotName;
        }
        // "Line" greys "Polygon" and leaves its check mark.
        auto* polygon = FindControl<wxCheckBox>(dialog->RenderPage(), CRenderModeDlg::kPolygon);
        EXPECT_TRUE(ClickRadioButton(dialog->RenderPage(), CRenderModeDlg::kLine));
        EXPECT_FALSE(polygon->IsEnabled());
        EXPECT_TRUE(polygon->GetValue());
        // The setting follows the mode while the box keeps its mark, so going back to quads fills
        // the polygons again without another click on the box.
        EXPECT_FALSE(surface->Settings().filledPolygons);
        EXPECT_TRUE(ClickRadioButton(dialog->RenderPage(), CRenderModeDlg::kQuads));
        EXPECT_TRUE(polygon->IsEnabled());
        EXPECT_TRUE(surface->Settings().filledPolygons);
    }));
    EXPECT_EQ(ViewBlock(view), before);
    EXPECT_EQ(UndoRowCount(), steps);
}

// The picture's top half red and its bottom half blue: the plot, seen from the front and above, shows the
// red half above the blue one, and straight from above too.
TEST_F(SurfacePlotTest, ThePictureTopIsTheFarSideOfThePlot) {
    // OpenCV stores blue first: this scalar is pure blue and the one below, for rows 0 to 149,
    // pure red.
    cv::Mat picture(300, 400, CV_8UC3, cv::Scalar(255, 0, 0));
    picture(cv::Rect(0, 0, 400, 150)).setTo(cv::Scalar(0, 0, 255));
    ASSERT_NE(Open(picture, "red-over-blue.png"), nullptr);
    // The mean screen row of the plot's pixels where `channel` outweighs the other two.
    const auto meanRow = [](const wxImage& shot, bool red) {
        double sum = 0;
        long count = 0;
        for (int y = 0; y < shot.GetHeight(); ++y)
            for (int x = 0; x < shot.GetWidth(); ++x) {
                const int r = shot.GetRed(x, y), b = shot.GetBlue(x, y), g = shot.GetGreen(x, y);
                // A channel must lead both others by more than 60, so grey and mixed pixels belong
                // to neither half. Red 200 over 100 and 100 counts, red 150 over the same does
                // not.
                if (red ? r > b + 60 && r > g + 60 : b > r + 60 && b > g + 60) sum += y, ++count;
            }
        // No matching pixel gives -1. The callers rule that out first, because -1 for red would
        // pass the comparison with blue for the wrong reason.
        return count ? sum / double(count) : -1.0;
    };
    ASSERT_TRUE(RunPlot([&](C3DDlg* dialog) {
        C3DSurface* surface = dialog->Surface();
        wxImage shot = DrawnPlot(surface, "surface-red-over-blue.png");
        double red = meanRow(shot, true), blue = meanRow(shot, false);
        ASSERT_GE(red, 0);
        ASSERT_GE(blue, 0);
        // Screen rows count downwards, so the smaller mean row is the half that is higher up.
        EXPECT_LT(red, blue);
        // Dragged down until the plot is seen from straight above.
        const wxRect plot = surface->GetScreenRect();
        // The pointer goes from 150 pixels above the centre to 150 below, further than the tilt
        // can follow, so it ends at its limit.
        DragAlong(plot.GetPosition() + plot.GetSize() / 2 - wxPoint(0, 150),
                  plot.GetPosition() + plot.GetSize() / 2 + wxPoint(0, 150), kPlotDragSteps);
        // Stops here when the limit was not reached, because the second comparison says something
        // about the view from above only at this tilt.
        ASSERT_FLOAT_EQ(surface->Settings().tilt, kTiltLowest);
        shot = DrawnPlot(surface, "surface-red-over-blue-above.png");
        red = meanRow(shot, true), blue = meanRow(shot, false);
        ASSERT_GE(red, 0);
        ASSERT_GE(blue, 0);
        EXPECT_LT(red, blue);
    }));
}

TEST_F(SurfacePlotTest, LitLinesAreAsBrightAsLitQuadsOnAFlatGrey) {
    // Stored before the dialog opens, so the plot is lit from its first picture and no click on
    // the lighting page is needed.
    StoreChoice(kSurfaceLightValue, 1);
    // One flat grey has no differences of colour or height, so a difference in brightness between
    // the modes can come from the lighting alone.
    ASSERT_NE(Open(cv::Mat(300, 400, CV_8UC3, cv::Scalar(128, 128, 128)), "grey.png"), nullptr);
    ASSERT_TRUE(RunPlot([&](C3DDlg* dialog) {
        C3DSurface* surface = dialog->Surface();
        ASSERT_TRUE(surface->Settings().lighting);
        const PlotPixels quads = PlotPixelsOf(DrawnPlot(surface, "surface-lit-quads.png"));
        ShowPlotPage(dialog, 0);
        EXPECT_TRUE(ClickRadioButton(dialog->RenderPage(), CRenderModeDlg::kLine));
        const PlotPixels lines = PlotPixelsOf(DrawnPlot(surface, "surface-lit-line.png"));
        ASSERT_GT(quads.count, 0);
        ASSERT_GT(lines.count, 0);
        // The allowance is 5 %: with quads at a mean of 100 the lines must lie between 95 and 105.
        EXPECT_NEAR(lines.mean, quads.mean, 0.05 * quads.mean);
    }));
}

TEST_F(SurfacePlotTest, ShownAndLightAreKeptAndResetWritesNothing) {
    ASSERT_NE(Open(GaussianBump(300, 200), "kept.png"), nullptr);
    ASSERT_TRUE(RunPlot([&](C3DDlg* dialog) {
        // It opens narrow, the tab pages out of sight until ">>" widens it.
        const int narrow = dialog->GetSize().x;
        ShowPlotPage(dialog, 0);
        EXPECT_GT(dialog->GetSize().x, narrow);
        EXPECT_FALSE(FindControl<wxCheckBox>(dialog, C3DDlg::kShown)->GetValue());
        EXPECT_TRUE(ClickCheckBox(dialog, C3DDlg::kShown, true));
        ShowPlotPage(dialog, 1);
        EXPECT_TRUE(ClickCheckBox(dialog->LightingPage(), CLightingDlg::kEnableLight, true));
        auto* ambient = FindControl<wxSlider>(dialog->LightingPage(), CLightingDlg::kAmbient);
        ASSERT_TRUE(ambient->IsEnabled());
        // The slider counts in hundredths, so 100 stands for an ambient light of 1.00 and 60 for
        // 0.60.
        EXPECT_EQ(ambient->GetValue(), 100);
        ASSERT_TRUE(DragSliderTo(ambient, 60));
        // Compared with the slider's own value rather than with 60, so the check holds wherever
        // the drag left it.
        EXPECT_FLOAT_EQ(dialog->Surface()->Settings().ambient, float(ambient->GetValue()) / 100);
        EXPECT_EQ(FindControl<wxStaticText>(dialog->LightingPage(), CLightingDlg::kAmbientValue)->GetLabel(),
                  wxString::Format("%.2f", ambient->GetValue() / 100.0));
        // True colour off takes the light with it and greys its box.
        ShowPlotPage(dialog, 0);
        EXPECT_TRUE(ClickCheckBox(dialog->RenderPage(), CRenderModeDlg::kTrueColor, false));
        auto* light = FindControl<wxCheckBox>(dialog->LightingPage(), CLightingDlg::kEnableLight);
        EXPECT_FALSE(light->GetValue());
        EXPECT_FALSE(light->IsEnabled());
        EXPECT_FALSE(dialog->Surface()->Settings().lighting);
        // Turning true colour on again makes the light box usable but does not bring its mark
        // back, so the light has to be chosen again below for it to be kept.
        EXPECT_TRUE(ClickCheckBox(dialog->RenderPage(), CRenderModeDlg::kTrueColor, true));
        EXPECT_TRUE(light->IsEnabled());
        EXPECT_FALSE(light->GetValue());
        ShowPlotPage(dialog, 1);
        EXPECT_TRUE(ClickCheckBox(dialog->LightingPage(), CLightingDlg::kEnableLight, true));
    }));
    // Read after the dialog has closed, which shows that both choices reached the store and did
    // not just live in the dialog.
    EXPECT_TRUE(ReadSurfacePlotChoice(kSurfaceAxisValue));
    EXPECT_TRUE(ReadSurfacePlotChoice(kSurfaceLightValue));
    // The second run starts from the stored choices, with no clicks before its first checks.
    ASSERT_TRUE(RunPlot([&](C3DDlg* dialog) {
        EXPECT_TRUE(FindControl<wxCheckBox>(dialog, C3DDlg::kShown)->GetValue());
        EXPECT_TRUE(FindControl<wxCheckBox>(dialog->LightingPage(), CLightingDlg::kEnableLight)->GetValue());
        EXPECT_TRUE(FindControl<wxCheckBox>(dialog->RenderPage(), CRenderModeDlg::kTrueColor)->GetValue());
        EXPECT_TRUE(dialog->Surface()->Settings().lighting);
        EXPECT_TRUE(dialog->Surface()->Settings().axesShown);
        DrawnPlot(dialog->Surface(), "surface-axes-lit.png");
        // Reset acts on the open plot. The checks after this run find both stored choices still
        // on, so resetting does not overwrite them.
        EXPECT_TRUE(ClickControlUntil(FindControl<wxButton>(dialog, C3DDlg::kReset),
                                      [dialog] { return !dialog->Surface()->Settings().axesShown; }));
        EXPECT_FALSE(FindControl<wxCheckBox>(dialog, C3DDlg::kShown)->GetValue());
        EXPECT_FALSE(dialog->Surface()->Settings().lighting);
        EXPECT_EQ(dialog->Surface()->Settings().mode, RenderMode::Quads);
    }));
    EXPECT_TRUE(ReadSurfacePlotChoice(kSurfaceAxisValue));
    EXPECT_TRUE(ReadSurfacePlotChoice(kSurfaceLightValue));
}

TEST_F(SurfacePlotTest, DragsTurnAndTiltWithinTheirLimitsAndTheWheelZoomsOverThePlotOnly) {
    ASSERT_NE(Open(GaussianBump(400, 300), "drag.png"), nullptr);
    ASSERT_TRUE(RunPlot([&](C3DDlg* dialog) {
        C3DSurface* surface = dialog->Surface();
        DrawnPlot(surface);
        // Bound once and read after each drag, so the test relies on Settings giving access to the
        // live settings and not to a copy.
        const SurfaceSettings& s = surface->Settings();
        ASSERT_FLOAT_EQ(s.tilt, -44.0f);
        auto* xSlider = FindControl<wxSlider>(dialog, C3DDlg::kXSlider);
        auto* zSlider = FindControl<wxSlider>(dialog, C3DDlg::kZSlider);
        const wxRect plot = surface->GetScreenRect();
        const wxPoint centre = plot.GetPosition() + plot.GetSize() / 2;
        // A drag of 300 pixels upwards passes the upper limit, so the tilt stops at -10. The drag
        // back stops it at -90, and the slider must show the same angle each time.
        DragAlong(centre + wxPoint(0, 150), centre - wxPoint(0, 150), kPlotDragSteps);
        EXPECT_FLOAT_EQ(s.tilt, -10.0f);
        EXPECT_EQ(xSlider->GetValue(), -10);
        DragAlong(centre - wxPoint(0, 150), centre + wxPoint(0, 150), kPlotDragSteps);
        EXPECT_FLOAT_EQ(s.tilt, -90.0f);
        EXPECT_EQ(xSlider->GetValue(), -90);
        // Dragging 360 pixels to the left is more than the turn's range allows, so it stops at 90,
        // and the opposite drag stops at -90.
        DragAlong(centre + wxPoint(180, 0), centre - wxPoint(180, 0), kPlotDragSteps);
        EXPECT_FLOAT_EQ(s.turn, 90.0f);
        EXPECT_EQ(zSlider->GetValue(), 90);
        DragAlong(centre - wxPoint(180, 0), centre + wxPoint(180, 0), kPlotDragSteps);
        EXPECT_FLOAT_EQ(s.turn, -90.0f);
        EXPECT_EQ(zSlider->GetValue(), -90);
        // A release beside the plot keeps the turn going once the pointer is back over it.
        {
            wxUIActionSimulator hand;
            hand.MouseMove(centre);
            GuiSettle(kGuiShortSettleRounds);
            hand.MouseDown();
            GuiSettle(kGuiShortSettleRounds);
            // Three pixels below the plot, straight under the centre: the move has no sideways
            // part, so the turn stays at -90 until the pointer comes back.
            const wxPoint beside(centre.x, plot.GetBottom() + 3);
            hand.MouseMove(beside);
            GuiSettle(kGuiShortSettleRounds);
            hand.MouseUp();
            GuiSettle(kGuiShortSettleRounds);
            // The button went up outside the plot's window, so the plot still counts as being
            // turned.
            EXPECT_TRUE(surface->rotating);
            // No button is held now. Twenty pixels to the left change the turn from -90 to -70,
            // one degree for each pixel.
            hand.MouseMove(centre - wxPoint(20, 0));
            GuiWaitFor([&] { return s.turn != -90.0f; });
            EXPECT_FLOAT_EQ(s.turn, -70.0f);
            // A full click on the plot delivers the release it had missed and ends the turning, so
            // the steps below start from rest.
            hand.MouseClick();
            GuiSettle(kGuiShortSettleRounds);
            EXPECT_FALSE(surface->rotating);
        }
        // The right button pans, the angles staying.
        DragAlong(centre, centre + wxPoint(40, -30), kPlotDragSteps, wxMOUSE_BTN_RIGHT);
        // Panning follows the pointer pixel for pixel, with upward moves negative as in screen
        // coordinates.
        EXPECT_EQ(s.panX, 40);
        EXPECT_EQ(s.panY, -30);
        EXPECT_FLOAT_EQ(s.turn, -70.0f);
        // The sliders set the angles back.
        ASSERT_TRUE(DragSliderTo(zSlider, 0));
        // The angle is compared with the value the slider really took, since a drag need not stop
        // at the exact number asked for.
        EXPECT_FLOAT_EQ(s.turn, float(zSlider->GetValue()));
        ASSERT_TRUE(DragSliderTo(xSlider, -50));
        EXPECT_FLOAT_EQ(s.tilt, float(xSlider->GetValue()));
        EXPECT_EQ(FindControl<wxStaticText>(dialog, C3DDlg::kXValue)->GetLabel(),
                  wxString::Format("%d", xSlider->GetValue()));

        wxUIActionSimulator().MouseMove(centre);
        GuiSettle();
        // Each notch in this direction halves the scale: 0.1 becomes 0.05 and then 0.025. The
        // waits look for the scale leaving its former value, so a second notch is not sent before
        // the first has worked.
        TurnWheel(-1);
        GuiWaitFor([&] { return s.scale != 0.1f; });
        EXPECT_FLOAT_EQ(s.scale, 0.05f);
        TurnWheel(-1);
        GuiWaitFor([&] { return s.scale != 0.05f; });
        EXPECT_FLOAT_EQ(s.scale, 0.025f);
        // Over the dialog's margin, beside the plot: the wheel does nothing.
        wxUIActionSimulator().MouseMove(dialog->ClientToScreen(wxPoint(2, 2)));
        GuiSettle();
        // Turned the other way, so a wheel that did reach the plot would change the scale. There
        // is no change to wait for, so the events are settled before the check.
        TurnWheel(1);
        GuiSettle();
        EXPECT_FLOAT_EQ(s.scale, 0.025f);
        DrawnPlot(surface, "surface-turned.png");
        EXPECT_TRUE(SaveWindowShot(dialog, "surface-dialog.png"));
    }));
}

TEST_F(SurfacePlotTest, OtherDepthsGreyTheItem) {
    ASSERT_NE(Open(cv::Mat(40, 50, CV_8UC1, cv::Scalar(90)), "grey8.png"), nullptr);
    // Confirms that the file did not open as a 24-bit image, without which a greyed item would
    // prove nothing.
    ASSERT_NE(DibHeader(ScopeViewList().back()->Image())->biBitCount, 24);
    wxMenuItem* item = FrameMenuItemLabelled(main_, kMenuLabel);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsEnabled());
    // Three 16-bit channels, so the item must stay grey for a colour picture too when its depth is
    // not 24 bits.
    ASSERT_NE(Open(cv::Mat(40, 50, CV_16UC3, cv::Scalar(9000, 300, 60000)), "deep.png"), nullptr);
    EXPECT_NE(DibHeader(ScopeViewList().back()->Image())->biBitCount, 24);
    EXPECT_FALSE(FrameMenuItemLabelled(main_, kMenuLabel)->IsEnabled());
}

TEST_F(SurfacePlotTest, TinyPicturesDrawTheirAxes) {
    StoreChoice(kSurfaceAxisValue, 1);
    // One pixel has no neighbour to span a face with, the smallest picture there can be. The
    // second is small but has a real surface.
    for (const auto& [width, height] : {std::pair{1, 1}, {50, 40}}) {
        ASSERT_NE(Open(GaussianBump(width, height), "tiny" + std::to_string(width) + ".png"), nullptr);
        ASSERT_TRUE(RunPlot([&](C3DDlg* dialog) {
            EXPECT_TRUE(dialog->Surface()->Settings().axesShown);
            // Asks just for a readable window. DrawnPlot would wait for plot pixels, which this
            // test does not demand.
            EXPECT_TRUE(ShownPlot(dialog->Surface()).IsOk());
        }));
    }
}

TEST_F(SurfacePlotTest, NoOpenGlDisplayTellsOnceAndShowsNothing) {
    const cv::Mat picture = GaussianBump(60, 40);
    CScopeView* view = Open(picture, "nogl.png");
    ASSERT_NE(view, nullptr);
    // No display offers a thousand auxiliary buffers.
    constexpr int kUnheardOfBuffers = 1000;
    wxGLAttributes impossible;
    // The list has to be closed with EndList before it is used to choose a display format.
    impossible.PlatformDefaults().RGBA().DoubleBuffer().AuxBuffers(kUnheardOfBuffers).EndList();
    answers_.messages.clear();
    int shown = 0;
    // Counts dialogs and cancels them, so one that appeared in spite of the missing display would
    // be noticed without blocking the test.
    DialogAnswers user(answers_, [&](wxDialog*) {
        ++shown;
        return wxID_CANCEL;
    });
    user.messages.clear();
    // Built directly instead of through the menu, because this is how the impossible attributes
    // can be passed in. The view stays open throughout, so its image remains valid for the dialog.
    C3DDlg dialog(main_, view->Image(), impossible);
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // The whole list is compared, so a second copy of the message or an additional one fails as
    // well as none.
    EXPECT_EQ(user.messages, (std::vector<std::string>{lingo_string_utf8("ids_3dnocontext")}));
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(dialog.IsShown());
}
