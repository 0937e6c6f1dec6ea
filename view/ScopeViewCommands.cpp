// ScopeViewCommands.cpp - the view's commands that choose the tool and the measurement type and set the
// zoom, with their enabling rules.
#include <wx/menu.h>

#include <iterator>

#include "commands/CommandNames.h"
#include "measure/layers/CurrentTool.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/layers/MouseTool.h"
#include "measure/layers/ScalebarDialogs.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"
#include "view/ZoomSteps.h"

namespace {

// Pairs a menu command with the number the tool state uses for the type; the menu handlers and
// their enabling rules both look it up here.
struct MeasureTypeCommand {
    int command;
    int type;
};

// Every measurement-type command of the Measurements menu and the type it makes current.
constexpr MeasureTypeCommand kMeasureTypeCommands[] = {{kCmdObjectSelect, 1},
                                                       {kCmdPoint, 2},
                                                       {kCmdAngle3Points, 3},
                                                       {kCmdAngle4Points, 4},
                                                       {kCmdLineArbitrary, 5},
                                                       {kCmdRectangle2Points, 6},
                                                       {kCmdEllipse2Points, 7},
                                                       {kCmdPolygonMultipointConnection, 8},
                                                       {kCmdText, 9},
                                                       {kCmdParallel4Points, 10},
                                                       {kCmdVertical4Points, 11},
                                                       {kCmdArc, 12},
                                                       {kCmdCircleCenterRadius, 13},
                                                       {kCmdCircle2Points, 14},
                                                       {kCmdCircle3Points, 15},
                                                       {kCmdAnnulusCenterRadius, 16},
                                                       {kCmdAnnulus3Points, 17},
                                                       {kCmdVertical3Points, 18},
                                                       {kCmdLineVertical, 19},
                                                       {kCmdLineHorizontal, 20},
                                                       {kCmdTwoCircles3Points, 21},
                                                       {kCmdTwoCirclesCenterRadius, 22},
                                                       {kCmdParallel8Points, 23},
                                                       {kCmdCurveRandomConnection, 24},
                                                       {kCmdCurveMultipointConnection, 25},
                                                       {kCmdArrow, 26},
                                                       {kCmdLine3PointsArbitrary, 27},
                                                       {kCmdLine3PointsVertical, 28},
                                                       {kCmdLine3PointsHorizontal, 29},
                                                       {kCmdLineMultipointConnection, 30},
                                                       {kCmdEllipse5Points, 31},
                                                       {kCmdEllipse3Points, 32},
                                                       {kCmdRectangle3Points, 33},
                                                       {kCmdPolygonRandomConnection, 34},
                                                       {kCmdProfileDegree, 35},
                                                       {kCmdCircleHollowness, 36},
                                                       {kCmdPolygonHollowness, 37},
                                                       {kCmdFlatnessRatio, 38},
                                                       {kCmdParallelArbitrary, 39},
                                                       {kCmdParallel3Points, 40},
                                                       {kCmdVerticalArbitrary, 41},
                                                       {kCmdNuclearCytoplasmicRatioMultipointConnection, 42},
                                                       {kCmdNuclearCytoplasmicRatioRandomConnection, 43}};

// Returns 0 for a command outside the table, so 0 must not be given to a real type:
// IsMeasureTypeCommand relies on it.
int MeasureTypeOfCommand(int command) {
    for (const auto& entry : kMeasureTypeCommands)
        if (entry.command == command) return entry.type;
    return 0;
}

// Unused places in types are filled with zero by the initialiser, so {3, 4} is stored as 3, 4, 0,
// 0. Loops over the array have to skip the zeros, and a group of more than four types needs a
// larger array.
struct ToolGroupButton {
    int command;
    int types[4];
};

// Toolbar buttons that stand for a group of types: checked while one of them is current.
constexpr ToolGroupButton kToolGroupButtons[] = {
    {kCmdAngleTool, {3, 4}},         {kCmdRectangleTool, {6, 33}},   {kCmdEllipseTool, {7, 31, 32}},
    {kCmdPolygonTool, {8, 34}},      {kCmdCurveTool, {24, 25}},      {kCmdCircleTool, {13, 14, 15}},
    {kCmdAnnulusTool, {16, 17}},     {kCmdTwoCirclesTool, {21, 22}}, {kCmdParallelTool, {10, 23, 39, 40}},
    {kCmdVerticalTool, {11, 18, 41}}};

struct ZoomPresetCommand {
    int command;
    int percent;  // negative: a fit mode
};

// Several commands may share one zoom. The value goes unchanged to SetZoomPercent, with -1 for
// width, -2 for height and -3 for the whole window.
constexpr ZoomPresetCommand kZoomPresetCommands[] = {{kCmdZoom10, 10},
                                                     {kCmdZoom20, 20},
                                                     {kCmdZoomPreset20, 20},
                                                     {kCmdZoom25, 25},
                                                     {kCmdZoomPreset25, 25},
                                                     {kCmdZoomPreset33, 33},
                                                     {kCmdZoom50, 50},
                                                     {kCmdZoomPreset50, 50},
                                                     {kCmdZoom75, 75},
                                                     {kCmdZoom100, 100},
                                                     {230, 100},
                                                     {kCmdActualSize, 100},
                                                     {kCmdZoom150, 150},
                                                     {kCmdZoom200, 200},
                                                     {kCmdZoom300, 300},
                                                     {kCmdZoom400, 400},
                                                     {kCmdFitToWidth, -1},
                                                     {kCmdFitToHeight, -2},
                                                     {kCmdFitToWindow, -3},
                                                     {kCmdBestFit, -3},
                                                     {kCmdZoomPresetFit, -3}};

}  // namespace

