// CompareView.cpp - drawing, zoom, panning and the commands of the image comparison.
#include "view/compare/CompareView.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

#include "commands/CommandNames.h"
#include "view/DibImage.h"
#include "view/GraphicsSupport.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

namespace {

// Shows two or four images in one window with a single zoom and scroll position shared by the
// cells. Mouse, keyboard, scroll bars and menu commands end in SetZoom, ScrollBy or OnScrollBar,
// which change m_zoom or m_scroll and ask for a repaint. Painting tries the graphics context first
// and falls back to the plain device context, and both take their scaled pictures from
// CellPicture. Created windows register in List, through which the two notify functions reach them
// when a source view changes or goes away.
struct ComparePresetCommand {
    int command;
    int percent;  // negative: a fit mode
};

// Positive entries are percentages, negative ones go to ZoomToFit. Mode -3 has no branch of its
// own in CompareFitPercent, so it takes the smaller ratio and, unlike -4, may enlarge the images.
constexpr ComparePresetCommand kComparePresets[] = {
    {kCmdZoomPreset100, 100}, {kCmdActualSize, 100},  {kCmdZoom100, 100},     {kCmdZoomPreset50, 50},
    {kCmdZoom50, 50},         {kCmdZoomPreset33, 33}, {kCmdZoomPreset25, 25}, {kCmdZoom25, 25},
    {kCmdZoomPreset20, 20},   {kCmdZoom20, 20},       {kCmdZoom10, 10},       {kCmdZoom75, 75},
    {kCmdZoom150, 150},       {kCmdZoom200, 200},     {kCmdZoom300, 300},     {kCmdZoom400, 400},
    {kCmdFitToWidth, -1},     {kCmdFitToHeight, -2},  {kCmdBestFit, -3},      {kCmdFitToWindow, -3},
    {kCmdZoomPresetFit, -3}};

// Red goes into the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
uint32_t ColourToCompareRef(const wxColour& colour) {
    return uint32_t(colour.Red()) | uint32_t(colour.Green()) << 8 | uint32_t(colour.Blue()) << 16;
}

int CompareSplitterWidth(const wxWindow* window) {
    // GetMetric gives -1 where the platform has no such metric; the lower bound of 4 covers that
    // too.
    return std::max(wxSystemSettings::GetMetric(wxSYS_FRAMESIZE_X, window), 4);
}

}  // namespace

// The list holds plain pointers and owns nothing; Create adds a window and the destructor removes
// it.
std::vector<CCompareView*>& CCompareView::List() {
    static std::vector<CCompareView*> views;
    return views;
}

CCompareView::CCompareView() = default;

