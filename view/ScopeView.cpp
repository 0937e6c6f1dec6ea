// ScopeView.cpp - the image view's set-up, image, selection, zoom, scroll and layout updates.
#include "view/ScopeView.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

#include "imaging/analysis/ProfileDlg.h"
#include "measure/layers/CalibrateDlg.h"
#include "measure/objects/Geometry.h"
#include "view/DibImage.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"
#include "view/compare/CompareView.h"

namespace {

// Sets up an image view and keeps its picture, zoom, scroll position, selection, layers and rulers
// in step. The window is the source for client size, scroll bars and scroll position;
// SyncModelFromWindow copies them into m_model, which works out zoom, limits and image origin, and
// the results go back to the window, the rulers and the selection record. Live views take a
// separate path, since their frame owns the zoom. OnImageModified and UpdateImageLayout drop the
// cached display before they refresh what depends on the image. Create binds the handlers, and
// OnInitialUpdate takes the first scroll state.
int ProfileInt(const std::string& section, const std::string& name, int def) {
    ViewProfile* profile = GetViewEnvironment().profile;
    if (!profile) return def;
    return int(profile->ReadInt(section, name).value_or(def));
}

// Ids start at 1 and are not handed out twice in a process, so the id of a closed view cannot come
// to mean a later one.
uint64_t NextScopeViewId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

CScopeView::CScopeView(ViewFrameHost* frame, ViewKind kind)
    : m_kind(kind),
      m_viewId(NextScopeViewId()),
      m_frame(frame),
      m_openTime(std::chrono::system_clock::now()),
      m_tool(GetViewEnvironment().defaultTool),
      m_document(ViewFileContext(), *this, m_layerStore, kind),
      m_selectionPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), 1, wxPENSTYLE_DOT),
      m_gcEnabled(GetViewEnvironment().graphicsDrawing) {
    m_layers.Init(this, &CScopeView::LayersChanged);
    if (GetViewEnvironment().astronomy)
        m_tftCompress = std::clamp(ProfileInt("Settings", "TftCompress", 1), 0, 2);
    // Live views stay out of the list of open views.
    if (!IsLive()) RegisterScopeView(this);
    // A stored number outside the enumeration is pulled into 0 to 3 before the cast, so 9 becomes
    // 3.
    m_gridMode = GridMode(std::clamp(ProfileInt("Ruler", "Grid", 0), 0, 3));
}

CScopeView::~CScopeView() {
    // Dialogs, counts and compare views that refer to this view are released first, while its
    // image and layers still exist.
    DetachCalibrateDialog();
    CloseManualCount();
    EndSegmentation();
    DetachCountResults();
    NotifyCompareViewsDestroyed(this);
    FreeImage();
    UndoHistories::Instance().DeleteUndoHistory(this);
    ForgetHistogramView(this);
    ProfileDlgViewGone(this);
    UnregisterScopeView(this);
    ViewProfile* profile = GetViewEnvironment().profile;
    // A centre with a negative coordinate is not written, which leaves the stored one as it is.
    if (m_kind == LiveCamera && GetViewEnvironment().astronomy && profile && m_overlayCentre.x >= 0 &&
        m_overlayCentre.y >= 0) {
        profile->WriteInt("Settings", "ptxDrawCrossCircle", m_overlayCentre.x);
        profile->WriteInt("Settings", "ptyDrawCrossCircle", m_overlayCentre.y);
    }
    m_layers.Destroy();
}

// The cast holds because the constructor passes this view to Init together with the callback.
void CScopeView::LayersChanged(wxWindow* view) {
    static_cast<CScopeView*>(view)->OnLayersModified();
}

uint32_t CScopeView::GetLayerDataSize() const {
    // Zero means there is nothing to save. A calibration without any layer still has a size.
    if (m_layers.Layers().empty() &&
        m_layers.calibration.resolution <= std::numeric_limits<double>::epsilon())
        return 0;
    return m_layers.GetBlobSize(true);
}

// Copies zoom and image origin into the layers' selection record. It takes the model as it stands,
// so the model has to be current before the call.
void CScopeView::SyncSelectionRecord() {
    MobjSelection* selection = m_layers.Selection();
    if (GetViewEnvironment().astronomy || !selection) return;
    ZoomRatio zoom = m_model.Zoom();
    selection->zoomNumerator = zoom.num;
    selection->zoomDenominator = zoom.den;
    ViewPoint origin = m_model.ImageOrigin();
    selection->originX = origin.x;
    selection->originY = origin.y;
}

