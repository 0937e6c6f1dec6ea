// ScopeViewDraw.cpp - painting of the image view: background bands, the picture, overlays and selection.
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <cstdio>

#include "count/CountManualDlg.h"
#include "measure/layers/CurrentTool.h"
#include "measure/layers/MouseTool.h"
#include "view/DibImage.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

namespace {

// Turns two corners given in any order into a rectangle whose left and top are the smaller values.
// A drag from (50, 20) to (10, 80) gives {10, 20, 50, 80}. Without this, a drag up or to the left
// would have a negative width or height.
ViewRect Normalised(ViewPoint a, ViewPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void FillBand(wxDC& dc, const ViewRect& band) {
    if (!band.IsEmpty()) dc.DrawRectangle(band.left, band.top, band.Width(), band.Height());
}

// The bitmap in `memory` holds just the visible part, so the source position is the band's
// position less the corner of `visible`. With visible starting at (40, 30), a band at (40, 130) is
// read from (0, 100). Both device origins must be at zero when this runs, since Blit takes logical
// coordinates on both sides.
void CopyBand(wxDC& window, wxMemoryDC& memory, const ViewRect& band, const ViewRect& visible) {
    if (band.IsEmpty()) return;
    window.Blit(band.left, band.top, band.Width(), band.Height(), &memory, band.left - visible.left,
                band.top - visible.top);
}

}  // namespace

wxColour GetViewBackgroundColor() {
    return wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE);
}

// Fills the area in up to four bands that don't overlap: full width above and below the hole, then
// the pieces left and right of it. For area {0, 0, 100, 100} and hole {20, 30, 60, 70} these are
// rows 0 to 30, rows 70 to 100, and within rows 30 to 70 the columns 0 to 20 and 60 to 100. The
// hole is never painted, so what stands there does not flicker.
void FillRectExcluding(wxDC& dc, const wxBrush& brush, const ViewRect& area, const ViewRect& hole) {
    dc.SetBrush(brush);
    dc.SetPen(*wxTRANSPARENT_PEN);
    ViewRect h = area.Intersect(hole);
    // A hole that misses the area leaves nothing to spare, so the area is filled in one piece.
    if (h.IsEmpty()) return FillBand(dc, area);
    FillBand(dc, {area.left, area.top, area.right, h.top});
    FillBand(dc, {area.left, h.bottom, area.right, area.bottom});
    FillBand(dc, {area.left, h.top, h.left, h.bottom});
    FillBand(dc, {h.right, h.top, area.right, h.bottom});
}

// Codes 1 to 8 run clockwise from the top-left handle, one more than the index in the `centres`
// array of the selection drawing. Opposite handles are four apart and share a cursor, as 3 (top
// right) and 7 (bottom left) do. Code 0 gets the move cursor and other codes the null cursor.
wxCursor GetTrackerHandleCursor(int code) {
    switch (code) {
        case 0:
            return wxCursor(wxCURSOR_SIZING);
        case 1:
        case 5:
            return wxCursor(wxCURSOR_SIZENWSE);
        case 2:
        case 6:
            return wxCursor(wxCURSOR_SIZENS);
        case 3:
        case 7:
            return wxCursor(wxCURSOR_SIZENESW);
        case 4:
        case 8:
            return wxCursor(wxCURSOR_SIZEWE);
        default:
            return wxNullCursor;
    }
}

void CScopeView::OnPaint(wxPaintEvent&) {
    // A paint handler has to create its wxPaintDC even when it draws little, or the window's
    // damaged area stays invalid.
    wxPaintDC dc(this);
    SyncToolMapping();
    // DrawGraphics applies the scroll offset itself, so it is tried before DoPrepareDC shifts the
    // origin. When it returns false it has drawn nothing, and the plain DC path below paints the
    // whole view.
    if (m_gcEnabled && !IsLive() && DrawGraphics(dc)) return;
    DoPrepareDC(dc);
    EraseBackgroundBands(dc);
    OnDraw(dc);
}

// Gives the select tool's drag rectangle in client pixels, with the corners put in order. The
// return value decides whether there is a band to draw: `client` is also written when the
// rectangle turns out empty and the result is false.
bool CScopeView::ObjectBandRect(ViewRect& client) const {
    // The select tool holds the mouse of the view whose objects it is selecting.
    const auto* tool = m_tool == ToolMeasure ? dynamic_cast<const CSelectTool*>(GetCurrentTool()) : nullptr;
    if (!tool || !tool->tracking || tool->mode != kSelectBandMode || !HasCapture()) return false;
    client =
        Normalised({tool->startPoint.x, tool->startPoint.y}, {tool->currentPoint.x, tool->currentPoint.y});
    return !client.IsEmpty();
}

