// ThumbnailStrip.cpp - drawing and selection of the thumbnail window of the open images.
#include "browse/ThumbnailStrip.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/dnd.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cstdio>

#include "browse/ThumbnailBitmap.h"
#include "commands/CommandNames.h"
#include "files/FileTexts.h"
#include "platform/framehub/FramehubDraw.h"
#include "view/GraphicsSupport.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"
#include "view/ViewEnvironment.h"

namespace {

// Keeps a grid of thumbnails in step with the program's open image views, paints it and turns
// mouse and key input into a selection. SyncWithViews is the hub: the timer, paints, button
// presses and hook changes call it to bring m_items up to date before anything looks inside an
// item's view. Layout, hit testing and the rubber band work in scroll coordinates, so mouse points
// and update areas are converted on the way in and refresh areas on the way out. Painting tries
// the graphics context first and falls back to the plain DC. Selection changes pass through
// SetSelected, which numbers them, repaints and notifies the status callback.
constexpr int kStripSyncTimerId = 1;

// Climbs the parent chain from the view itself and stops at the first MDI child frame; null when
// the view sits in none, so callers test the result.
wxMDIChildFrame* FrameOfView(CScopeView* view) {
    for (wxWindow* w = view; w; w = w->GetParent())
        if (auto* frame = dynamic_cast<wxMDIChildFrame*>(w)) return frame;
    return nullptr;
}

}  // namespace

CThumbnailView::CThumbnailView(wxWindow* parent)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxHSCROLL | wxBORDER_SUNKEN),
      m_useD2D(GetViewEnvironment().graphicsDrawing && IsDirect2DReady()),
      m_cellSize(FromDIP(128)),
      m_spacing(FromDIP(4)),
      m_captionHeight(GetCharHeight() + FromDIP(4)),
      syncTimer_(this, kStripSyncTimerId) {
    // wxAutoBufferedPaintDC in OnPaint requires this style; it also keeps the system from erasing
    // the background first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // One scroll unit is one pixel, so GetViewStart and Scroll in OnKey can be used with pixel
    // distances directly.
    SetScrollRate(1, 1);
    Bind(wxEVT_PAINT, &CThumbnailView::OnPaint, this);
    // The number of columns depends on the client width, so a resize lays the grid out again. Skip
    // lets the scrolled window's own size handling run too.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        UpdateScrollSizes();
    });
    Bind(wxEVT_LEFT_DOWN, &CThumbnailView::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CThumbnailView::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CThumbnailView::OnMotion, this);
    // wxWidgets demands a handler for lost capture from a window that captures the mouse. Ending
    // the drag here stops later moves from stretching a band whose button release never arrives.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragging = false; });
    Bind(wxEVT_LEFT_DCLICK, &CThumbnailView::OnDoubleClick, this);
    Bind(wxEVT_RIGHT_UP, &CThumbnailView::OnRightUp, this);
    Bind(wxEVT_KEY_DOWN, &CThumbnailView::OnKey, this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { SyncWithViews(); }, kStripSyncTimerId);
    for (int id :
         {kCmdQuickSave, kCmdBatchSave, kCmdStripClose, kCmdStripCloseOthers, kCmdDelete, kCmdSelectAll,
          kCmdSelectNone, kCmdFileProperties, kCmdCopyFullPath, kCmdBrowseContainingFolder,
          kCmdOpenContainingFolder, kCmdExternalProgram, kCmdCompare, kCmdStitch, kCmdHdr, kCmdFocusStack,
          kCmdColorComposite, kCmdCurrentReport, kCmdInsertDatabase}) {
        Bind(
            wxEVT_MENU, [this](wxCommandEvent& event) { RunStripCommand(event.GetId()); }, id);
        // The popup menu asks before it shows; the frames above would answer for their own views.
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& event) { event.Enable(CanRunStripCommand(event.GetId())); }, id);
    }
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { RunReportTemplate(event.GetId()); },
        kCmdFirstReportTemplate, kCmdLastReportTemplate);
    // The hooks are still empty here, so this first pass can list still images only;
    // SetProgramHooks runs it again to bring in the live picture.
    SyncWithViews();
    // Views tell no one when they come and go; the strip looks twice a second.
    syncTimer_.Start(500);
}

CThumbnailView::~CThumbnailView() {
    syncTimer_.Stop();
}