void CScopeView::SyncToolMapping() {
    if (IsLive()) return SyncLiveToolMapping();
    SyncModelFromWindow();
    SyncSelectionRecord();
}

// A live view maps by the zoom and display rectangle of the running video instead of the model,
// and does nothing until there is a picture to lay objects over.
void CScopeView::SyncLiveToolMapping() {
    MobjSelection* selection = m_layers.Selection();
    if (GetViewEnvironment().astronomy || !selection || !HasOverlayPicture()) return;
    selection->zoomNumerator = m_liveZoom.num;
    selection->zoomDenominator = m_liveZoom.den;
    selection->originX = m_liveDisplay.left;
    selection->originY = m_liveDisplay.top;
    const IRect picture{0, 0, m_livePicture.cx, m_livePicture.cy};
    // Runs with every sync, so the rectangle is set again only when the video size differs.
    if (!(m_layers.GetImageRect() == picture)) m_layers.SetImageRect(picture);
}

bool CScopeView::CanMeasure() const {
    if (GetViewEnvironment().astronomy) return false;
    return IsLive() ? HasOverlayPicture() : HasSource();
}

bool CScopeView::Create(wxWindow* parent) {
    // The paint draws the margins itself, so the toolkit must not clear the window first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxScrolledCanvas::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxHSCROLL | wxVSCROLL | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
        return false;
    // Scroll units of one pixel let ScrollPosition and ScrollToPosition pass the toolkit's units
    // on as pixels.
    SetScrollRate(1, 1);
    Bind(wxEVT_PAINT, &CScopeView::OnPaint, this);
    Bind(wxEVT_SIZE, &CScopeView::OnSize, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &CScopeView::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &CScopeView::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &CScopeView::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CScopeView::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CScopeView::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &CScopeView::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_TOP, &CScopeView::OnScrollWin, this);
    Bind(wxEVT_SCROLLWIN_BOTTOM, &CScopeView::OnScrollWin, this);
    BindMouseEvents();
    BindViewCommands();
    BindResolutionCommands();
    BindEditCommands();
    BindLayerOrderCommands();
    BindMeasureFileCommands();
    BindImageCommands();
    BindCountCommands();
    BindFilterCommands();
    BindSurfacePlotCommand();
    BindLevelCommands();
    BindFileCommands();
    BindCompareCommand();
    BindSerCommands();
    BindCalibrationCommands();
    BindGreyCalibrationCommand();
    BindGridCommands();
    return true;
}

void CScopeView::OnInitialUpdate() {
    // An empty virtual size, so there is nothing to scroll until a layout update sets the size of
    // an image.
    SetVirtualSize(0, 0);
    UpdateScrollSteps();
    m_scrollPos = ScrollPosition();
    if (m_gridMode == GridManual || m_gridMode == GridDivide) ReadGridLines();
}

void CScopeView::ReadGridLines() {
    ViewProfile* profile = GetViewEnvironment().profile;
    if (!profile) return;
    auto blob = profile->ReadBinary("Ruler", "GridLineV2");
    // The stored list is a plain array of records. A size that is not a whole multiple of one
    // record is ignored altogether rather than cut.
    if (!blob || blob->empty() || blob->size() % sizeof(GridLineRecord) != 0) return;
    m_gridLines.resize(blob->size() / sizeof(GridLineRecord));
    std::memcpy(m_gridLines.data(), blob->data(), blob->size());
    // A list written in the other grid mode does not describe this one.
    bool divide = m_gridLines.front().flags & kGridRecordDivide;
    if ((m_gridMode == GridManual && divide) || (m_gridMode == GridDivide && !divide)) m_gridLines.clear();
}

ViewPoint CScopeView::ScrollPosition() const {
    wxPoint p = GetViewStart();
    return {p.x, p.y};
}

// Needed before the model calculates, since the window's size, bars and scroll position change
// without the model's knowledge. With no image the picture size is empty.
void CScopeView::SyncModelFromWindow() {
    const uint8_t* image = m_image.get();
    m_model.SetPicture(image ? ViewSize{DibHeader(image)->biWidth, int(DibHeight(*DibHeader(image)))}
                             : ViewSize{});
    wxSize client = GetClientSize();
    m_model.SetClient({client.x, client.y});
    m_model.SetScrollBars(HasScrollbar(wxHORIZONTAL), HasScrollbar(wxVERTICAL));
    m_model.SetScrollPosition(ScrollPosition());
}

