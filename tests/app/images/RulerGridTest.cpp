// Rulers of an image frame in the real main frame: the cursor mark, manual grid lines dragged out of the
// rulers with the mouse, added, moved, deleted and kept in the profile, and the scale after each way the
// user calibrates the image.
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstring>

#include "ChromeFrameFixture.h"
#include "app/FrameMessage.h"
#include "app/chrome/StatusBarLayouts.h"
#include "app/chrome/ToolbarControls.h"
#include "app/images/LayerSetEvents.h"
#include "app/images/ScopeFrame.h"
#include "measure/layers/CalibrateDlg.h"
#include "measure/layers/MagnificationTable.h"
#include "measure/layers/MeasureEvents.h"
#include "platform/lingo/Utf.h"
#include "tests/support/ScreenGrab.h"

namespace {

class RulerGridTest : public ChromeFrameTest {
  protected:
    void SetUp() override {
        profile_.WriteInt("Ruler", "Grid", 2);
        StartMainFrame();
        view_ = OpenPicture(200, 150, "grid.png");
        ASSERT_NE(view_, nullptr);
        frame_ = dynamic_cast<CScopeFrame*>(view_->GetParent());
        ASSERT_NE(frame_, nullptr);
        frame_->SetSize(900, 700);
        GuiSettle();
        ASSERT_EQ(view_->Zoom(), (ZoomRatio{1, 1}));
    }

    // The view's display rectangle in client coordinates (the image is smaller than the view).
    wxRect Display() const {
        const ViewRect d = view_->GetImageDisplayRect();
        return {d.left, d.top, d.Width(), d.Height()};
    }

    std::vector<GridLineRecord> SavedRecords() {
        std::vector<GridLineRecord> records;
        auto blob = profile_.ReadBinary("Ruler", "GridLineV2");
        if (!blob) return records;
        EXPECT_EQ(blob->size() % 16, 0u);
        records.resize(blob->size() / 16);
        std::memcpy(records.data(), blob->data(), records.size() * 16);
        return records;
    }

    CScopeView* view_ = nullptr;
    CScopeFrame* frame_ = nullptr;
};

}  // namespace

TEST_F(RulerGridTest, LinesAreDraggedOutOfTheRulersMovedAndDraggedOff) {
    const int T = frame_->HorizontalRuler()->GetClientSize().y;
    const wxRect d = Display();
    ASSERT_GT(d.x, 10);
    // The user drags once the program has refreshed its windows' states after the picture opened.
    wxTheApp->GetTopWindow()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    GuiSettle();

    // From the origin marker of the top ruler to image x 60: a vertical line there.
    DragAlong(frame_->HorizontalRuler()->ClientToScreen({T, T - 6}),
              view_->ClientToScreen({d.x + 60, d.y + 40}));
    ASSERT_EQ(view_->GridLines().size(), 1u);
    EXPECT_EQ(view_->GridLines()[0].flags, 1);
    EXPECT_EQ(view_->GridLines()[0].position, 60);
    // From the left ruler's origin marker to image y 30: a horizontal line.
    DragAlong(frame_->VerticalRuler()->ClientToScreen({T - 6, 2}),
              view_->ClientToScreen({d.x + 20, d.y + 30}));
    ASSERT_EQ(view_->GridLines().size(), 2u);
    EXPECT_EQ(view_->GridLines()[1].flags, 0);
    EXPECT_EQ(view_->GridLines()[1].position, 30);
    // Released left of the image: no line.
    DragAlong(frame_->HorizontalRuler()->ClientToScreen({T, T - 6}),
              view_->ClientToScreen({d.x - 5, d.y + 40}));
    EXPECT_EQ(view_->GridLines().size(), 2u);

    // The top ruler shows the vertical line's marker; dragging it moves the line.
    const std::vector<int> xs = view_->GetVertGridLinesScreenX();
    ASSERT_EQ(xs.size(), 1u);
    const wxPoint marker = frame_->HorizontalRuler()->ScreenToClient(wxPoint(xs[0], 0));
    EXPECT_EQ(marker.x,
              frame_->HorizontalRuler()->ScreenToClient(view_->ClientToScreen(wxPoint(d.x + 60, 0))).x);
    DragAlong(frame_->HorizontalRuler()->ClientToScreen({marker.x, T - 6}),
              view_->ClientToScreen({d.x + 150, d.y + 40}));
    ASSERT_EQ(view_->GridLines().size(), 2u);
    EXPECT_EQ(view_->GridLines()[0].position, 150);
    ASSERT_EQ(SavedRecords().size(), 2u);
    EXPECT_EQ(SavedRecords()[0].position, 150);

    // Dragged past the image's right edge it is deleted; the profile keeps 16 bytes per line left.
    const wxPoint moved =
        frame_->HorizontalRuler()->ScreenToClient(wxPoint(view_->GetVertGridLinesScreenX()[0], 0));
    DragAlong(frame_->HorizontalRuler()->ClientToScreen({moved.x, T - 6}),
              view_->ClientToScreen({d.GetRight() + 20, d.y + 40}));
    ASSERT_EQ(view_->GridLines().size(), 1u);
    EXPECT_EQ(view_->GridLines()[0].flags, 0);
    EXPECT_EQ(profile_.ReadBinary("Ruler", "GridLineV2")->size(), 16u);
    EXPECT_TRUE(SaveWindowShot(frame_, "ruler_grid.png"));
}