// Draws in client pixels and leaves the device origin at zero when there is a band. Callers
// therefore run it after everything that needs the scroll offset.
void CScopeView::DrawObjectBand(wxDC& dc) {
    ViewRect band;
    if (!ObjectBandRect(band)) return;
    dc.SetDeviceOrigin(0, 0);
    dc.SetPen(m_selectionPen);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(band.left, band.top, band.Width(), band.Height());
}

void CScopeView::OnDraw(wxDC& dc) {
    // A frame on a hidden tab paints nothing.
    if (!IsShownOnScreen()) return;
    auto start = std::chrono::steady_clock::now();
    if (!IsLive() && m_image) {
        // Overlays are drawn only on the composite route. The direct route puts the bare picture
        // on the window and saves the intermediate bitmap.
        if (NeedsOverlayComposite())
            DrawCompositeGdi(dc);
        else
            DrawDirectGdi(dc);
    }
    // Guide lines still need the scrolled origin, so they come before DrawObjectBand, which may
    // reset it.
    DrawGuideLinesGdi(dc);
    DrawObjectBand(dc);
    if (m_topDrawing) {
        dc.SetDeviceOrigin(0, 0);
        m_topDrawing(dc);
    }
    LogDrawTiming(start);
}

void CScopeView::DrawLiveLayersGdi(wxDC& dc) {
    if (!IsLive() || !CanMeasure()) return;
    SyncToolMapping();
    const ViewRect& picture = m_liveDisplay;
    {
        // The clip ends with this block. The object band drawn after it is not cut at the
        // picture's edge.
        wxDCClipper clip(dc, wxRect(picture.left, picture.top, picture.Width(), picture.Height()));
        // The objects draw from the picture's corner.
        const wxPoint origin = dc.GetDeviceOrigin();
        dc.SetDeviceOrigin(origin.x + picture.left, origin.y + picture.top);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        m_layers.DrawForOutput(&dc, false, 0, 0);
        dc.SetDeviceOrigin(origin.x, origin.y);
    }
    DrawObjectBand(dc);
}

// Decides whether OnDraw takes the composite route. DrawDirectGdi paints no overlays, so an
// overlay added to DrawCompositeGdi needs a condition here too; otherwise it shows only when
// something else happens to force the composite.
bool CScopeView::NeedsOverlayComposite() const {
    if (m_flags & (kFlagSelectionShown | kFlagRubberBandShown)) return true;
    if ((m_kind == LiveCamera && m_reticle != 0) || m_tool == ToolPipette) return true;
    if (m_gridMode == GridAuto) return true;
    if ((m_gridMode == GridManual || m_gridMode == GridDivide) && !m_gridLines.empty()) return true;
    if (m_gridDrag) return true;
    if (m_calibDlg || m_greyCalibration) return true;
    if (m_manualDlg && !m_manualDlg->Categories().empty()) return true;
    // The composite skips measurement objects in astronomy mode, so they don't count here either.
    if (!GetViewEnvironment().astronomy) {
        for (const auto& layer : m_layers.Layers())
            if (layer->IsVisible() && !layer->objects.empty()) return true;
    }
    return false;
}

VisibleSource CScopeView::GetVisibleSourceRect(const ViewRect& display, const ViewRect& client) const {
    const BitmapInfoHeader* h = m_image ? DibHeader(m_image.get()) : nullptr;
    // Without an image the picture size is zero by zero.
    ViewSize picture = h ? ViewSize{h->biWidth, int(DibHeight(*h))} : ViewSize{};
    return ::GetVisibleSourceRect(display, client, picture, ScrollPosition(), m_model.Zoom());
}

// Draws the `src` part of the image into `dest`, from the display cache when it has one and from
// the image itself otherwise.
void CScopeView::DrawStillPicture(wxDC& dc, const ViewRect& dest, const ViewRect& src) {
    if (dest.IsEmpty()) return;
    const uint8_t* image = m_image.get();
    if (m_cacheEnabled) {
        const ViewEnvironment& env = GetViewEnvironment();
        m_displayCache.Refresh(image, dest.Width(), dest.Height(), src,
                               {env.imageInterp, env.displayCacheLimit});
    }
    const uint8_t* cache = m_displayCache.Get();
    wxImage picture;
    // An unscaled cache covers the image pixel for pixel, so `src` applies to it unchanged. A
    // scaled one already holds the wanted part at display size and is read whole.
    if (cache && m_displayCache.IsUnscaled(image))
        picture = DibPartToImage(cache, src);
    else if (cache)
        picture = DibPartToImage(cache, {0, 0, DibHeader(cache)->biWidth, DibHeader(cache)->biHeight});
    else
        picture = DibPartToImage(image, src);
    if (!picture.IsOk()) return;
    // Covers the case where the pixels did not come at the target size, such as those read
    // straight from the image at a zoom other than 1:1.
    if (picture.GetWidth() != dest.Width() || picture.GetHeight() != dest.Height())
        picture.Rescale(dest.Width(), dest.Height(), wxIMAGE_QUALITY_NEAREST);
    dc.DrawBitmap(wxBitmap(picture), dest.left, dest.top);
}

