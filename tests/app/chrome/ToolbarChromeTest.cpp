// The main toolbar in the real main frame: an image on every button from the icon table, the zoom
// combo typed into by keyboard, the zoom text shown for a ratio, the magnification list, and the
// astronomy target and image-type combos.
#include <wx/combobox.h>
#include <wx/mdi.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "ChromeFrameFixture.h"
#include "app/chrome/CommandIcons.h"
#include "app/chrome/ShapeMenuButtons.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/chrome/ToolbarControls.h"
#include "camera/NoseConfig.h"
#include "controls/WindowMessages.h"
#include "measure/layers/MagnificationTable.h"
#include "view/CommandIds.h"

namespace {

// Compares two bitmaps pixel by pixel. An invalid bitmap matches nothing, not even another invalid
// one, so a button whose icon failed to load cannot pass. The size check comes first because the
// byte counts below are taken from one image and used on both.
bool SameImage(const wxBitmap& a, const wxBitmap& b) {
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return false;
    wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
    // Three colour bytes per pixel. The alpha plane has one byte per pixel, hence n / 3 below: a
    // 24 x 24 icon has 1728 colour bytes and 576 alpha bytes.
    const size_t n = size_t(ia.GetWidth()) * ia.GetHeight() * 3;
    if (std::memcmp(ia.GetData(), ib.GetData(), n) != 0) return false;
    // Both images must agree on having alpha before it is compared, since an image without it has
    // no alpha buffer to read.
    return ia.HasAlpha() == ib.HasAlpha() &&
           (!ia.HasAlpha() || std::memcmp(ia.GetAlpha(), ib.GetAlpha(), n / 3) == 0);
}

class ToolbarChromeTest : public ChromeFrameTest {
  protected:
    void SetUp() override { StartMainFrame(); }

    // Types into the zoom combo's field and presses Enter. Without a window manager the frame never
    // holds the keyboard focus, so the field takes the text and the Enter as the toolkit hands them.
    void TypeZoom(const char* text) {
        wxComboBox* combo = main_->toolbarControls().ZoomCombo();
        // ChangeValue sends no text event, so the Enter built below is the only thing the frame's
        // handlers react to.
        combo->ChangeValue(text);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, combo->GetId());
        enter.SetEventObject(combo);
        enter.SetString(text);
        combo->GetEventHandler()->ProcessEvent(enter);
        GuiSettle();
    }
};

}  // namespace

TEST_F(ToolbarChromeTest, EveryButtonShowsItsImageFromTheIconTable) {
    wxToolBar* bar = main_->GetToolBar();
    ASSERT_NE(bar, nullptr);
    int buttons = 0;
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(int(i));
        // Separators and embedded controls such as the combos have no icon to compare.
        if (tool->IsSeparator() || tool->IsControl()) continue;
        ++buttons;
        const int command = CommandOfWxId(tool->GetId());
        ASSERT_NE(FindCommandIcon(command), nullptr) << command;
        const wxBitmap shown = tool->GetNormalBitmap();
        // The expected icon is built at the size the button shows, so the comparison does not
        // depend on the toolbar's icon size.
        const wxBitmap expected =
            CommandIconBundle(command, RESOURCE_FOLDER, shown.GetSize()).GetBitmap(shown.GetSize());
        EXPECT_TRUE(SameImage(shown, expected)) << command;
    }
    // Without this lower bound an empty toolbar would pass, as the loop would have checked
    // nothing.
    EXPECT_GT(buttons, 30);
    EXPECT_TRUE(SaveWindowShot(bar, "main_toolbar.png"));
}

