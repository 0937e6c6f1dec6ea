// ScopeViewWindowTest.cpp - the real image view window: placement, drawing, caches, profile values, grids.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/mdi.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <map>

#include "platform/picfile/DibLayout.h"
#include "tests/support/GuiHarness.h"
#include "view/GraphicsSupport.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"

namespace {

class RecordingHost : public ViewFrameHost {
  public:
    void OnViewZoom(ZoomRatio zoom) override { lastZoom = zoom; }
    void OnImageOrigin(ViewPoint origin) override { lastOrigin = origin; }
    void SetRulerResolution(double pixelsPerMetre) override { resolution = pixelsPerMetre; }
    void UpdateToolbarZoom(ZoomRatio zoom) override { toolbarZoom = zoom; }
    void SetFrameTitle(const std::string& title) override { this->title = title; }

    ZoomRatio lastZoom{0, 0};
    ZoomRatio toolbarZoom{0, 0};
    ViewPoint lastOrigin{-1, -1};
    double resolution = -1;
    std::string title;
};

// A failed check inside the toolkit fails the test instead of opening a dialog.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    // ADD_FAILURE records the failure without leaving the function, so the toolkit carries on
    // after its check and the test can still report further problems.
    ADD_FAILURE() << file << ":" << line << " " << func << ": " << cond << " " << msg;
}

// A 24-bit image with smooth ramps: red follows x, green follows y.
DibBuffer Gradient(int width, int height) {
    // Red and green are single bytes, so width and height must not exceed 256 if a colour is to
    // name one column and one row.
    DibBuffer dib = AllocateDib(width, height, 24);
    const size_t stride = DibStride(*DibHeader(dib.get()));
    for (int row = 0; row < height; ++row) {
        uint8_t* p = DibPixels(dib.get()) + stride * row;
        // DIB rows are stored bottom-up. With a height of 200, stored row 0 is the bottom line and
        // gets green 199, so green counts from the top as seen on screen.
        int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            // The bytes of a pixel run blue, green, red. Blue stays at 128, so a test can
            // recognise a picture pixel without knowing its position.
            p[3 * x] = 128;
            p[3 * x + 1] = uint8_t(y);
            p[3 * x + 2] = uint8_t(x);
        }
    }
    return dib;
}

class ScopeViewWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "vireon_view_tests";
        static char* argv[] = {name, nullptr};
        // The toolkit is started once per process, while this function runs for each suite built
        // on the fixture, the derived GraphicsSupportTest included. The event loop is static
        // because it remains the active loop after the function has returned.
        if (!wxTheApp) {
            wxSetAssertHandler(FailOnAssert);
            // The application object has to be in place before wxEntryStart, which would otherwise
            // try to create one itself.
            wxApp::SetInstance(new wxApp);
            ASSERT_TRUE(wxEntryStart(argc, argv));
            wxTheApp->CallOnInit();
            static wxGUIEventLoop loop;
            wxEventLoopBase::SetActive(&loop);
        }
    }

    void SetUp() override {
        // The environment is global, so settings such as imageInterp or graphicsMaxBitmap left by
        // an earlier test go back to their defaults before the next view is built.
        GetViewEnvironment() = {};
        parent = new wxMDIParentFrame(nullptr, wxID_ANY, "Vireon", wxDefaultPosition, wxSize(900, 700));
        parent->Show();
        child = new wxMDIChildFrame(parent, wxID_ANY, "image");
        // The view reports to the fixture's host through this pointer. Once created as a window it
        // belongs to the child frame and is deleted along with it.
        view = new CScopeView(&host, StillImage);
        ASSERT_TRUE(view->Create(child));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        child->SetSizer(sizer);
        child->Show();
        child->Activate();
        GuiSettle();
        // On a busy display the window manager sizes the frame later: wait for the view's real size.
        for (int i = 0; i < 300 && (view->GetClientSize().x < 200 || view->GetClientSize().y < 150); ++i) {
            // At 10 ms a round the wait gives up after about three seconds and the test goes on
            // with whatever size the view has, so tests that need a certain size assert it
            // themselves.
            wxMilliSleep(10);
            GuiSettle();
        }
        view->OnInitialUpdate();
    }

    void TearDown() override {
        // Destroy on a top-level frame only schedules the deletion. Settling the events afterwards
        // gives it the chance to happen while the host that the view points to still exists.
        parent->Destroy();
        GuiSettle();
    }

    // The view's paint into an off-screen target of its client size, as the window would show it.
    wxImage Render() {
        wxSize size = view->GetClientSize();
        wxBitmap target(size.x, size.y);
        wxMemoryDC dc(target);
        // PrepareDC shifts the device origin by the scroll position, so that OnDraw can work in
        // view coordinates while the bitmap holds client coordinates. It has to come before the
        // drawing calls.
        view->PrepareDC(dc);
        view->EraseBackgroundBands(dc);
        view->OnDraw(dc);
        // The bitmap must be released from the DC before its pixels are read.
        dc.SelectObject(wxNullBitmap);
        return target.ConvertToImage();
    }

    // The same paint through the graphics-context path.
    wxImage RenderGraphics() {
        wxSize size = view->GetClientSize();
        wxBitmap target(size.x, size.y);
        {
            // The inner block ends the DC, and with it the hold on the bitmap, before the
            // conversion. PrepareDC is not called on this path, so DrawGraphics must account for
            // the scroll position itself for ExpectPicture to hold.
            wxMemoryDC dc(target);
            EXPECT_TRUE(view->DrawGraphics(dc));
        }
        return target.ConvertToImage();
    }

    // Every client pixel inside the picture shows image pixel (view + scroll - display) / zoom.
    void ExpectPicture(const wxImage& shot, int tolerance) {
        ViewRect d = view->GetImageDisplayRect();
        ViewPoint s = view->ScrollPosition();
        ZoomRatio z = view->Zoom();
        int checked = 0;
        // A step of 3 keeps the check quick and, sharing no factor with zooms such as 2/1 and 4/1,
        // still meets the different positions inside an enlarged pixel.
        for (int cy = 0; cy < shot.GetHeight(); cy += 3) {
            for (int cx = 0; cx < shot.GetWidth(); cx += 3) {
                int vx = cx + s.x - d.left, vy = cy + s.y - d.top;
                if (vx < 0 || vy < 0 || vx >= d.Width() || vy >= d.Height()) continue;
                // Integer division gives one image pixel for the whole block that shows it. At 4/1
                // with display left 0 and scroll 300, client column 6 is view column 306, and 306
                // * 1 / 4 is image column 76, as it is for 304 to 307.
                int ix = vx * z.den / z.num, iy = vy * z.den / z.num;
                // A failed ASSERT leaves only this helper, so one bad picture gives one message
                // and the calling test goes on.
                ASSERT_NEAR(shot.GetRed(cx, cy), ix, tolerance) << cx << "," << cy;
                ASSERT_NEAR(shot.GetGreen(cx, cy), iy, tolerance) << cx << "," << cy;
                ASSERT_EQ(shot.GetBlue(cx, cy), 128) << cx << "," << cy;
                ++checked;
            }
        }
        // Without this count a picture scrolled out of sight would pass with no pixel compared.
        // Even 250 by 200 at 1/2, shown as 125 by 100, gives roughly 42 by 33 samples.
        EXPECT_GT(checked, 1000);
    }

    RecordingHost host;
    wxMDIParentFrame* parent = nullptr;
    wxMDIChildFrame* child = nullptr;
    CScopeView* view = nullptr;
};

}  // namespace

