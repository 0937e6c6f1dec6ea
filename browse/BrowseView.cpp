// BrowseView.cpp - drawing, layout, mouse selection, keys and the context menu of the browser grid.
#include "browse/BrowseView.h"

#include "browse/SteadyScrollBars.h"
#include "browse/ThumbnailBitmap.h"
#include "commands/CommandNames.h"
#include "view/CommandIds.h"
#include "view/ViewEnvironment.h"

#include <wx/clipbrd.h>
#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>
#include <random>
#include <utility>

namespace {

// The four timers share this window as their owner, so the id given to each one is what leads its
// events to the right handler in the constructor.
constexpr int kChangeTimerId = 1;
constexpr int kPruneTimerId = 2;
constexpr int kRetryTimerId = 3;
constexpr int kApplyTimerId = 4;
// How often finished thumbnails are collected while the loader works.
constexpr int kLoaderApplyMs = 25;
// How soon the user-interface thread tries again when a loader worker held its state.
constexpr int kLoaderRetryMs = 15;

// The commands of the context menu; while the browser is in front the main menu's items of the same
// commands are the browser's too.
constexpr int kBrowseCommands[] = {kCmdBrowseOpen,
                                   kCmdCut,
                                   kCmdCopy,
                                   kCmdPaste,
                                   kCmdPasteLink,
                                   kCmdDelete,
                                   kCmdBrowseSortName,
                                   kCmdBrowseSortName + kSortByType,
                                   kCmdBrowseSortName + kSortBySize,
                                   kCmdBrowseSortName + kSortByWidth,
                                   kCmdBrowseSortName + kSortByHeight,
                                   kCmdBrowseAscending,
                                   kCmdBrowseDescending,
                                   kCmdBrowseLarge,
                                   kCmdBrowseSmall,
                                   kCmdBrowseRefresh,
                                   kCmdBrowseProperties,
                                   kCmdSelectAll,
                                   kCmdSelectNone,
                                   kCmdStitch,
                                   kCmdHdr,
                                   kCmdFocusStack,
                                   kCmdColorComposite};

// The right and bottom of a cell are exclusive: a cell from left 10 to right 110 gives a rectangle
// 100 wide that covers the pixels 10 to 109.
wxRect BrowseRect(const BrowseCell& cell) {
    return wxRect(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
}

}  // namespace

// The wxWANTS_CHARS style makes the arrow keys reach OnKey instead of being used for moving the
// focus between controls.
CBrowseView::CBrowseView(wxWindow* parent, std::shared_ptr<BrowseList> list, OpenPath open)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxWANTS_CHARS),
      list_(std::move(list)),
      open_(std::move(open)),
      changeTimer_(this, kChangeTimerId),
      pruneTimer_(this, kPruneTimerId),
      retryTimer_(this, kRetryTimerId),
      applyTimer_(this, kApplyTimerId) {
    // OnPaint draws the whole background itself through a buffered device context, which needs
    // this style; an erase before each paint would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // One scroll unit is one pixel on both axes. ResumeLoader, MoveLoaderStart and OnKey rely on
    // it when they use GetViewStart as a pixel position.
    SetScrollRate(1, 1);
    UseSteadyScrollBars(this);
    Bind(wxEVT_PAINT, &CBrowseView::OnPaint, this);
    Bind(wxEVT_SIZE, &CBrowseView::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CBrowseView::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CBrowseView::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CBrowseView::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CBrowseView::OnDoubleClick, this);
    Bind(wxEVT_RIGHT_UP, &CBrowseView::OnRightUp, this);
    Bind(wxEVT_KEY_DOWN, &CBrowseView::OnKey, this);
    // Every way of scrolling with the bars ends in OnScrolled, so the loader can follow the
    // visible rows.
    for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &CBrowseView::OnScrolled, this);
    Bind(wxEVT_TIMER, &CBrowseView::OnChangeTimer, this, kChangeTimerId);
    Bind(wxEVT_TIMER, &CBrowseView::OnRetryTimer, this, kRetryTimerId);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { ApplyLoaderResults(); }, kApplyTimerId);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { list_->cache().PruneFolder(unsigned(std::random_device{}())); },
        kPruneTimerId);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OpenSelected(); }, kCmdBrowseOpen);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RefreshBrowseFolder(); }, kCmdBrowseRefresh);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SelectAll(true); }, kCmdSelectAll);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SelectAll(false); }, kCmdSelectNone);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SetDescending(false); }, kCmdBrowseAscending);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SetDescending(true); }, kCmdBrowseDescending);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SetLargeMode(true); }, kCmdBrowseLarge);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SetLargeMode(false); }, kCmdBrowseSmall);
    // The sort commands have consecutive ids from kCmdBrowseSortName in the order of
    // BrowseSortKey, so sorting by size (key 2) is kCmdBrowseSortName + 2. The key is captured by
    // value because the loop variable is gone when the handler runs.
    for (int key = kSortByName; key <= kSortByHeight; ++key)
        Bind(
            wxEVT_MENU, [this, key](wxCommandEvent&) { SetSortKey(key); }, kCmdBrowseSortName + key);
    // Cut and Copy take the same route and differ in the effect flags handed over; Paste Shortcut
    // is enabled later by the link flag among them.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CopyBrowseSelection(kBrowseEffectMove); },
        WxCommandId(kCmdCut));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CopyBrowseSelection(kBrowseEffectCopy | kBrowseEffectLink); },
        WxCommandId(kCmdCopy));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { PasteFromClipboard(false); }, WxCommandId(kCmdPaste));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { PasteFromClipboard(true); }, WxCommandId(kCmdPasteLink));
    // A menu event carries no modifier keys, so the state of Shift is read from the keyboard;
    // OnKey passes the Shift state of its key event instead.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { DeleteBrowseSelection(wxGetKeyState(WXK_SHIFT)); },
        WxCommandId(kCmdDelete));
    // A key runs a job only when its menu item would be enabled. In astronomy mode HDR, EDF and
    // Color Composite are not the browser's: the main window's own commands run.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (CommandEnabled(kCmdStitch)) RunStitchJob();
        },
        kCmdStitch);
    const std::pair<int, void (CBrowseView::*)()> jobs[] = {
        {kCmdHdr, &CBrowseView::RunHdrJob},
        {kCmdFocusStack, &CBrowseView::RunEdfJob},
        {kCmdColorComposite, &CBrowseView::RunCompositeJob}};
    for (const auto& [command, run] : jobs)
        Bind(
            wxEVT_MENU,
            [this, command, run](wxCommandEvent& e) {
                // Skipping passes the command on to the handlers of the parent windows.
                // OnUpdateCommand skips under the same condition, so enabling and running stay
                // with the same window.
                if (list_->astronomy()) return e.Skip();
                if (CommandEnabled(command)) (this->*run)();
            },
            command);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // The item's own file: a link's properties are those of the link.
            const std::vector<std::string> paths = SelectedPaths();
            if (paths.size() == 1) ShowBrowseFileProperties(paths[0]);
        },
        kCmdBrowseProperties);
    // One handler serves the context menu and the main menu's items, so both show the same enabled
    // and checked states.
    for (int command : kBrowseCommands)
        Bind(wxEVT_UPDATE_UI, &CBrowseView::OnUpdateCommand, this, WxCommandId(command));
    SetDropTarget(MakeDropTarget());
    changeTimer_.Start(changeInterval_);
    // The cache folder is pruned every 300000 ms, which is five minutes.
    pruneTimer_.Start(300000);
}