CCompareView::~CCompareView() {
    auto& list = List();
    // Without this the notify functions would call into a destroyed window. For a window that
    // never got registered the erased range is empty.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool CCompareView::Create(wxWindow* parent, wxWindowID id) {
    if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize,
                          wxBORDER_SIMPLE | wxWANTS_CHARS | wxHSCROLL | wxVSCROLL))
        return false;
    // The paint handler fills the background itself, so the system must not erase it first, which
    // would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    List().push_back(this);
    Bind(wxEVT_PAINT, &CCompareView::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        // Sources set before the window had its size are fitted once it has one.
        if (m_fitPending && !CellLayout().client.IsEmpty()) {
            // The fit happens once; later size changes keep the zoom.
            m_fitPending = false;
            ZoomToFit(-4);
        }
        // Showing or hiding a bar changes the client area and with it the scroll limit. The first
        // call settles the bars, the clamp uses the resulting area, and the second call passes the
        // clamped position to the bars.
        UpdateScrollBars();
        ClampScroll();
        UpdateScrollBars();
        Refresh(false);
    });
    Bind(wxEVT_SCROLLWIN_LINEUP, &CCompareView::OnScrollBar, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &CCompareView::OnScrollBar, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &CCompareView::OnScrollBar, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CCompareView::OnScrollBar, this);
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CCompareView::OnScrollBar, this);
    Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &CCompareView::OnScrollBar, this);
    Bind(wxEVT_SCROLLWIN_TOP, &CCompareView::OnScrollBar, this);
    Bind(wxEVT_SCROLLWIN_BOTTOM, &CCompareView::OnScrollBar, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        SetFocus();
        const ViewPoint max = CompareMaxScroll(CellLayout(), m_imageSize, m_zoom);
        // With nothing to scroll, the mouse is not captured and no panning starts.
        if (max.x == 0 && max.y == 0) return;
        m_panning = true;
        m_panFrom = e.GetPosition();
        SetCursor(wxCursor(wxCURSOR_HAND));
        CaptureMouse();
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
        if (!m_panning) return;
        const wxPoint p = e.GetPosition();
        // The image follows the pointer: moving from x 100 to 110 scrolls by -10. The start point
        // then moves along, so each event adds its own step.
        ScrollBy({m_panFrom.x - p.x, m_panFrom.y - p.y});
        m_panFrom = p;
    });
    // Shared by button release and capture loss. After a loss the window no longer has the
    // capture, and releasing it again would be an error, hence the HasCapture test.
    auto endPan = [this] {
        if (!m_panning) return;
        m_panning = false;
        if (HasCapture()) ReleaseMouse();
        SetCursor(wxNullCursor);
    };
    Bind(wxEVT_LEFT_UP, [endPan](wxMouseEvent&) { endPan(); });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [endPan](wxMouseCaptureLostEvent&) { endPan(); });
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
        // With ctrlZoom off the wheel zooms directly; with it on, zooming needs Ctrl and the bare
        // wheel scrolls.
        if (!GetViewEnvironment().ctrlZoom || e.ControlDown()) {
            if (e.GetWheelRotation() > 0)
                ZoomIn();
            else if (e.GetWheelRotation() < 0)
                ZoomOut();
            return;
        }
        // A twentieth of the cell height per event: 30 pixels for a cell of 600, upwards for a
        // positive rotation.
        const int step = CellLayout().CellHeight() / 20 * (e.GetWheelRotation() > 0 ? -1 : 1);
        ScrollBy({0, step});
    });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        switch (e.GetKeyCode()) {
            case WXK_HOME:
                // Home and End rely on ClampScroll to cut the oversized step: with a largest
                // scroll of 600, End stops at 600.
                ScrollBy({-(1 << 20), 0});
                break;
            case WXK_END:
                ScrollBy({1 << 20, 0});
                break;
            case WXK_PAGEUP:
                ScrollBy({0, -CellLayout().CellHeight() / 2});
                break;
            case WXK_PAGEDOWN:
                ScrollBy({0, CellLayout().CellHeight() / 2});
                break;
            default:
                e.Skip();
        }
    });
    BindCompareCommands();
    return true;
}

void CCompareView::BindCompareCommands() {
    for (const auto& preset : kComparePresets) {
        const int percent = preset.percent;
        Bind(
            wxEVT_MENU,
            [this, percent](wxCommandEvent&) {
                if (percent < 0)
                    ZoomToFit(percent);
                else
                    SetZoom({percent, 100});
            },
            preset.command);
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(true); }, preset.command);
    }
    // Handlers bound later are asked first, and this one does not skip, so it takes the place of
    // the always enabled handler the loop bound for the same command.
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) {
            e.Enable(!(m_zoom == ZoomRatio{1, 1}));
        },
        kCmdActualSize);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ZoomIn(); }, kCmdZoomIn);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ZoomOut(); }, kCmdZoomOut);
    // Uses the same step function as ZoomIn, so the command is disabled exactly where ZoomIn would
    // do nothing.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(ZoomStepIn(m_zoom).has_value()); },
        kCmdZoomIn);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(ZoomStepOut(m_zoom).has_value()); },
        kCmdZoomOut);
    // Panning is the only tool of the comparison.
    Bind(
        wxEVT_MENU, [](wxCommandEvent&) {}, kCmdTrack);
    Bind(
        wxEVT_UPDATE_UI,
        [](wxUpdateUIEvent& e) {
            e.Enable(true);
            e.Check(true);
        },
        kCmdTrack);
}

CompareLayout CCompareView::CellLayout() const {
    const wxSize size = GetClientSize();
    // The client size excludes visible scroll bars, so the layout must be taken anew after they
    // change. Any number of sources other than four gets the two-cell layout.
    return {{0, 0, size.x, size.y}, CompareSplitterWidth(this), m_sources.size() == 4 ? 4 : 2};
}