TEST_F(ScopeViewWindowTest, StillViewIsListedWhileItExists) {
    auto& views = ScopeViewList();
    // The list is held by reference, so the second search sees its state after the live view has
    // been constructed.
    EXPECT_NE(std::find(views.begin(), views.end(), view), views.end());
    CScopeView live(&host, LiveCamera);
    EXPECT_EQ(std::find(views.begin(), views.end(), &live), views.end());
}

TEST_F(ScopeViewWindowTest, ImageAppearsCentredAtOneToOneAndScrolledAtTwoToOne) {
    // With this setting at 0 an enlarged pixel must be an exact copy of its source, hence the
    // tolerance of 0 below. Tests that keep the default allow a difference of 1 or 2 when zoomed.
    GetViewEnvironment().imageInterp = 0;
    view->SetImage(Gradient(250, 200));
    view->UpdateImageLayout(255);
    GuiSettle();
    wxSize client = view->GetClientSize();
    // These bounds make both halves of the test meaningful: the 250 by 200 picture leaves a margin
    // at 1/1, and at 4/1 its 1000 by 800 exceed the client area both ways.
    ASSERT_GT(client.x, 250);
    ASSERT_GT(client.y, 200);
    ASSERT_LT(client.x, 1000);
    ASSERT_LT(client.y, 800);

    wxImage shot = Render();
    ViewRect d = view->GetImageDisplayRect();
    EXPECT_EQ(d.left, (client.x - 250) / 2);
    EXPECT_EQ(d.top, (client.y - 200) / 2);
    ExpectPicture(shot, 0);
    wxColour back = GetViewBackgroundColor();
    EXPECT_EQ(shot.GetRed(0, 0), back.Red());
    EXPECT_EQ(shot.GetGreen(0, 0), back.Green());

    // At 4/1 the picture outgrows the client area and the view scrolls to keep the centre.
    view->SetZoom({4, 1});
    GuiSettle();
    EXPECT_EQ(host.lastZoom, (ZoomRatio{4, 1}));
    EXPECT_EQ(host.toolbarZoom, (ZoomRatio{4, 1}));
    ViewPoint s = view->ScrollPosition();
    EXPECT_GT(s.x, 0);
    EXPECT_GT(s.y, 0);
    ExpectPicture(Render(), 0);

    view->SetZoom({2, 1});
    GuiSettle();
    ExpectPicture(Render(), 0);

    // Requests beyond the table's ends stop at 16/1 and 1/20.
    view->SetZoom({32, 1});
    EXPECT_EQ(view->Zoom(), (ZoomRatio{16, 1}));
    EXPECT_EQ(host.lastZoom, (ZoomRatio{16, 1}));
    ExpectPicture(Render(), 0);
    view->SetZoom({1, 40});
    EXPECT_EQ(view->Zoom(), (ZoomRatio{1, 20}));
    // 250 / 20 is 12.5, and the display width is rounded to 13 rather than cut to 12.
    EXPECT_EQ(view->GetImageDisplayRect().Width(), 13);
}

TEST_F(ScopeViewWindowTest, InterpolatedCacheAndCompositeShowTheSamePixels) {
    view->SetImage(Gradient(200, 150));
    view->UpdateImageLayout(255);
    view->SetZoom({2, 1});
    GuiSettle();
    ExpectPicture(Render(), 1);
    EXPECT_NE(view->GetDisplayCache().Get(), nullptr);

    // The pipette tool needs the composite; without further overlays it shows the same picture.
    view->SetTool(ToolPipette);
    ASSERT_TRUE(view->NeedsOverlayComposite());
    ExpectPicture(Render(), 1);

    // Negative distances raise the scroll position. At 2/1 the picture is 400 by 300 and may fit
    // the client area, leaving nothing to scroll; ExpectPicture reads the position afresh, so it
    // holds in both cases.
    view->ScrollBy({-37, -21});
    ExpectPicture(Render(), 1);
}