// The list is held by a shared pointer and may outlive the view, so its items are cleared here
// instead of being left to the list's own destructor.
CBrowseView::~CBrowseView() {
    list_->Clear();
}

// Runs on each tick of the apply timer, on the user-interface thread: it takes what the workers
// have finished, repaints those cells and, when the last item is in, puts the list into its final
// order.
void CBrowseView::ApplyLoaderResults() {
    bool finished = false;
    bool busy = false;
    // While a worker holds the results, the next tick takes them.
    const std::vector<BrowseCell> cells = list_->ApplyLoaded(finished, busy);
    if (busy) return;
    // Without this the timer would keep ticking over a finished list; ResumeLoader starts it again
    // when there is new work.
    if (list_->allLoaded()) applyTimer_.Stop();
    for (const BrowseCell& cell : cells)
        RefreshCell(cell);
    // RefreshBrowseFolder sorts by name or type straight after the scan, but leaves size, width
    // and height to this point, when all items are loaded. A sort that changes nothing needs no
    // new layout.
    if (finished && ready_ && list_->sortKey >= kSortBySize && list_->Sort()) LayoutBrowseItems();
    NotifyStatus();
}

int CBrowseView::CellWidth() const {
    return list_->largeMode ? list_->geometry().largeCellWidth : list_->geometry().smallCellWidth;
}
int CBrowseView::CellHeight() const {
    return list_->largeMode ? list_->geometry().largeCellHeight : list_->geometry().smallCellHeight;
}
int CBrowseView::Margin() const {
    return list_->largeMode ? list_->geometry().largeMargin : list_->geometry().smallMargin;
}
const BrowseCell& CBrowseView::CellOf(const BrowseItem& item) const {
    return list_->largeMode ? item.largeCell : item.smallCell;
}
// The margin around an item does not count as part of it, so a press in the gap between two items
// hits neither and begins a selection band.
BrowseCell CBrowseView::HitCellOf(const BrowseItem& item) const {
    return CellOf(item).Deflated(Margin());
}