void CThumbnailView::SetProgramHooks(StripProgramHooks hooks) {
    hooks_ = std::move(hooks);
    // The window owns its drop target once set. A second call of this method keeps the target
    // already registered, even when the new hooks could make another.
    if (hooks_.makeDropTarget && !GetDropTarget()) SetDropTarget(hooks_.makeDropTarget());
    SyncWithViews();
}

// `live` may be filled even when the result is false, namely when the live source belongs to
// another view, so callers must go by the result and not by the fields.
bool CThumbnailView::LiveSourceOf(const CScopeView* view, StripLiveSource& live) const {
    return hooks_.liveSource && hooks_.liveSource(live) && live.view == view;
}

void CThumbnailView::SyncWithViews() {
    // The live picture first, then the still images of kind 0, 4 or 5 that have an image.
    std::vector<CScopeView*> shown;
    StripLiveSource live;
    if (hooks_.liveSource && hooks_.liveSource(live) && live.view) shown.push_back(live.view);
    for (CScopeView* view : ScopeViewList()) {
        const ViewKind kind = view->Kind();
        if ((kind == StillImage || kind == StitchResult || kind == FocusStackResult) && view->HasImage())
            shown.push_back(view);
    }
    bool changed = false;
    const size_t before = m_items.size();
    // Only addresses are compared here: the view behind m_view may already be destroyed, so it
    // must not be dereferenced until this step has dropped such items. The items that stay keep
    // their selection and order number.
    std::erase_if(m_items, [&](const std::shared_ptr<TThumbnail>& item) {
        return std::find(shown.begin(), shown.end(), item->m_view) == shown.end();
    });
    changed = m_items.size() != before;
    for (CScopeView* view : shown) {
        auto found =
            std::find_if(m_items.begin(), m_items.end(), [view](const auto& i) { return i->m_view == view; });
        if (found == m_items.end()) {
            auto item = std::make_shared<TThumbnail>();
            item->m_view = view;
            // The live picture comes first, the still images follow in the order they appeared.
            found = m_items.insert(view == live.view ? m_items.begin() : m_items.end(), item);
            changed = true;
        }
        TThumbnail& item = **found;
        // Live items get no stored picture; the capture engine draws their current frame at each
        // paint.
        if (view->IsLive()) continue;
        // The image is recognised by its address alone. Pixels changed in place keep the address
        // and go unnoticed here, which is why RefreshViewThumbnail clears m_imageShown first.
        if (item.m_imageShown != view->Image()) {
            item.m_imageShown = view->Image();
            item.m_picture = MakeThumbnail(view->Image(), m_cellSize, m_cellSize);
            // Drops the cached bitmap of the old picture. DrawItemGraphics makes a new one only
            // when this is null, so without the reset it would go on showing the old image.
            item.m_d2dBitmap = wxGraphicsBitmap();
            changed = true;
        }
    }
    // OnPaint calls this method and UpdateScrollSizes asks for a repaint, so doing this without a
    // change would make each paint request the next.
    if (changed) {
        UpdateScrollSizes();
        Changed();
    }
}

// Clearing the remembered address makes the comparison in SyncWithViews fail for a view with an
// image, which rebuilds both the picture and its cached bitmap.
void CThumbnailView::RefreshViewThumbnail(const CScopeView* view) {
    for (const std::shared_ptr<TThumbnail>& item : m_items)
        if (item->m_view == view) item->m_imageShown = nullptr;
    SyncWithViews();
    Refresh();
}

int CThumbnailView::Columns() const {
    // Whole cells that fit across the client area, at least one so that the divisions by this
    // number stay valid. With 128 pixel cells and spacing 4 a cell is 136 wide, so a width of 600
    // gives 4 columns.
    return std::max(1, GetClientSize().x / (m_cellSize + 2 * m_spacing));
}

void CThumbnailView::UpdateScrollSizes() {
    const int cellW = m_cellSize + 2 * m_spacing, cellH = m_cellSize + 2 * m_spacing + m_captionHeight;
    const int columns = Columns();
    // Rounds up so that a part-filled last row counts: 9 items in 4 columns give (9 + 3) / 4 = 3
    // rows, and no items give 0.
    const int rows = int((m_items.size() + columns - 1) / columns);
    SetVirtualSize(columns * cellW, rows * cellH);
    Refresh();
}