TEST_F(ScopeViewWindowTest, SelectionIsDrawnOverThePictureInTheComposite) {
    GetViewEnvironment().imageInterp = 0;
    view->SetImage(Gradient(200, 150));
    view->UpdateImageLayout(255);
    GuiSettle();
    // The selection is given in image pixels, while GetSelectionClientRect returns where it lies
    // in the window, which is what the pixel checks need.
    view->ShowImageSelection({50, 40, 150, 110});
    wxImage shot = Render();
    ViewRect s = view->GetSelectionClientRect();
    wxColour h = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // The dotted outline puts the highlight colour (smoothed by the renderer) on the top edge between
    // the handles.
    int hits = 0;
    // Ten pixels are left out at each end to stay clear of the corner handles. Of the roughly 80
    // columns that remain more than 10 must match, as the dots cover just part of the edge.
    for (int x = s.left + 10; x < s.right - 10; ++x)
        hits += std::abs(shot.GetRed(x, s.top) - h.Red()) < 25 &&
                std::abs(shot.GetGreen(x, s.top) - h.Green()) < 25 &&
                std::abs(shot.GetBlue(x, s.top) - h.Blue()) < 25;
    EXPECT_GT(hits, 10);
    // Inside, the picture is untouched.
    int cx = (s.left + s.right) / 2, cy = (s.top + s.bottom) / 2;
    ViewRect d = view->GetImageDisplayRect();
    // At 1/1 without scrolling the red value is the image column, so the middle of a selection
    // from 50 to 150 reads about 100.
    EXPECT_EQ(shot.GetRed(cx, cy), cx - d.left);
}

TEST_F(ScopeViewWindowTest, RealPaintAndEmptyViewDoNotFail) {
    view->Refresh();
    // Refresh only marks the window as dirty; Update makes the paint handler run at once, in this
    // case with no image set.
    view->Update();
    wxImage empty = Render();
    wxColour back = GetViewBackgroundColor();
    EXPECT_EQ(empty.GetRed(empty.GetWidth() / 2, empty.GetHeight() / 2), back.Red());
    // Zoom requests without a picture only store the ratio.
    view->SetZoom({1, 40});
    // The limits of the zoom table apply even without a picture: 1/40 is stored as 1/20, and the
    // percentage of -3 that follows leaves that ratio unchanged.
    EXPECT_EQ(view->Zoom(), (ZoomRatio{1, 20}));
    view->SetZoomPercent(-3);
    EXPECT_EQ(view->Zoom(), (ZoomRatio{1, 20}));

    view->SetImage(Gradient(200, 150));
    view->UpdateImageLayout(255);
    view->ZoomToFit(-3);
    wxSize client = view->GetClientSize();
    ZoomRatio z = view->Zoom();
    // Fitting yields a percentage, so the denominator is 100. The client size is read after the
    // fit, and the zoomed width may exceed it by at most the width of a vertical scroll bar.
    EXPECT_EQ(z.den, 100);
    EXPECT_LE(200 * z.num / 100, client.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X));
    view->Refresh();
    view->Update();
    GuiSettle();
}