// RefreshBrowseFolder takes the same lock again inside this one, which works because the mutex is
// recursive.
void CBrowseView::SetFolder(const std::string& folder) {
    std::lock_guard<std::recursive_mutex> guard(list_->lock());
    list_->SetFolder(folder);
    RefreshBrowseFolder();
}

// The order matters: the layout needs the scanned and sorted items, and the loader's starting
// index needs the column count that the layout computes.
void CBrowseView::RefreshBrowseFolder() {
    {
        std::lock_guard<std::recursive_mutex> guard(list_->lock());
        if (list_->folder().empty()) {
            list_->Clear();
        } else {
            list_->Scan();
            // Holds for the name and type keys (0 and 1). For the other keys the items stay in
            // scan order until ApplyLoaderResults sorts them.
            if (list_->sortKey <= kSortByType) list_->Sort();
        }
    }
    LayoutBrowseItems();
    if (!list_->folder().empty()) ResumeLoader();
    // Until this is set, the change timer does no check and ApplyLoaderResults does no final sort.
    ready_ = true;
}

void CBrowseView::ResumeLoader() {
    // The index of the first item in the top visible row: with 5 columns, cells 120 high and the
    // view scrolled to 250, it is 5 * (250 / 120) = 10. The maximum guards against dividing by a
    // cell height of zero.
    const int start = grid_.columns * (GetViewStart().y / std::max(1, CellHeight()));
    list_->Resume(start);
    // A running timer is left alone, since starting it again would put off its next tick.
    if (!applyTimer_.IsRunning()) applyTimer_.Start(kLoaderApplyMs);
}

// Recomputes the grid and all cell positions; needed after any change to the items, their order,
// the icon size or the window size. It works on the list's present order and does not sort.
void CBrowseView::LayoutBrowseItems() {
    std::lock_guard<std::recursive_mutex> guard(list_->lock());
    std::vector<BrowseItemPtr>& items = list_->items();
    const int n = int(items.size());
    // Larger folders are checked less often: 2 seconds below 1000 items, 3 seconds from 1000 and 4
    // seconds from 2000 on.
    const int interval = 2000 + 1000 * std::min(n / 1000, 2);
    // The timer is restarted only for a new interval, because a restart begins the waiting time
    // afresh and frequent layouts would keep pushing the check away.
    if (interval != changeInterval_) {
        changeInterval_ = interval;
        changeTimer_.Start(interval);
    }
    const wxSize client = GetClientSize();
    const wxSize virtualSize = GetVirtualSize();
    // Whether a bar is showing is judged from the virtual size of the previous layout, as the new
    // one is not set until the grid is known. The client size already excludes visible bars, so
    // the grid computation gets their state and thickness too.
    const bool vShown = virtualSize.y > client.y && n > 0;
    const bool hShown = virtualSize.x > client.x && n > 0;
    grid_ = ComputeBrowseGrid(n, client.x, client.y, CellWidth(), CellHeight(), vShown, hShown,
                              wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this),
                              wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this));
    PlaceBrowseCells(items, grid_, CellWidth(), CellHeight(), list_->largeMode);
    // The entries are keyed by the address of an item, and a removed item's address can be used
    // again by a new one. The captions stored there are also cut to the cell width, which changes
    // with the icon size.
    painted_.clear();
    SetVirtualSize(grid_.columns * CellWidth(), grid_.rows * CellHeight());
    Refresh();
    NotifyStatus();
}

// Takes a point in unscrolled coordinates and returns 1 over a selected item, -1 over an
// unselected one and 0 over none.
int CBrowseView::BrowseHitTest(const wxPoint& point) {
    std::lock_guard<std::recursive_mutex> guard(list_->lock());
    for (const BrowseItemPtr& item : list_->items())
        if (HitCellOf(*item).Contains(point.x, point.y)) return item->selected() ? 1 : -1;
    return 0;
}