// Reads the window and so needs one that exists; TakeImage is the form that does without it.
void CScopeView::SetImage(DibBuffer image) {
    m_image = std::move(image);
    SyncModelFromWindow();
}

void CScopeView::FreeImage() {
    m_flags = 0;
    m_document.FreeImage();
}

void CScopeView::TakeImage(DibBuffer image) {
    // The window may be gone already (the view's destruction frees the image through here); the
    // layout that follows a new image reads the window.
    m_displayCache.Invalidate();
    m_image = std::move(image);
    const uint8_t* dib = m_image.get();
    m_model.SetPicture(dib ? ViewSize{DibHeader(dib)->biWidth, int(DibHeight(*DibHeader(dib)))} : ViewSize{});
}

// The two modified bits are asked from the document at each call instead of being kept in m_flags,
// so clearing m_flags does not touch them.
uint32_t CScopeView::Flags() const {
    uint32_t flags = m_flags;
    if (m_document.IsImageModified()) flags |= kFlagImageModified;
    if (m_document.LayersMarked()) flags |= kFlagLayersModified;
    return flags;
}

bool CScopeView::IsDeepRgbImage() const {
    return m_image && IsDeepRgbBitCount(DibHeader(m_image.get())->biBitCount);
}

bool CScopeView::CanProcessImage() const {
    // A count's result gives way to an image command, which ends it; the counting dialogs hold the image.
    return m_image && !m_liveResult && m_kind != SerVideo && !m_segToolWnd && !m_manualDlg;
}

void CScopeView::ShowImageSelection(const SelectionRect& selection) {
    m_selRect = selection;
    // Selection and rubber band exclude each other: showing one clears the bit of the other.
    m_flags = (m_flags | kFlagSelectionShown) & ~kFlagRubberBandShown;
}

void CScopeView::ShowRubberBand(ViewPoint from, ViewPoint to) {
    m_rubberBand[0] = from;
    m_rubberBand[1] = to;
    m_flags = (m_flags | kFlagRubberBandShown) & ~kFlagSelectionShown;
}

// Clears the bits alone; the rectangle and the band's points keep their last values.
void CScopeView::HideSelection() {
    m_flags &= ~(kFlagSelectionShown | kFlagRubberBandShown);
}

// Reports an empty rectangle and 0; out has to point to a rectangle.
int CScopeView::GetResultRect(ViewRect* out) const {
    *out = {};
    return 0;
}

ViewRect CScopeView::GetImageDisplayRect() const {
    // A copy takes the present client size, so this const method leaves the shared model alone and
    // still answers for a window resized since the last sync.
    ZoomScrollModel model = m_model;
    wxSize client = GetClientSize();
    model.SetClient({client.x, client.y});
    return model.ImageDisplayRect();
}

bool CScopeView::IsPointInImage(ViewPoint client) const {
    ZoomScrollModel model = m_model;
    wxSize size = GetClientSize();
    model.SetClient({size.x, size.y});
    model.SetScrollPosition(ScrollPosition());
    return model.IsPointInImage(client);
}

// The margin of half a handle lets a click hit a handle that sticks out over the image edge.
bool CScopeView::IsPointNearImage(ViewPoint client) const {
    ZoomScrollModel model = m_model;
    wxSize size = GetClientSize();
    model.SetClient({size.x, size.y});
    model.SetScrollPosition(ScrollPosition());
    return model.IsPointInImage(client, GetViewEnvironment().handleHalfSize);
}

ViewRect CScopeView::GetSelectionClientRect() const {
    return SelectionToClient(m_selRect, OverlayZoom(), OverlayDisplayRect());
}

// A new virtual size can bring or remove scroll bars, so the steps are worked out after it.
void CScopeView::ApplyScrollSizes() {
    ViewSize d = m_model.DisplayedSize();
    SetVirtualSize(d.cx, d.cy);
    UpdateScrollSteps();
}

void CScopeView::ScrollToPosition(ViewPoint position) {
    Scroll(position.x, position.y);
    // Read back from the window, which may stop short of the requested position; the model has to
    // hold the one reached.
    m_model.SetScrollPosition(ScrollPosition());
}

