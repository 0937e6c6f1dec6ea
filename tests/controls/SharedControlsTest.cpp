// The colour button and its popup bar, and the check-box combo, driven by the mouse in a real window;
// the SVG drawings rendered into bitmaps.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clrpicker.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "controls/CheckComboBox.h"
#include "controls/ColorControls.h"
#include "controls/ControlMetrics.h"
#include "controls/SvgBitmap.h"
#include "tests/TestPaths.h"
#include "tests/support/GuiHarness.h"

namespace {

// Real wxWidgets controls are placed in a visible frame and driven by mouse clicks at screen
// positions, with the results read from the controls and from events that reach the frame. Each
// test gets a fresh frame, while the wxApp is started once and shared by all the suites here.
// Popups appear and vanish through the event loop, so the tests wait for each state before they
// click or check. The SVG tests use the same fixture because bitmaps need a running wxWidgets, and
// they compare rendered pixels.
class SharedControlsFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // wxEntryStart takes argc by reference and argv as writable strings, so these are static
        // to stay valid after this function returns.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        // This runs once for each suite built on the fixture, and the check keeps a later suite
        // from starting wxWidgets a second time.
        if (!wxTheApp) {
            wxApp::SetInstance(new wxApp);
            ASSERT_TRUE(wxEntryStart(argc, argv));
        }
    }
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(50, 50), wxSize(400, 300));
        frame_->Show();
        GuiSettle();
    }
    void TearDown() override {
        // Destroy only queues a top-level window for deletion; the events handled next let it go
        // before another test opens its frame.
        frame_->Destroy();
        GuiSettle();
    }
    static wxPoint CentreOf(wxWindow* window) {
        // Gives screen coordinates, which simulated mouse clicks need, and not coordinates
        // relative to the parent.
        return window->GetScreenRect().GetPosition() + window->GetSize() / 2;
    }

    wxFrame* frame_ = nullptr;
};

using ColorButtonTest = SharedControlsFixture;