void CCompareView::SetSources(std::vector<CScopeView*> sources) {
    m_sources = std::move(sources);
    // Decided once per set of sources; a changed setting takes effect with the next call.
    m_graphicsMode = GetViewEnvironment().graphicsDrawing && IsDirect2DReady();
    m_imageSize = {};
    // The first source sets the size for the whole comparison; CellPicture leaves out sources that
    // differ from it.
    if (!m_sources.empty() && m_sources.front() && m_sources.front()->Image()) {
        const BitmapInfoHeader& h = *DibHeader(m_sources.front()->Image());
        m_imageSize = {h.biWidth, int(DibHeight(h))};
    }
    m_scroll = {};
    // In a window without a size the cell width is negative, (0 - 4) / 2 = -2, so the fit below
    // finds no percentage and changes nothing. The flag lets the size handler repeat it.
    m_fitPending = CellLayout().client.IsEmpty();
    ZoomToFit(-4);
    Refresh(false);
}

void CCompareView::SetZoom(ZoomRatio ratio) {
    ratio = ClampZoom(ratio);
    // Compares by cross multiplication, so equal ratios in different terms match: 1/2 and 50/100
    // both give 100. An unchanged zoom causes no repaint and no listener call.
    if (int64_t(ratio.num) * m_zoom.den == int64_t(ratio.den) * m_zoom.num) return;
    const CompareLayout layout = CellLayout();
    // Needs the old zoom as well as the new one, so it must run before m_zoom is assigned.
    m_scroll = CompareScrollKeepingCentre(layout, layout, m_imageSize, m_scroll, m_zoom, ratio);
    m_zoom = ratio;
    UpdateScrollBars();
    // The centred position can lie beyond the new limit, and the bars just updated may have
    // changed the cell size.
    ClampScroll();
    UpdateScrollBars();
    // Called last, when zoom and scroll position agree with each other.
    if (m_zoomListener) m_zoomListener(m_zoom);
    Refresh(false);
}

void CCompareView::ZoomToFit(int mode) {
    // Without a usable percentage, as for an empty image size, the current zoom stays.
    if (auto percent = CompareFitPercent(CellLayout(), m_imageSize, mode)) SetZoom({*percent, 100});
}

void CCompareView::ZoomIn() {
    if (auto step = ZoomStepIn(m_zoom)) SetZoom(*step);
}

void CCompareView::ZoomOut() {
    if (auto step = ZoomStepOut(m_zoom)) SetZoom(*step);
}

void CCompareView::ScrollBy(ViewSize delta) {
    const ViewPoint before = m_scroll;
    m_scroll.x += delta.cx;
    m_scroll.y += delta.cy;
    ClampScroll();
    // A step fully cut off at the border needs no repaint.
    if (m_scroll == before) return;
    UpdateScrollBars();
    Refresh(false);
}

void CCompareView::UpdateScrollBars() {
    const CompareLayout layout = CellLayout();
    const ViewSize zoomed = CompareZoomedSize(m_imageSize, m_zoom);
    ViewPoint max = CompareMaxScroll(layout, m_imageSize, m_zoom);
    // A window not yet laid out has no room for its scroll bars: the toolkit cannot size bars shown there.
    const wxSize size = GetSize();
    const int bar = std::max(wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this),
                             wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
    if (size.x <= 2 * bar || size.y <= 2 * bar) max = {0, 0};
    // The thumb is one cell, not the whole window, so that range less thumb equals the largest
    // scroll: a zoomed width of 1000 and a cell of 400 allow 0..600. A range of 0 hides the bar.
    if (max.x > 0)
        SetScrollbar(wxHORIZONTAL, m_scroll.x, std::min(zoomed.cx, layout.CellWidth()), zoomed.cx);
    else
        SetScrollbar(wxHORIZONTAL, 0, 0, 0);
    if (max.y > 0)
        SetScrollbar(wxVERTICAL, m_scroll.y, std::min(zoomed.cy, layout.CellHeight()), zoomed.cy);
    else
        SetScrollbar(wxVERTICAL, 0, 0, 0);
}

