// The status bar's layouts, pane texts of the image layout and pane menus.
#include "app/chrome/StatusBarLayouts.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <numeric>
#include <optional>

#include "app/FrameMessage.h"
#include "app/chrome/MenuResource.h"
#include "app/chrome/StatusPathText.h"
#include "app/chrome/TabGroups.h"
#include "app/chrome/ToolbarControls.h"
#include "app/images/CompareFrame.h"
#include "app/images/ScopeFrame.h"
#include "app/live/LiveCapture.h"
#include "app/live/LiveStatusTexts.h"
#include "app/live/VideoFrame.h"
#include "app/stitch/LiveStitch.h"
#include "capture/LiveVideoGeometry.h"
#include "capture/RecordNaming.h"
#include "commands/CommandNames.h"
#include "measure/layers/LengthUnits.h"
#include "measure/objects/Geometry.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "records/dbframe/DbEnvironment.h"
#include "records/dbframe/DbFrame.h"
#include "view/CommandIds.h"
#include "view/ResolutionInput.h"
#include "view/SpawnProgram.h"
#include "view/ViewEnvironment.h"
#include "view/geometry/RulerScale.h"

namespace {

// Runs the main window's status bar: which panes it has, how wide they are and what they show.
// Frame messages choose a layout, and ShowLayout turns its pane list into fields and drops what
// belonged to the former one. After that, idle events refill the panes of the image, live,
// compare, database and stitching layouts from the program's current state. The widths a layout
// asks for and the widths on show are kept apart, so a narrow bar can borrow room for its first
// pane and give it back. Tips, path notices and progress values are keyed by pane id, not by field
// index.
constexpr int kIdlePane = 122;
constexpr int kZoomPane = 152;
constexpr int kSizePane = 154;
constexpr int kSelectionPane = 156;
constexpr int kBitsPane = 283;
constexpr int kResolutionPane = 158;
constexpr int kZoomMenu = 345;
constexpr int kFileMenu = 346;
constexpr int kCompareLayout = 7;
constexpr int kImageLayout = 1;
constexpr int kLiveLayout = 2;
constexpr int kVideoSizePane = 147;
constexpr int kSourcePane = 140;
constexpr int kVideoPropertyPane = 173;
constexpr int kDbLayout = 8;
constexpr int kDbTotalPane = 563;
constexpr int kDbPagePane = 566;
constexpr int kStitchLayout = 5;
constexpr int kStitchQualityPane = 151;
// The match-state icons of the live stitching layout are discs of this size.
constexpr int kStitchIconDips = 12;
// A narrow bar takes the room a recording's readout needs from the live layout's countdown and property
// panes, each keeping at least this share of its width (in percent).
constexpr int kYieldingPaneKeepsPercent = 50;
// The bar leaves this many pixels between a pane's edges and its text.
constexpr int kPaneTextMargin = 2;

struct LayoutMessage {
    int message;
    int layout;
};
// Pairs a frame message with the layout it asks for: 1134 shows layout 1. OnFrameMessage acts on
// one only when its WParam is not 0.
constexpr LayoutMessage kLayoutMessages[] = {{1134, 1}, {1132, 2}, {1133, 3}, {1161, 4},
                                             {1162, 5}, {1163, 6}, {1166, 7}, {1167, 8}};

// The zoom menu's commands and the percentage each applies; negative values are the fit modes.
struct ZoomMenuCommand {
    int command;
    int percent;
};
constexpr ZoomMenuCommand kZoomMenuCommands[] = {
    {kCmdZoom10, 10},     {kCmdZoom20, 20},      {kCmdZoom25, 25},     {kCmdZoom50, 50},   {kCmdZoom75, 75},
    {kCmdZoom100, 100},   {kCmdZoom150, 150},    {kCmdZoom200, 200},   {kCmdZoom300, 300}, {kCmdZoom400, 400},
    {kCmdFitToWidth, -1}, {kCmdFitToHeight, -2}, {kCmdFitToWindow, -3}};

std::string StatusText(const char* key) {
    return lingo_string_utf8(key);
}

std::string StatusFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The result is cut at 255 bytes, the buffer less its closing zero.
std::string StatusFormat(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// The widest scale label: each unit in use with the largest factor, and the pixel unit.
std::string WidestScaleSample(wxDC& dc) {
    std::string widest = StatusText("ids_pixel");
    const auto& units = LengthUnits();
    // The units in use must follow one another from index 1, because the loop stops at the first
    // one that is not. Entry 0 is the pixel unit, which is already the starting sample.
    for (int i = 1; i < kLengthUnitCount && units[i].inUse; ++i) {
        const std::string label = Utf16ToUtf8(units[i].name) + " 1/1000000000";
        if (dc.GetTextExtent(wxString::FromUTF8(label)).x > dc.GetTextExtent(wxString::FromUTF8(widest)).x)
            widest = label;
    }
    return widest;
}

// Matched green, doubtful yellow, lost red.
wxColour StitchIconColour(int icon) {
    switch (icon) {
        case 1:
            return {0, 200, 0};
        case 2:
            return {230, 200, 0};
        // Reached for icon 3 alone: DrawField does not ask for a colour while the icon is 0.
        default:
            return {220, 0, 0};
    }
}

// The readout of a recording of ten minutes with frames dropped into a large file: the source pane keeps
// room for it.
std::string SourcePaneSample() {
    const RecordStatusLabels labels{StatusText("ids_record"), StatusText("ids_time"),
                                    StatusText("ids_frame"),  StatusText("ids_file"),
                                    StatusText("ids_free"),   StatusText("ids_discard")};
    return RecordStatusText(labels, 599, 0, 99999, 0, 99999.9, 9999.9, nullptr, 999);
}

// Null when the main window is no MDI parent, when no child is active or when the active child is
// of another kind, so callers need a single test.
CScopeFrame* ActiveScopeFrame(wxFrame* main) {
    auto* parent = dynamic_cast<wxMDIParentFrame*>(main);
    return parent ? dynamic_cast<CScopeFrame*>(parent->GetActiveChild()) : nullptr;
}

// What a double click on the source pane does: the folder of what is being captured, recorded or
// quick-saved opened; otherwise a driver camera's diagnosis, an engine device's property dialog, or a
// video file's folder opened.
std::vector<int> LiveSourcePaneCommands() {
    CVideoFrame* live = ActiveVideoFrame();
    if (!live || !live->CaptureHandle()) return {};
    // A folder that is present but empty still ends the search: the double click then does
    // nothing, instead of falling back to the source's own action.
    if (const LiveCapture* capture = live->Capture())
        if (const std::optional<std::string> folder = capture->SourcePaneFolder()) {
            if (!folder->empty()) SpawnProgram({FolderOpenerProgram(), *folder});
            return {};
        }
    switch (live->Source().kind) {
        case 1:
            return {kCmdDiagnose};
        case 3:
            return {kCmdDeviceDialog0};
        case 4: {
            const std::string path = Utf16ToUtf8(live->Source().id);
            const size_t slash = path.find_last_of('/');
            // The larger of slash and 1 keeps the root for a file that lies directly in it:
            // "/a.avi" has its slash at 0 and opens "/", while "/home/a.avi" has it at 5 and opens
            // "/home". A name without a slash opens nothing.
            if (slash != std::string::npos)
                SpawnProgram({FolderOpenerProgram(), path.substr(0, std::max<size_t>(slash, 1))});
            return {};
        }
        default:
            return {};
    }
}

}  // namespace

// The sample names are keys that PaneWidth compares by text; a name it does not know would measure
// as empty and leave the margin alone. An unknown layout number gives an empty list, on which
// ShowLayout keeps the current layout.
std::vector<StatusPaneSpec> StatusLayoutPanes(int layout, bool astronomy) {
    const char* zoom = "zoom";
    const char* size = "size";
    const char* selection = "selection";
    const char* scale = "scale";
    switch (layout) {
        case 0:
            return {{kIdlePane, 0, 0, 200, nullptr, true}};
        case 1:
            // The astronomy variants leave out panes such as the scale. The update methods still
            // write to those ids, and SetPaneText ignores them because PaneIndex finds no field.
            if (astronomy)
                return {{kFilePane, 200, 0, 0, nullptr, true},  {kSizePane, 120, 0, 0, size},
                        {kBitsPane, 80, 0, 0, nullptr},         {kZoomPane, 120, 0, 0, zoom},
                        {kSelectionPane, 120, 0, 0, selection}, {159, 120, 0, 0, "frames"}};
            return {{kFilePane, 200, 0, 0, nullptr, true},  {kSizePane, 120, 0, 0, size},
                    {kBitsPane, 80, 0, 0, nullptr},         {kZoomPane, 120, 0, 0, zoom},
                    {kSelectionPane, 180, 0, 0, selection}, {kScalePane, 120, 0, 0, scale},
                    {kResolutionPane, 240, 0, 0, nullptr}};
        case 2:
            if (astronomy)
                return {{140, 300, 0, 0, nullptr, true},
                        {kCountdownPane, 240, 0, 0, nullptr},
                        {173, 260, 0, 0, "video"},
                        {147, 100, 0, 0, "videosize"},
                        {kTemperaturePane, 100, 0, 0, "temperature"}};
            return {{140, 200, 0, 0, nullptr, true},
                    {kCountdownPane, 200, 0, 0, nullptr},
                    {173, 200, 0, 0, "video"},
                    {147, 80, 0, 0, "videosize"},
                    {kMagnificationPane, 150, 0, 0, "magnification"},
                    {kScalePane, 170, 0, 0, scale},
                    {kTemperaturePane, 70, 0, 0, "temperature"}};
        case 3:
            return {{141, 0, 120, 0, nullptr, true}, {144, 0, 200, 0, nullptr}, {142, 0, 180, 0, nullptr}};
        case 4:
            return {{169, 0, 0, 256, nullptr}};
        case 5:
            return {{kSizePane, 0, 240, 0, nullptr, true},
                    {151, 0, 40, 0, nullptr},
                    {kZoomPane, 0, 120, 0, nullptr}};
        case 6:
            return {{kSizePane, 0, 240, 0, nullptr, true}, {kZoomPane, 0, 120, 0, nullptr}};
        case 7:
            return {{kZoomPane, 0, 200, 0, nullptr, true}, {kSizePane, 0, 200, 0, nullptr}};
        case 8:
            return {{kDbPagePane, 0, 200, 0, nullptr, true}, {kDbTotalPane, 0, 200, 0, nullptr}};
        default:
            return {};
    }
}

// Tries the configured display text first, then a fixed name when no application name is set, then
// company and application name joined by a space, then the application name alone. A switch that
// is on while its text is empty counts as off.
std::string IdleStatusTitle(const ProductConfig& config) {
    if (config.showAppDisplayOnMainWindow && !config.appDisplay.empty()) return config.appDisplay;
    if (config.app.empty()) return "Vireon";
    if (config.showCompanyOnMainWindow && !config.company.empty()) return config.company + " " + config.app;
    return config.app;
}

MainStatusBar::MainStatusBar(wxFrame* main, int id, const ProductConfig& config, std::string resourceFolder)
    // The panes' own tooltips replace the toolkit's tooltips of cut texts.
    : wxStatusBar(main, id, wxSTB_SIZEGRIP | wxSTB_ELLIPSIZE_END | wxFULL_REPAINT_ON_RESIZE),
      main_(main),
      config_(config),
      resourceFolder_(std::move(resourceFolder)) {
    // Done before any handler is bound, so the fields and paneIds_ exist when the first event
    // arrives.
    ShowLayout(0);
    main_->Bind(EVT_FRAME_MESSAGE, &MainStatusBar::OnFrameMessage, this);
    Bind(wxEVT_RIGHT_UP, &MainStatusBar::OnRightUp, this);
    Bind(wxEVT_LEFT_DCLICK, &MainStatusBar::OnPaneDoubleClick, this);
    Bind(wxEVT_MOTION, &MainStatusBar::OnMouseMotion, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Lets the toolkit's own size handling run as well.
        event.Skip();
        FitFirstPane();
        // The bar lays its panes out after this handler.
        CallAfter([this] { FitPathTexts(); });
    });
    main_->Bind(wxEVT_IDLE, &MainStatusBar::OnIdle, this);
    // Bound on the bar because ShowPaneMenu pops the zoom menu up from it, so the menu's commands
    // arrive here first. The negative fit modes go to SetZoomPercent unchanged.
    for (const ZoomMenuCommand& entry : kZoomMenuCommands) {
        Bind(
            wxEVT_MENU,
            [this, percent = entry.percent](wxCommandEvent&) {
                if (CScopeFrame* frame = ActiveScopeFrame(main_)) frame->View()->SetZoomPercent(percent);
            },
            entry.command);
    }
}

