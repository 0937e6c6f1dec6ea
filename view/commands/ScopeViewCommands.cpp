// ScopeViewCommands.cpp - the view's commands that choose the tool and the measurement type and set the
// zoom, with their enabling rules.
#include <wx/menu.h>

#include <algorithm>
#include <iterator>

#include "commands/CommandNames.h"
#include "measure/layers/CurrentTool.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/layers/MouseTool.h"
#include "measure/layers/ScalebarDialogs.h"
#include "measure/settings/MeasureTypes.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"
#include "view/geometry/ZoomSteps.h"

namespace {

// Connects a view's menu and toolbar commands for tools, measurement types, the scale bar and zoom
// to their actions, and gives them updaters that enable and check their items. Tables pair command
// ids with types or zoom values; BindViewCommands walks them and registers handlers that end in
// SelectMeasurementType, the OnTool methods or the zoom methods. A chosen tool is written both to
// the view and to the shared environment's defaultTool. KeepZoomAndScroll and
// RestoreKeptZoomAndScroll work as a pair, the second putting back what the first saved once the
// window has the same size again.
struct MeasureTypeCommand {
    int command;
    int type;
};

// Every measurement-type command of the Measurements menu and the type it makes current.
constexpr MeasureTypeCommand kMeasureTypeCommands[] = {
    {kCmdObjectSelect, kMeasureSelect},
    {kCmdPoint, kMeasurePoint},
    {kCmdAngle3Points, kMeasureAngle3Points},
    {kCmdAngle4Points, kMeasureAngle4Points},
    {kCmdLineArbitrary, kMeasureLine},
    {kCmdRectangle2Points, kMeasureRectangle},
    {kCmdEllipse2Points, kMeasureEllipse},
    {kCmdPolygonMultipointConnection, kMeasurePolygon},
    {kCmdText, kMeasureText},
    {kCmdParallel4Points, kMeasureParallel4Points},
    {kCmdVertical4Points, kMeasureVertical4Points},
    {kCmdArc, kMeasureArc},
    {kCmdCircleCenterRadius, kMeasureCircleCenterRadius},
    {kCmdCircle2Points, kMeasureCircle2Points},
    {kCmdCircle3Points, kMeasureCircle3Points},
    {kCmdAnnulusCenterRadius, kMeasureAnnulusCenterRadius},
    {kCmdAnnulus3Points, kMeasureAnnulus3Points},
    {kCmdVertical3Points, kMeasureVertical3Points},
    {kCmdLineVertical, kMeasureVerticalLine},
    {kCmdLineHorizontal, kMeasureHorizontalLine},
    {kCmdTwoCircles3Points, kMeasureTwoCircles3Points},
    {kCmdTwoCirclesCenterRadius, kMeasureTwoCirclesCenterRadius},
    {kCmdParallel8Points, kMeasureParallel8Points},
    {kCmdCurveRandomConnection, kMeasureCurveRandom},
    {kCmdCurveMultipointConnection, kMeasureCurve},
    {kCmdArrow, kMeasureArrow},
    {kCmdLine3PointsArbitrary, kMeasureLine3Points},
    {kCmdLine3PointsVertical, kMeasureVerticalLine3Points},
    {kCmdLine3PointsHorizontal, kMeasureHorizontalLine3Points},
    {kCmdLineMultipointConnection, kMeasureMultipointLine},
    {kCmdEllipse5Points, kMeasureEllipse5Points},
    {kCmdEllipse3Points, kMeasureEllipse3Points},
    {kCmdRectangle3Points, kMeasureRectangle3Points},
    {kCmdPolygonRandomConnection, kMeasurePolygonRandom},
    {kCmdProfileDegree, kMeasureProfileDegree},
    {kCmdCircleHollowness, kMeasureCircleHollowness},
    {kCmdPolygonHollowness, kMeasurePolygonHollowness},
    {kCmdFlatnessRatio, kMeasureFlatnessRatio},
    {kCmdParallelArbitrary, kMeasureParallelArbitrary},
    {kCmdParallel3Points, kMeasureParallel3Points},
    {kCmdVerticalArbitrary, kMeasureVerticalArbitrary},
    {kCmdNuclearCytoplasmicRatioMultipointConnection, kMeasureNcRatio},
    {kCmdNuclearCytoplasmicRatioRandomConnection, kMeasureNcRatioRandom}};

// Returns 0 for a command outside the table, which IsMeasureTypeCommand takes as a no, so an entry
// must not map to a type of 0.
int MeasureTypeOfCommand(int command) {
    for (const auto& entry : kMeasureTypeCommands)
        if (entry.command == command) return entry.type;
    return 0;
}

// A group holds up to four types. Slots that a shorter list leaves out are zero, and the updaters
// in BindViewCommands pass over them as kMeasureNone.
struct ToolGroupButton {
    int command;
    int types[4];
};

// Toolbar buttons that stand for a group of types: checked while one of them is current.
constexpr ToolGroupButton kToolGroupButtons[] = {
    {kCmdAngleTool, {kMeasureAngle3Points, kMeasureAngle4Points}},
    {kCmdRectangleTool, {kMeasureRectangle, kMeasureRectangle3Points}},
    {kCmdEllipseTool, {kMeasureEllipse, kMeasureEllipse5Points, kMeasureEllipse3Points}},
    {kCmdPolygonTool, {kMeasurePolygon, kMeasurePolygonRandom}},
    {kCmdCurveTool, {kMeasureCurveRandom, kMeasureCurve}},
    {kCmdCircleTool, {kMeasureCircleCenterRadius, kMeasureCircle2Points, kMeasureCircle3Points}},
    {kCmdAnnulusTool, {kMeasureAnnulusCenterRadius, kMeasureAnnulus3Points}},
    {kCmdTwoCirclesTool, {kMeasureTwoCircles3Points, kMeasureTwoCirclesCenterRadius}},
    {kCmdParallelTool,
     {kMeasureParallel4Points, kMeasureParallel8Points, kMeasureParallelArbitrary, kMeasureParallel3Points}},
    {kCmdVerticalTool, {11, 18, 41}}};

struct ZoomPresetCommand {
    int command;
    int percent;  // negative: a fit mode
};

// Several commands may share one value, as kCmdZoom25 and kCmdZoomPreset25 do; each still needs
// its own row, because BindViewCommands binds a handler and an updater per row. The negative fit
// codes go to SetZoomPercent just like the percentages.
constexpr ZoomPresetCommand kZoomPresetCommands[] = {
    {kCmdZoom10, 10},       {kCmdZoom20, 20},       {kCmdZoomPreset20, 20},   {kCmdZoom25, 25},
    {kCmdZoomPreset25, 25}, {kCmdZoomPreset33, 33}, {kCmdZoom50, 50},         {kCmdZoomPreset50, 50},
    {kCmdZoom75, 75},       {kCmdZoom100, 100},     {kCmdZoomPreset100, 100}, {kCmdActualSize, 100},
    {kCmdZoom150, 150},     {kCmdZoom200, 200},     {kCmdZoom300, 300},       {kCmdZoom400, 400},
    {kCmdFitToWidth, -1},   {kCmdFitToHeight, -2},  {kCmdFitToWindow, -3},    {kCmdBestFit, -3},
    {kCmdZoomPresetFit, -3}};

}  // namespace