void CCompareView::OnScrollBar(wxScrollWinEvent& event) {
    const int orient = event.GetOrientation();
    const int page = GetScrollThumb(orient);
    const int range = GetScrollRange(orient);
    if (range <= page) return;
    // A reference into m_scroll, so assigning it below moves the image along this axis.
    int& position = orient == wxHORIZONTAL ? m_scroll.x : m_scroll.y;
    int target = position;
    const wxEventType type = event.GetEventType();
    // A line is a twentieth and a page half of the visible part: 20 and 200 pixels for a thumb of
    // 400.
    if (type == wxEVT_SCROLLWIN_LINEUP) target -= page / 20;
    if (type == wxEVT_SCROLLWIN_LINEDOWN) target += page / 20;
    if (type == wxEVT_SCROLLWIN_PAGEUP) target -= page / 2;
    if (type == wxEVT_SCROLLWIN_PAGEDOWN) target += page / 2;
    if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE)
        target = event.GetPosition();
    if (type == wxEVT_SCROLLWIN_TOP) target = 0;
    // Deliberately past the end; the limit below brings it back to range - page.
    if (type == wxEVT_SCROLLWIN_BOTTOM) target = range;
    target = std::max(0, page > 1 ? std::min(target, range - page) : target);
    if (target == position) return;
    position = target;
    SetScrollPos(orient, position);
    Refresh(false);
}

void CCompareView::ClampScroll() {
    // The maximum is at least 0, as std::clamp requires, and it is 0 where the image fits, which
    // resets that axis.
    const ViewPoint max = CompareMaxScroll(CellLayout(), m_imageSize, m_zoom);
    m_scroll.x = std::clamp(m_scroll.x, 0, max.x);
    m_scroll.y = std::clamp(m_scroll.y, 0, max.y);
}

void CCompareView::SourceDestroyed(CScopeView* view) {
    bool shown = false;
    for (CScopeView*& source : m_sources) {
        if (source != view) continue;
        // The entry is cleared rather than erased, so the remaining images keep their cells. The
        // loop goes on because a view may be listed more than once.
        source = nullptr;
        shown = true;
    }
    if (!shown) return;
    const auto left = std::count_if(m_sources.begin(), m_sources.end(), [](CScopeView* v) { return v; });
    if (left < 2) {
        // Closing is put off until the current event is done. Closing here could destroy this
        // window, whose destructor changes the very list NotifyCompareViewsDestroyed is walking
        // through.
        if (wxWindow* frame = GetParent()) frame->CallAfter([frame] { frame->Close(); });
        return;
    }
    Refresh(false);
}

// Gives the visible part of source n at its drawn size, or an invalid image when there is nothing
// to draw; the position is set just on success.
wxImage CCompareView::CellPicture(size_t n, const CompareLayout& layout, wxPoint& at) const {
    const CScopeView* source = m_sources[n];
    if (!source || !source->Image()) return {};
    const BitmapInfoHeader& h = *DibHeader(source->Image());
    // A source's image may have been replaced by one of another size since SetSources; its cell
    // then stays blank.
    if (h.biWidth != m_imageSize.cx || int(DibHeight(h)) != m_imageSize.cy) return {};
    const CompareCell cell = GetCompareCell(layout, int(n), CompareZoomedSize(m_imageSize, m_zoom));
    const ViewRect part =
        GetCompareSourceRect({cell.image.Width(), cell.image.Height()}, m_scroll, m_zoom, m_imageSize);
    if (part.IsEmpty()) return {};
    // Stored rows run bottom-up.
    const ViewRect stored{part.left, m_imageSize.cy - part.bottom, part.right, m_imageSize.cy - part.top};
    wxImage picture = DibPartToImage(source->Image(), stored);
    if (!picture.IsOk()) return {};
    // Whole image pixels set the drawn size, so it may fall short of the cell: at 300 percent a
    // cell of 400 shows 133 image pixels, drawn 399 wide. Stretching them to 400 would distort the
    // scale.
    const int width = std::min(cell.image.Width(), CompareZoomedSize({part.Width(), 0}, m_zoom).cx);
    const int height = std::min(cell.image.Height(), CompareZoomedSize({0, part.Height()}, m_zoom).cy);
    if (width <= 0 || height <= 0) return {};
    // At 100 percent the sizes already match and the pixels are drawn unchanged.
    if (picture.GetWidth() != width || picture.GetHeight() != height)
        picture.Rescale(width, height, wxIMAGE_QUALITY_NORMAL);
    at = wxPoint(cell.image.left, cell.image.top);
    return picture;
}

bool CCompareView::HasCells(const CompareLayout& layout) const {
    // A client area no larger than the splitter would give cells of zero or negative size.
    return !m_sources.empty() && layout.client.Width() > layout.splitter &&
           layout.client.Height() > layout.splitter;
}

