// ScopeViewCommands.cpp - the view's commands that choose the tool and the measurement type and set the
// zoom, with their enabling rules.
#include <wx/menu.h>

#include <iterator>

#include "measure/layers/CurrentTool.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/layers/MouseTool.h"
#include "measure/layers/ScalebarDialogs.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"
#include "view/ZoomSteps.h"

namespace {

constexpr int kPipetteToolCommand = 31564;

struct MeasureTypeCommand {
    int command;
    int type;
};

// Every measurement-type command of the Measurements menu and the type it makes current.
constexpr MeasureTypeCommand kMeasureTypeCommands[] = {
    {30864, 1},  {30852, 2},  {30851, 3},  {30850, 4},  {31017, 5},  {31624, 6},  {31621, 7},  {31191, 8},
    {30858, 9},  {30925, 10}, {30924, 11}, {30932, 12}, {30928, 13}, {30930, 14}, {30931, 15}, {31589, 16},
    {31590, 17}, {30934, 18}, {31020, 19}, {31019, 20}, {31433, 21}, {31434, 22}, {30936, 23}, {31442, 24},
    {31443, 25}, {31474, 26}, {31475, 27}, {31515, 28}, {31514, 29}, {30887, 30}, {31622, 31}, {31626, 32},
    {31623, 33}, {31192, 34}, {31573, 35}, {31571, 36}, {31572, 37}, {31574, 38}, {31660, 39}, {31642, 40},
    {31669, 41}, {31568, 42}, {31581, 43}};

int MeasureTypeOfCommand(int command) {
    for (const auto& entry : kMeasureTypeCommands)
        if (entry.command == command) return entry.type;
    return 0;
}

struct ToolGroupButton {
    int command;
    int types[4];
};

// Toolbar buttons that stand for a group of types: checked while one of them is current.
constexpr ToolGroupButton kToolGroupButtons[] = {
    {30849, {3, 4}},           {30854, {6, 33}},      {30856, {7, 31, 32}}, {30857, {8, 34}},
    {1261, {24, 25}},          {30927, {13, 14, 15}}, {30933, {16, 17}},    {30947, {21, 22}},
    {31661, {10, 23, 39, 40}}, {30944, {11, 18, 41}}};

struct ZoomPresetCommand {
    int command;
    int percent;  // negative: a fit mode
};

constexpr ZoomPresetCommand kZoomPresetCommands[] = {
    {31384, 10},  {31385, 20},  {31414, 20},  {31176, 25}, {31413, 25},  {31411, 33},  {31177, 50},
    {31412, 50},  {31178, 75},  {31179, 100}, {230, 100},  {30780, 100}, {31180, 150}, {31181, 200},
    {31182, 300}, {31183, 400}, {31185, -1},  {31186, -2}, {31187, -3},  {30779, -3},  {31425, -3}};

}  // namespace

bool IsMeasureTypeCommand(int command) {
    return MeasureTypeOfCommand(command) != 0;
}

void CScopeView::SelectMeasurementType(int type) {
    if (!HasSource()) return;
    ViewEnvironment& environment = GetViewEnvironment();
    if (type == 1) {
        if (m_layers.Layers().empty()) return;
        environment.defaultTool = m_tool = ToolMeasure;
        SetCurrentToolType(1);
        if (!m_layers.CurrentLayer()) m_layers.SetCurrentLayer(0);
    } else {
        environment.defaultTool = m_tool = ToolMeasure;
        SetCurrentToolType(type);
    }
    Refresh(false);
}

void CScopeView::OnToolTrack() {
    if (m_tool == ToolPan) return;
    GetViewEnvironment().defaultTool = m_tool = ToolPan;
    m_guideShown = false;
    Refresh(false);
}

void CScopeView::OnToolImageSelect() {
    if (m_tool != ToolImageSelection) {
        GetViewEnvironment().defaultTool = m_tool = ToolImageSelection;
        if (!GetViewEnvironment().astronomy && m_layers.CurrentLayer()) m_layers.SetCurrentLayer(-1);
        m_guideShown = false;
    }
    DropImageSelection();
}

void CScopeView::DropImageSelection() {
    m_flags &= ~(kFlagSelectionShown | kFlagRubberBandShown);
    Refresh(false);
}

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

void CScopeView::KeepZoomAndScroll() {
    m_zoomKept = true;
    m_restorePending = false;
    m_keptZoom = Zoom();
    m_keptScroll = ScrollPosition();
    const wxSize client = GetClientSize();
    m_keptClient = {client.x, client.y};
}