namespace {

// Profile values in memory, as the application's profile hands them to the view.
class MemoryViewProfile : public ViewProfile {
  public:
    std::optional<int64_t> ReadInt(const std::string& section, const std::string& name) const override {
        auto it = ints.find(section + "\\" + name);
        // A missing entry is reported as no value. Using find instead of the index operator keeps
        // a mere read from adding an entry, which matters to the tests that expect the map to stay
        // empty.
        if (it == ints.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::vector<uint8_t>> ReadBinary(const std::string& section,
                                                   const std::string& name) const override {
        auto it = blobs.find(section + "\\" + name);
        if (it == blobs.end()) return std::nullopt;
        return it->second;
    }
    void WriteInt(const std::string& section, const std::string& name, int64_t value) override {
        ints[section + "\\" + name] = value;
    }
    void WriteBinary(const std::string& section, const std::string& name,
                     std::vector<uint8_t> value) override {
        blobs[section + "\\" + name] = std::move(value);
    }
    // Tests fill and read both maps directly, so their keys must be joined in the same way:
    // section, one backslash, name.
    std::map<std::string, int64_t> ints;
    std::map<std::string, std::vector<uint8_t>> blobs;
};

std::vector<uint8_t> GridRecords(std::initializer_list<uint8_t> flags) {
    std::vector<uint8_t> blob;
    for (uint8_t f : flags) {
        // Each flag becomes one record with the position or spacing 10. The raw bytes are appended
        // as they lie in memory, so two flags give a blob of exactly twice the record size.
        GridLineRecord r{f, {0, 0, 0}, 10, 0.0};
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&r);
        blob.insert(blob.end(), p, p + sizeof r);
    }
    return blob;
}

// A derived view with a result picture in its top-left corner.
class ResultCornerView : public CScopeView {
  public:
    using CScopeView::CScopeView;
    int GetResultRect(ViewRect* out) const override {
        *out = {0, 0, 60, 40};
        return 3;
    }
};

}  // namespace

TEST_F(ScopeViewWindowTest, ProfileValuesAreClampedAndTheGridListMustMatchTheMode) {
    MemoryViewProfile profile;
    GetViewEnvironment().profile = &profile;
    GetViewEnvironment().astronomy = true;
    profile.ints["Ruler\\Grid"] = 9;
    profile.ints["Settings\\TftCompress"] = -4;
    {
        // The view is constructed but never created as a window, so both values have to be
        // available without OnInitialUpdate. The stored 9 reads as GridDivide and -4 as 0.
        CScopeView v(&host, StillImage);
        EXPECT_EQ(v.GetGridMode(), GridDivide);
        EXPECT_EQ(v.TftCompress(), 0);
    }
    struct Case {
        int mode;
        std::vector<uint8_t> blob;
        // The number of grid lines expected after loading. Mode 2 keeps the records flagged 1 and
        // 0 but not a divide record, mode 3 the reverse, and three stray bytes or an empty blob
        // give no lines.
        size_t kept;
    } cases[] = {
        {2, GridRecords({1, 0}), 2},
        {2, GridRecords({kGridRecordDivide}), 0},
        {3, GridRecords({kGridRecordDivide}), 1},
        {3, GridRecords({1}), 0},
        {2, {1, 2, 3}, 0},
        {2, {}, 0},
    };
    for (const Case& c : cases) {
        profile.ints["Ruler\\Grid"] = c.mode;
        profile.blobs["Ruler\\GridLineV2"] = c.blob;
        // Each case needs a fresh view, because the profile is changed beforehand and read while
        // the view is being set up. It lives on the heap since Destroy deletes a child window.
        auto* v = new CScopeView(&host, StillImage);
        ASSERT_TRUE(v->Create(child));
        v->OnInitialUpdate();
        EXPECT_EQ(v->GridLines().size(), c.kept) << c.mode << " " << c.blob.size();
        v->Destroy();
    }
    // The profile is a local variable, while the fixture's own view lives on until TearDown. The
    // global pointer is cleared so that nothing reaches the profile after it is gone.
    GetViewEnvironment().profile = nullptr;
}

// Manual lines and divisions burnt into a picture of another size than the view's keep their places in
// the scene: positions and spacings scale across and down.
TEST_F(ScopeViewWindowTest, ManualGridLinesAreBurntScaledIntoAPictureOfAnotherSize) {
    MemoryViewProfile profile;
    GetViewEnvironment().profile = &profile;
    // Division spacings in pixels.
    GetViewEnvironment().astronomy = true;
    struct Case {
        int mode;
        std::vector<uint8_t> blob;
        // Factors from the view's picture to the one being drawn into. A line at 10 lands on
        // column 20 and row 15 for 2 and 1.5. A division spacing of 10 gives columns 20 and 40 and
        // rows 15 and 30; the next ones, 60 and 45, fall just outside the 60 by 45 picture.
        double scaleX, scaleY;
        std::vector<int> columns, rows;
    } cases[] = {
        {2, GridRecords({1, 0}), 1, 1, {10}, {10}},
        {2, GridRecords({1, 0}), 2, 1.5, {20}, {15}},
        {3, GridRecords({kGridRecordDivide}), 2, 1.5, {20, 40}, {15, 30}},
    };
    for (const Case& c : cases) {
        profile.ints["Ruler\\Grid"] = c.mode;
        profile.blobs["Ruler\\GridLineV2"] = c.blob;
        auto* v = new CScopeView(&host, StillImage);
        ASSERT_TRUE(v->Create(child));
        v->OnInitialUpdate();
        DibBuffer picture = Gradient(60, 45);
        EXPECT_TRUE(v->BurnManualGridLines(picture.get(), c.scaleX, c.scaleY));
        const BitmapInfoHeader& h = *DibHeader(picture.get());
        // Takes y from the top and turns it into the stored row, so y 0 reads row 44. Only pure
        // red counts as a line, and the gradient cannot produce it because its blue is 128.
        auto red = [&](int x, int y) {
            const uint8_t* p = DibPixels(picture.get()) + DibStride(h) * size_t(h.biHeight - 1 - y) + 3 * x;
            return p[0] == 0 && p[1] == 0 && p[2] == 255;
        };
        std::vector<int> columns, rows;
        for (int x = 0; x < 60; ++x) {
            bool whole = true;
            for (int y = 0; y < 45 && whole; ++y)
                whole = red(x, y);
            // A column counts only if it is red from top to bottom. A horizontal line crossing it
            // colours a single pixel and so does not add a false column.
            if (whole) columns.push_back(x);
        }
        for (int y = 0; y < 45; ++y) {
            bool whole = true;
            for (int x = 0; x < 60 && whole; ++x)
                whole = red(x, y);
            if (whole) rows.push_back(y);
        }
        EXPECT_EQ(columns, c.columns) << c.mode << " " << c.scaleX;
        EXPECT_EQ(rows, c.rows) << c.mode << " " << c.scaleY;
        v->Destroy();
    }
    GetViewEnvironment().astronomy = false;
    GetViewEnvironment().profile = nullptr;
}

TEST_F(ScopeViewWindowTest, OverlayCentreIsKeptOnlyForAstronomyLiveViewsWithACentre) {
    MemoryViewProfile profile;
    GetViewEnvironment().profile = &profile;
    {
        CScopeView microscope(&host, LiveCamera);
        microscope.SetOverlayCentre({5, 6});
    }
    // The map is tested for emptiness before the first use of the index operator on it, which
    // would itself insert an entry.
    EXPECT_TRUE(profile.ints.empty());
    GetViewEnvironment().astronomy = true;
    { CScopeView unset(&host, LiveCamera); }
    EXPECT_TRUE(profile.ints.empty());
    {
        CScopeView live(&host, LiveCamera);
        live.SetOverlayCentre({5, 6});
    }
    // Reading a missing key through the index operator yields 0, so the nonzero coordinates 5 and
    // 6 also prove that the values were written. The check follows the block so that the view has
    // been destroyed by then.
    EXPECT_EQ(profile.ints["Settings\\ptxDrawCrossCircle"], 5);
    EXPECT_EQ(profile.ints["Settings\\ptyDrawCrossCircle"], 6);
    GetViewEnvironment().profile = nullptr;
}

TEST_F(ScopeViewWindowTest, ModifiedMarkFollowsTheKindAndSequencesCannotBeProcessed) {
    for (ViewKind kind : {StillImage, LiveCamera, Playback, SerVideo, StitchResult, FocusStackResult}) {
        // A host of its own for each kind starts with an empty title, so a kind that takes no mark
        // must leave it empty.
        RecordingHost h;
        auto* v = new CScopeView(&h, kind);
        ASSERT_TRUE(v->Create(child));
        v->SetImage(Gradient(8, 8));
        v->SetSourcePath("/data/a b.png");
        v->OnImageModified(true);
        bool marks = kind == StillImage || kind == StitchResult || kind == FocusStackResult;
        EXPECT_EQ((v->Flags() & kFlagImageModified) != 0, marks) << kind;
        EXPECT_EQ(h.title, marks ? "a b.png*" : "") << kind;
        EXPECT_EQ(v->CanProcessImage(), kind != SerVideo) << kind;
        if (kind == StillImage) {
            // A downloaded image is titled by the unescaped last part of its URL before the query.
            v->SetSourcePath("http://127.0.0.1:8080/img%20a.jpg?x=1");
            // The image is still flagged as modified from the call above, which is why the new
            // name carries the star too.
            v->UpdateFrameTitle();
            EXPECT_EQ(h.title, "img a.jpg*");
        }
        // The view points to the host declared in this loop pass, so it has to go before that host
        // does.
        v->Destroy();
    }
}

TEST_F(ScopeViewWindowTest, DeepGreyImageIsShownFromItsTopEightBits) {
    GetViewEnvironment().imageInterp = 0;
    DibBuffer image = AllocateDib(100, 80, 16);
    const size_t stride = DibStride(*DibHeader(image.get()));
    for (int row = 0; row < 80; ++row) {
        auto* s = reinterpret_cast<uint16_t*>(DibPixels(image.get()) + stride * row);
        // The largest value, 99 * 600 = 59400, fits 16 bits. Setting the low byte to ones exposes
        // rounding: column 33 holds 19800, its top byte is 77, and a conversion that rounded would
        // show 78.
        for (int x = 0; x < 100; ++x)
            s[x] = uint16_t((x * 600) | 0xFF);
    }
    view->SetImage(std::move(image));
    view->UpdateImageLayout(255);
    GuiSettle();
    wxImage shot = Render();
    ViewRect d = view->GetImageDisplayRect();
    for (int x : {0, 33, 99}) {
        EXPECT_EQ(shot.GetRed(d.left + x, d.top + 40), ((x * 600) | 0xFF) >> 8) << x;
        EXPECT_EQ(shot.GetBlue(d.left + x, d.top + 40), ((x * 600) | 0xFF) >> 8) << x;
    }
    EXPECT_TRUE(view->GetDisplayCache().IsUnscaled(view->Image()));
}

TEST_F(ScopeViewWindowTest, RubberBandIsClippedToThePicture) {
    GetViewEnvironment().imageInterp = 0;
    view->SetImage(Gradient(250, 200));
    view->UpdateImageLayout(255);
    GuiSettle();
    ViewRect d = view->GetImageDisplayRect();
    // The second corner lies 30 pixels left of the picture and, at top + 500, well below its 200
    // rows, so the band has to be cut on two sides.
    view->ShowRubberBand({d.left + 50, d.top + 40}, {d.left - 30, d.top + 500});
    wxImage shot = Render();
    // Left of the picture stays background; the band's top edge runs inside the picture.
    wxColour back = GetViewBackgroundColor();
    // This point is on the line of the band's top edge, between its two corners, so an unclipped
    // band would cross it.
    EXPECT_EQ(shot.GetRed(d.left - 10, d.top + 40), back.Red());
    wxColour h = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    int hits = 0;
    for (int x = d.left + 10; x < d.left + 40; ++x)
        hits += std::abs(shot.GetBlue(x, d.top + 40) - h.Blue()) < 25;
    EXPECT_GT(hits, 5);
}

TEST_F(ScopeViewWindowTest, ResultCornerIsLeftOutOfTheCompositeCopy) {
    GetViewEnvironment().imageInterp = 0;
    auto* v = new ResultCornerView(&host, StillImage);
    ASSERT_TRUE(v->Create(child));
    // The sizer finds its item by the old window, so the exchange must come before that window is
    // destroyed. The new view then takes over the same space once the frame is laid out.
    child->GetSizer()->Replace(view, v);
    view->Destroy();
    view = v;
    child->Layout();
    view->OnInitialUpdate();
    // At 4/1 this picture measures 1000 by 1000 and is meant to cover the whole client area, so
    // that even the last pixel shows it.
    view->SetImage(Gradient(250, 250));
    view->UpdateImageLayout(255);
    view->SetZoom({4, 1});
    view->SetTool(ToolPipette);
    GuiSettle();
    wxSize size = view->GetClientSize();
    wxBitmap target(size.x, size.y);
    wxMemoryDC dc(target);
    // Black marks what OnDraw leaves alone. The background bands are not painted as Render does,
    // since they could hide the fact that the corner was skipped.
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    view->PrepareDC(dc);
    view->OnDraw(dc);
    dc.SelectObject(wxNullBitmap);
    wxImage shot = target.ConvertToImage();
    // The corner keeps what was there (black); the rest shows the picture (blue 128).
    EXPECT_EQ(shot.GetBlue(10, 10), 0);
    EXPECT_EQ(shot.GetBlue(59, 39), 0);
    EXPECT_EQ(shot.GetBlue(60, 10), 128);
    EXPECT_EQ(shot.GetBlue(10, 40), 128);
    EXPECT_EQ(shot.GetBlue(size.x - 1, size.y - 1), 128);
}

TEST_F(ScopeViewWindowTest, PanningScrollsByTheDistanceAndTheRulersFollow) {
    view->SetImage(Gradient(250, 200));
    view->UpdateImageLayout(255);
    view->SetZoom({8, 1});
    GuiSettle();
    ASSERT_TRUE(view->HasScrollbar(wxHORIZONTAL) && view->HasScrollbar(wxVERTICAL));
    // The steps follow the client area once the scroll bars have taken their room; under load GTK
    // may still be placing them, so wait until the client size holds still.
    wxSize client;
    // A default wxSize differs from the real client size, so the loop runs at least once. It ends
    // when two readings 10 ms apart agree, or after 50 rounds.
    for (int i = 0; i < 50 && client != view->GetClientSize(); ++i) {
        client = view->GetClientSize();
        wxMilliSleep(10);
        GuiSettle();
    }
    view->UpdateScrollSteps();
    client = view->GetClientSize();
    // A page is half the client area and a line a twentieth of it, so a height of 600 gives line
    // steps of 30.
    EXPECT_EQ(view->PageStep(wxHORIZONTAL), client.x / 2);
    EXPECT_EQ(view->LineStep(wxVERTICAL), client.y / 20);

    ViewPoint before = view->ScrollPosition();
    CScrollTracker tracker(view);
    // The tracked rectangle grew by (-37, -21): the mouse moved up and left, the picture follows it.
    tracker.OnChangedRect({0, 0, 100, 100}, {0, 0, 63, 79});
    EXPECT_EQ(view->ScrollPosition(), (ViewPoint{before.x + 37, before.y + 21}));
    wxPoint offset = view->GetClientAreaOrigin();
    // The origin is where the picture starts relative to the window, so it moves against the
    // scroll position: at a scroll of 437 it is -437 plus the offset of the client area.
    EXPECT_EQ(host.lastOrigin, (ViewPoint{-before.x - 37 + offset.x, -before.y - 21 + offset.y}));
    // Panning past the start stops at 0.
    view->ScrollBy({100000, 100000});
    EXPECT_EQ(view->ScrollPosition(), (ViewPoint{0, 0}));
}

TEST_F(ScopeViewWindowTest, LayerDataExistsOnceTheSetHasALayerOrACalibration) {
    EXPECT_EQ(FindLayerSetForView(view), &view->Layers());
    view->SetImage(Gradient(250, 200));
    view->UpdateImageLayout(255);
    // A picture alone creates no layer data; the resolution set below is enough to make the size
    // nonzero.
    EXPECT_EQ(view->GetLayerDataSize(), 0u);
    EXPECT_EQ(view->Flags() & kFlagLayersModified, 0u);
    view->Layers().SetResolution(2000.0);
    EXPECT_EQ(view->GetLayerDataSize(), view->Layers().GetBlobSize(true));
    EXPECT_GT(view->GetLayerDataSize(), 0u);

    view->SetZoom({3, 1});
    const MobjSelection* selection = view->Layers().Selection();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->zoomNumerator, 3);
    EXPECT_EQ(selection->zoomDenominator, 1);
    ViewRect d = view->GetImageDisplayRect();
    ViewPoint s = view->ScrollPosition();
    // The layer set is kept in step with the view on zooming. With the picture's left at 0 and a
    // scroll position of 100, the stored origin is -100.
    EXPECT_EQ(selection->originX, d.left - s.x);
    EXPECT_EQ(selection->originY, d.top - s.y);
    // A layer without objects needs no composite.
    view->Layers().AddLayer(nullptr);
    EXPECT_GT(view->GetLayerDataSize(), 0u);
    // The set's change callback marks the layers modified.
    view->Layers().RunChangeCallback();
    EXPECT_NE(view->Flags() & kFlagLayersModified, 0u);
    EXPECT_FALSE(view->NeedsOverlayComposite());
}