void CScopeView::SetZoom(ZoomRatio ratio) {
    ratio = ClampZoom(ratio);
    if (IsLive()) {
        // The live frame owns the live zoom: it shows the video at the ratio.
        m_model.StoreZoom(ratio);
        if (m_frame) m_frame->ApplyLiveZoom(ratio, false);
        return;
    }
    // With an image the model decides whether the ratio changes anything, and an unchanged zoom
    // skips the layout. Without one the ratio is just stored. The notices below go out in both
    // cases.
    if (m_image) {
        SyncModelFromWindow();
        if (m_model.ApplyZoom(ratio)) {
            InvalidateDisplayCache();
            // Taken before the virtual size changes, because the window may move its scroll
            // position then. The scroll comes last, since the new size has to be in place for the
            // target to be reachable.
            ViewPoint target = m_model.ScrollPosition();
            ApplyScrollSizes();
            ScrollToPosition(target);
            SyncRulersToScroll();
            if (m_frame) m_frame->UpdateToolbarZoom(ratio);
            Refresh(false);
        }
    } else {
        m_model.StoreZoom(ratio);
    }
    OnZoomChanged();
    SyncSelectionRecord();
    if (m_frame) m_frame->OnViewZoom(ratio);
}

void CScopeView::ZoomToFit(int mode) {
    // Every fit of a live video fits it whole into the window.
    if (IsLive()) {
        // A frame that reports no live zoom has nothing to fit yet.
        if (m_frame && m_frame->LiveZoom()) m_frame->ApplyLiveZoom({}, true);
        return;
    }
    if (!m_image) return;
    SyncModelFromWindow();
    FitInput in;
    in.picture = m_model.Picture();
    in.client = m_model.Client();
    in.hasHorizontalBar = HasScrollbar(wxHORIZONTAL);
    in.hasVerticalBar = HasScrollbar(wxVERTICAL);
    in.horizontalBarHeight = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    in.verticalBarWidth = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    // A fit is a whole percentage, so 37 becomes the ratio 37 to 100. No result leaves the zoom as
    // it is.
    if (auto percent = FitZoomPercent(in, mode)) SetZoom({*percent, 100});
}

void CScopeView::SetZoomPercent(int percent) {
    if (!CommandZoom()) return;
    // Negative values are fit modes and go to ZoomToFit unchanged, while 150 sets the ratio 150 to
    // 100.
    if (percent < 0) return ZoomToFit(percent);
    SetZoom({percent, 100});
}

// The zoom that commands may work on, or nothing when there is no source image, no frame or no
// live zoom; SetZoomPercent uses that to do nothing.
std::optional<ZoomRatio> CScopeView::CommandZoom() const {
    if (IsLive()) return m_frame ? m_frame->LiveZoom() : std::nullopt;
    if (!HasSource()) return std::nullopt;
    return Zoom();
}

void CScopeView::ScrollBy(ViewSize delta) {
    SyncModelFromWindow();
    auto target = m_model.PanTarget(delta);
    // No target means the picture does not move, so no one is told of a scroll.
    if (!target) return;
    ScrollToPosition(*target);
    OnScrollPositionChanged(false);
}

void CScopeView::OnScrollPositionChanged(bool force) {
    ViewPoint position = ScrollPosition();
    // m_scrollPos is the position last passed on, so a second report of the same one stops here
    // unless forced.
    if (!force && position == m_scrollPos) return;
    m_scrollPos = position;
    m_model.SetScrollPosition(position);
    // A picture uploaded in visible parts follows the scroll.
    if (GraphicsPictureIsPartial()) m_gcBitmapDirty = true;
    SyncSelectionRecord();
    SyncRulersToScroll();
}

void CScopeView::UpdateScrollSteps() {
    wxSize client = GetClientSize();
    // A client width of 800 gives a page step of 400 and a line step of 40. Below 20 pixels the
    // old step stays, because the division would give 0, which OnScrollWin takes for a thumb or
    // end event.
    if (HasScrollbar(wxHORIZONTAL) && client.x >= 20)
        m_pageStep.cx = client.x / 2, m_lineStep.cx = client.x / 20;
    if (HasScrollbar(wxVERTICAL) && client.y >= 20)
        m_pageStep.cy = client.y / 2, m_lineStep.cy = client.y / 20;
}

void CScopeView::SyncRulersToScroll() {
    if (!m_frame) return;
    SyncModelFromWindow();
    ViewPoint origin = m_model.ImageOrigin();
    // The model's origin is relative to the client area; the offset makes it relative to the whole
    // window before the frame gets it.
    wxPoint offset = GetClientAreaOrigin();
    m_frame->OnImageOrigin({origin.x + offset.x, origin.y + offset.y});
}