TEST_F(ToolbarChromeTest, TypedZoomAppliesOnlyWellFormedPercentages) {
    CScopeView* view = OpenPicture(640, 480, "zoom.png");
    ASSERT_NE(view, nullptr);
    // The command states of the toolbar leave the combos open to the user.
    main_->GetToolBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(main_->toolbarControls().ZoomCombo()->IsEnabled());
    EXPECT_TRUE(main_->toolbarControls().UnitCombo()->IsEnabled());
    EXPECT_TRUE(main_->toolbarControls().MagnificationCombo()->IsEnabled());
    struct Case {
        const char* text;
        ZoomRatio expected;
    };
    // The cases run in order on one view, each starting from the zoom the last one left. The
    // second "100" puts the view back to 1:1, so the refused "150 " and "15a" show as an unchanged
    // 1:1 and not as a leftover 3:2. A trailing blank is accepted only after a percent sign.
    for (const Case& c : {Case{"150", {3, 2}}, Case{"100", {1, 1}}, Case{"150 % ", {3, 2}},
                          Case{"100", {1, 1}}, Case{"150 ", {1, 1}}, Case{"15a", {1, 1}}}) {
        TypeZoom(c.text);
        EXPECT_EQ(view->Zoom(), c.expected) << '"' << c.text << '"';
    }
    // Set on the view and not typed, so the box has to follow the view. 2/3 is 66.66... percent,
    // shown rounded to one decimal.
    view->SetZoom({2, 3});
    GuiSettle();
    EXPECT_EQ(main_->toolbarControls().ZoomCombo()->GetValue(), "66.7%");
}

// The zoom box follows the picture brought to the front, and says what the status bar's zoom pane says.
TEST_F(ToolbarChromeTest, TheZoomBoxShowsTheZoomOfThePictureInFront) {
    CScopeView* first = OpenPicture(640, 480, "first.png");
    ASSERT_NE(first, nullptr);
    TypeZoom("150");
    ASSERT_EQ(first->Zoom(), (ZoomRatio{3, 2}));
    CScopeView* second = OpenPicture(320, 240, "second.png");
    ASSERT_NE(second, nullptr);
    TypeZoom("50");
    ASSERT_EQ(second->Zoom(), (ZoomRatio{1, 2}));
    // Climbs from the view through its parents to the frame that holds it. The null at the end is
    // cast because both returns of the lambda must have the same type.
    auto frameOf = [](wxWindow* view) {
        for (wxWindow* window = view; window; window = window->GetParent())
            if (auto* frame = dynamic_cast<wxMDIChildFrame*>(window)) return frame;
        return static_cast<wxMDIChildFrame*>(nullptr);
    };
    // The second picture is in front at the start, so each step is a real switch. Ending on the
    // first one matters: the checks after the loop expect it in front at 150%.
    for (CScopeView* front : {first, second, first}) {
        frameOf(front)->Activate();
        ASSERT_TRUE(GuiWaitFor([&] { return main_->GetActiveChild() == frameOf(front); }));
        main_->statusBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        GuiSettle();
        const wxString shown = main_->toolbarControls().ZoomCombo()->GetValue();
        EXPECT_EQ(shown, front == first ? "150%" : "50%");
        // The pane's text is built from the very string the box shows, so a difference in rounding
        // or format between the two fails here.
        EXPECT_EQ(main_->statusBar()->PaneText(152),
                  lingo_string_utf8("ids_zoom") + std::string(": ") + shown);
    }
    // A window behind that zooms anew (as a live video fits itself again) leaves the box alone, and a
    // text that is no zoom gives way to the zoom of the picture in front.
    second->SetZoom({1, 4});
    GuiSettle();
    // Had the box followed the window behind, it would now read 25%.
    EXPECT_EQ(main_->toolbarControls().ZoomCombo()->GetValue(), "150%");
    // TypeZoom has put "15a" into the field itself, so finding 150% there again means the text was
    // rewritten and not merely ignored.
    TypeZoom("15a");
    EXPECT_EQ(main_->toolbarControls().ZoomCombo()->GetValue(), "150%");
    EXPECT_EQ(first->Zoom(), (ZoomRatio{3, 2}));
}

TEST_F(ToolbarChromeTest, MagnificationComboListsNosepieceTableAndNotAvailable) {
    NoseConfig nose;
    nose.port = "/dev/ttyS0";
    nose.vendor = "nose";
    nose.positions = {{0, "#1", ""}, {0, "#2", ""}, {0, "#3", ""}};
    CurrentNoseConfig() = nose;
    // The names copied in below carry no terminating zero, so they depend on the table being
    // cleared first.
    MagnificationTable() = {};
    std::u16string ten = u"10X", forty = u"40X";
    std::copy(ten.begin(), ten.end(), MagnificationTable()[0].name);
    std::copy(forty.begin(), forty.end(), MagnificationTable()[1].name);
    // With neither a magnification nor a nosepiece position current, the selection is expected on
    // the closing "not available" item.
    CurrentMagnificationIndex() = -1;
    CurrentNosePosition() = -1;
    // The frame was started in SetUp, before the tables above were filled; this message makes the
    // combo take up the new contents.
    SendFrameMessage(main_, kMsgMagnificationChanged, 1, 0);
    wxComboBox* combo = main_->toolbarControls().MagnificationCombo();
    ASSERT_NE(combo, nullptr);
    // Three nosepiece positions, two named magnifications and the "not available" item: the
    // positions take 0 to 2, the table 3 and 4, and the last item 5.
    ASSERT_EQ(combo->GetCount(), 6u);
    EXPECT_EQ(combo->GetString(3), "10X");
    EXPECT_EQ(combo->GetString(4), "40X");
    EXPECT_EQ(combo->GetString(5), wxString::FromUTF8(lingo_string_utf8("ids_na")));
    EXPECT_EQ(combo->GetSelection(), 5);
    // The configuration and the table are global and outlive this test's frame, so they are
    // emptied for the tests that follow.
    CurrentNoseConfig().reset();
    MagnificationTable() = {};
}

