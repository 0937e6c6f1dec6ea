// LiveFocusZone.cpp - the focus zone a click on the live video picks, its outline, the focus state text and
// the focus area's caption.
#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>
#include <string>

#include "app/LibraryApi.h"
#include "app/MainFrame.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraPane.h"
#include "capture/LiveAreas.h"
#include "capture/LiveVideoGeometry.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/FramehubSamples.h"
#include "platform/lingo/Lingo.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

// The his property that holds the auto-focus zone.
constexpr int32_t kHisFocusZone = 35;

// The attached network camera's record when the live frame shows one, else null.
const CameraState* FocusZoneNetCamera(int sourceKind) {
    CCameraPane* pane = g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
    if (sourceKind != CameraNetwork || !pane || pane->State().kind != CameraNetwork) return nullptr;
    return &pane->State();
}

// The zone grid word of a network camera that picks zones by a click; 0 when it has none.
uint32_t FocusZoneNetGrid(const NetCameraInfo& info) {
    const NetCameraParam* zone = NetCameraParamFor(info, kNetParaFocusZone);
    const auto grid = static_cast<uint32_t>(zone->maximum);
    return zone->unsupported == 0 && grid > 2 ? grid : 0;
}

int FocusZoneDips(const wxWindow& window, int dips) {
    const int dpi = window.GetDPI().x > 0 ? window.GetDPI().x : 96;
    return dips * dpi / 96;
}

}  // namespace

bool CVideoFrame::FocusZoneGrid(int* columns, int* rows) const {
    if (const CameraState* state = FocusZoneNetCamera(source_.kind)) {
        const uint32_t grid = FocusZoneNetGrid(state->netInfo);
        *columns = NetFocusZoneColumns(grid);
        *rows = NetFocusZoneRows(grid);
    } else if (source_.kind == CameraEngine) {
        *columns = engineZoneColumns_;
        *rows = engineZoneRows_;
    } else {
        return false;
    }
    return *columns > 0 && *rows > 0;
}

bool CVideoFrame::OnLivePress(ViewPoint client) {
    int columns = 0, rows = 0;
    if (!capture_ || !FocusZoneGrid(&columns, &rows)) return false;
    const CameraState* state = FocusZoneNetCamera(source_.kind);
    if (state) {
        // A network camera's zones are picked only while its focus group is open (or it has none).
        if (g_mainFrame->cameraPane()->IsFocusGroupCollapsed()) return false;
        if (!g_orielnam.get_Para || !g_orielnam.put_Para) return false;
        // The zone pick needs the camera's zone focus mode.
        const bool efl = (state->netInfo.flags & 0x10000) != 0;
        int32_t mode = 0;
        if (g_orielnam.get_Para(camera_, efl ? kNetParaLensMode : kNetParaFocusMode, &mode) < 0) return false;
        if (efl ? (mode != 2 && mode != 3) : mode != 1) return false;
    }
    const ViewRect picture = LivePictureRect();
    if (picture.IsEmpty() || client.x < picture.left || client.x >= picture.right || client.y < picture.top ||
        client.y >= picture.bottom)
        return false;
    const LiveVideoGeometry& g = TheLiveVideoGeometry();
    const double x = double(client.x - picture.left) * g.zoomDen / g.zoomNum;
    const double y = double(client.y - picture.top) * g.zoomDen / g.zoomNum;
    const int index = FocusZoneAtPoint(x, y, columns, rows, GetVideoWidth(g), GetVideoHeight(g));
    if (index < 0) return false;
    focusZone_ = index;
    focusZoneTime_ = std::chrono::steady_clock::now();
    View()->Refresh(false);
    if (state)
        g_orielnam.put_Para(camera_, kNetParaFocusZone, index);
    else
        framehub_put_his(capture_, kHisFocusZone, index);
    return true;
}

void CVideoFrame::DrawFocusZone(wxDC& dc, int left, int top) {
    int columns = 0, rows = 0;
    if (focusZone_ < 0 || !FocusZoneGrid(&columns, &rows)) return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - focusZoneTime_);
    LiveIntRect r{};
    if (!FocusZoneOutline(focusZone_, columns, rows, elapsed.count(), TheLiveVideoGeometry(), left, top, &r))
        return;
    const wxColour red(255, 0, 0);
    dc.SetPen(wxPen(red, 1));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
    const wxString label = wxString::FromUTF8(lingo_string_utf8("ids_farea"));
    dc.SetFont(View()->GetFont());
    dc.SetTextForeground(red);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // In the first row the label hangs inside the zone from its top; below, it sits above the zone.
    const bool firstRow = focusZone_ / columns == 0;
    dc.DrawText(label, r.left, firstRow ? r.top : r.top - dc.GetTextExtent(label).y);
}

wxString CVideoFrame::FocusStatusText() const {
    CCameraPane* pane = g_mainFrame ? g_mainFrame->cameraPane() : nullptr;
    if (!pane || !capture_ || pane->State().kind != source_.kind) return {};
    const uint32_t netFlags = source_.kind == CameraNetwork ? pane->State().netInfo.flags : 0;
    const bool engineFocusArea = source_.kind == CameraEngine && SupportsFocusArea();
    // A camera that shows no state is not asked for one.
    if (!FocusStatusKey(source_.kind, netFlags, engineHisVersion_, engineFocusArea, 1)) return {};
    const char* key =
        FocusStatusKey(source_.kind, netFlags, engineHisVersion_, engineFocusArea, pane->GetFocusPosition());
    return key ? wxString::FromUTF8(lingo_string_utf8(key)) : wxString();
}

wxString CVideoFrame::FormatFocusAreaCaption() const {
    // Autofocus states whose result code the caption shows: a one-shot search going on, automatic.
    constexpr int32_t kAfStateOneShot = 2, kAfStateAuto = 3;
    std::string state;
    int32_t af[3] = {};
    auto* camera = source_.kind == CameraDriver ? static_cast<ICam*>(camera_) : nullptr;
    if (camera && camera->get_AFState(af) >= 0 && (af[0] == kAfStateOneShot || af[0] == kAfStateAuto))
        if (const char* key = FocusResultKey(af[1])) state = lingo_string_utf8(key);
    FramehubFocusStats stats;
    const LiveRect& area = liveAreas_.rect[kAreaFocus];
    // The area is in video pixels; the frame shows them binned.
    const int bin = std::max(1, TheLiveVideoGeometry().digitalBin);
    const int32_t frameArea[4] = {int32_t(area.left / bin), int32_t(area.top / bin),
                                  int32_t(area.right / bin), int32_t(area.bottom / bin)};
    if (!capture_ || framehub_get_focusstats(capture_, frameArea, &stats) < 0) stats = {};
    return wxString::FromUTF8(
        FocusAreaCaption(lingo_string_utf8("ids_focus"), state, stats.focusSum, stats.luminance));
}

void CVideoFrame::OnAutoFocusStarted() {
    autoFocusRequestTime_ = std::chrono::steady_clock::now();
    // Erased too, so the corner's old state does not linger under the new one.
    View()->Refresh(true);
}

void NotifyAutoFocusStarted() {
    if (CVideoFrame* live = ActiveVideoFrame()) live->OnAutoFocusStarted();
}

void CVideoFrame::DrawFocusStatus(wxDC& dc) {
    const wxString text = FocusStatusText();
    focusStatusShown_ = text;
    if (text.empty()) return;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetTextForeground(wxColour(255, 0, 0));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int margin = FocusZoneDips(*View(), 10);
    const wxSize client = View()->GetClientSize();
    dc.DrawText(text, client.x - margin - dc.GetTextExtent(text).x, margin);
}