void CBrowseView::Select(BrowseItem& item, bool on) {
    // An item already in the wanted state keeps its selection order and costs no repaint.
    // ApplyBand relies on this, as it calls Select for items on every mouse move.
    if (on == item.selected()) return;
    if (on) {
        item.flags |= kBrowseSelected;
        // The counter goes up with each selection, so the numbers tell in which order items were
        // picked, whatever their place in the list. Deselecting leaves the old number, which the
        // next selection overwrites.
        item.selectionOrder = ++selectionCounter_;
    } else {
        item.flags &= ~kBrowseSelected;
    }
    RefreshCell(CellOf(item));
    NotifyStatus();
}

// Cells are kept in unscrolled coordinates while RefreshRect expects window coordinates: with the
// view scrolled down by 200, a cell at top 240 is repainted at 40.
void CBrowseView::RefreshCell(const BrowseCell& cell) {
    const wxRect rect = BrowseRect(cell);
    RefreshRect(wxRect(CalcScrolledPosition(rect.GetPosition()), rect.GetSize()), false);
}

// Sets the flags directly instead of calling Select, so that a folder of thousands of items leads
// to one repaint and one status update. Items that were already selected keep their order numbers,
// and the rest are numbered in list order.
void CBrowseView::SelectAll(bool select) {
    std::lock_guard<std::recursive_mutex> guard(list_->lock());
    for (const BrowseItemPtr& item : list_->items()) {
        if (select && !item->selected()) {
            item->flags |= kBrowseSelected;
            item->selectionOrder = ++selectionCounter_;
        } else if (!select) {
            item->flags &= ~kBrowseSelected;
        }
    }
    Refresh();
    NotifyStatus();
}

void CBrowseView::OpenSelected() {
    std::vector<std::string> paths;
    {
        std::lock_guard<std::recursive_mutex> guard(list_->lock());
        for (const BrowseItemPtr& item : list_->items())
            if (item->selected()) paths.push_back(item->ImagePath());
    }
    if (!open_) return;
    // The opening is put off until the current event has been handled and the lock released. Each
    // call carries its own copy of the path, so it does not depend on the item still being listed.
    for (const std::string& path : paths)
        CallAfter([this, path] { open_(path); });
}

void CBrowseView::SetSortKey(int key) {
    if (!list_->allLoaded()) return;
    std::lock_guard<std::recursive_mutex> guard(list_->lock());
    // Choosing the current key again normally does nothing, but it sorts once more after a folder
    // check has changed the membership of the list.
    if (key == list_->sortKey && !resortPending_) return;
    list_->sortKey = key;
    list_->Sort();
    LayoutBrowseItems();
    resortPending_ = false;
}

void CBrowseView::SetDescending(bool descending) {
    if (!list_->allLoaded() || descending == list_->descending) return;
    std::lock_guard<std::recursive_mutex> guard(list_->lock());
    list_->descending = descending;
    if (list_->Sort()) LayoutBrowseItems();
}

void CBrowseView::SetLargeMode(bool large) {
    if (large == list_->largeMode) return;
    list_->largeMode = large;
    LayoutBrowseItems();
}

// Draws in unscrolled coordinates, so OnPaint must have prepared the device context for the scroll
// position and set its font, with which the caption is measured.
void CBrowseView::DrawItem(wxDC& dc, const BrowseItem& item) {
    const BrowseGeometry& g = list_->geometry();
    const BrowseCell& cell = CellOf(item);
    const int margin = Margin();
    if (item.selected()) {
        const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        dc.SetBrush(wxBrush(highlight));
        dc.SetPen(wxPen(highlight));
        dc.DrawRectangle(BrowseRect(cell.Deflated(margin)));
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    } else {
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    }
    const ThumbnailPixels& thumb = list_->largeMode ? item.large : item.small;
    const int box = list_->largeMode ? g.largeBox : g.smallBox;
    // Creates an empty entry the first time an item is drawn after a layout; the entry keeps the
    // converted bitmap and the shortened caption for later paints.
    PaintedItem& painted = painted_[&item];
    if (thumb.empty()) {
        // An item whose thumbnail is gone must not keep showing its old bitmap; clearing the
        // address also makes the next thumbnail be converted.
        painted.rows = nullptr;
        painted.bitmap = wxBitmap();
    } else {
        // The address of the pixel rows stands for the thumbnail's identity: the bitmap is
        // converted again when that address differs from the one it was made from.
        if (painted.rows != thumb.rows.data() || !painted.bitmap.IsOk()) {
            painted.rows = thumb.rows.data();
            painted.bitmap = ThumbnailBitmap(thumb);
        }
        // Centres the thumbnail in its square box: in a box of 96, a thumbnail of 96 by 64 is
        // moved 0 to the right and 16 down.
        dc.DrawBitmap(painted.bitmap, cell.left + margin + (box - thumb.width) / 2,
                      cell.top + margin + (box - thumb.height) / 2);
    }
    wxRect caption;
    if (list_->largeMode) {
        // A wxRect made from two points includes both of them, hence the - 1. With left 0, right
        // 100 and margin 4 it runs from 4 to 95, a width of 92.
        caption = wxRect(wxPoint(cell.left + margin, cell.bottom - g.largeCaption - margin),
                         wxPoint(cell.right - margin - 1, cell.bottom - margin - 1));
    } else {
        caption = wxRect(wxPoint(cell.left + 2 * margin + g.smallBox, cell.top + margin),
                         wxPoint(cell.right - margin - 1, cell.bottom - margin - 1));
    }
    // The width is not compared here, because a change of icon size goes through
    // LayoutBrowseItems, which drops all entries.
    if (painted.captionOf != item.path || painted.caption.empty()) {
        painted.captionOf = item.path;
        painted.caption =
            wxControl::Ellipsize(wxString::FromUTF8(item.Name()), dc, wxELLIPSIZE_END, caption.width);
        painted.captionSize = dc.GetTextExtent(painted.caption);
    }
    // Centred in large mode, else left-aligned; placed by the size measured once, as measuring the
    // text costs more than drawing it.
    const int x = list_->largeMode ? caption.x + (caption.width - painted.captionSize.x) / 2 : caption.x;
    dc.DrawText(painted.caption, x, caption.y + (caption.height - painted.captionSize.y) / 2);
}