wxRect CThumbnailView::CellRect(size_t i) const {
    const int cellW = m_cellSize + 2 * m_spacing, cellH = m_cellSize + 2 * m_spacing + m_captionHeight;
    const int columns = Columns();
    // Fills row by row: with 4 columns, item 5 lies in column 1 of row 1. Painting, hit testing
    // and the band all take their geometry from here, and the cell sizes must match those in
    // UpdateScrollSizes.
    return wxRect(int(i % columns) * cellW, int(i / columns) * cellH, cellW, cellH);
}

// The spacing around a cell does not count as a hit, but the caption does. Returns -1 for the gaps
// and the empty space after the last item.
int CThumbnailView::HitItem(const wxPoint& point) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (CellRect(i).Deflate(m_spacing).Contains(point)) return int(i);
    return -1;
}

int CThumbnailView::CountSelected() const {
    return int(
        std::count_if(m_items.begin(), m_items.end(), [](const auto& i) { return i->m_selected & 1; }));
}

std::string CThumbnailView::SelectionStatusText() const {
    char text[32];
    std::snprintf(text, sizeof text, "%u/%u", unsigned(CountSelected()), unsigned(m_items.size()));
    return text;
}

void CThumbnailView::Changed() {
    if (statusChanged_) statusChanged_();
}

void CThumbnailView::SetSelected(TThumbnail& item, bool on) {
    // Leaving early when nothing changes keeps an item's order number while a band passes over it
    // repeatedly, and spares the repaint and the status callback.
    if (bool(item.m_selected & 1) == on) return;
    item.m_selected = on ? 1 : 0;
    // The counter only grows, so a higher number means selected later. An item deselected and
    // selected again moves to the end of the order.
    if (on) item.m_selectOrder = ++m_selectCounter;
    Refresh();
    Changed();
}

void CThumbnailView::SelectAllItems(bool select) {
    for (const auto& item : m_items)
        SetSelected(*item, select);
}

void CThumbnailView::OnPaint(wxPaintEvent&) {
    SyncWithViews();  // a view may have gone since the last look
    wxAutoBufferedPaintDC dc(this);
    // Only the cells the update region meets are drawn: a new live frame repaints its cell alone.
    wxRect dirty = GetUpdateRegion().GetBox();
    // The update region comes in client coordinates while CellRect uses scroll coordinates: with
    // the view scrolled 300 pixels down, a dirty area at y = 0 becomes y = 300.
    dirty.SetPosition(CalcUnscrolledPosition(dirty.GetPosition()));
    // Without a graphics context this paint goes through the DC.
    if (m_useD2D && RenderD2D(dc, dirty)) return;
    // Needed for this path only; RenderD2D sets the scrolled origin on its own DC.
    DoPrepareDC(dc);
    DrawThumbnails(dc, dirty);
}

void CThumbnailView::DrawThumbnails(wxDC& dc, const wxRect& area) {
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (size_t i = 0; i < m_items.size(); ++i) {
        const wxRect cell = CellRect(i);
        if (cell.Intersects(area)) DrawItem(dc, *m_items[i], cell);
    }
    // Until the mouse has moved away from the press point there is no band to show, so a plain
    // click draws none.
    if (m_dragging && m_dragCurrent != m_dragStart) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), 1, wxPENSTYLE_SHORT_DASH));
        dc.DrawRectangle(wxRect(m_dragStart, m_dragCurrent));
    }
}

wxSize CThumbnailView::FitLivePicture(const StripLiveSource& live) const {
    int width = live.width, height = live.height;
    if (width > m_cellSize || height > m_cellSize) {
        // The larger of the two ratios makes both sides fit. For 1920 x 1080 in a 128 cell the
        // ratios are 15 and 8.4, so dividing by 15 gives 128 x 72.
        const double scale = std::max(double(width) / m_cellSize, double(height) / m_cellSize);
        width = int(width / scale);
        height = int(height / scale);
    }
    return {width, height};
}

void CThumbnailView::DrawItem(wxDC& dc, const TThumbnail& item, const wxRect& cell) {
    if (item.m_selected & 1) {
        const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        dc.SetBrush(wxBrush(highlight));
        dc.SetPen(wxPen(highlight));
        dc.DrawRectangle(wxRect(cell).Deflate(m_spacing));
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    } else {
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    }
    const int left = cell.x + m_spacing, top = cell.y + m_spacing;
    if (item.m_view->IsLive()) {
        StripLiveSource live;
        // Without a usable live source the cell ends here, before the caption; a selected one
        // still shows its highlight.
        if (!LiveSourceOf(item.m_view, live) || live.width <= 0 || live.height <= 0) return;
        const wxSize fitted = FitLivePicture(live);
        framehub_draw_gdi(live.handle, dc, left + (m_cellSize - fitted.x) / 2,
                          top + (m_cellSize - fitted.y) / 2, fitted.x, fitted.y);
    } else if (!item.m_picture.empty()) {
        dc.DrawBitmap(ThumbnailBitmap(item.m_picture), left + (m_cellSize - item.m_picture.width) / 2,
                      top + (m_cellSize - item.m_picture.height) / 2);
    }
    const wxRect area(left, top + m_cellSize, m_cellSize, m_captionHeight);
    dc.DrawLabel(wxControl::Ellipsize(ItemCaption(item), dc, wxELLIPSIZE_END, area.width), area,
                 wxALIGN_CENTER);
}