TEST_F(ColorButtonTest, PopupCellsAndTheAutomaticEntryChooseTheColour) {
    // The third argument is the button's automatic colour. Setting that same value therefore gives
    // kAutomaticColor back, while any other colour comes back as itself.
    auto* button = new CColorButton(frame_, 1071, 0x0000FF);
    button->SetPosition(wxPoint(20, 20));
    button->SetColorRef(0x0000FF);
    EXPECT_EQ(button->GetColorRef(), kAutomaticColor);  // the automatic colour shows as the automatic entry
    button->SetColorRef(0x123456);
    EXPECT_EQ(button->GetColorRef(), 0x123456);
    std::vector<long> reported;
    // Colour events travel up from the button to its parent, so binding on the frame sees them.
    // The list is checked whole later, which also catches a choice reported twice.
    frame_->Bind(wxEVT_COLOURPICKER_CHANGED,
                 [&](wxColourPickerEvent& e) { reported.push_back(ColourToColorRef(e.GetColour())); });
    GuiSettle();

    ClickAt(CentreOf(button));
    // The popup exists only while it is open: popup() is null before the click takes effect and
    // again after a choice, so the pointer has to be tested before IsShown.
    ASSERT_TRUE(
        GuiWaitFor([&] { return button->popup() && button->popup()->IsShown(); }, kGuiLongWaitMilliseconds));
    CMFCColorBarEx* bar = button->popup()->bar();
    // Third cell of the second row: a full colour of the palette.
    const long wanted = DefaultColorPalette()[12];
    // Cell ids follow the palette index, so index 12 has the id kFirstCellId + 12. With ten cells
    // to a row that is 10 + 2, the third cell of the second row.
    wxWindow* cell = bar->FindWindow(CMFCColorBarEx::kFirstCellId + 12);
    ASSERT_NE(cell, nullptr);
    ClickAt(CentreOf(cell));
    ASSERT_TRUE(GuiWaitFor([&] { return button->popup() == nullptr; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(button->GetColorRef(), wanted);
    EXPECT_EQ(reported, std::vector<long>{wanted});

    ClickAt(CentreOf(button));
    ASSERT_TRUE(
        GuiWaitFor([&] { return button->popup() && button->popup()->IsShown(); }, kGuiLongWaitMilliseconds));
    ClickAt(CentreOf(button->popup()->bar()->FindWindow(CMFCColorBarEx::kAutomaticId)));
    ASSERT_TRUE(GuiWaitFor([&] { return button->popup() == nullptr; }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(button->GetColorRef(), kAutomaticColor);
    // GetColorRef gives the marker for the automatic entry, while the effective colour and the
    // event carry the real colour behind it.
    EXPECT_EQ(button->GetEffectiveColorRef(), 0x0000FF);
    EXPECT_EQ(reported.back(), 0x0000FF);
}

// A bar opened by a list: a click outside closes it and reports only that it closed.
TEST_F(ColorButtonTest, ABarOpenedByAListClosesOnAClickOutsideWithoutAChoice) {
    // Notes the callbacks in order, so one comparison proves both that the closing was reported
    // and that no choice or dialog came with it.
    struct Recorder : IColorBar {
        std::vector<std::string> calls;
        void ColorChosen(long) override { calls.push_back("chosen"); }
        void ColorBarClosed() override { calls.push_back("closed"); }
        void ColorDialogOpening(bool) override { calls.push_back("dialog"); }
    } recorder;
    auto* popup = new CMFCColorPopupMenuEx(frame_, nullptr, DefaultColorPalette(), 0x00FF00, "Default",
                                           "Other...", 5, 0x00FF00);
    // The callback is set before the bar is shown, so nothing the bar reports while open can be
    // missed.
    popup->bar()->SetCallback(&recorder);
    popup->ShowAt(frame_->GetScreenRect().GetPosition() + wxPoint(10, 40));
    ASSERT_TRUE(GuiWaitFor([&] { return popup->IsShown(); }, kGuiLongWaitMilliseconds));
    // The point is 15 pixels in from the frame's bottom right corner: still on our own window, but
    // away from the popup near its top left.
    ClickAt(frame_->GetScreenRect().GetBottomRight() - wxPoint(15, 15));
    ASSERT_TRUE(GuiWaitFor([&] { return !recorder.calls.empty(); }, kGuiLongWaitMilliseconds));
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"closed"});
}

using CheckComboBoxTest = SharedControlsFixture;

TEST_F(CheckComboBoxTest, ClicksToggleEntriesWhileTheListStaysOpen) {
    auto* combo = new CCheckComboBox(frame_, 77, wxPoint(20, 20), wxSize(200, -1));
    for (const char* text : {"Name", "Length", "Area", "Angle"})
        combo->Append(text);
    // The entry height is the font's line height and leading plus 2 pixels at 96 DPI.
    wxMemoryDC dc;
    // Text is measured with the combo's own font; a memory DC would otherwise use its default font
    // and give another height.
    dc.SetFont(combo->GetFont());
    int width = 0, height = 0, descent = 0, leading = 0;
    dc.GetTextExtent("Wg", &width, &height, &descent, &leading);
    EXPECT_EQ(combo->ItemHeight(), height + leading + combo->FromDIP(2));
    EXPECT_EQ(GetFontItemHeight(combo), combo->ItemHeight());

    std::vector<int> toggled;
    // Bound before SetCheck below, so the expected list of just 1 and 3 also shows that checking
    // an entry from code sends no event.
    frame_->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent& e) { toggled.push_back(e.GetInt()); });
    combo->SetCheck(3, true);
    GuiSettle();
    combo->Popup();
    CheckComboList* list = combo->list();
    ASSERT_TRUE(GuiWaitFor([&] { return combo->IsPopupShown() && list->IsShownOnScreen(); },
                           kGuiLongWaitMilliseconds));
    // Row r is hit at r * height + height / 2 from the top of the list, so row 1 is clicked one
    // and a half entries down. This holds only while the list is not scrolled.
    auto rowCentre = [&](int row) {
        return list->ClientToScreen(
            wxPoint(list->GetClientSize().x / 2, row * combo->ItemHeight() + combo->ItemHeight() / 2));
    };
    ClickAt(rowCentre(1));
    // Entry 3 was checked from code before the list opened, so this click clears it, while the
    // click on entry 1 sets it.
    ClickAt(rowCentre(3));
    EXPECT_TRUE(combo->IsPopupShown());
    EXPECT_EQ(toggled, (std::vector<int>{1, 3}));
    EXPECT_TRUE(combo->GetCheck(1));
    EXPECT_FALSE(combo->GetCheck(3));
    // A click changes only the check mark and leaves no row selected. The combo's text then names
    // the checked entries, here "Length" alone.
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(combo->GetValue(), "Length");
    combo->Dismiss();
}

// SVG drawings rendered at an exact size on a transparent background, and the failures that give none.
class SvgBitmapTest : public SharedControlsFixture {
  protected:
    static std::string Scratch(const std::string& name, const std::string& content) {
        const std::string path = std::string(BuildPath("bin")) + "/" + name;
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
};

TEST_F(SvgBitmapTest, DrawsAtTheAskedSizeOnATransparentBackground) {
    const std::string path = Scratch(
        "svg-square.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect x="0" y="0" width="5" height="10" fill="#ff0000"/></svg>)");
    // The 10 by 10 viewBox is scaled by the smaller ratio, 24 / 10 = 2.4, to 24 by 24 pixels. That
    // leaves 8 columns free on each side, and the 5 unit wide rectangle covers 12 pixels, from 8
    // to 20.
    const wxBitmap bitmap = LoadSvgFileBitmap(path, 40, 24);
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), wxSize(40, 24));
    const wxImage image = bitmap.ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    // The square viewBox is centred in the wider bitmap: red from x 8 to 20, transparent outside.
    EXPECT_EQ(image.GetAlpha(2, 12), 0);
    EXPECT_EQ(image.GetAlpha(14, 12), 255);
    EXPECT_EQ(image.GetRed(14, 12), 255);
    EXPECT_EQ(image.GetGreen(14, 12), 0);
    // Column 26 lies inside the scaled viewBox, which ends at 32, but right of the rectangle:
    // unpainted parts of the drawing stay transparent too.
    EXPECT_EQ(image.GetAlpha(26, 12), 0);
}

TEST_F(SvgBitmapTest, MissingBrokenOrUnnumberedDrawingsGiveNoBitmap) {
    EXPECT_FALSE(LoadSvgFileBitmap(std::string(BuildPath("bin")) + "/no-such.svg", 16, 16).IsOk());
    EXPECT_FALSE(LoadSvgFileBitmap(Scratch("svg-broken.svg", "<svg xmlns="), 16, 16).IsOk());
    EXPECT_FALSE(LoadSvgFileBitmap(Scratch("svg-empty.svg", ""), 16, 16).IsOk());
    const std::string good =
        Scratch("svg-good.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
    // The drawing itself is well formed, so the zero width is the only reason for having no
    // bitmap.
    EXPECT_FALSE(LoadSvgFileBitmap(good, 0, 16).IsOk());
    SetSvgResourceFolder("");
    EXPECT_FALSE(LoadSvgResourceBitmap(378, 16, 16).IsOk());
    SetSvgResourceFolder(SourcePath("resources"));
    EXPECT_TRUE(LoadSvgResourceBitmap(378, 48, 24).IsOk());
    EXPECT_TRUE(LoadSvgResourceBitmap(479, 48, 24).IsOk());
    // The folder is the one that just gave drawings 378 and 479, so this failure comes from the
    // number, not from the folder.
    EXPECT_FALSE(LoadSvgResourceBitmap(1, 48, 24).IsOk());
    SetSvgResourceFolder("");
}

// A bundle draws each size it is asked for from the one parse, the same as a bitmap loaded at that size;
// a file that cannot be parsed gives no bundle, so its caller can show another image.
TEST_F(SvgBitmapTest, BundleDrawsEachAskedSizeAsTheFileLoadedAtIt) {
    const std::string path = Scratch(
        "svg-bundle.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect x="0" y="0" width="5" height="10" fill="#00ff00"/></svg>)");
    wxBitmapBundle bundle = SvgFileBundle(path, wxSize(16, 12));
    ASSERT_TRUE(bundle.IsOk());
    EXPECT_EQ(bundle.GetDefaultSize(), wxSize(16, 12));
    // At scale 2 the bundle offers exactly twice its default size, not the nearest size drawn so
    // far.
    EXPECT_EQ(bundle.GetPreferredBitmapSizeAtScale(2), wxSize(32, 24));
    // 32 by 24 comes twice with another size in between, so a size asked for again must still
    // match after the bundle has drawn something else.
    for (const wxSize size : {wxSize(16, 12), wxSize(32, 24), wxSize(24, 18), wxSize(32, 24)}) {
        const wxImage drawn = bundle.GetBitmap(size).ConvertToImage();
        const wxImage loaded = LoadSvgFileBitmap(path, size.x, size.y).ConvertToImage();
        ASSERT_EQ(drawn.GetSize(), size);
        ASSERT_TRUE(drawn.HasAlpha());
        // wxImage keeps colour and alpha apart, with three bytes and one byte per pixel, so both
        // blocks have to be compared.
        EXPECT_EQ(0, std::memcmp(drawn.GetData(), loaded.GetData(), size_t(size.x) * size.y * 3));
        EXPECT_EQ(0, std::memcmp(drawn.GetAlpha(), loaded.GetAlpha(), size_t(size.x) * size.y));
    }
    EXPECT_FALSE(SvgFileBundle(std::string(BuildPath("bin")) + "/no-such.svg", wxSize(16, 16)).IsOk());
    EXPECT_FALSE(SvgFileBundle(Scratch("svg-bundle-broken.svg", "<svg xmlns="), wxSize(16, 16)).IsOk());
}

}  // namespace