void CBrowseView::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // Moves the origin by the scroll position, so that cells, and the band's corners below, can be
    // drawn at their unscrolled coordinates.
    DoPrepareDC(dc);
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxRect update = GetUpdateRegion().GetBox();
    update.SetPosition(CalcUnscrolledPosition(update.GetPosition()));
    // GetRight and GetBottom name the last pixel inside, while a cell's edges are exclusive: an
    // update box at x 10 with width 20 has GetRight 29 and becomes right 30.
    const BrowseCell area{update.x, update.y, update.GetRight() + 1, update.GetBottom() + 1};
    {
        std::lock_guard<std::recursive_mutex> guard(list_->lock());
        for (const BrowseItemPtr& item : list_->items())
            if (CellOf(*item).Meets(area)) DrawItem(dc, *item);
    }
    // The band comes last so that its dotted outline lies over the items.
    if (banding_) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
        dc.DrawRectangle(wxRect(anchor_, current_));
    }
}

void CBrowseView::OnSize(wxSizeEvent& event) {
    // Lets the scrolled window's own size handling run as well.
    event.Skip();
    LayoutBrowseItems();
}

// A press on a selected item either deselects it (Ctrl) or prepares a drag and leaves the
// selection whole, so that several items can be dragged together. A press on an unselected item
// selects it and then, like a press on empty space, begins a band.
void CBrowseView::OnLeftDown(wxMouseEvent& event) {
    SetFocus();
    const wxPoint point = CalcUnscrolledPosition(event.GetPosition());
    const bool ctrl = event.ControlDown();
    std::lock_guard<std::recursive_mutex> guard(list_->lock());
    const int hit = BrowseHitTest(point);
    if (hit == 1) {
        if (ctrl) {
            for (const BrowseItemPtr& item : list_->items())
                if (HitCellOf(*item).Contains(point.x, point.y)) Select(*item, false);
        } else {
            // A drag of the selection starts once the mouse has moved.
            dragPending_ = true;
            // Kept in window coordinates, as OnMotion compares it with positions in the same
            // coordinates; the band's anchor_ is unscrolled instead.
            dragFrom_ = event.GetPosition();
        }
        return;
    }
    if (hit == -1) {
        for (const BrowseItemPtr& item : list_->items()) {
            const bool under = HitCellOf(*item).Contains(point.x, point.y);
            if (under)
                Select(*item, true);
            else if (!ctrl)
                Select(*item, false);
        }
    }
    // Equal corners mean that the mouse has not moved yet, which is how OnLeftUp tells a click
    // from a band.
    anchor_ = current_ = point;
    banding_ = true;
    // With the mouse captured, movement and the release of the button still arrive when the
    // pointer leaves the window.
    CaptureMouse();
}