void MainStatusBar::OnPaneDoubleClick(wxMouseEvent& event) {
    const int pane = PaneAt(event.GetPosition());
    // The calibration pane opens the active view's Resolution dialog.
    if (pane == kResolutionPane) {
        // Posted to the frame itself and run after the double click has been handled. If the frame
        // is destroyed before that, its pending call goes with it.
        if (CScopeFrame* frame = ActiveScopeFrame(main_))
            frame->CallAfter([frame] {
                wxCommandEvent command(wxEVT_MENU, kCmdResolution);
                frame->View()->GetEventHandler()->ProcessEvent(command);
            });
        return;
    }
    // The live panes post their commands to the main window, which hands them to the active frame.
    std::vector<int> commands;
    if (pane == kVideoPropertyPane) commands = {kCmdDiagnose};
    if (pane == kMarkerPane) commands = {kCmdRotateWatermarkToZero, kCmdMoveWatermarkToZero};
    if (pane == kSourcePane) commands = LiveSourcePaneCommands();
    // QueueEvent takes ownership of the new event. The queue keeps the order of the list, so the
    // marker pane's two commands arrive as written above.
    for (int command : commands)
        main_->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, WxCommandId(command)));
}

// Tries the kinds of width in turn: fixed pixels, 1024ths of the screen's usable width, a share of
// that width when there is no sample, and last the measured sample plus a margin. On a screen 1920
// wide, 200 / 1024 gives 375 pixels, and a share of 200 in a sum of 800 gives 480.
int MainStatusBar::PaneWidth(const StatusPaneSpec& pane, int shareSum) const {
    // Screen width, not bar width, is the measure, so these results do not depend on the window's
    // size. A window that lies on no display is measured against display 0.
    const int maximised =
        wxDisplay(wxDisplay::GetFromWindow(main_) == wxNOT_FOUND ? 0u
                                                                 : unsigned(wxDisplay::GetFromWindow(main_)))
            .GetClientArea()
            .width;
    const int dpi = main_->GetDPI().x > 0 ? main_->GetDPI().x : 96;
    // 24 pixels at 96 dpi, which makes 36 at 144 dpi.
    const int margin = MulDiv(24, dpi, 96);
    if (pane.pixels) return pane.pixels;
    if (pane.per1024) return maximised * pane.per1024 / 1024;
    if (!pane.sample) return shareSum > 0 ? maximised * pane.share / shareSum : 100;
    // The device context wants a window it may change, though measuring text leaves the bar as it
    // is.
    wxClientDC dc(const_cast<MainStatusBar*>(this));
    dc.SetFont(GetFont());
    const std::string kind = pane.sample;
    std::string sample;
    if (kind == "zoom")
        sample = StatusText("ids_zoom") + ": 9999.9%";
    else if (kind == "size")
        sample = StatusFormat("%d %s %d", 99999, StatusText("ids_mul").c_str(), 99999);
    else if (kind == "selection")
        sample = StatusFormat("%s: %d %s %d", StatusText("ids_selection").c_str(), 99999,
                              StatusText("ids_mul").c_str(), 99999);
    else if (kind == "frames")
        sample = "99999/99999";
    else if (kind == "scale")
        sample = WidestScaleSample(dc);
    else if (kind == "videosize")
        sample = StatusFormat("%d %s %d", 9999, StatusText("ids_mul").c_str(), 9999);
    else if (kind == "video")
        sample = StatusFormat("%s: 9999/9999; %s: 999.9; %s: 99999999", StatusText("ids_hw").c_str(),
                              StatusText("ids_framerate").c_str(), StatusText("ids_frame").c_str());
    else if (kind == "magnification")
        sample = StatusText("ids_pixel") + ": 0";
    if (kind == "temperature") {
        // The icon alone, widened for the reading of a camera that reports its temperature.
        const int icon = MulDiv(16, dpi, 96) + 8;
        const CVideoFrame* live = ActiveVideoFrame();
        if (!live || !live->ReportsTemperature()) return icon;
        int reading = 0;
        // Both units are measured and the wider one counts, so the pane fits the reading in
        // either.
        for (const char* unit : {"ids_ucelsius", "ids_ufahrenheit"})
            reading = std::max(reading, dc.GetTextExtent(wxString::FromUTF8("-999.9" + StatusText(unit))).x);
        return icon + reading + margin;
    }
    return dc.GetTextExtent(wxString::FromUTF8(sample)).x + margin;
}