TEST_F(ScopeViewWindowTest, PipetteReadsThePixelUnderTheCursorByItsFormat) {
    DibBuffer deep = AllocateDib(64, 48, 48);
    {
        const BitmapInfoHeader& h = *DibHeader(deep.get());
        // Row 6 from the top is stored row 48 - 1 - 6 = 41, and column 5 starts 15 samples in. The
        // samples run blue, green, red, which is why the text below lists them in reverse.
        auto* p = reinterpret_cast<uint16_t*>(DibPixels(deep.get()) + DibStride(h) * (48 - 1 - 6)) + 5 * 3;
        p[0] = 1000, p[1] = 2000, p[2] = 60000;
    }
    // An 8-bit image whose table has four entries: index 3 is a colour, index 200 names none.
    auto palette = [] {
        DibBuffer dib = AllocateDib(64, 48, 8);
        BitmapInfoHeader& h = *DibHeader(dib.get());
        // The count is set before the pixel address is taken, because in a DIB the pixels follow
        // the colour table and its length depends on this field.
        h.biClrUsed = 4;
        uint8_t* entry = dib.get() + h.biSize + 3 * 4;
        entry[0] = 30, entry[1] = 20, entry[2] = 10;
        uint8_t* row = DibPixels(dib.get()) + DibStride(h) * (48 - 1 - 6);
        row[5] = 3;
        row[7] = 200;
        return dib;
    };
    struct PipetteCase {
        const char* name;
        DibBuffer image;
        ViewPoint at;
        // The return value and the text are separate results: a palette index past the table gives
        // false, while 16-bit grey gives true with an empty text. The grey figures agree with
        // 0.299 R + 0.587 G + 0.114 B, for example 8.97 + 23.48 + 14.59 = 47.
        bool shown;
        const char* text;
    };
    PipetteCase cases[] = {
        {"24-bit", Gradient(200, 150), {30, 40}, true, "XY: 30, 40\r\nRGB: 30, 40, 128\r\nGray: 47"},
        {"48-bit", std::move(deep), {5, 6}, true, "XY: 5, 6\r\nRGB: 60000, 2000, 1000\r\nGray: 19228"},
        {"palette", palette(), {5, 6}, true, "XY: 5, 6\r\nRGB: 10, 20, 30\r\nGray: 18"},
        {"index past the table", palette(), {7, 6}, false, ""},
        {"16-bit grey", AllocateDib(40, 30, 16), {3, 4}, true, ""},
    };
    for (PipetteCase& c : cases) {
        SCOPED_TRACE(c.name);
        view->SetImage(std::move(c.image));
        view->UpdateImageLayout(255);
        GuiSettle();
        const ViewRect d = view->GetImageDisplayRect();
        const ViewPoint client{d.left + c.at.x, d.top + c.at.y};
        // The old content shows whether the call clears the text when it has nothing to report.
        std::string text = "stale";
        ViewPoint point;
        view->SetTool(ToolPan);
        EXPECT_FALSE(view->FormatPixelInfoAt(client, text, point));
        view->SetTool(ToolPipette);
        ASSERT_EQ(view->FormatPixelInfoAt(client, text, point), c.shown);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(point, c.at);
        EXPECT_FALSE(view->FormatPixelInfoAt({d.right + 5, d.top}, text, point));
    }
}