bool CScopeView::RestoreKeptZoomAndScroll() {
    if (!m_zoomKept) return false;
    // The scroll range depends on the window's size: the kept state returns once the window has
    // its old size back.
    const wxSize client = GetClientSize();
    if (!(ViewSize{client.x, client.y} == m_keptClient)) {
        m_restorePending = true;
        return true;
    }
    m_zoomKept = m_restorePending = false;
    SetZoom(m_keptZoom);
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
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& e) {
                const int type = MeasureTypeOfCommand(e.GetId());
                const bool usable = HasSource() && !m_layers.GetImageRect().IsEmpty() &&
                                    HasToolForType(type) && (type != 1 || !m_layers.Layers().empty());
                e.Enable(usable);
                e.Check(m_tool == ToolMeasure && GetToolState().currentType == type);
            },
            entry.command);
    }
    // User compound types: the entries follow the type list; a stale list is rebuilt after the
    // update pass, which must not lose the items it walks.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& e) {
            if (!HasSource() || !ChooseCompoundType(size_t(e.GetId() - kFirstCompoundCommand))) return;
            GetViewEnvironment().defaultTool = m_tool = ToolMeasure;
            Refresh(false);
        },
        kFirstCompoundCommand, kLastCompoundCommand);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            wxMenu* menu = wxDynamicCast(e.GetEventObject(), wxMenu);
            if (menu && e.GetId() == kFirstCompoundCommand && !CompoundTypeMenuIsCurrent(*menu))
                CallAfter([menu] { BuildCompoundTypeMenu(*menu); });
            // Usable whenever the measurement types are: a fresh image gets its layer on the first click.
            const bool usable =
                HasSource() && !m_layers.GetImageRect().IsEmpty() && HasCompoundTypeForCommand(e.GetId());
            e.Enable(usable);
            e.Check(usable && m_tool == ToolMeasure && IsCurrentCompoundCommand(e.GetId()));
        },
        kFirstCompoundCommand, kLastCompoundCommand);
    // A scale bar at the centre of the visible image area, its length asked first.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (!HasSource() || m_layers.GetImageRect().IsEmpty() || IsMeasureAstronomyMode()) return;
            const wxSize size = GetClientSize();
            IPoint anchor{size.x / 2, size.y / 2};
            ClientToImagePoint(anchor, this);
            if (AddScalebar(m_layers, anchor, this)) {
                GetViewEnvironment().defaultTool = m_tool = ToolMeasure;
                SetCurrentToolType(1);
            }
            Refresh(false);
        },
        31439);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            e.Enable(HasSource() && !m_layers.GetImageRect().IsEmpty() && !IsMeasureAstronomyMode());
        },
        31439);
    for (const auto& group : kToolGroupButtons) {
        Bind(
            wxEVT_UPDATE_UI,
            [this, group](wxUpdateUIEvent& e) {
                const int current = GetToolState().currentType;
                bool checked = false;
                for (int type : group.types)
                    checked |= type != 0 && type == current;
                bool anyTool = false;
                for (int type : group.types)
                    anyTool |= type != 0 && HasToolForType(type);
                e.Enable(HasSource() && anyTool);
                e.Check(checked);
            },
            group.command);
    }
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnToolTrack(); }, 30775);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            e.Enable(HasOverlayPicture());
            e.Check(m_tool == ToolPan);
        },
        30775);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnToolPipette(); }, kPipetteToolCommand);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            // A live view reads its pixels from the latest frame.
            e.Enable(HasOverlayPicture());
            e.Check(m_tool == ToolPipette);
        },
        kPipetteToolCommand);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnToolImageSelect(); }, 30774);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            e.Enable(HasSource());
            e.Check(m_tool == ToolImageSelection);
        },
        30774);
    for (const auto& preset : kZoomPresetCommands) {
        const int percent = preset.percent;
        Bind(
            wxEVT_MENU, [this, percent](wxCommandEvent&) { SetZoomPercent(percent); }, preset.command);
        Bind(
            wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CommandZoom().has_value()); },
            preset.command);
    }
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            e.Enable(HasSource() && !(Zoom() == ZoomRatio{1, 1}));
        },
        30780);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ZoomIn(); }, 30981);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ZoomOut(); }, 30982);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            const std::optional<ZoomRatio> zoom = CommandZoom();
            e.Enable(zoom && ZoomStepIn(*zoom));
        },
        30981);
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            const std::optional<ZoomRatio> zoom = CommandZoom();
            e.Enable(zoom && ZoomStepOut(*zoom));
        },
        30982);
}