// Goes through the items without locking, so the caller must hold the list lock. Without Ctrl the
// selection becomes exactly the items the band meets; with Ctrl the band just adds, and items it
// has since left stay selected.
void CBrowseView::ApplyBand(bool ctrl) {
    const wxRect band(wxPoint(std::min(anchor_.x, current_.x), std::min(anchor_.y, current_.y)),
                      wxPoint(std::max(anchor_.x, current_.x), std::max(anchor_.y, current_.y)));
    // The wxRect includes both corners, so subtracting 1 turns the larger corner into the
    // exclusive edge: corners at x 10 and 30 give width 21 and right 30.
    const BrowseCell rect{band.x, band.y, band.x + band.width - 1, band.y + band.height - 1};
    // A band with no width or no height has no area to meet a cell with, so its top left point is
    // tested instead.
    const bool empty = rect.right <= rect.left || rect.bottom <= rect.top;
    for (const BrowseItemPtr& item : list_->items()) {
        const BrowseCell hit = HitCellOf(*item);
        const bool meets = empty ? hit.Contains(rect.left, rect.top) : hit.Meets(rect);
        if (meets)
            Select(*item, true);
        else if (!ctrl)
            Select(*item, false);
    }
}

void CBrowseView::OnMotion(wxMouseEvent& event) {
    if (dragPending_) {
        const wxPoint moved = event.GetPosition() - dragFrom_;
        // The button may have been released where this window did not see it; the waiting drag is
        // then dropped.
        if (!event.LeftIsDown()) {
            dragPending_ = false;
        } else if (std::abs(moved.x) > wxSystemSettings::GetMetric(wxSYS_DRAG_X, this) ||
                   std::abs(moved.y) > wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this)) {
            // Cleared before the drag begins, so that later movement does not start a second one.
            dragPending_ = false;
            StartBrowseDrag();
        }
        return;
    }
    if (!banding_ || !HasCapture()) return;
    const wxSize client = GetClientSize();
    wxPoint at = event.GetPosition();
    // Keeps the moving corner inside the visible area: in a client width of 800, -20 becomes 1 and
    // 900 becomes 799. The inner maximum keeps the upper limit from falling below the lower one in
    // a tiny window, which std::clamp does not allow.
    at.x = std::clamp(at.x, 1, std::max(1, client.x - 1));
    at.y = std::clamp(at.y, 1, std::max(1, client.y - 1));
    current_ = CalcUnscrolledPosition(at);
    std::lock_guard<std::recursive_mutex> guard(list_->lock());
    ApplyBand(event.ControlDown());
    // The whole window is repainted because the band's previous outline has to disappear too.
    Refresh(false);
}

void CBrowseView::OnLeftUp(wxMouseEvent& event) {
    // A click on a selected item without movement ends here with the selection unchanged, since no
    // band was begun.
    dragPending_ = false;
    if (!banding_) return;
    // Releasing a capture the window no longer holds is an error in wxWidgets, and the capture can
    // be lost while the button is down.
    if (HasCapture()) ReleaseMouse();
    banding_ = false;
    std::lock_guard<std::recursive_mutex> guard(list_->lock());
    if (anchor_ != current_) {
        // A plain click leaves just the item under the mouse selected, or none on empty space.
        // With Ctrl there is nothing left to do, as OnLeftDown has already changed the item.
        ApplyBand(event.ControlDown());
    } else if (!event.ControlDown()) {
        for (const BrowseItemPtr& item : list_->items()) {
            // Clearing the flag first makes Select treat the clicked item as newly selected and
            // number it again; otherwise it would return at once.
            item->flags &= ~kBrowseSelected;
            if (HitCellOf(*item).Contains(current_.x, current_.y)) Select(*item, true);
        }
    }
    Refresh(false);
}

void CBrowseView::OnDoubleClick(wxMouseEvent&) {
    std::string path;
    {
        std::lock_guard<std::recursive_mutex> guard(list_->lock());
        int selected = 0;
        // Keeps the path of the first selected item while counting on; with two or more selected
        // the double click opens nothing.
        for (const BrowseItemPtr& item : list_->items())
            if (item->selected() && ++selected == 1) path = item->ImagePath();
        if (selected != 1) return;
    }
    if (open_) CallAfter([this, path] { open_(path); });
}

void CBrowseView::OnRightUp(wxMouseEvent& event) {
    const wxPoint point = CalcUnscrolledPosition(event.GetPosition());
    {
        std::lock_guard<std::recursive_mutex> guard(list_->lock());
        // A right click on a selected item keeps the selection for the menu. Elsewhere it selects
        // the item under the mouse and, without Ctrl, deselects the others, so on empty space the
        // selection is cleared.
        if (BrowseHitTest(point) != 1)
            for (const BrowseItemPtr& item : list_->items()) {
                const bool under = HitCellOf(*item).Contains(point.x, point.y);
                if (under)
                    Select(*item, true);
                else if (!event.ControlDown())
                    Select(*item, false);
            }
    }
    // Called after the lock is released, because the menu stays open for as long as the user
    // likes.
    ShowContextMenu(event.GetPosition());
}