bool IsMeasureTypeCommand(int command) {
    return MeasureTypeOfCommand(command) != 0;
}

void CScopeView::SelectMeasurementType(int type) {
    if (!CanMeasure()) return;
    ViewEnvironment& environment = GetViewEnvironment();
    EndObjectSplit();
    if (type == kMeasureSelect) {
        if (m_layers.Layers().empty()) return;
        environment.defaultTool = m_tool = ToolMeasure;
        SetCurrentToolType(kMeasureSelect);
        // OnToolImageSelect may have left no layer current by setting -1, so selecting objects
        // starts again with the first one.
        if (!m_layers.CurrentLayer()) m_layers.SetCurrentLayer(0);
    } else {
        environment.defaultTool = m_tool = ToolMeasure;
        SetCurrentToolType(type);
    }
    Refresh(false);
}

void CScopeView::OnToolTrack() {
    if (m_tool == ToolPan) return;
    EndObjectSplit();
    GetViewEnvironment().defaultTool = m_tool = ToolPan;
    m_guideShown = false;
    Refresh(false);
}

void CScopeView::OnToolImageSelect() {
    if (m_tool != ToolImageSelection) {
        EndObjectSplit();
        GetViewEnvironment().defaultTool = m_tool = ToolImageSelection;
        // Outside astronomy mode no layer stays current under the selection tool;
        // SelectMeasurementType takes layer 0 again for the select type.
        if (!GetViewEnvironment().astronomy && m_layers.CurrentLayer()) m_layers.SetCurrentLayer(-1);
        m_guideShown = false;
    }
    // Runs even when the tool was already active, so choosing it a second time clears the
    // selection.
    DropImageSelection();
    ApplySegmentationRoi();
}