TEST_F(ScopeViewWindowTest, GraphicsPathShowsThePictureWholePreScaledAndInVisibleParts) {
    ASSERT_TRUE(InitDirect2D());
    view->SetImage(Gradient(250, 200));
    view->UpdateImageLayout(255);
    view->SetZoom({1, 1});
    GuiSettle();
    ExpectPicture(RenderGraphics(), 0);

    view->SetZoom({4, 1});
    view->ScrollBy({-37, -21});
    GuiSettle();
    ExpectPicture(RenderGraphics(), 1);

    // A zoomed picture above the largest bitmap goes up as its visible part, following the scroll.
    GetViewEnvironment().graphicsMaxBitmap = 300;
    view->InvalidateDisplayCache();
    view->SetZoom({2, 1});
    GuiSettle();
    ExpectPicture(RenderGraphics(), 1);
    view->ScrollBy({40, 30});
    ExpectPicture(RenderGraphics(), 1);

    // An image above the largest bitmap whose zoomed picture fits goes up pre-scaled.
    GetViewEnvironment().graphicsMaxBitmap = 220;
    view->InvalidateDisplayCache();
    view->SetZoom({1, 2});
    GuiSettle();
    ExpectPicture(RenderGraphics(), 2);
    ReleaseDirect2D();
}