void CBrowseView::ShowContextMenu(const wxPoint& where) {
    std::unique_ptr<wxMenu> menu = BuildContextMenu();
    // PopupMenu does not take over the menu; it returns once the menu is closed, and the pointer
    // then frees it.
    PopupMenu(menu.get(), where);
}

std::unique_ptr<wxMenu> CBrowseView::BuildContextMenu() {
    auto menu = std::make_unique<wxMenu>();
    menu->Append(kCmdBrowseOpen, "&Open");
    menu->AppendSeparator();
    menu->Append(WxCommandId(kCmdCut), "Cu&t");
    menu->Append(WxCommandId(kCmdCopy), "&Copy");
    menu->Append(WxCommandId(kCmdPaste), "&Paste");
    menu->Append(WxCommandId(kCmdPasteLink), "Paste &Shortcut");
    menu->Append(WxCommandId(kCmdDelete), "&Delete");
    menu->AppendSeparator();
    // The submenus are plain pointers because the menu owns them from AppendSubMenu on.
    auto* sort = new wxMenu;
    // Indexed by the sort key, so the texts must stay in the order of BrowseSortKey.
    const char* keys[] = {"Sort by &Name", "Sort by &Type", "Sort by &Size", "Sort by &Width",
                          "Sort by &Height"};
    for (int key = kSortByName; key <= kSortByHeight; ++key)
        sort->AppendCheckItem(kCmdBrowseSortName + key, keys[key]);
    sort->AppendSeparator();
    sort->AppendCheckItem(kCmdBrowseAscending, "&Ascending");
    sort->AppendCheckItem(kCmdBrowseDescending, "&Descending");
    menu->AppendSubMenu(sort, "&Sort");
    auto* icons = new wxMenu;
    icons->AppendCheckItem(kCmdBrowseLarge, "&Large Icons");
    icons->AppendCheckItem(kCmdBrowseSmall, "&Small Icons");
    menu->AppendSubMenu(icons, "&Icons");
    menu->Append(kCmdBrowseRefresh, "&Refresh");
    menu->Append(kCmdBrowseProperties, "&Properties...");
    menu->AppendSeparator();
    menu->Append(kCmdSelectAll, "Select &All");
    menu->Append(kCmdSelectNone, "Select &None");
    menu->AppendSeparator();
    menu->Append(kCmdStitch, "S&titch...");
    // The astronomy product's menu has no high dynamic range, focus stacking or colour composite.
    if (!list_->astronomy()) {
        menu->Append(kCmdHdr, "&High Dynamic Range (HDR)...");
        menu->Append(kCmdFocusStack, "ED&F...");
        menu->Append(kCmdColorComposite, "Color Co&mposite...");
    }
    // Sends the update events now, so OnUpdateCommand sets the enabled and checked states before
    // the menu is shown.
    menu->UpdateUI(GetEventHandler());
    return menu;
}

// Decides for the menu items and also for the job commands run by a key, which ask here before
// they start.
bool CBrowseView::CommandEnabled(int command) {
    const int selected = SelectedCount();
    // With nothing selected a job stands for the whole folder: in a folder of five, 0 or 2
    // selected items will do but exactly 1 will not.
    const bool several = selected > 1 || (selected == 0 && list_->items().size() >= 2);
    BrowseClipboardFiles clip;
    switch (command) {
        case kCmdBrowseOpen:
        case kCmdCut:
        case kCmdCopy:
        case kCmdDelete:
        case kCmdSelectNone:
            return selected > 0;
        case kCmdPaste:
            return !list_->folder().empty() && ReadBrowseClipboard(clip);
        case kCmdPasteLink:
            // The effect is looked at after the read has succeeded, as that call is what fills
            // clip.
            return !list_->folder().empty() && ReadBrowseClipboard(clip) && (clip.effect & kBrowseEffectLink);
        case kCmdBrowseProperties:
            return selected == 1;
        case kCmdStitch:
        case kCmdHdr:
            return several;
        case kCmdFocusStack:
            return several && JobFilesAreColour();
        case kCmdColorComposite: {
            const ViewEnvironment& environment = GetViewEnvironment();
            // The callback may be unset, so it is tested before it is called.
            return environment.canOpenComposite && environment.canOpenComposite(nullptr) &&
                   !CompositeFileSet().empty();
        }
        case kCmdBrowseAscending:
        case kCmdBrowseDescending:
            // SetDescending and SetSortKey ignore requests while items are still loading, and the
            // menu shows the same rule.
            return list_->allLoaded();
        default:
            if (command >= kCmdBrowseSortName && command <= kCmdBrowseSortName + kSortByHeight)
                return list_->allLoaded();
            return true;  // Refresh, Select All, Large and Small Icons
    }
}