// Asking again for the current layout does nothing unless forced, which keeps the texts, tips and
// progress on show. A forced call measures the widths anew and clears all of them. While
// suppressed_ is set even a forced call is ignored.
void MainStatusBar::ShowLayout(int layout, bool force) {
    if (suppressed_) return;
    if (layout == layout_ && !force) return;
    const std::vector<StatusPaneSpec> panes = StatusLayoutPanes(layout, config_.astronomy);
    if (panes.empty()) return;
    layout_ = layout;
    const int shareSum = std::accumulate(panes.begin(), panes.end(), 0,
                                         [](int sum, const StatusPaneSpec& p) { return sum + p.share; });
    std::vector<int> widths;
    std::vector<int> styles;
    paneIds_.clear();
    for (const StatusPaneSpec& pane : panes) {
        paneIds_.push_back(pane.id);
        // A negative width marks a variable field: it takes what the fixed ones leave of the bar.
        widths.push_back(pane.stretch ? -1 : PaneWidth(pane, shareSum));
        styles.push_back(wxSB_NORMAL);
    }
    SetFieldsCount(int(panes.size()), widths.data());
    SetStatusStyles(int(styles.size()), styles.data());
    // widths_ holds what the layout asks for and shownWidths_ what the bar has now. FitFirstPane
    // works the second out from the first, so both must be set before it runs.
    widths_ = widths;
    shownWidths_ = widths;
    FitFirstPane();
    // The fields that remain after a change of count keep their old texts, so each one is blanked.
    for (size_t i = 0; i < panes.size(); ++i)
        SetStatusText(wxString(), int(i));
    // Forgetting the view makes the next UpdateImagePanes write the file name again into the
    // blanked pane.
    fileShownFor_ = nullptr;
    tips_.clear();
    pathTexts_.clear();
    progress_.clear();
    ShowPaneTip(0);
    if (layout == 0) SetStatusText(wxString::FromUTF8(IdleStatusTitle(config_)), 0);
    if (layout == kStitchLayout) {
        // Removes the disc left by an earlier stitch; the pane shows its label until the first
        // state arrives.
        stitchIcon_ = 0;
        SetPaneText(kStitchQualityPane, wxString::FromUTF8(StatusText("ids_quality")));
    }
    Refresh();
}