TEST_F(ScopeViewWindowTest, GraphicsPathDrawsDeepImagesAndTheSelection) {
    ASSERT_TRUE(InitDirect2D());
    GetViewEnvironment().imageInterp = 0;
    DibBuffer deep = AllocateDib(200, 150, 48);
    const size_t stride = DibStride(*DibHeader(deep.get()));
    for (int row = 0; row < 150; ++row) {
        auto* p = reinterpret_cast<uint16_t*>(DibPixels(deep.get()) + stride * row);
        for (int x = 0; x < 200; ++x) {
            p[3 * x] = 128 << 8;
            // The shift binds before the OR, so the row number fills the top byte and the low byte
            // is mere filler that must not show. Counting down from 149 undoes the bottom-up
            // storage.
            p[3 * x + 1] = uint16_t((149 - row) << 8 | 0x7F);
            p[3 * x + 2] = uint16_t(x << 8 | 0xFF);
        }
    }
    view->SetImage(std::move(deep));
    view->UpdateImageLayout(255);
    view->SetZoom({1, 1});
    view->ShowImageSelection({50, 40, 150, 110});
    GuiSettle();
    const wxImage drawn = RenderGraphics();
    // Both pictures are taken while the selection is shown, so they should agree wherever the
    // outline is not near.
    const wxImage reference = Render();
    const ViewRect s = view->GetSelectionClientRect();
    const wxColour h = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    int outline = 0;
    for (int x = s.left + 10; x < s.right - 10; ++x)
        outline += std::abs(drawn.GetBlue(x, s.top) - h.Blue()) < 25 &&
                   std::abs(drawn.GetRed(x, s.top) - h.Red()) < 25;
    EXPECT_GT(outline, 10);
    // The outline is dotted: along its top every other pixel is drawn over, the ones between are not.
    view->HideSelection();
    const wxImage bare = RenderGraphics();
    // Compares the picture with and without the selection. Adding the three channel differences
    // and asking for more than 6 ignores small rendering noise.
    auto changed = [&](int x) {
        return std::abs(drawn.GetRed(x, s.top) - bare.GetRed(x, s.top)) +
                   std::abs(drawn.GetGreen(x, s.top) - bare.GetGreen(x, s.top)) +
                   std::abs(drawn.GetBlue(x, s.top) - bare.GetBlue(x, s.top)) >
               6;
    };
    const int middle = (s.left + s.right) / 2;  // the handle there crosses the edge
    for (int x = s.left + 10; x < s.right - 10; ++x)
        if (std::abs(x - middle) > 6) {
            EXPECT_NE(changed(x), changed(x + 1)) << x;
        }
    const ViewRect d = view->GetImageDisplayRect();
    for (int y = d.top + 2; y < d.bottom - 2; y += 7)
        for (int x = d.left + 2; x < d.right - 2; x += 7) {
            // Pixels within 5 of an outline edge are skipped, as the two paths may smooth the
            // outline and its handles differently.
            if (std::abs(y - s.top) < 5 || std::abs(y - s.bottom) < 5 || std::abs(x - s.left) < 5 ||
                std::abs(x - s.right) < 5)
                continue;
            ASSERT_EQ(drawn.GetRed(x, y), reference.GetRed(x, y)) << x << "," << y;
            ASSERT_EQ(drawn.GetGreen(x, y), reference.GetGreen(x, y)) << x << "," << y;
            ASSERT_EQ(drawn.GetRed(x, y), x - d.left) << x << "," << y;
        }
    ReleaseDirect2D();
}