bool CThumbnailView::RenderD2D(wxDC& target, const wxRect& area) {
    std::unique_ptr<wxGraphicsContext> context = CreateGraphicsContextFor(target);
    if (!context) return false;
    // The wxGCDC below takes ownership of the context, so this raw pointer is valid just as long
    // as that DC lives.
    wxGraphicsContext* gc = context.get();
    // The capture engine draws the live picture through a DC; this one draws on the same context.
    wxGCDC dc(context.release());
    // The DC's origin moves the context too, so both draw in scroll coordinates.
    const wxPoint origin = CalcScrolledPosition(wxPoint(0, 0));
    dc.SetDeviceOrigin(origin.x, origin.y);
    gc->SetPen(wxNullGraphicsPen);
    gc->SetBrush(gc->CreateBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW))));
    gc->DrawRectangle(area.x, area.y, area.width, area.height);
    bool liveDrawn = true;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const wxRect cell = CellRect(i);
        // The draw call must stand before `&& liveDrawn`: the other way round, one failed live
        // picture would leave the cells after it undrawn.
        if (cell.Intersects(area)) liveDrawn = DrawItemGraphics(*gc, dc, *m_items[i], cell) && liveDrawn;
    }
    if (m_dragging && m_dragCurrent != m_dragStart) {
        const wxRect band(m_dragStart, m_dragCurrent);
        // Half a pixel moves the one-pixel line onto pixel centres. A band at x = 10 of width 5
        // covers pixels 10 to 14, and its outline runs from 10.5 to 14.5.
        StrokeRectStyled(*gc, GraphicsStroke::Dash, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), 1,
                         band.x + 0.5, band.y + 0.5, band.width - 1, band.height - 1);
    }
    // A live picture that fails after it has been drawn before is tried again.
    if (!liveDrawn && m_liveDrawCount > 0) CallAfter([this] { Refresh(false); });
    // True even when the live picture failed, because the rest has been painted; false would make
    // OnPaint paint everything again through the DC.
    return true;
}