void CCompareView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // DrawGraphics reports failure before it has drawn anything, so the fallback starts on an
    // untouched surface.
    if (m_graphicsMode && DrawGraphics(dc)) return;
    DrawDc(dc);
}

void CCompareView::DrawDc(wxDC& dc) {
    const wxColour workspace = GetViewBackgroundColor();
    dc.SetBackground(wxBrush(workspace));
    dc.Clear();
    const CompareLayout layout = CellLayout();
    if (!HasCells(layout)) return;
    // The splitter bars in the button face with a raised edge.
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // DrawLine leaves out its end point, hence the + 1. The shadow lines come last and take the
    // corners they share with the highlight.
    auto drawBar = [&](const wxRect& bar) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(face));
        dc.DrawRectangle(bar);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT)));
        dc.DrawLine(bar.GetLeft(), bar.GetTop(), bar.GetLeft(), bar.GetBottom() + 1);
        dc.DrawLine(bar.GetLeft(), bar.GetTop(), bar.GetRight() + 1, bar.GetTop());
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
        dc.DrawLine(bar.GetRight(), bar.GetTop(), bar.GetRight(), bar.GetBottom() + 1);
        dc.DrawLine(bar.GetLeft(), bar.GetBottom(), bar.GetRight() + 1, bar.GetBottom());
    };
    for (const ViewRect& bar : CompareSplitterBars(layout))
        drawBar(wxRect(bar.left, bar.top, bar.Width(), bar.Height()));
    for (size_t n = 0; n < m_sources.size() && n < 4; ++n) {
        wxPoint at;
        const wxImage picture = CellPicture(n, layout, at);
        if (picture.IsOk()) dc.DrawBitmap(wxBitmap(picture), at);
    }
}

bool CCompareView::DrawGraphics(wxDC& target) {
    std::unique_ptr<wxGraphicsContext> gc = CreateGraphicsContextFor(target);
    if (!gc) return false;
    const uint32_t workspace = ColourToCompareRef(GetViewBackgroundColor());
    const CompareLayout layout = CellLayout();
    const wxSize size = GetClientSize();
    if (!HasCells(layout)) {
        D2DFillRect(*gc, {0, 0, size.x, size.y}, workspace);
        return true;
    }
    // The splitter bars in the button face, outlined sunken with a face-coloured line inside.
    const uint32_t face = ColourToCompareRef(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    const uint32_t shadow = ColourToCompareRef(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW));
    const uint32_t highlight = ColourToCompareRef(wxSystemSettings::GetColour(wxSYS_COLOUR_3DHIGHLIGHT));
    for (const ViewRect& bar : CompareSplitterBars(layout)) {
        D2DFillRect(*gc, bar, face);
        D2DFrameRect(*gc, bar, shadow, highlight);
        D2DFrameRect(*gc, {bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1}, face, face);
    }
    const ViewSize zoomed = CompareZoomedSize(m_imageSize, m_zoom);
    for (size_t n = 0; n < m_sources.size() && n < 4; ++n) {
        const CompareCell cell = GetCompareCell(layout, int(n), zoomed);
        // This path does not clear the window first, so each cell is filled here, including one
        // whose picture is missing.
        D2DFillRect(*gc, cell.cell, workspace);
        wxPoint at;
        const wxImage picture = CellPicture(n, layout, at);
        if (!picture.IsOk()) continue;
        const wxGraphicsBitmap bitmap = CreateGraphicsBitmap(picture);
        if (!bitmap.IsNull()) gc->DrawBitmap(bitmap, at.x, at.y, picture.GetWidth(), picture.GetHeight());
    }
    return true;
}

// Walking the list directly works because SourceDestroyed defers the closing and leaves the list
// alone.
void NotifyCompareViewsDestroyed(CScopeView* view) {
    for (CCompareView* compare : CCompareView::List())
        compare->SourceDestroyed(view);
}

// Repaints without reading the image size again, so zoom and scroll position stay as they are.
void NotifyCompareViewsImageChanged(CScopeView* view) {
    for (CCompareView* compare : CCompareView::List()) {
        const auto& sources = compare->Sources();
        if (std::find(sources.begin(), sources.end(), view) != sources.end()) compare->Refresh(false);
    }
}