void CBrowseView::OnUpdateCommand(wxUpdateUIEvent& event) {
    const int command = CommandOfWxId(event.GetId());
    if (list_->astronomy() &&
        (command == kCmdHdr || command == kCmdFocusStack || command == kCmdColorComposite))
        return event.Skip();
    event.Enable(CommandEnabled(command));
    if (command >= kCmdBrowseSortName && command <= kCmdBrowseSortName + kSortByHeight)
        event.Check(list_->sortKey == command - kCmdBrowseSortName);
    else if (command == kCmdBrowseAscending || command == kCmdBrowseDescending)
        event.Check(list_->descending == (command == kCmdBrowseDescending));
    else if (command == kCmdBrowseLarge || command == kCmdBrowseSmall)
        event.Check(list_->largeMode == (command == kCmdBrowseLarge));
}

void CBrowseView::OnKey(wxKeyEvent& event) {
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    // A line step is a quarter of a cell, and the + 1 keeps it above zero: cells 120 high give 31
    // pixels.
    const int page = GetClientSize().y, line = CellHeight() / 4 + 1;
    switch (event.GetKeyCode()) {
        case WXK_PAGEUP:
            // Scroll reads -1 as "leave this axis alone", so a negative target has to become 0:
            // from y 10, a step up goes to 0.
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
            // The full width lies beyond the last possible position; Scroll limits it to the right
            // end.
            Scroll(GetVirtualSize().x, y);
            break;
        default:
            if (event.GetKeyCode() == 'A' && event.ControlDown()) return SelectAll(true);
            if (event.GetKeyCode() == 'D' && event.ControlDown()) return SelectAll(false);
            if (event.GetKeyCode() == WXK_F5) return RefreshBrowseFolder();
            if (event.GetKeyCode() == WXK_DELETE) return DeleteBrowseSelection(event.ShiftDown());
            // The thumbnail cache's files go; the items keep their thumbnails.
            if (event.GetKeyCode() == 'C' && event.ControlDown() && event.AltDown() && event.ShiftDown())
                return list_->cache().Clear();
            // Keys not used here go on to the other handlers, and the loader's start stays put
            // because nothing was scrolled.
            event.Skip();
            return;
    }
    // Scrolling by a call to Scroll sends no scroll event, so OnScrolled would not run for these
    // keys.
    MoveLoaderStart();
}

// Tells the loader which row is now at the top. When a worker holds the loader's state, it tries
// again after kLoaderRetryMs with the position of that moment, so several quick scrolls end in one
// move to the latest place.
void CBrowseView::MoveLoaderStart() {
    if (list_->allLoaded() ||
        list_->SetStartIndex(grid_.columns * (GetViewStart().y / std::max(1, CellHeight()))))
        return;
    startRetry_ = true;
    retryTimer_.StartOnce(kLoaderRetryMs);
}

void CBrowseView::OnRetryTimer(wxTimerEvent&) {
    // The flag is cleared before the new attempt, which sets it again if the loader is still held.
    if (std::exchange(startRetry_, false)) MoveLoaderStart();
}

void CBrowseView::OnScrolled(wxScrollWinEvent& event) {
    event.Skip();
    // The view start changes only when the window has handled the event, so reading it is put off
    // until then.
    CallAfter([this] { MoveLoaderStart(); });
}

// Compares the list with the disk once the loader is done, so a check does not run in the middle
// of a load.
void CBrowseView::OnChangeTimer(wxTimerEvent&) {
    if (!ready_ || !list_->allLoaded() || list_->folder().empty()) return;
    BrowseList::CheckResult result;
    {
        std::lock_guard<std::recursive_mutex> guard(list_->lock());
        result = list_->CheckFolder();
    }
    if (result.membershipChanged) {
        LayoutBrowseItems();
        // New files are appended, not sorted in: with the name order, a new a.png stands last
        // until the user picks the name key again, which this flag lets through in SetSortKey.
        resortPending_ = true;
    } else if (result.itemsChanged) {
        // The stored bitmaps may belong to items that were just reset. The branch above needs no
        // such line, as the layout drops them itself.
        painted_.clear();
        Refresh();
    }
    // New and reset items have no thumbnail yet; this gives them to the workers and starts the
    // apply timer again.
    if (result.membershipChanged || result.itemsChanged) ResumeLoader();
}
