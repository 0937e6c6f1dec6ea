// DialogFitChromeTest.cpp - dialogs that would not fit the screen, or would squeeze their contents: the
// rectangle each is given, and real dialogs shown beside the main window shrunk or grown to it.
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "ChromeFrameFixture.h"
#include "app/chrome/ScreenFitRect.h"

namespace {

// Checks the sizing of dialogs at two levels. The table test calls FitRectToScreen directly with
// made-up screens and compares exact rectangles, while the fixture test shows real dialogs over
// the main frame and only measures where they end up. DialogOfSize makes those dialogs with a
// wanted size that disagrees with the screen or with their contents.
class DialogFitChromeTest : public ChromeFrameTest {};

// A dialog whose contents take `contents` pixels, given `size` before it shows.
wxDialog* DialogOfSize(wxWindow* parent, const wxSize& contents, const wxSize& size) {
    auto* dialog = new wxDialog(parent, wxID_ANY, "Fit", wxDefaultPosition, wxDefaultSize,
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* inside = new wxPanel(dialog);
    // The minimum sits on the panel, and SetSizer alone neither resizes the dialog nor limits it,
    // so the size set below can be smaller than the contents.
    inside->SetMinSize(contents);
    sizer->Add(inside, 1, wxEXPAND);
    dialog->SetSizer(sizer);
    dialog->SetSize(size);
    return dialog;
}

}  // namespace

TEST(ScreenFitRect, ShrinksGrowsAndPlacesInsideTheArea) {
    const wxRect area(0, 0, 1280, 800);
    const wxRect second(1280, 0, 1366, 768);
    const wxRect parent(100, 50, 1000, 700);
    // Height left once the frame allowance is taken off. The expected widths of 1240 on a 1280
    // screen put that allowance at 40, so the room here is 760.
    const int room = area.height - kWindowFrameAllowance;
    const struct {
        const char* name;
        wxRect shown;
        // The two differ when they exceed the room: a smallest height of 850 is kept although the
        // room is 760, but contents 4092 tall grow the dialog only to 760.
        wxSize smallest, contents;
        wxRect over, screen;
        // Empty means the dialog is left alone, even off centre. Otherwise the result is centred
        // over the parent, then moved into the room: 1096 x 760 over the parent gives x = 100 - 48
        // = 52, and y = 50 - 30 = 20 becomes 0, since 20 + 760 would reach into the allowance.
        std::optional<wxRect> fitted;
    } cases[] = {
        {"fits as it is", {10, 20, 600, 400}, {300, 200}, {300, 200}, parent, area, std::nullopt},
        {"as large as the room", {0, 0, 1240, room}, {300, 200}, {300, 200}, parent, area, std::nullopt},
        {"too tall: shrunk to the room, centred across",
         {0, 0, 1096, 822},
         {500, 400},
         {500, 400},
         parent,
         area,
         wxRect(100 + (1000 - 1096) / 2, 0, 1096, room)},
        {"too wide and tall: the whole room",
         {0, 0, 2000, 1500},
         {500, 400},
         {500, 400},
         parent,
         area,
         wxRect(0, 0, 1240, room)},
        {"held above the room: kept at its smallest from the corner",
         {0, 0, 1500, 900},
         {1300, 850},
         {1300, 850},
         parent,
         area,
         wxRect(0, 0, 1300, 850)},
        {"given less than its contents: grown and centred",
         {0, 0, 760, 560},
         {720, 520},
         {830, 526},
         parent,
         area,
         wxRect(100 + (1000 - 830) / 2, 50 + (700 - 560) / 2, 830, 560)},
        {"contents taller than the screen: grown to the room only",
         {0, 0, 760, 560},
         {720, 520},
         {755, 4092},
         parent,
         area,
         wxRect(100 + (1000 - 760) / 2, 0, 760, room)},
        {"over a parent near the far edge: moved inside",
         {0, 0, 700, 900},
         {400, 300},
         {400, 300},
         wxRect(900, 400, 600, 500),
         area,
         wxRect(1240 - 700, 0, 700, room)},
        {"on a second screen",
         {0, 0, 1400, 900},
         {400, 300},
         {400, 300},
         second,
         second,
         wxRect(1280, 0, 1366 - kWindowFrameAllowance, 768 - kWindowFrameAllowance)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitRectToScreen(c.shown, c.smallest, c.contents, c.over, c.screen), c.fitted) << c.name;
}

// On the test's screen, larger than a laptop's: a dialog left larger than the screen opens inside it with
// room for its title bar, and one given a size below its contents opens with room for them.
TEST_F(DialogFitChromeTest, DialogsOpenInsideTheScreenWithRoomForTheirContents) {
    StartMainFrame();
    // The unsigned literal picks the display index; a plain 0 would also match the constructor
    // that takes a window pointer.
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxSize contents(320, 240);
    const struct {
        const char* name;
        wxSize size;
    } cases[] = {{"larger than the screen", area.GetSize() + wxSize(500, 400)},
                 {"below its contents", {120, 90}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxDialog* dialog = DialogOfSize(main_, contents, c.size);
        // Shown modeless, so the test goes on to measure it.
        dialog->Show();
        ASSERT_TRUE(GuiWaitFor([dialog] { return dialog->IsShownOnScreen(); }, kGuiLongWaitMilliseconds));
        GuiSettle();
        const wxRect shown = dialog->GetScreenRect();
        EXPECT_TRUE(area.Contains(shown))
            << shown.x << "," << shown.y << " " << shown.width << " x " << shown.height;
        EXPECT_LE(shown.height + kWindowFrameAllowance, area.height);
        // Contents are laid out in the client area, so that is compared, not the outer size.
        EXPECT_GE(dialog->GetClientSize().x, contents.x);
        EXPECT_GE(dialog->GetClientSize().y, contents.y);
        // Destroy only queues a top-level window for deletion, so events settle before the next
        // case.
        dialog->Destroy();
        GuiSettle();
    }
}