TEST_F(RulerGridTest, BothRulersMarkTheMousePosition) {
    const wxRect d = Display();
    wxUIActionSimulator mouse;
    const wxPoint at = view_->ClientToScreen(wxPoint(d.x + 33, d.y + 44));
    mouse.MouseMove(at);
    GuiSettle();
    CScopeRuler* top = frame_->HorizontalRuler();
    CScopeRuler* left = frame_->VerticalRuler();
    ASSERT_TRUE(top->CursorMarkerShown());
    ASSERT_TRUE(left->CursorMarkerShown());
    EXPECT_EQ(top->CursorPoint().x, top->ScreenToClient(at).x);
    EXPECT_EQ(left->CursorPoint().y, left->ScreenToClient(at).y);
    // Leaving the view takes the mark away.
    mouse.MouseMove(main_->ClientToScreen(wxPoint(5, 5)));
    GuiSettle();
    EXPECT_FALSE(top->CursorMarkerShown());
}

TEST_F(RulerGridTest, RightClickOnARulerShowsUnitsAndGridsThatReachTheView) {
    struct ShownItem {
        wxString label;
        bool enabled, checked;
    };
    std::vector<ShownItem> units, grids;
    std::vector<wxString> top;
    main_->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        wxMenu* menu = e.GetMenu();
        if (!menu || !top.empty()) return;
        for (wxMenuItem* item : menu->GetMenuItems())
            top.push_back(item->GetItemLabelText());
        auto list = [this](wxMenu* sub, std::vector<ShownItem>& out) {
            if (!sub) return;
            // The states the toolkit shows: every item asked through the main frame.
            sub->UpdateUI(main_);
            for (wxMenuItem* item : sub->GetMenuItems())
                if (!item->IsSeparator())
                    out.push_back({item->GetItemLabelText(), item->IsEnabled(),
                                   item->IsCheckable() && item->IsChecked()});
        };
        list(menu->FindItemByPosition(0)->GetSubMenu(), units);
        wxMenu* gridMenu = menu->FindItemByPosition(3)->GetSubMenu();
        list(gridMenu, grids);
        // Auto Grids chosen from the open menu, which then closes as the user leaves it.
        wxTheApp->CallAfter([gridMenu] {
            for (wxMenuItem* item : gridMenu->GetMenuItems())
                if (item->GetItemLabelText() == "Auto Grids") gridMenu->SendEvent(item->GetId(), 1);
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
    });
    wxUIActionSimulator mouse;
    mouse.MouseMove(frame_->HorizontalRuler()->ClientToScreen(wxPoint(120, 5)));
    GuiSettle();
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(GuiWaitFor([&] { return view_->GetGridMode() == GridAuto; }));

    EXPECT_EQ(top, (std::vector<wxString>{"Length Unit", "Angle Unit...", "", "Grids"}));
    ASSERT_GE(units.size(), 4u);
    EXPECT_TRUE(units.front().enabled && units.front().checked);
    EXPECT_EQ(units[units.size() - 2].label, "Customize...");
    EXPECT_TRUE(units[units.size() - 2].enabled);
    EXPECT_EQ(units.back().label, "Angle Unit");
    EXPECT_TRUE(
        std::any_of(units.begin(), units.end(), [](const ShownItem& i) { return i.label.Contains("(µm)"); }));
    ASSERT_EQ(grids.size(), 8u);
    EXPECT_EQ(grids[0].label, "Settings...");
    EXPECT_TRUE(grids[0].enabled);
    EXPECT_EQ(grids[3].label, "Manual Grids");
    EXPECT_TRUE(grids[3].enabled && grids[3].checked);
    EXPECT_FALSE(grids[1].checked);
}

namespace {

bool SameImage(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * size_t(a.GetHeight()) * 3) == 0;
}

// The program's measurement events, as start-up installs them, while it lives; the unit and magnifications
// as they were before a test changed them, back when it ends.
struct KeptCalibrationChoice {
    explicit KeptCalibrationChoice(wxFrame* main) : main(main) { InstallLayerSetEventCallback(false); }
    ~KeptCalibrationChoice() {
        GetMeasureEventHooks().application = events;
        MagnificationTable() = table;
        CurrentMagnificationIndex() = entry;
        SetCurrentLengthUnit(unit);
        SendFrameMessage(main, kMsgMagnificationChanged, 1, 0);
    }
    wxFrame* main;
    decltype(GetMeasureEventHooks().application) events = GetMeasureEventHooks().application;
    int unit = CurrentLengthUnit();
    MagnificationEntries table = MagnificationTable();
    int entry = CurrentMagnificationIndex();
};