void CScopeView::DrawDirectGdi(wxDC& dc) {
    ViewRect display = GetImageDisplayRect();
    wxSize size = GetClientSize();
    VisibleSource vis = GetVisibleSourceRect(display, {0, 0, size.x, size.y});
    // The visible destination counts from the picture's own corner, so it is moved by the display
    // position before drawing.
    DrawStillPicture(dc, vis.dest.Offset(display.left, display.top), vis.src);
}

// Builds picture and overlays in a bitmap the size of the visible part, then copies it to the
// window in one go, so that overlays don't flicker over the picture.
void CScopeView::DrawCompositeGdi(wxDC& dc) {
    ViewRect display = GetImageDisplayRect();
    wxSize size = GetClientSize();
    const ViewRect client{0, 0, size.x, size.y};
    const ViewRect visible = client.Intersect(display);
    if (visible.IsEmpty()) return;
    wxBitmap composite(visible.Width(), visible.Height());
    if (!composite.IsOk()) return;
    wxMemoryDC memory(composite);
    if (!memory.IsOk()) return;

    // The composite starts at the visible part's top-left; the window's scroll offset carries over.
    const wxPoint origin = dc.GetDeviceOrigin();
    memory.SetDeviceOrigin(origin.x, origin.y);
    VisibleSource vis = GetVisibleSourceRect(display, client);
    if (ShouldDrawImage()) {
        DrawStillPicture(memory, vis.dest, vis.src);
        DrawCustomGdi(dc, visible);
    } else {
        DrawCustomGdi(memory, visible);
    }

    // Measurement objects in image-display coordinates.
    if (!GetViewEnvironment().astronomy) {
        memory.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        m_layers.DrawForOutput(&memory, false, 0, 0);
    }

    // Overlays placed in view coordinates.
    memory.SetDeviceOrigin(origin.x - display.left, origin.y - display.top);
    // Later calls paint over earlier ones. DrawGraphics keeps the same order, and a change here
    // has to be made there too for both paths to look alike.
    DrawSelectionGdi(memory);
    DrawManualGridGdi(memory);
    DrawGridOverlayGdi(memory);
    DrawGreyCalibrationGdi(memory);
    DrawCalibrationGdi(memory);
    DrawPixelReadoutGdi(memory);
    DrawManualMarksGdi(memory);
    // CopyBand reads from the bitmap's own corner, so the overlay offset has to go first.
    memory.SetDeviceOrigin(0, 0);

    dc.SetDeviceOrigin(0, 0);
    ViewRect result;
    int corner = GetResultRect(&result);
    // The part of the result rectangle inside the visible picture is left out of the copy, so
    // whatever occupies it is not painted over.
    ViewRect kept = visible.Intersect(result);
    if (kept.IsEmpty()) {
        CopyBand(dc, memory, visible, visible);
    } else if (corner == 2) {
        CopyBand(dc, memory, {visible.left, visible.top, visible.right, kept.top}, visible);
        CopyBand(dc, memory, {visible.left, kept.top, kept.left, visible.bottom}, visible);
    } else if (corner == 3) {
        CopyBand(dc, memory, {visible.left, kept.bottom, visible.right, visible.bottom}, visible);
        CopyBand(dc, memory, {kept.right, visible.top, visible.right, kept.bottom}, visible);
    } else if (corner == 4) {
        CopyBand(dc, memory, {visible.left, kept.bottom, visible.right, visible.bottom}, visible);
        CopyBand(dc, memory, {visible.left, visible.top, kept.left, kept.bottom}, visible);
    } else {
        CopyBand(dc, memory, {visible.left, visible.top, visible.right, kept.top}, visible);
        CopyBand(dc, memory, {kept.right, kept.top, visible.right, visible.bottom}, visible);
    }
    // OnDraw goes on to the guide lines with this DC and needs its scroll offset back.
    dc.SetDeviceOrigin(origin.x, origin.y);
}