// Finds room for the first pane of the image or live layout by narrowing two others. Each run
// starts from widths_, so a wider bar or a shorter text gives back what was taken. Say the bar is
// 1000 wide, the other panes ask for 900, two yielding panes have 200 each and the first needs
// 250. It lacks 150, the limit is 400 * 50 / 100 = 200, and each yielding pane gives 75.
void MainStatusBar::FitFirstPane() {
    const bool live = layout_ == kLiveLayout;
    const int first = PaneIndex(live ? kSourcePane : kFilePane);
    if ((!live && layout_ != kImageLayout) || first < 0 || widths_.size() != paneIds_.size()) return;
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int dpi = main_->GetDPI().x > 0 ? main_->GetDPI().x : 96;
    const int margin = MulDiv(24, dpi, 96);
    int least = live ? dc.GetTextExtent(wxString::FromUTF8(SourcePaneSample())).x + margin : 0;
    // A file notice shows at least its file's name whole.
    if (const auto notice = pathTexts_.find(paneIds_[size_t(first)]); notice != pathTexts_.end())
        least = std::max(
            least, dc.GetTextExtent(ShortestPathText(notice->second.prefix, notice->second.path)).x + margin);
    const auto yields = [live](int paneId) {
        return live ? paneId == kCountdownPane || paneId == kVideoPropertyPane
                    : paneId == kSelectionPane || paneId == kResolutionPane;
    };
    int others = 0, yielding = 0;
    for (size_t i = 0; i < widths_.size(); ++i) {
        if (int(i) == first) continue;
        others += widths_[i];
        if (yields(paneIds_[i])) yielding += widths_[i];
    }
    int given = 0;
    const auto give = [&](int wanted) {
        // A need that is already met makes wanted negative; it becomes 0 and the full widths
        // return.
        given = std::clamp(wanted, 0, yielding * (100 - kYieldingPaneKeepsPercent) / 100);
        std::vector<int> widths = widths_;
        // Each yielding pane gives in proportion to its own width. The first pane is not among
        // them, so its -1 stays and it grows by what the others lose.
        for (size_t i = 0; i < widths.size(); ++i)
            if (yields(paneIds_[i]) && yielding > 0) widths[i] -= given * widths[i] / yielding;
        // Unchanged widths are not sent to the bar, which spares a new layout on each size event.
        if (widths == shownWidths_) return;
        shownWidths_ = widths;
        SetStatusWidths(int(widths.size()), widths.data());
    };
    give(least - (GetClientSize().x - others));
    // The bar's borders take part of the pane: the rest comes from the yielding panes too.
    wxRect shown;
    // Passes the whole amount, not just the rest, because give starts again from widths_ and does
    // not add to an earlier call.
    if (GetFieldRect(first, shown) && shown.width < least) give(given + least - shown.width);
    FitPathTexts();
}