bool IsMeasureTypeCommand(int command) {
    return MeasureTypeOfCommand(command) != 0;
}

// Makes a type current for this view and stores the measuring tool as the environment's default as
// well. Type 1 selects existing objects, so it needs a layer; the other types can start without
// one.
void CScopeView::SelectMeasurementType(int type) {
    if (!HasSource()) return;
    ViewEnvironment& environment = GetViewEnvironment();
    if (type == 1) {
        // With no layers the previous tool and type both stay as they were.
        if (m_layers.Layers().empty()) return;
        environment.defaultTool = m_tool = ToolMeasure;
        SetCurrentToolType(1);
        // Selecting works on a current layer, so the first one is taken when none is current.
        if (!m_layers.CurrentLayer()) m_layers.SetCurrentLayer(0);
    } else {
        environment.defaultTool = m_tool = ToolMeasure;
        SetCurrentToolType(type);
    }
    Refresh(false);
}

void CScopeView::OnToolTrack() {
    // Choosing the tool that is already active causes no repaint.
    if (m_tool == ToolPan) return;
    GetViewEnvironment().defaultTool = m_tool = ToolPan;
    m_guideShown = false;
    Refresh(false);
}

void CScopeView::OnToolImageSelect() {
    // Only the switch of tool is conditional. Choosing the command again while it is active still
    // drops the existing selection below.
    if (m_tool != ToolImageSelection) {
        GetViewEnvironment().defaultTool = m_tool = ToolImageSelection;
        // Layer -1 means that no layer is current; in astronomy mode the current layer is kept.
        if (!GetViewEnvironment().astronomy && m_layers.CurrentLayer()) m_layers.SetCurrentLayer(-1);
        m_guideShown = false;
    }
    DropImageSelection();
}

void CScopeView::DropImageSelection() {
    // Just these two bits are cleared; the other flags in m_flags keep their state.
    m_flags &= ~(kFlagSelectionShown | kFlagRubberBandShown);
    Refresh(false);
}

// Both optionals can be empty: the first when the view has no zoom that commands may change, the
// second when there is no further step. Either way the zoom stays as it is. The enabling rule of
// the command makes the same two tests.
void CScopeView::ZoomIn() {
    const std::optional<ZoomRatio> zoom = CommandZoom();
    if (!zoom) return;
    if (auto step = ZoomStepIn(*zoom)) SetZoom(*step);
}

void CScopeView::ZoomOut() {
    const std::optional<ZoomRatio> zoom = CommandZoom();
    if (!zoom) return;
    if (auto step = ZoomStepOut(*zoom)) SetZoom(*step);
}