TEST(ToolbarZoomText, ParsesNumbersPercentSignsAndFitTexts) {
    // The order matters: a fit text is reported as a negative number by its place, the first as -1
    // and the third as -3. A typed percentage has 0 there and carries its ratio instead.
    const std::array<std::string, 3> fits = {"Fit Width", "Fit Height", "Fit Window"};
    struct Case {
        const char* text;
        std::optional<ZoomChoice> choice;
    };
    // 33.3 percent becomes exactly 333/1000. Anything above 1600 percent is held at 16:1, as 1601
    // shows, and a number with too many digits ends at the same limit. Zero, negative and
    // malformed texts give no choice at all.
    for (const Case& c :
         {Case{"150", ZoomChoice{0, {3, 2}}}, Case{" \t150 % ", ZoomChoice{0, {3, 2}}},
          Case{"150%", ZoomChoice{0, {3, 2}}}, Case{"33.3", ZoomChoice{0, {333, 1000}}},
          Case{"Fit Window", ZoomChoice{-3, {}}}, Case{"Fit Width", ZoomChoice{-1, {}}},
          Case{"150 ", std::nullopt}, Case{"15a", std::nullopt}, Case{"", std::nullopt},
          Case{"0", std::nullopt}, Case{"-50", std::nullopt}, Case{"150 %%", std::nullopt},
          Case{"99999999999999999999999", ZoomChoice{0, {16, 1}}}, Case{"1601", ZoomChoice{0, {16, 1}}}})
        EXPECT_EQ(ParseToolbarZoom(c.text, fits), c.choice) << '"' << c.text << '"';
    // One decimal is shown only when it is needed: 3/2 gives "150%", 1/8 gives "12.5%".
    EXPECT_EQ(FormatToolbarZoom(2, 3), "66.7%");
    EXPECT_EQ(FormatToolbarZoom(3, 2), "150%");
    EXPECT_EQ(FormatToolbarZoom(1, 8), "12.5%");
}

TEST_F(ToolbarChromeTest, ShapeButtonsOpenTheirMenusAndTheChoiceReachesTheView) {
    CScopeView* view = OpenPicture(320, 240, "shapes.png");
    ASSERT_NE(view, nullptr);
    wxToolBar* bar = main_->GetToolBar();
    int shapeButtons = 0;
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
        wxToolBarToolBase* tool = bar->GetToolByPos(int(i));
        if (!IsShapeMenuButton(CommandOfWxId(tool->GetId()))) continue;
        ++shapeButtons;
        EXPECT_EQ(tool->GetKind(), wxITEM_DROPDOWN) << tool->GetId();
        EXPECT_NE(tool->GetDropdownMenu(), nullptr) << tool->GetId();
    }
    EXPECT_EQ(shapeButtons, 11);

    std::vector<wxString> shown;
    // Bound before the click, because the menu opens while the click is being handled. The handler
    // notes the labels at that moment.
    bar->Bind(wxEVT_MENU_OPEN, [&shown](wxMenuEvent& e) {
        wxMenu* menu = e.GetMenu();
        // Only the first menu that opens is recorded and answered; a later one would otherwise mix
        // its labels in and queue a second choice.
        if (!menu || !shown.empty()) return;
        for (wxMenuItem* item : menu->GetMenuItems())
            shown.push_back(item->GetItemLabelText());
        // The choice is deferred until the menu is up, as the popup holds up the code that opened
        // it. Escape then closes the menu so that the click below can return.
        wxTheApp->CallAfter([menu] {
            for (wxMenuItem* item : menu->GetMenuItems())
                if (item->GetItemLabelText() == "2 Points") menu->SendEvent(item->GetId(), 1);
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
    });
    bar->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // OnLeftClick is called directly and does not stand in for the check a real click gets, so the
    // button's state is asserted first.
    ASSERT_TRUE(bar->GetToolEnabled(30927));
    bar->OnLeftClick(30927, false);
    ASSERT_TRUE(GuiWaitFor([&] { return view->Tool() == ToolMeasure; }));
    EXPECT_EQ(shown, (std::vector<wxString>{"Center+Radius", "2 Points", "3 Points"}));

    // The main menu shows the same way of drawing as chosen.
    wxMenuBar* menus = main_->GetMenuBar();
    // Refreshes the check marks that would otherwise be brought up to date only when a menu opens
    // or the program idles.
    menus->UpdateMenus();
    wxMenuItem* item = menus->FindItem(30930);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsChecked());
}