// The position of an id in the current layout is its field index. The answer -1 lets callers write
// to a pane this layout lacks without asking first, as the setters ignore it.
int MainStatusBar::PaneIndex(int paneId) const {
    for (size_t i = 0; i < paneIds_.size(); ++i)
        if (paneIds_[i] == paneId) return int(i);
    return -1;
}

// Plain text ends a path notice: the notice is erased, its tip with the full path goes too, and
// FitFirstPane may return the room it took. The comparison first keeps the repeated idle updates
// from redrawing an unchanged pane.
void MainStatusBar::SetPaneText(int paneId, const wxString& text) {
    const int index = PaneIndex(paneId);
    if (index >= 0 && GetStatusText(index) != text) SetStatusText(text, index);
    if (pathTexts_.erase(paneId) == 0) return;
    SetPaneTip(paneId, wxString());
    FitFirstPane();
}

// Stores prefix and path instead of a finished text, since the shortened form depends on the
// pane's width and is worked out again whenever that changes. The tip carries the whole path.
// Setting the same notice again returns early.
void MainStatusBar::SetPanePathText(int paneId, const wxString& prefix, const wxString& path) {
    if (PaneIndex(paneId) < 0) return;
    const auto known = pathTexts_.find(paneId);
    if (known != pathTexts_.end() && known->second.prefix == prefix && known->second.path == path) return;
    pathTexts_[paneId] = {prefix, path};
    SetPaneTip(paneId, prefix + path);
    FitFirstPane();
    // FitFirstPane returns early outside the image and live layouts, and the notice has to be
    // fitted there as well.
    FitPathTexts();
}

// Fits each notice to its field's present width, so it must run after the widths have changed. A
// field 200 pixels wide leaves 200 - 4 - 1 = 195 for the text.
void MainStatusBar::FitPathTexts() {
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const auto measure = [&dc](const wxString& text) { return dc.GetTextExtent(text).x; };
    for (const auto& [paneId, text] : pathTexts_) {
        const int index = PaneIndex(paneId);
        wxRect rect;
        if (index < 0 || !GetFieldRect(index, rect)) continue;
        // The bar draws a pane's text inside a margin on either side.
        const wxString fitted =
            FitPathText(text.prefix, text.path, rect.width - 2 * kPaneTextMargin - 1, measure);
        // Written directly, because SetPaneText would erase the very notice this loop is standing
        // on.
        if (GetStatusText(index) != fitted) SetStatusText(fitted, index);
    }
}

// For a path notice this is the text as fitted to the pane, which may be shortened; PaneTip has it
// whole.
wxString MainStatusBar::PaneText(int paneId) const {
    const int index = PaneIndex(paneId);
    return index >= 0 ? GetStatusText(index) : wxString();
}

void MainStatusBar::SetPaneTip(int paneId, const wxString& tip) {
    if (PaneIndex(paneId) < 0) return;
    if (tip.empty())
        tips_.erase(paneId);
    else
        tips_[paneId] = tip;
    // The tooltip belongs to the bar as a whole, so it changes now only if this pane is the one it
    // was last chosen for. Other panes show their new tip when the mouse reaches them.
    if (tipPane_ == paneId) ShowPaneTip(paneId);
}

