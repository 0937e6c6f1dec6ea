// MeasuringAreaHandlesTest.cpp - the inverted handle squares of a measuring area, painted in a real window
// and read back from the screen.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cstring>
#include <vector>

#include "tests/support/GuiHarness.h"
#include "tests/support/ScreenGrab.h"
#include "view/GreyCalibrationCaption.h"

namespace {

constexpr int kCanvasWidth = 200, kCanvasHeight = 120, kHandleHalf = 3;

// A picture whose every pixel differs from its neighbours and from its own inverse.
wxImage HandlePattern() {
    wxImage image(kCanvasWidth, kCanvasHeight, false);
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x)
            image.SetRGB(x, y, static_cast<unsigned char>(x * 5), static_cast<unsigned char>(y * 7), 90);
    return image;
}

struct HandleArea {
    int left, top, right, bottom;
};

// The pattern with the outline of every handle square inverted; where outlines of several squares meet,
// each inverts again.
wxImage ExpectedHandles(const std::vector<HandleArea>& areas) {
    wxImage image = HandlePattern();
    for (const HandleArea& a : areas) {
        const int xs[3] = {a.left, (a.left + a.right) / 2, a.right},
                  ys[3] = {a.top, (a.top + a.bottom) / 2, a.bottom};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                if (i == 1 && j == 1) continue;
                for (int y = ys[j] - kHandleHalf; y <= ys[j] + kHandleHalf; ++y)
                    for (int x = xs[i] - kHandleHalf; x <= xs[i] + kHandleHalf; ++x) {
                        const bool edge = x == xs[i] - kHandleHalf || x == xs[i] + kHandleHalf ||
                                          y == ys[j] - kHandleHalf || y == ys[j] + kHandleHalf;
                        if (!edge) continue;
                        image.SetRGB(x, y, 255 - image.GetRed(x, y), 255 - image.GetGreen(x, y),
                                     255 - image.GetBlue(x, y));
                    }
            }
    }
    return image;
}

class MeasuringAreaHandlesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "vireon_view_tests";
        static char* argv[] = {name, nullptr};
        if (!wxTheApp) {
            wxApp::SetInstance(new wxApp);
            ASSERT_TRUE(wxEntryStart(argc, argv));
            wxTheApp->CallOnInit();
            static wxGUIEventLoop loop;
            wxEventLoopBase::SetActive(&loop);
        }
    }
};

// Squares apart (a wide area) and squares that overlap (an area narrower than two squares) give the same
// pixels as inverting each square's outline in turn.
TEST_F(MeasuringAreaHandlesTest, OutlinesAreInvertedOnTheScreen) {
    const std::vector<HandleArea> areas = {{20, 20, 120, 80}, {150, 30, 156, 36}, {150, 70, 180, 74}};
    auto* frame = new wxFrame(nullptr, wxID_ANY, "handles");
    auto* canvas = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(kCanvasWidth, kCanvasHeight));
    frame->SetClientSize(kCanvasWidth, kCanvasHeight);
    const wxBitmap pattern(HandlePattern());
    int paints = 0;
    canvas->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        wxPaintDC dc(canvas);
        dc.DrawBitmap(pattern, 0, 0, false);
        for (const HandleArea& a : areas)
            DrawHandleSquaresInverted(dc, a.left, a.top, a.right, a.bottom, kHandleHalf);
        ++paints;
    });
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(GuiWaitFor([&] { return paints > 0 && canvas->IsShownOnScreen(); }));
    GuiSettle();
    const wxImage expected = ExpectedHandles(areas);
    wxImage shot;
    // The window manager may place the frame after its first paint: read until the picture is there.
    GuiWaitFor([&] {
        canvas->Refresh();
        canvas->Update();
        shot = ScreenImageOf(canvas);
        return shot.IsOk() && shot.GetWidth() == kCanvasWidth && shot.GetHeight() == kCanvasHeight &&
               memcmp(shot.GetData(), expected.GetData(), size_t{kCanvasWidth} * kCanvasHeight * 3) == 0;
    });
    ASSERT_TRUE(shot.IsOk());
    ASSERT_EQ(shot.GetWidth(), kCanvasWidth);
    ASSERT_EQ(shot.GetHeight(), kCanvasHeight);
    int wrong = 0;
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x)
            if (shot.GetRed(x, y) != expected.GetRed(x, y) ||
                shot.GetGreen(x, y) != expected.GetGreen(x, y) ||
                shot.GetBlue(x, y) != expected.GetBlue(x, y)) {
                if (++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(shot.GetRed(x, y)) << ","
                                  << int(shot.GetGreen(x, y)) << "," << int(shot.GetBlue(x, y))
                                  << ", expected " << int(expected.GetRed(x, y)) << ","
                                  << int(expected.GetGreen(x, y)) << "," << int(expected.GetBlue(x, y));
            }
    EXPECT_EQ(wrong, 0);
    frame->Destroy();
    GuiSettle();
}

}  // namespace