// Fits the selection to a picture's size. On a picture 800 wide, 700 to 1000 becomes 700 to 800,
// while 900 to 1000 becomes 800 to 800, which has no width, so the selection is hidden.
void CScopeView::ClampImageSelection(ViewSize picture) {
    if (!HasImageSelection()) return;
    m_selRect.left = std::clamp(m_selRect.left, 0.0, double(picture.cx));
    m_selRect.right = std::clamp(m_selRect.right, 0.0, double(picture.cx));
    m_selRect.top = std::clamp(m_selRect.top, 0.0, double(picture.cy));
    m_selRect.bottom = std::clamp(m_selRect.bottom, 0.0, double(picture.cy));
    if (m_selRect.left >= m_selRect.right || m_selRect.top >= m_selRect.bottom)
        m_flags &= ~kFlagSelectionShown;
    ApplySegmentationRoi();
}

// Only the flags are cleared; m_selRect keeps its old numbers, so it cannot tell whether a
// selection is shown.
void CScopeView::DropImageSelection() {
    m_flags &= ~(kFlagSelectionShown | kFlagRubberBandShown);
    Refresh(false);
}

void CScopeView::ZoomIn() {
    const std::optional<ZoomRatio> zoom = CommandZoom();
    if (!zoom) return;
    // At the end of the steps there is no next one, and the zoom stays.
    if (auto step = ZoomStepIn(*zoom)) SetZoom(*step);
}

void CScopeView::ZoomOut() {
    const std::optional<ZoomRatio> zoom = CommandZoom();
    if (!zoom) return;
    if (auto step = ZoomStepOut(*zoom)) SetZoom(*step);
}

// Saves the state for RestoreKeptZoomAndScroll, together with the window size it belongs to. A
// second call replaces the first and cancels a restore that was still waiting.
void CScopeView::KeepZoomAndScroll() {
    m_zoomKept = true;
    m_restorePending = false;
    m_keptZoom = Zoom();
    m_keptScroll = ScrollPosition();
    const wxSize client = GetClientSize();
    m_keptClient = {client.x, client.y};
}

// True means that there was a kept state, also when it could not be put back yet; m_restorePending
// then records that the restore is still due.
bool CScopeView::RestoreKeptZoomAndScroll() {
    if (!m_zoomKept) return false;
    // The scroll range depends on the window's size: the kept state returns once the window has
    // its old size back.
    const wxSize client = GetClientSize();
    if (!(ViewSize{client.x, client.y} == m_keptClient)) {
        m_restorePending = true;
        return true;
    }
    // Cleared first, so a call that comes back here during SetZoom finds nothing kept and returns.
    m_zoomKept = m_restorePending = false;
    SetZoom(m_keptZoom);
    // The scroll position was taken at the kept zoom, so that zoom must be in place first.
    ScrollToPosition(m_keptScroll);
    SyncRulersToScroll();
    Refresh(false);
    return true;
}