// The cairo helpers behind the graphics-context path.
class GraphicsSupportTest : public ScopeViewWindowTest {};

TEST_F(GraphicsSupportTest, FrameRectPaintsExactlyTheBorderInItsTwoColours) {
    ASSERT_TRUE(InitDirect2D());
    wxImage canvas(12, 12);
    canvas.SetRGB(wxRect(0, 0, 12, 12), 255, 255, 255);
    {
        // The context writes its drawing back to the image when it is destroyed, so the block has
        // to end before the pixels are read.
        std::unique_ptr<wxGraphicsContext> gc(
            wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromImage(canvas));
        ASSERT_TRUE(gc);
        // The colour values carry red in the lowest byte: 0x0000FF is red for the left and top,
        // 0xFF0000 is blue for the right and bottom.
        D2DFrameRect(*gc, {0, 0, 10, 10}, 0x0000FF, 0xFF0000);
    }
    int red = 0, blue = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool border = x < 10 && y < 10 && (x == 0 || y == 0 || x == 9 || y == 9);
            const bool second = border && (x == 9 || y == 9);
            const wxColour expected = !border ? *wxWHITE : second ? wxColour(0, 0, 255) : wxColour(255, 0, 0);
            const wxColour got(canvas.GetRed(x, y), canvas.GetGreen(x, y), canvas.GetBlue(x, y));
            EXPECT_EQ(got, expected) << x << "," << y;
            red += got == wxColour(255, 0, 0);
            blue += got == wxColour(0, 0, 255);
        }
    // A 10 by 10 frame has 4 * 10 - 4 = 36 border pixels. The right and bottom edges take 19 of
    // them, including the corners they share with the other two, which leaves 17 in the first
    // colour.
    EXPECT_EQ(red + blue, 36);
    EXPECT_EQ(red, 17);
}

TEST_F(GraphicsSupportTest, SharedStrokesDashTheirLinesInStrokeWidths) {
    struct Case {
        GraphicsStroke stroke;
        double start;  // the dots' round caps centre on pixel centres
        // The first 14 pixels along the line, x for drawn. DashDot repeats after 7 widths: two on,
        // two off, one on, two off.
        const char* row;
    };
    const Case cases[] = {
        {GraphicsStroke::Solid, 0, "xxxxxxxxxxxxxx"},      {GraphicsStroke::Dash, 0, "xx..xx..xx..xx"},
        {GraphicsStroke::Dot, 0.5, "x.x.x.x.x.x.x."},      {GraphicsStroke::DashDot, 0, "xx..x..xx..x.."},
        {GraphicsStroke::DashDotDot, 0, "xx..x..x..xx.."},
    };
    ASSERT_TRUE(InitDirect2D());
    for (const Case& c : cases) {
        wxImage canvas(20, 3);
        canvas.SetRGB(wxRect(0, 0, 20, 3), 255, 255, 255);
        {
            std::unique_ptr<wxGraphicsContext> gc(
                wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromImage(canvas));
            ASSERT_TRUE(gc);
            // A line of width 1 centred at 1.5 covers pixel row 1 exactly, so the row is not
            // smeared over two.
            StrokeLineStyled(*gc, c.stroke, *wxBLACK, 1, c.start, 1.5, 20, 1.5);
        }
        std::string row;
        for (int x = 0; x < 14; ++x)
            row += canvas.GetRed(x, 1) < 128 ? 'x' : '.';
        EXPECT_EQ(row, c.row) << int(c.stroke);
    }
    ReleaseDirect2D();
}

TEST_F(GraphicsSupportTest, TextFormatsTakeDipsOrPointsAndNeedTheRenderer) {
    // An earlier test may have left the renderer running, so it is released first to check that no
    // format and a size of 0 by 0 come back without it.
    ReleaseDirect2D();
    EXPECT_FALSE(CreateTextFormat("Sans", 9, 400).has_value());
    EXPECT_EQ(MeasureTextDWrite("x", {"Sans", 12, 400}), (ViewSize{0, 0}));
    ASSERT_TRUE(InitDirect2D());
    // A negative size is taken directly as DIPs, so -12 gives 12. A positive one is in points and
    // scales with the resolution: 9 * 144 / 72 is 18.
    EXPECT_DOUBLE_EQ(CreateTextFormat("Sans", -12, 400)->sizeDips, 12);
    EXPECT_DOUBLE_EQ(CreateTextFormat("Sans", 9, 400, 144)->sizeDips, 18);
    const ViewSize one = MeasureTextDWrite("Wide text", {"Sans", 12, 400});
    const ViewSize two = MeasureTextDWrite("Wide text Wide text", {"Sans", 12, 400});
    EXPECT_GT(one.cx, 0);
    EXPECT_GT(one.cy, 0);
    EXPECT_GT(two.cx, one.cx);
    EXPECT_EQ(two.cy, one.cy);
    ReleaseDirect2D();
}