wxString MainStatusBar::PaneTip(int paneId) const {
    const auto found = tips_.find(paneId);
    return found == tips_.end() ? wxString() : found->second;
}

void MainStatusBar::OnMouseMotion(wxMouseEvent& event) {
    event.Skip();
    ShowPaneTip(PaneAt(event.GetPosition()));
}

// One tooltip serves all the panes and is exchanged as the mouse moves. Outside the panes PaneAt
// gives 0, and the tip is taken away. An equal tip is left alone, so moving within a pane does not
// set it again.
void MainStatusBar::ShowPaneTip(int paneId) {
    tipPane_ = paneId;
    const wxString tip = PaneTip(paneId);
    if (tip == GetToolTipText()) return;
    if (tip.empty())
        UnsetToolTip();
    else
        SetToolTip(tip);
}

// A negative percentage removes the progress bar, and one above 100 is held at 100, so the fill
// cannot pass the pane's edge. Only this pane's rectangle is redrawn, and an unchanged value
// redraws nothing.
void MainStatusBar::SetPaneProgress(int paneId, int percent) {
    const int index = PaneIndex(paneId);
    if (index < 0 || PaneProgress(paneId) == std::min(percent, 100)) return;
    if (percent < 0)
        progress_.erase(paneId);
    else
        progress_[paneId] = std::min(percent, 100);
    wxRect rect;
    if (GetFieldRect(index, rect)) RefreshRect(rect);
}

int MainStatusBar::PaneProgress(int paneId) const {
    const auto found = progress_.find(paneId);
    return found == progress_.end() ? -1 : found->second;
}

// Draws a field in one of three ways: the match state's disc with text beside it, a progress bar
// with centred text, or the toolkit's own drawing. The disc comes first, so a progress value set
// on the same pane would not show.
void MainStatusBar::DrawField(wxDC& dc, int i, int textHeight) {
    const auto found = size_t(i) < paneIds_.size() ? progress_.find(paneIds_[size_t(i)]) : progress_.end();
    wxRect rect;
    if (stitchIcon_ != 0 && PaneIndex(kStitchQualityPane) == i && GetFieldRect(i, rect)) {
        // The match state's icon, then the pane's text after it.
        const int side = std::min(rect.height - 2, FromDIP(kStitchIconDips));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(StitchIconColour(stitchIcon_)));
        dc.DrawEllipse(rect.x + 2, rect.y + (rect.height - side) / 2, side, side);
        const wxString text = GetStatusText(i);
        dc.SetTextForeground(GetForegroundColour());
        dc.DrawText(text, rect.x + side + 6, rect.y + (rect.height - dc.GetTextExtent(text).y) / 2);
        return;
    }
    if (found == progress_.end() || !GetFieldRect(i, rect)) {
        wxStatusBar::DrawField(dc, i, textHeight);
        return;
    }
    rect.Deflate(1);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    // The fill covers the percentage of the inner width: 40 percent of 200 pixels is 80.
    dc.DrawRectangle(rect.x, rect.y, rect.width * found->second / 100, rect.height);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    // The outline is drawn after the fill and with an empty brush, or it would paint over it.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(rect);
    const wxString text = GetStatusText(i);
    const wxSize extent = dc.GetTextExtent(text);
    dc.SetTextForeground(GetForegroundColour());
    dc.DrawText(text, rect.x + (rect.width - extent.x) / 2, rect.y + (rect.height - extent.y) / 2);
}

// Gives the pane's id, not its field index; 0 means the point lies in no pane.
int MainStatusBar::PaneAt(wxPoint point) const {
    for (size_t i = 0; i < paneIds_.size(); ++i) {
        wxRect rect;
        if (GetFieldRect(int(i), rect) && rect.Contains(point)) return paneIds_[i];
    }
    return 0;
}

// Chooses layouts, returns to the idle layout when the last child frame has gone, and opens pane
// menus. Messages it knows end here, even a layout message with WParam 0, which changes nothing.
// The others are skipped on to the main frame's further handlers.
void MainStatusBar::OnFrameMessage(FrameMessageEvent& event) {
    for (const LayoutMessage& m : kLayoutMessages) {
        if (event.Message() != m.message) continue;
        // For the live layout a WParam of 2 rebuilds the bar even when that layout is already on
        // show, so widths that depend on the camera, such as the temperature pane's, are measured
        // again.
        if (event.WParam() != 0) ShowLayout(m.layout, m.layout == 2 && event.WParam() == 2);
        return;
    }
    if (event.Message() == kMsgChildFrameGone) {
        // The frame being closed may still be listed until it is deleted.
        auto* parent = dynamic_cast<wxMDIParentFrame*>(main_);
        if (!parent || MdiChildFrames(*parent).empty()) {
            // Lifted for this one call, because ShowLayout does nothing while suppressed, and then
            // put back as it was.
            const bool suppressed = suppressed_;
            suppressed_ = false;
            ShowLayout(0);
            suppressed_ = suppressed;
        }
        return;
    }
    if (event.Message() == kMsgStatusPaneMenu) {
        const intptr_t point = event.LParam();
        // The casts to 16 bits bring back the sign of each half: 0xfffb becomes -5.
        ShowPaneMenu(int(event.WParam()), wxPoint(int16_t(point & 0xffff), int16_t((point >> 16) & 0xffff)));
        return;
    }
    event.Skip();
}