// Bit 1 stands for a new picture size and bit 2 for a new resolution, so 3 brings both up to date.
// With neither, the caches, the repaint and the dependent displays are still refreshed.
void CScopeView::UpdateImageLayout(unsigned flags) {
    InvalidateDisplayCache();
    SyncModelFromWindow();
    const bool measuring = !GetViewEnvironment().astronomy;
    if (measuring && !IsLive() && HasImage()) m_layers.SetImage(m_image.get());
    if (m_image && measuring) {
        const BitmapInfoHeader& h = *DibHeader(m_image.get());
        if (flags & 1) m_layers.SetImageRect({0, 0, h.biWidth, int32_t(DibHeight(h))});
        if (flags & 2) m_layers.SetResolution(m_document.Info().Resolution());
    }
    if (m_image && (flags & 2) && m_frame) m_frame->SetRulerResolution(m_document.Info().Resolution());
    if (flags & 1) {
        ResetGreyArea();
        // Comes before the ruler update, since scroll bars that appear or go change the client
        // area and with it the image origin.
        ApplyScrollSizes();
        SyncSelectionRecord();
        SyncRulersToScroll();
        if (m_frame) m_frame->UpdateToolbarZoom(m_model.Zoom());
    }
    Refresh(false);
    EndSegmentation();
    RefreshHistogramPane();
    ProfileDlgRefreshIfTracking(this);
}

void CScopeView::OnImageModified(bool redraw) {
    InvalidateDisplayCache();
    if (!GetViewEnvironment().astronomy) m_layers.SetImage(m_image.get());
    // Without redraw the caches are dropped and the layers get the picture, but the document is
    // not marked as changed and nothing is repainted.
    if (!redraw) return;
    m_document.MarkImageModified();
    Refresh(false);
    EndSegmentation();
    RefreshHistogramPane();
    ProfileDlgRefreshIfTracking(this);
}

// The picture can be cached in two forms, the display cache and the graphics bitmap, and both
// become stale together; compare views are told as well.
void CScopeView::InvalidateDisplayCache() {
    m_displayCache.Invalidate();
    m_gcBitmapDirty = true;
    NotifyCompareViewsImageChanged(this);
}

void CScopeView::OnLayersModified() {
    // The counter is shared by all views, so a version number taken from one view cannot turn up
    // again in another.
    static uint64_t versions = 0;
    m_objectsVersion = ++versions;
    m_document.MarkLayersModified();
    ProfileDlgRefreshIfTracking(this);
}

void CScopeView::UpdateFrameTitle() {
    SetTitle(m_document.FrameTitle());
}

void CScopeView::OnSize(wxSizeEvent& event) {
    event.Skip();
    UpdateScrollSteps();
    SyncRulersToScroll();
    // Scroll bars that come or go after a zoom change move the picture: the tools map clicks anew.
    SyncToolMapping();
    // Put off until the size event has been dealt with, so the restore does not change zoom and
    // scroll in the middle of it.
    if (m_restorePending) CallAfter([this] { RestoreKeptZoomAndScroll(); });
}

void CScopeView::OnScrollWin(wxScrollWinEvent& event) {
    // A live video scrolls as the toolkit scrolls it; its frame paints from the scroll position.
    if (IsLive()) {
        event.Skip();
        return;
    }
    const int orient = event.GetOrientation();
    const wxEventType type = event.GetEventType();
    // Stays 0 for the thumb, top and bottom events, which the toolkit carries out itself.
    int step = 0;
    if (type == wxEVT_SCROLLWIN_LINEUP) step = -LineStep(orient);
    if (type == wxEVT_SCROLLWIN_LINEDOWN) step = LineStep(orient);
    if (type == wxEVT_SCROLLWIN_PAGEUP) step = -PageStep(orient);
    if (type == wxEVT_SCROLLWIN_PAGEDOWN) step = PageStep(orient);
    if (step == 0) {
        // Thumb and end positions are the toolkit's; the view follows once it has scrolled.
        event.Skip();
        CallAfter([this] { OnScrollPositionChanged(false); });
        return;
    }
    // Line and page steps are scrolled here without Skip, or the toolkit would add a step of its
    // own. The target is limited by the freshly synced model, and the rulers and selection record
    // follow at once.
    ViewPoint p = ScrollPosition();
    if (orient == wxHORIZONTAL)
        p.x += step;
    else
        p.y += step;
    SyncModelFromWindow();
    ScrollToPosition(m_model.ClampScroll(p));
    OnScrollPositionChanged(false);
}