bool CThumbnailView::DrawItemGraphics(wxGraphicsContext& gc, wxDC& dc, TThumbnail& item, const wxRect& cell) {
    const bool selected = item.m_selected & 1;
    const wxRect inset = wxRect(cell).Deflate(m_spacing);
    gc.SetPen(wxNullGraphicsPen);
    gc.SetBrush(gc.CreateBrush(
        wxBrush(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW))));
    gc.DrawRectangle(inset.x, inset.y, inset.width, inset.height);
    const int left = cell.x + m_spacing, top = cell.y + m_spacing;
    // Stays true for still images and for a live view without a usable source. Only a failed draw
    // by the capture engine reports false and can lead to another paint.
    bool drawn = true;
    if (item.m_view->IsLive()) {
        StripLiveSource live;
        if (LiveSourceOf(item.m_view, live) && live.width > 0 && live.height > 0) {
            const wxSize fitted = FitLivePicture(live);
            drawn = framehub_draw_gdi(live.handle, dc, left + (m_cellSize - fitted.x) / 2,
                                      top + (m_cellSize - fitted.y) / 2, fitted.x, fitted.y);
            // Counts successes only: RenderD2D retries a failure just when this is above zero, so
            // a source that has never drawn does not cause endless repaints.
            if (drawn) ++m_liveDrawCount;
        }
    } else if (!item.m_picture.empty()) {
        // Made on first drawing and kept in the item for later paints, until SyncWithViews
        // replaces the picture.
        if (item.m_d2dBitmap.IsNull())
            item.m_d2dBitmap = CreateGraphicsBitmap(ThumbnailImage(item.m_picture));
        if (!item.m_d2dBitmap.IsNull()) {
            gc.SetInterpolationQuality(wxINTERPOLATION_GOOD);
            gc.DrawBitmap(item.m_d2dBitmap, left + (m_cellSize - item.m_picture.width) / 2,
                          top + (m_cellSize - item.m_picture.height) / 2, item.m_picture.width,
                          item.m_picture.height);
        }
    }
    // The caption in the program's text format, centred and on the caption area's bottom; a long one
    // is cut at the area's sides.
    const wxColour ink =
        wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT);
    const std::optional<GraphicsTextFormat>& format = GetViewEnvironment().guiTextFormat;
    // Only bold or normal can be asked for here, so weights from 600 up become bold and lighter
    // ones normal.
    if (format)
        gc.SetFont(gc.CreateFont(format->sizeDips, wxString::FromUTF8(format->family),
                                 format->weight >= 600 ? wxFONTFLAG_BOLD : wxFONTFLAG_DEFAULT, ink));
    else
        gc.SetFont(GetFont(), ink);
    const wxString caption = ItemCaption(item);
    double width = 0, height = 0;
    gc.GetTextExtent(caption, &width, &height);
    const wxRect area(left, top + m_cellSize, m_cellSize, m_captionHeight);
    // Saving the state lets PopState remove the caption's clip again; otherwise it would also cut
    // off the cells drawn after this one.
    gc.PushState();
    gc.Clip(area.x, area.y, area.width, area.height);
    // GetBottom is the last row inside the area, so one more is its lower edge: an area at y = 132
    // of height 20 ends at 152, and a text 16 high starts at 136. A caption wider than the area
    // gets a negative offset and loses the same amount on both sides.
    gc.DrawText(caption, area.x + (area.width - width) / 2, area.GetBottom() + 1 - height);
    gc.PopState();
    return drawn;
}

wxString CThumbnailView::ItemCaption(const TThumbnail& item) const {
    StripLiveSource live;
    if (item.m_view->IsLive() && LiveSourceOf(item.m_view, live))
        return wxString::Format("%s [%s]", wxString::FromUTF8(FileText("ids_video")),
                                wxString::FromUTF8(live.name));
    const std::string& path = item.m_view->SourcePath();
    // Takes what follows the last slash. Without a slash rfind gives npos, and adding 1 wraps to
    // 0, so the whole path is shown.
    return wxString::FromUTF8(path.substr(path.rfind('/') + 1));
}

void CThumbnailView::RefreshLiveCells() {
    // The band being dragged is drawn over the cells: its paint comes with the next mouse move.
    StripLiveSource live;
    if (HasCapture() || !hooks_.liveSource || !hooks_.liveSource(live) || !live.view) return;
    // Only pointers are compared: an item's view may have gone since the last look.
    auto found =
        std::find_if(m_items.begin(), m_items.end(), [&](const auto& i) { return i->m_view == live.view; });
    // A live view not yet in the grid is added by the sync, which repaints the whole window
    // itself.
    if (found == m_items.end()) return SyncWithViews();
    wxRect cell = CellRect(size_t(found - m_items.begin()));
    // RefreshRect expects client coordinates, so the scroll offset is taken off again, the reverse
    // of the step in OnPaint.
    cell.SetPosition(CalcScrolledPosition(cell.GetPosition()));
    RefreshRect(cell, false);
}

void CThumbnailView::OnLeftDown(wxMouseEvent& event) {
    SyncWithViews();  // a view may have gone since the last look
    SetFocus();
    const wxPoint point = CalcUnscrolledPosition(event.GetPosition());
    const int hit = HitItem(point);
    if (hit >= 0) {
        TThumbnail& item = *m_items[size_t(hit)];
        // Returning before m_dragging is set matters: OnLeftUp would otherwise run SelectByBand at
        // the press point and select the item again.
        if (event.ControlDown() && (item.m_selected & 1)) {
            // Ctrl on a selected item only takes it out of the selection; no band starts.
            SetSelected(item, false);
            return;
        }
        if (!event.ControlDown())
            for (const auto& other : m_items)
                if (other.get() != &item) SetSelected(*other, false);
        SetSelected(item, true);
    }
    // Both ends start at the press point; OnLeftUp tells a click from a band by whether they still
    // agree.
    m_dragStart = m_dragCurrent = point;
    m_dragging = true;
    // Capturing the mouse keeps moves and the release coming here when the pointer leaves the
    // window during the drag.
    if (!HasCapture()) CaptureMouse();
}