void MainStatusBar::OnRightUp(wxMouseEvent& event) {
    const int pane = PaneAt(event.GetPosition());
    if (!pane) return;
    const wxPoint p = event.GetPosition();
    // Packs x into the low 16 bits and y above them: (300, 10) becomes 10 * 65536 + 300 = 655660.
    // Without the unsigned cast a negative x would overwrite the half that holds y.
    const intptr_t packed = (intptr_t(uint16_t(p.y)) << 16) | uint16_t(p.x);
    // Sent once the mouse event is over. The message comes back through OnFrameMessage, which
    // unpacks the point and calls ShowPaneMenu.
    main_->CallAfter([this, pane, packed] { SendFrameMessage(main_, kMsgStatusPaneMenu, pane, packed); });
}

void MainStatusBar::ShowPaneMenu(int paneId, wxPoint point) {
    // The scale pane shares the rulers' menu of units and grids.
    const auto& rulerMenu = GetViewEnvironment().showRulerMenu;
    // The ruler menu takes screen coordinates, while the pane menus below use the bar's own. With
    // no ruler menu installed the scale pane opens nothing.
    if (paneId == kScalePane && rulerMenu) {
        const wxPoint screen = ClientToScreen(point);
        rulerMenu(this, {screen.x, screen.y});
        return;
    }
    if (paneId != kZoomPane && paneId != kFilePane) return;
    auto resource = LoadMenuResource(resourceFolder_ + "/menus", paneId == kZoomPane ? kZoomMenu : kFileMenu);
    if (!resource || resource->popups.empty()) return;
    LocalizeMenu(*resource);
    wxMenu menu;
    for (const MenuNode& item : resource->popups.front().children)
        if (item.kind == MenuNode::Kind::Item)
            menu.Append(WxCommandId(item.command), wxString::FromUTF8(item.text));
    // The menu may live on the stack because PopupMenu returns only after it has closed. A chosen
    // command goes to the bar first, where the zoom commands are handled, and otherwise on to its
    // parents.
    PopupMenu(&menu, point);
}

// Polls the state instead of being told of changes; SetPaneText compares before it writes, so a
// pass without changes redraws no pane.
void MainStatusBar::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (layout_ == 1) UpdateImagePanes();
    if (layout_ == kCompareLayout) UpdateComparePanes();
    if (layout_ == kLiveLayout) UpdateLivePanes();
    if (layout_ == kDbLayout) UpdateDatabasePanes();
    if (layout_ == kStitchLayout) UpdateStitchPanes();
}

void MainStatusBar::SetStitchStatusIcon(int state) {
    if (layout_ != kStitchLayout) return;
    // State 4 shares the yellow disc of state 2, and 1 to 3 stand for themselves. Anything else,
    // such as -1 or 7, shows no disc, and clearing the disc empties the pane's text too.
    const int icon = state == 4 ? 2 : state >= 0 && state <= 3 ? state : 0;
    if (icon == stitchIcon_) return;
    stitchIcon_ = icon;
    if (icon == 0) SetPaneText(kStitchQualityPane, wxString());
    Refresh();
}

void MainStatusBar::UpdateStitchPanes() {
    CScopeView* view = LiveStitchView();
    CScopeFrame* frame = ActiveScopeFrame(main_);
    // While another view is active the panes keep their last values.
    if (!view || !frame || frame->View() != view) return;
    const PixworkStitchUpdate shown = LiveStitchShown();
    SetPaneText(kSizePane,
                wxString::FromUTF8(StatusFormat("%d %s %d", shown.canvasWidth, StatusText("ids_mul").c_str(),
                                                shown.canvasHeight)));
    // A large canvas is shown scaled down: the zoom is that of the canvas's own pixels.
    const ZoomRatio zoom = view->Zoom();
    int64_t percent = zoom.den > 0 ? int64_t(zoom.num) * 100 / zoom.den : 0;
    // With the view at 50 percent, an image 2000 wide that stands for a canvas 8000 wide shows 50
    // * 2000 / 8000 = 12 percent. The guard on the canvas width prevents a division by zero before
    // a canvas exists.
    if (view->Image() && shown.canvasWidth > 0)
        percent = percent * DibHeader(view->Image())->biWidth / shown.canvasWidth;
    SetPaneText(kZoomPane,
                wxString::FromUTF8(StatusFormat("%s: %d%%", StatusText("ids_zoom").c_str(), int(percent))));
    SetStitchStatusIcon(shown.matchState);
}

void MainStatusBar::UpdateDatabasePanes() {
    // The database window's page and record counts while it is the active window.
    auto* parent = dynamic_cast<wxMDIParentFrame*>(main_);
    const bool active = g_pDbFrame && parent && parent->GetActiveChild() == g_pDbFrame;
    // Both panes are emptied while another child is active, unlike the image panes, which keep
    // their last texts.
    SetPaneText(kDbPagePane, active ? g_pDbFrame->PageText() : wxString());
    SetPaneText(kDbTotalPane, active ? g_pDbFrame->TotalText() : wxString());
}