// Fills the window around the picture but not the picture itself, as painting background under it
// would show as flicker. The bands share corners, which is harmless with one solid colour.
void CScopeView::EraseBackgroundBands(wxDC& dc) {
    wxSize size = GetClientSize();
    const ViewRect client{0, 0, size.x, size.y};
    if (client.IsEmpty()) return;
    const wxPoint origin = dc.GetDeviceOrigin();
    dc.SetDeviceOrigin(0, 0);
    wxBrush brush(GetViewBackgroundColor());
    ViewRect display = GetImageDisplayRect();
    ViewRect hole;
    GetResultRect(&hole);
    if (display.IsEmpty()) {
        FillRectExcluding(dc, brush, client, hole);
    } else {
        FillRectExcluding(dc, brush, {client.left, client.top, display.left, client.bottom}, hole);
        FillRectExcluding(dc, brush, {client.left, client.top, client.right, display.top}, hole);
        FillRectExcluding(dc, brush, {display.right, client.top, client.right, client.bottom}, hole);
        FillRectExcluding(dc, brush, {client.left, display.bottom, client.right, client.bottom}, hole);
    }
    dc.SetDeviceOrigin(origin.x, origin.y);
}

// Used by both drawing paths, so they outline the same rectangle. A finished selection wins over a
// rubber band; with neither flag set the result is empty and nothing is drawn.
ViewRect CScopeView::SelectionOutlineRect() const {
    if (m_flags & kFlagSelectionShown) return GetSelectionClientRect();
    if (m_flags & kFlagRubberBandShown)
        return Normalised(m_rubberBand[0], m_rubberBand[1]).Intersect(OverlayDisplayRect());
    return {};
}

void CScopeView::DrawSelectionGdi(wxDC& dc) {
    const ViewRect s = SelectionOutlineRect();
    if (s.IsEmpty()) return;
    dc.SetPen(m_selectionPen);
    // wxDC::DrawLine leaves out its end point. Each side starts where the one before stopped, so
    // the outline closes without gaps.
    dc.DrawLine(s.left, s.top, s.right, s.top);
    dc.DrawLine(s.right, s.top, s.right, s.bottom);
    dc.DrawLine(s.right, s.bottom, s.left, s.bottom);
    dc.DrawLine(s.left, s.bottom, s.left, s.top);

    // Handles stand out against the outline: the inverse of the highlight colour.
    const wxColour h = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    dc.SetPen(wxPen(wxColour(255 - h.Red(), 255 - h.Green(), 255 - h.Blue())));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const int half = GetViewEnvironment().handleHalfSize;
    // The odd side keeps the handle centred on its point: a half size of 3 gives 7 pixels, from c
    // - 3 to c + 3.
    const int side = 2 * half + 1;
    const int mx = (s.left + s.right) / 2;
    const int my = (s.top + s.bottom) / 2;
    const ViewPoint centres[8] = {{s.left, s.top},     {mx, s.top},    {s.right, s.top},   {s.right, my},
                                  {s.right, s.bottom}, {mx, s.bottom}, {s.left, s.bottom}, {s.left, my}};
    for (const ViewPoint& c : centres)
        dc.DrawRectangle(c.x - half, c.y - half, side, side);
}

void CScopeView::LogDrawTiming(std::chrono::steady_clock::time_point start) {
    const int level = GetViewEnvironment().logLevel;
    if (level < 1) return;
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    auto end = std::chrono::steady_clock::now();
    uint64_t delta = duration_cast<milliseconds>(end - start).count();
    // Span runs from the end of the previous draw to the end of this one. The first draw has no
    // predecessor and counts as 0, which is why the count is tested before it goes up.
    uint64_t span = m_timing.count ? duration_cast<milliseconds>(end - m_timing.lastEnd).count() : 0;
    ++m_timing.count;
    m_timing.totalDrawMs += delta;
    m_timing.totalSpanMs += span;
    m_timing.lastEnd = end;
    // Level 1 prints every hundredth draw and level 2 or more prints each one. The totals above
    // are kept in both cases.
    if (level < 2 && m_timing.count % 100 != 0) return;
    double fps = m_timing.totalSpanMs ? double(m_timing.count) * 1000.0 / double(m_timing.totalSpanMs) : 0.0;
    std::fprintf(stderr, "%s: delta = %u, mean = %u, span = %u, fps = %.2f, total = %u\n", "OnDraw",
                 unsigned(delta), unsigned(m_timing.totalDrawMs / m_timing.count), unsigned(span), fps,
                 unsigned(m_timing.count));
}