namespace {

// Picks an item of a toolbar combo as the toolkit reports a choice.
void ChooseComboItem(wxComboBox* combo, int index) {
    // SetSelection changes the item without sending an event, so the event a user's choice would
    // cause is built by hand, with the index in its integer.
    combo->SetSelection(index);
    wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
    chosen.SetEventObject(combo);
    chosen.SetInt(index);
    combo->GetEventHandler()->ProcessEvent(chosen);
    GuiSettle();
}

// Has no SetUp that starts the frame: each test first fills in the targets and the profile, which
// the combos read as the frame starts.
class AstronomyToolbarChromeTest : public ChromeFrameTest {};

}  // namespace

TEST_F(AstronomyToolbarChromeTest, TargetAndImageTypeCombosShowAndKeepTheChoice) {
    state_.targets = {"Moon", "M31"};
    state_.target = "M31";
    profile_.WriteString("Settings", "ImageType", "Dark Frame");
    StartMainFrame(true);
    MainToolbarControls& controls = main_->toolbarControls();
    wxComboBox* target = controls.TargetCombo();
    wxComboBox* type = controls.ImageTypeCombo();
    ASSERT_NE(target, nullptr);
    ASSERT_NE(type, nullptr);
    main_->GetToolBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(target->IsEnabled());
    EXPECT_TRUE(type->IsEnabled());

    // Two targets and the closing "not available" item; "M31" is the second target, hence
    // selection 1.
    ASSERT_EQ(target->GetCount(), 3u);
    EXPECT_EQ(target->GetString(2), wxString::FromUTF8(lingo_string_utf8("ids_na")));
    EXPECT_EQ(target->GetSelection(), 1);
    ASSERT_EQ(type->GetCount(), 5u);
    EXPECT_EQ(type->GetString(4), "Tricolor Image");
    EXPECT_EQ(type->GetSelection(), 2);

    // A target picked becomes the current one and is kept; the "N/A" item gives "NA".
    ChooseComboItem(target, 0);
    EXPECT_EQ(state_.target, "Moon");
    EXPECT_EQ(profile_.GetString("Settings", "Target"), "Moon");
    ChooseComboItem(target, 2);
    EXPECT_EQ(state_.target, "NA");
    EXPECT_EQ(profile_.GetString("Settings", "Target"), "NA");
    ChooseComboItem(type, 3);
    EXPECT_EQ(profile_.GetString("Settings", "ImageType"), "Flat Frame");
    EXPECT_EQ(controls.ImageTypeText(), "Flat Frame");
}

// "Vega" is not among the targets, so the item after the only target, index 1, is selected. An
// image type that is not in the list falls back to the first one.
TEST_F(AstronomyToolbarChromeTest, UnknownTargetAndForeignImageTypeFallBack) {
    state_.targets = {"Moon"};
    state_.target = "Vega";
    profile_.WriteString("Settings", "ImageType", "Lichtbild");
    StartMainFrame(true);
    EXPECT_EQ(main_->toolbarControls().TargetCombo()->GetSelection(), 1);
    EXPECT_EQ(main_->toolbarControls().ImageTypeCombo()->GetSelection(), 0);
    // Even when a target is itself called "NA", that text selects the closing item, whose index
    // equals the number of targets: 2 here, not 1.
    EXPECT_EQ(TargetComboSelection({"Moon", "NA"}, "NA"), 2);
}