void MainStatusBar::UpdateLivePanes() {
    // The displayed video size while the live frame holds its source.
    const CVideoFrame* live = ActiveVideoFrame();
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    SetPaneText(kVideoSizePane,
                live && live->CaptureHandle()
                    ? wxString::FromUTF8(StatusFormat("%d %s %d", GetVideoWidth(g),
                                                      StatusText("ids_mul").c_str(), GetVideoHeight(g)))
                    : wxString());
    // The astronomy layout has no magnification pane, so there the text is dropped.
    SetPaneText(kMagnificationPane, live ? wxString::FromUTF8(LiveMagnificationPaneText(2)) : wxString());
}

void MainStatusBar::UpdateComparePanes() {
    auto* parent = dynamic_cast<wxMDIParentFrame*>(main_);
    auto* frame = dynamic_cast<CCompareFrame*>(parent ? parent->GetActiveChild() : nullptr);
    if (!frame) return;
    const CCompareView* view = frame->View();
    const ZoomRatio zoom = view->Zoom();
    // A ratio without a positive denominator cannot be turned into a percentage, so both panes
    // stay as they are.
    if (zoom.den <= 0) return;
    SetPaneText(kZoomPane, wxString::FromUTF8(StatusFormat("%s: %d%%", StatusText("ids_zoom").c_str(),
                                                           MulDiv(zoom.num, 100, zoom.den))));
    const ViewSize size = view->ImageSize();
    SetPaneText(kSizePane, wxString::FromUTF8(
                               StatusFormat("%d %s %d", size.cx, StatusText("ids_mul").c_str(), size.cy)));
}

void MainStatusBar::UpdateImagePanes() {
    CScopeFrame* frame = ActiveScopeFrame(main_);
    // With no image view active the panes keep their last texts until the layout changes.
    if (!frame || !frame->View()->Image()) return;
    CScopeView* view = frame->View();
    const BitmapInfoHeader& h = *DibHeader(view->Image());
    const std::string mul = StatusText("ids_mul");
    // The file pane is written when another view becomes active, so notices written there stay.
    if (view != fileShownFor_) {
        fileShownFor_ = view;
        const size_t slash = view->SourcePath().find_last_of('/');
        SetPaneText(kFilePane,
                    wxString::FromUTF8(slash == std::string::npos ? view->SourcePath()
                                                                  : view->SourcePath().substr(slash + 1)));
    }
    SetPaneText(kSizePane,
                wxString::FromUTF8(StatusFormat("%d %s %d", int(h.biWidth), mul.c_str(), int(DibHeight(h)))));
    SetPaneText(kBitsPane, wxString::FromUTF8(StatusFormat("%d bit", int(h.biBitCount))));
    const ZoomRatio zoom = view->Zoom();
    SetPaneText(kZoomPane, wxString::FromUTF8(StatusText("ids_zoom") + ": " +
                                              FormatToolbarZoom(unsigned(zoom.num), unsigned(zoom.den))));
    if (view->HasImageSelection()) {
        const SelectionRect& s = view->ImageSelection();
        SetPaneText(kSelectionPane, wxString::FromUTF8(StatusFormat(
                                        "%s: %d %s %d", StatusText("ids_selection").c_str(),
                                        int(s.right - s.left), mul.c_str(), int(s.bottom - s.top))));
    } else {
        SetPaneText(kSelectionPane, wxString());
    }
    // The scale label: the unit, with its power of ten when the rulers' step needs one.
    const int unit = CurrentLengthUnit();
    const double resolution = frame->HorizontalRuler()->Resolution();
    std::string scale = Utf16ToUtf8(LengthUnits()[0].name);
    // The pixel unit's name stays when unit 0 is chosen, and also when the ruler has no positive
    // resolution, whatever unit is chosen then.
    if (unit != 0 && resolution > 0) {
        int e = 0;
        const ZoomRatio rz = frame->HorizontalRuler()->Zoom();
        // Called for the exponent it puts into e; the step itself is not used. Taking zoom and
        // resolution from the horizontal ruler keeps the label in line with what that ruler shows.
        ComputeCalibratedGridStep(&e, LengthUnits()[unit].scale, resolution, rz.num, rz.den, 1.0,
                                  main_->GetDPI().x > 0 ? main_->GetDPI().x : 96);
        scale = Utf16ToUtf8(LengthUnits()[unit].name);
        // Powers below a thousand are left out of the label: e = 3 adds " x1000", e = -6 adds "
        // 1/1000000" and e = 2 adds nothing.
        if (std::abs(e) >= 3)
            scale += StatusFormat(e > 0 ? " x%lld" : " 1/%lld", (long long)std::pow(10, std::abs(e)));
    }
    SetPaneText(kScalePane, wxString::FromUTF8(scale));
    SetPaneText(kResolutionPane, wxString::FromUTF8(CalibrationPaneText(view->ImageInfo().Resolution(), 2)));
}
