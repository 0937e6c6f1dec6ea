// ThumbnailStrip.cpp - drawing and selection of the thumbnail window of the open images.
#include "browse/ThumbnailStrip.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cstdio>

#include "browse/ThumbnailBitmap.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

namespace {

constexpr int kStripSyncTimerId = 1;

bool IsStripKind(const CScopeView* view) {
    const ViewKind kind = view->Kind();
    return (kind == StillImage || kind == StitchResult || kind == FocusStackResult) && view->HasImage();
}

wxMDIChildFrame* FrameOfView(CScopeView* view) {
    for (wxWindow* w = view; w; w = w->GetParent())
        if (auto* frame = dynamic_cast<wxMDIChildFrame*>(w)) return frame;
    return nullptr;
}

}  // namespace

CThumbnailView::CThumbnailView(wxWindow* parent)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxHSCROLL | wxBORDER_SUNKEN),
      m_cellSize(FromDIP(128)),
      m_spacing(FromDIP(4)),
      m_captionHeight(GetCharHeight() + FromDIP(4)),
      syncTimer_(this, kStripSyncTimerId) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetScrollRate(1, 1);
    Bind(wxEVT_PAINT, &CThumbnailView::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        UpdateScrollSizes();
    });
    Bind(wxEVT_LEFT_DOWN, &CThumbnailView::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CThumbnailView::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CThumbnailView::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragging = false; });
    Bind(wxEVT_LEFT_DCLICK, &CThumbnailView::OnDoubleClick, this);
    Bind(wxEVT_RIGHT_UP, &CThumbnailView::OnRightUp, this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { SyncWithViews(); }, kStripSyncTimerId);
    for (int id : {kStripQuickSave, kStripBatchSave, kStripClose, kStripCloseOthers, kStripDelete,
                   kStripSelectAll, kStripSelectNone, kStripProperties, kStripCopyPath, kStripBrowseFolder,
                   kStripOpenFolder, kStripExternal, kStripCompare, kStripHdr})
        Bind(
            wxEVT_MENU, [this](wxCommandEvent& event) { RunStripCommand(event.GetId()); }, id);
    SyncWithViews();
    // Views tell no one when they come and go; the strip looks twice a second.
    syncTimer_.Start(500);
}

CThumbnailView::~CThumbnailView() {
    syncTimer_.Stop();
}

void CThumbnailView::SyncWithViews() {
    const std::vector<CScopeView*>& views = ScopeViewList();
    bool changed = false;
    const size_t before = m_items.size();
    std::erase_if(m_items, [&](const std::shared_ptr<TThumbnail>& item) {
        const bool gone =
            std::find(views.begin(), views.end(), item->m_view) == views.end() || !IsStripKind(item->m_view);
        return gone;
    });
    changed = m_items.size() != before;
    for (CScopeView* view : views) {
        if (!IsStripKind(view)) continue;
        auto found =
            std::find_if(m_items.begin(), m_items.end(), [view](const auto& i) { return i->m_view == view; });
        if (found == m_items.end()) {
            auto item = std::make_shared<TThumbnail>();
            item->m_view = view;
            m_items.push_back(item);
            found = m_items.end() - 1;
            changed = true;
        }
        TThumbnail& item = **found;
        if (item.m_imageShown != view->Image()) {
            item.m_imageShown = view->Image();
            item.m_picture = MakeThumbnail(view->Image(), m_cellSize, m_cellSize);
            changed = true;
        }
    }
    if (changed) {
        UpdateScrollSizes();
        Changed();
    }
}

int CThumbnailView::Columns() const {
    return std::max(1, GetClientSize().x / (m_cellSize + 2 * m_spacing));
}

void CThumbnailView::UpdateScrollSizes() {
    const int cellW = m_cellSize + 2 * m_spacing, cellH = m_cellSize + 2 * m_spacing + m_captionHeight;
    const int columns = Columns();
    const int rows = int((m_items.size() + columns - 1) / columns);
    SetVirtualSize(columns * cellW, rows * cellH);
    Refresh();
}

wxRect CThumbnailView::CellRect(size_t i) const {
    const int cellW = m_cellSize + 2 * m_spacing, cellH = m_cellSize + 2 * m_spacing + m_captionHeight;
    const int columns = Columns();
    return wxRect(int(i % columns) * cellW, int(i / columns) * cellH, cellW, cellH);
}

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
    if (bool(item.m_selected & 1) == on) return;
    item.m_selected = on ? 1 : 0;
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
    DoPrepareDC(dc);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (size_t i = 0; i < m_items.size(); ++i) {
        const TThumbnail& item = *m_items[i];
        const wxRect cell = CellRect(i);
        if (item.m_selected & 1) {
            const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
            dc.SetBrush(wxBrush(highlight));
            dc.SetPen(wxPen(highlight));
            dc.DrawRectangle(wxRect(cell).Deflate(m_spacing));
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
        } else {
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
        }
        if (!item.m_picture.empty())
            dc.DrawBitmap(ThumbnailBitmap(item.m_picture),
                          cell.x + m_spacing + (m_cellSize - item.m_picture.width) / 2,
                          cell.y + m_spacing + (m_cellSize - item.m_picture.height) / 2);
        const wxRect caption(cell.x + m_spacing, cell.y + m_spacing + m_cellSize, m_cellSize,
                             m_captionHeight);
        const std::string& path = item.m_view->SourcePath();
        const std::string name = path.substr(path.rfind('/') + 1);
        dc.DrawLabel(wxControl::Ellipsize(wxString::FromUTF8(name), dc, wxELLIPSIZE_END, caption.width),
                     caption, wxALIGN_CENTER);
    }
    if (m_dragging && m_dragCurrent != m_dragStart) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), 1, wxPENSTYLE_SHORT_DASH));
        dc.DrawRectangle(wxRect(m_dragStart, m_dragCurrent));
    }
}

void CThumbnailView::OnLeftDown(wxMouseEvent& event) {
    SyncWithViews();  // a view may have gone since the last look
    SetFocus();
    const wxPoint point = CalcUnscrolledPosition(event.GetPosition());
    const int hit = HitItem(point);
    if (hit >= 0) {
        TThumbnail& item = *m_items[size_t(hit)];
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
    m_dragStart = m_dragCurrent = point;
    m_dragging = true;
    if (!HasCapture()) CaptureMouse();
}

void CThumbnailView::SelectByBand(bool control) {
    wxRect band(m_dragStart, m_dragCurrent);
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
    if (!m_dragging) return;
    m_dragging = false;
    if (HasCapture()) ReleaseMouse();
    m_dragCurrent = CalcUnscrolledPosition(event.GetPosition());
    if (m_dragCurrent == m_dragStart && !event.ControlDown()) {
        // A click without a band: only the item under the point stays selected.
        const int hit = HitItem(m_dragCurrent);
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
    if (hit >= 0 && !(m_items[size_t(hit)]->m_selected & 1)) {
        for (const auto& other : m_items)
            SetSelected(*other, false);
        SetSelected(*m_items[size_t(hit)], true);
    } else if (hit < 0 && CountSelected() == 0) {
        return;
    }
    ShowContextMenu(event.GetPosition());
}

CThumbnailFrame::CThumbnailFrame(wxMDIParentFrame* parent, const wxString& title)
    : wxMDIChildFrame(parent, wxID_ANY, title) {
    view_ = new CThumbnailView(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view_, 1, wxEXPAND);
    SetSizer(sizer);
}