void CScopeView::BindViewCommands() {
    for (const auto& entry : kMeasureTypeCommands) {
        Bind(
            wxEVT_MENU, [this](wxCommandEvent& e) { SelectMeasurementType(MeasureTypeOfCommand(e.GetId())); },
            entry.command);
        m_updateUi.Add(
            [this](wxUpdateUIEvent& e) {
                const int type = MeasureTypeOfCommand(e.GetId());
                // The mapping of a live view is renewed first, so that the image rectangle tested
                // below is the one of the video shown now.
                if (IsLive()) SyncLiveToolMapping();
                const bool usable = CanMeasure() && !m_layers.GetImageRect().IsEmpty() &&
                                    HasToolForType(type) &&
                                    (type != kMeasureSelect || !m_layers.Layers().empty());
                e.Enable(usable);
                // The current type stays set when the pan tool is chosen, so testing the type
                // alone would leave the item checked while panning.
                e.Check(m_tool == ToolMeasure && GetToolState().currentType == type);
            },
            entry.command);
    }
    // User compound types: the entries follow the type list; a stale list is rebuilt after the
    // update pass, which must not lose the items it walks.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& e) {
            // The command's distance from the first id is the index of the compound type, so the
            // first entry gives 0. The tool changes only after the type was accepted.
            if (!CanMeasure() || !ChooseCompoundType(size_t(e.GetId() - kCmdFirstCompoundMeasure))) return;
            GetViewEnvironment().defaultTool = m_tool = ToolMeasure;
            Refresh(false);
        },
        kCmdFirstCompoundMeasure, kCmdLastCompoundMeasure);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            wxMenu* menu = wxDynamicCast(e.GetEventObject(), wxMenu);
            // Only the first id asks for a rebuild, so one pass over the menu queues one and not
            // one per item. An event that comes from something other than a menu gives a null
            // pointer here and asks for none.
            if (menu && e.GetId() == kCmdFirstCompoundMeasure && !CompoundTypeMenuIsCurrent(*menu))
                CallAfter([menu] { BuildCompoundTypeMenu(*menu); });
            // Usable whenever the measurement types are: a fresh image gets its layer on the first click.
            const bool usable =
                CanMeasure() && !m_layers.GetImageRect().IsEmpty() && HasCompoundTypeForCommand(e.GetId());
            e.Enable(usable);
            e.Check(usable && m_tool == ToolMeasure && IsCurrentCompoundCommand(e.GetId()));
        },
        kCmdFirstCompoundMeasure, kCmdLastCompoundMeasure);
    // A scale bar at the centre of the visible image area, its length asked first.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // Live video places the bar on the video shown now.
            if (IsLive()) SyncLiveToolMapping();
            // The updater below uses the same tests; repeating them here keeps the length question
            // from opening for a view that cannot take the bar.
            if (!HasOverlayPicture() || m_layers.GetImageRect().IsEmpty() || IsMeasureAstronomyMode()) return;
            const wxSize size = GetClientSize();
            // The middle in client pixels, for example 400, 300 in a window of 800 by 600, is then
            // turned into image coordinates for the bar.
            IPoint anchor{size.x / 2, size.y / 2};
            ClientToImagePoint(anchor, this);
            // Tool and type change only when a bar was added.
            if (AddScalebar(m_layers, anchor, this)) {
                GetViewEnvironment().defaultTool = m_tool = ToolMeasure;
                SetCurrentToolType(kMeasureSelect);
            }
            Refresh(false);
        },
        kCmdScaleBar);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            e.Enable(HasOverlayPicture() && !m_layers.GetImageRect().IsEmpty() && !IsMeasureAstronomyMode());
        },
        kCmdScaleBar);
    for (const auto& group : kToolGroupButtons) {
        m_updateUi.Add(
            [this, group](wxUpdateUIEvent& e) {
                const int current = GetToolState().currentType;
                bool checked = false;
                // One button speaks for its whole group: a match with one type checks it, and one
                // type with a tool is enough to enable it. Empty slots must not count, or the
                // button would be checked while no type is current.
                for (int type : group.types)
                    checked |= type != kMeasureNone && type == current;
                bool anyTool = false;
                for (int type : group.types)
                    anyTool |= type != kMeasureNone && HasToolForType(type);
                e.Enable(HasSource() && anyTool);
                e.Check(checked);
            },
            group.command);
    }
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnToolTrack(); }, kCmdTrack);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            e.Enable(HasOverlayPicture());
            e.Check(m_tool == ToolPan);
        },
        kCmdTrack);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnToolPipette(); }, kCmdPipette);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            // A live view reads its pixels from the latest frame.
            e.Enable(HasOverlayPicture());
            e.Check(m_tool == ToolPipette);
        },
        kCmdPipette);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnToolImageSelect(); }, kCmdImageSelect);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            e.Enable(HasOverlayPicture());
            e.Check(m_tool == ToolImageSelection);
        },
        kCmdImageSelect);
    for (const auto& preset : kZoomPresetCommands) {
        const int percent = preset.percent;
        Bind(
            wxEVT_MENU, [this, percent](wxCommandEvent&) { SetZoomPercent(percent); }, preset.command);
        m_updateUi.Add([this](wxUpdateUIEvent& e) { e.Enable(CommandZoom().has_value()); }, preset.command);
    }
    // The preset loop has already added a general updater for kCmdActualSize; this one brings the
    // stricter rule for still images.
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            // Live video takes any zoom while it shows; a still image only one other than 1:1.
            if (IsLive()) return e.Enable(CommandZoom().has_value());
            e.Enable(HasSource() && !(Zoom() == ZoomRatio{1, 1}));
        },
        kCmdActualSize);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ZoomIn(); }, kCmdZoomIn);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ZoomOut(); }, kCmdZoomOut);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            const std::optional<ZoomRatio> zoom = CommandZoom();
            // False both without a zoom to change and without a further step, the two cases in
            // which ZoomIn does nothing.
            e.Enable(zoom && ZoomStepIn(*zoom));
        },
        kCmdZoomIn);
    m_updateUi.Add(
        [this](wxUpdateUIEvent& e) {
            const std::optional<ZoomRatio> zoom = CommandZoom();
            e.Enable(zoom && ZoomStepOut(*zoom));
        },
        kCmdZoomOut);
}