// Records zoom, scroll position and client size as one state for RestoreKeptZoomAndScroll. A
// second call replaces the first, and a restore still waiting for its window size is cancelled.
void CScopeView::KeepZoomAndScroll() {
    m_zoomKept = true;
    m_restorePending = false;
    m_keptZoom = Zoom();
    m_keptScroll = ScrollPosition();
    const wxSize client = GetClientSize();
    m_keptClient = {client.x, client.y};
}

// The result tells whether a state was kept, not whether it has been applied. It is also true
// while the restore waits for the window to regain its size.
bool CScopeView::RestoreKeptZoomAndScroll() {
    if (!m_zoomKept) return false;
    // The scroll range depends on the window's size: the kept state returns once the window has
    // its old size back.
    const wxSize client = GetClientSize();
    if (!(ViewSize{client.x, client.y} == m_keptClient)) {
        // The kept state survives this return, so the method has to be called again after a
        // resize. Kept at 1200 x 800 and called at 1920 x 1080, it only sets the pending flag;
        // called again at 1200 x 800, it restores.
        m_restorePending = true;
        return true;
    }
    // Cleared before the zoom and scroll change, so a call made in the course of those changes
    // finds nothing left to restore.
    m_zoomKept = m_restorePending = false;
    // Zoom comes before scroll because it sets the size of the scrolled picture and with it the
    // range in which the position is valid.
    SetZoom(m_keptZoom);
    ScrollToPosition(m_keptScroll);
    SyncRulersToScroll();
    Refresh(false);
    return true;
}