int UnitWithAbbreviation(const std::u16string& abbreviation) {
    for (int i = 1; i < kLengthUnitCount && LengthUnits()[size_t(i)].inUse; ++i)
        if (LengthUnits()[size_t(i)].abbreviation == abbreviation) return i;
    return -1;
}

}  // namespace

// The Calibrate dialog, the calibration pane's Resolution dialog and the toolbar's magnification list each
// leave both rulers showing the scale they draw afresh: the image's resolution in the current unit.
TEST_F(RulerGridTest, BothRulersFollowEveryWayTheUserCalibrates) {
    const KeptCalibrationChoice kept(main_);
    MagnificationTable() = {};
    CurrentMagnificationIndex() = -1;
    SendFrameMessage(main_, kMsgMagnificationChanged, 1, 0);
    const int micrometre = UnitWithAbbreviation(u"\u00b5m");
    const int millimetre = UnitWithAbbreviation(u"mm");
    ASSERT_GT(micrometre, 0);
    ASSERT_GT(millimetre, 0);
    CScopeRuler* rulers[] = {frame_->HorizontalRuler(), frame_->VerticalRuler()};
    MovePointerAway();
    std::vector<wxImage> last;
    for (CScopeRuler* ruler : rulers)
        last.push_back(GuiScreenshot(ruler));
    // What each ruler shows is what it draws now, and another scale than after the step before.
    const auto shownAsDrawn = [&](const char* step) {
        MovePointerAway();
        for (size_t i = 0; i < 2; ++i) {
            CScopeRuler* ruler = rulers[i];
            EXPECT_DOUBLE_EQ(ruler->Resolution(), view_->ImageInfo().Resolution()) << step;
            const wxImage shown = ScreenImageOf(ruler);
            EXPECT_TRUE(SameImage(shown, GuiScreenshot(ruler))) << step << ", ruler " << i;
            EXPECT_FALSE(SameImage(shown, last[i])) << step << ", ruler " << i;
            last[i] = shown;
        }
    };

    // Measurements > Calibrate...: the line is 100 µm long, named 20x; the new magnification's unit
    // becomes the current one.
    ASSERT_TRUE(ClickFrameMenu(main_, {"Measurements", "Calibrate..."}));
    CCalibrateDlg* dialog = view_->CalibrateDialog();
    ASSERT_NE(dialog, nullptr);
    // Without a window manager a new modeless dialog takes the keyboard only once raised.
    dialog->Raise();
    GuiSettle(kGuiStepSettleRounds);
    ASSERT_TRUE(TypeOver(dialog->length, "100"));
    ClickControl(dialog->magnification);
    TestKeys().Text("20x");
    ASSERT_TRUE(GuiWaitFor([&] { return dialog->ok->IsEnabled(); }));
    ClickControl(dialog->ok);
    ASSERT_TRUE(GuiWaitFor([&] { return !view_->CalibrateDialog() && CurrentLengthUnit() == micrometre; }));
    EXPECT_GT(view_->ImageInfo().Resolution(), 0);
    GuiSettle();
    shownAsDrawn("Calibrate...");
    EXPECT_TRUE(SaveWindowShot(frame_, "rulers-calibrated.png"));

    // A double click on the calibration pane: 2 pixels per micrometre typed into the Resolution dialog.
    DialogAnswers resolution(answers_, [](wxDialog* shown) {
        return RunOnceShown(shown, [](wxDialog* d) {
            if (auto* value = dynamic_cast<wxTextCtrl*>(d->FindWindow(1039))) TypeOver(value, "2");
            ClickControl(d->FindWindow(wxID_OK));
            GuiWaitFor([d] { return !d->IsModal(); });
        });
    });
    MainStatusBar* bar = main_->statusBar();
    wxRect pane;
    ASSERT_TRUE(bar->GetFieldRect(bar->PaneIndex(158), pane));
    DoubleClickAt(bar->ClientToScreen(pane.GetPosition() + wxPoint(6, pane.height / 2)));
    ASSERT_TRUE(GuiWaitFor([&] { return view_->ImageInfo().Resolution() == 2e6; }, kGuiLongWaitMilliseconds));
    GuiSettle();
    shownAsDrawn("Resolution");

    // The toolbar's magnification list: 5x, kept in millimetres, chosen with the keys; the image keeps its
    // resolution and the rulers count millimetres.
    MagnificationRecord& five = MagnificationTable()[1];
    const std::u16string name = u"5x", unit = u"mm";
    std::copy(name.begin(), name.end(), five.name);
    std::copy(unit.begin(), unit.end(), five.unit);
    five.resolution = 1e5;
    SendFrameMessage(main_, kMsgMagnificationChanged, 1, 0);
    wxComboBox* magnifications = main_->toolbarControls().MagnificationCombo();
    ASSERT_NE(magnifications, nullptr);
    ASSERT_EQ(magnifications->GetString(1), "5x");
    PickChoiceWithKeys(magnifications, 1);
    ASSERT_TRUE(GuiWaitFor([&] { return CurrentLengthUnit() == millimetre; }));
    EXPECT_EQ(view_->ImageInfo().Resolution(), 2e6);
    GuiSettle();
    shownAsDrawn("magnification list");
}