// Runs again on each mouse move with the whole band. Without Ctrl an item is deselected as soon as
// the band shrinks away from it; with Ctrl it stays selected once touched.
void CThumbnailView::SelectByBand(bool control) {
    wxRect band(m_dragStart, m_dragCurrent);
    // `item` must stay a reference into m_items: its index is worked out from its address, which a
    // copy would not share.
    for (const auto& item : m_items) {
        // A band that is a single point meets the item it lies in.
        const wxRect hitArea = CellRect(size_t(&item - m_items.data())).Deflate(m_spacing);
        const bool meets = hitArea.Intersects(band) || hitArea.Contains(m_dragStart);
        if (meets)
            SetSelected(*item, true);
        else if (!control)
            SetSelected(*item, false);
    }
}

void CThumbnailView::OnMotion(wxMouseEvent& event) {
    if (!m_dragging || !HasCapture()) return;
    m_dragCurrent = CalcUnscrolledPosition(event.GetPosition());
    SelectByBand(event.ControlDown());
    Refresh();
}

void CThumbnailView::OnLeftUp(wxMouseEvent& event) {
    // Covers releases that belong to no drag, such as the one after Ctrl+click on a selected item
    // or after lost capture.
    if (!m_dragging) return;
    m_dragging = false;
    if (HasCapture()) ReleaseMouse();
    m_dragCurrent = CalcUnscrolledPosition(event.GetPosition());
    if (m_dragCurrent == m_dragStart && !event.ControlDown()) {
        // A click without a band: only the item under the point stays selected.
        const int hit = HitItem(m_dragCurrent);
        // A hit of -1 matches no index, so a click on empty space clears the selection.
        for (size_t i = 0; i < m_items.size(); ++i)
            SetSelected(*m_items[i], int(i) == hit);
    } else {
        SelectByBand(event.ControlDown());
    }
    Refresh();
}

void CThumbnailView::OnDoubleClick(wxMouseEvent& event) {
    SyncWithViews();  // a view may have gone since the last look
    const int hit = HitItem(CalcUnscrolledPosition(event.GetPosition()));
    if (hit < 0) return;
    if (wxMDIChildFrame* frame = FrameOfView(m_items[size_t(hit)]->m_view)) frame->Activate();
}

void CThumbnailView::OnRightUp(wxMouseEvent& event) {
    SyncWithViews();  // a view may have gone since the last look
    const int hit = HitItem(CalcUnscrolledPosition(event.GetPosition()));
    // A right click on an item already selected keeps the whole selection, so the menu can act on
    // several images; on an unselected item it selects that one alone. On empty space the menu
    // appears only when something is selected.
    if (hit >= 0 && !(m_items[size_t(hit)]->m_selected & 1)) {
        for (const auto& other : m_items)
            SetSelected(*other, false);
        SetSelected(*m_items[size_t(hit)], true);
    } else if (hit < 0 && CountSelected() == 0) {
        return;
    }
    ShowContextMenu(event.GetPosition());
}

void CThumbnailView::OnKey(wxKeyEvent& event) {
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    const int page = m_cellSize + 2 * m_spacing + m_captionHeight, line = std::max(1, page / 10);
    switch (event.GetKeyCode()) {
        case WXK_PAGEUP:
            Scroll(x, std::max(0, y - page));
            break;
        case WXK_PAGEDOWN:
            Scroll(x, y + page);
            break;
        case WXK_UP:
            Scroll(x, std::max(0, y - line));
            break;
        case WXK_DOWN:
            Scroll(x, y + line);
            break;
        case WXK_LEFT:
            Scroll(std::max(0, x - line), y);
            break;
        case WXK_RIGHT:
            Scroll(x + line, y);
            break;
        case WXK_HOME:
            Scroll(0, y);
            break;
        case WXK_END:
            // The full width lies beyond the last scroll position; the scrolled window limits it
            // to the right-hand end.
            Scroll(GetVirtualSize().x, y);
            break;
        default:
            // Keys not used for scrolling go on to the default handling.
            event.Skip();
            break;
    }
}

CThumbnailFrame::CThumbnailFrame(wxMDIParentFrame* parent, const wxString& title)
    : wxMDIChildFrame(parent, wxID_ANY, title) {
    // The frame is the view's parent and destroys it with itself, so view_ is a plain pointer that
    // must not be deleted here.
    view_ = new CThumbnailView(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view_, 1, wxEXPAND);
    SetSizer(sizer);
}