void CScopeView::BindViewCommands() {
    // The handlers take the command from the event and look the type up again, so one pair of
    // lambdas serves every entry in the table.
    for (const auto& entry : kMeasureTypeCommands) {
        Bind(
            wxEVT_MENU, [this](wxCommandEvent& e) { SelectMeasurementType(MeasureTypeOfCommand(e.GetId())); },
            entry.command);
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& e) {
                const int type = MeasureTypeOfCommand(e.GetId());
                // The extra layer condition for type 1 matches the early return in
                // SelectMeasurementType, so the entry is not offered where choosing it would do
                // nothing.
                const bool usable = HasSource() && !m_layers.GetImageRect().IsEmpty() &&
                                    HasToolForType(type) && (type != 1 || !m_layers.Layers().empty());
                e.Enable(usable);
                // The current type alone is not enough: it keeps its value while this view pans or
                // selects an image area, and the entry must not look active then.
                e.Check(m_tool == ToolMeasure && GetToolState().currentType == type);
            },
            entry.command);
    }
    // User compound types: the entries follow the type list; a stale list is rebuilt after the
    // update pass, which must not lose the items it walks.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& e) {
            // The offset from the first command is the index in the type list: the first command
            // gives 0, the next 1. If the type cannot be chosen, the tool stays unchanged.
            if (!HasSource() || !ChooseCompoundType(size_t(e.GetId() - kCmdFirstCompoundMeasure))) return;
            GetViewEnvironment().defaultTool = m_tool = ToolMeasure;
            Refresh(false);
        },
        kCmdFirstCompoundMeasure, kCmdLastCompoundMeasure);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            // Null when the event comes from something other than a menu, in which case there is
            // nothing to rebuild.
            wxMenu* menu = wxDynamicCast(e.GetEventObject(), wxMenu);
            // Testing for the first command limits the check to one entry, so a single pass over
            // the menu does not queue a rebuild for each item.
            if (menu && e.GetId() == kCmdFirstCompoundMeasure && !CompoundTypeMenuIsCurrent(*menu))
                CallAfter([menu] { BuildCompoundTypeMenu(*menu); });
            // Usable whenever the measurement types are: a fresh image gets its layer on the first click.
            const bool usable =
                HasSource() && !m_layers.GetImageRect().IsEmpty() && HasCompoundTypeForCommand(e.GetId());
            e.Enable(usable);
            e.Check(usable && m_tool == ToolMeasure && IsCurrentCompoundCommand(e.GetId()));
        },
        kCmdFirstCompoundMeasure, kCmdLastCompoundMeasure);
    // A scale bar at the centre of the visible image area, its length asked first.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // The same conditions as in the enabling rule below, tested again because a command
            // can arrive without a fresh update pass.
            if (!HasSource() || m_layers.GetImageRect().IsEmpty() || IsMeasureAstronomyMode()) return;
            const wxSize size = GetClientSize();
            // The centre is taken in client pixels, (500, 300) for a window of 1000 x 600, and
            // then converted in place to image coordinates.
            IPoint anchor{size.x / 2, size.y / 2};
            ClientToImagePoint(anchor, this);
            // The tool changes only if a scale bar was really added; type 1 then lets the user
            // select and move objects straight away.
            if (AddScalebar(m_layers, anchor, this)) {
                GetViewEnvironment().defaultTool = m_tool = ToolMeasure;
                SetCurrentToolType(1);
            }
            Refresh(false);
        },
        kCmdScaleBar);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            e.Enable(HasSource() && !m_layers.GetImageRect().IsEmpty() && !IsMeasureAstronomyMode());
        },
        kCmdScaleBar);
    for (const auto& group : kToolGroupButtons) {
        // The group is captured by value, so the handler carries its own copy of the type list.
        Bind(
            wxEVT_UPDATE_UI,
            [this, group](wxUpdateUIEvent& e) {
                const int current = GetToolState().currentType;
                bool checked = false;
                // Zero places are skipped here so that a current type of 0 does not match the
                // padding and check every group with a free place. With type 32 current, the
                // ellipse button {7, 31, 32} is checked.
                for (int type : group.types)
                    checked |= type != 0 && type == current;
                bool anyTool = false;
                for (int type : group.types)
                    anyTool |= type != 0 && HasToolForType(type);
                // One available type is enough to enable the button, even if the others in the
                // group have no tool.
                e.Enable(HasSource() && anyTool);
                e.Check(checked);
            },
            group.command);
    }
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnToolTrack(); }, kCmdTrack);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            // Panning asks for a displayed picture instead of a source, which also covers a live
            // view once its frame size and display rectangle are known.
            e.Enable(HasOverlayPicture());
            e.Check(m_tool == ToolPan);
        },
        kCmdTrack);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnToolPipette(); }, kCmdPipette);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            // A live view reads its pixels from the latest frame.
            e.Enable(HasOverlayPicture());
            e.Check(m_tool == ToolPipette);
        },
        kCmdPipette);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnToolImageSelect(); }, kCmdImageSelect);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            // Unlike panning and the pipette, this depends on HasSource, not on the picture shown
            // by a live view.
            e.Enable(HasSource());
            e.Check(m_tool == ToolImageSelection);
        },
        kCmdImageSelect);
    for (const auto& preset : kZoomPresetCommands) {
        // Copied out of the table entry so that the menu handler can hold the number by value.
        const int percent = preset.percent;
        Bind(
            wxEVT_MENU, [this, percent](wxCommandEvent&) { SetZoomPercent(percent); }, preset.command);
        // Fit modes and fixed percentages share one rule: they are available whenever the view has
        // a zoom that commands may change.
        Bind(
            wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CommandZoom().has_value()); },
            preset.command);
    }
    // kCmdActualSize already received a handler in the preset loop. wxWidgets searches dynamically
    // bound handlers from the last one back, and this one does not call Skip, so its stricter rule
    // decides. Binding it before the loop would let the general rule win.
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            // Disabled at exactly 1:1, where the command would change nothing.
            e.Enable(HasSource() && !(Zoom() == ZoomRatio{1, 1}));
        },
        kCmdActualSize);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ZoomIn(); }, kCmdZoomIn);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ZoomOut(); }, kCmdZoomOut);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            const std::optional<ZoomRatio> zoom = CommandZoom();
            // Enabled while a further step exists, so the entry turns grey at the largest zoom
            // instead of doing nothing when chosen.
            e.Enable(zoom && ZoomStepIn(*zoom));
        },
        kCmdZoomIn);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            const std::optional<ZoomRatio> zoom = CommandZoom();
            // The counterpart at the other end: with no smaller step left, the entry is disabled.
            e.Enable(zoom && ZoomStepOut(*zoom));
        },
        kCmdZoomOut);
}
