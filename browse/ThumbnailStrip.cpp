// ThumbnailStrip.cpp - drawing, selection and the selection's commands of the thumbnail window.
#include "browse/ThumbnailStrip.h"

#include <spawn.h>
#include <sys/wait.h>
#include <wx/clipbrd.h>
#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "browse/ThumbnailBitmap.h"
#include "view/ScopeView.h"
#include "view/ScopeViewList.h"

extern char** environ;

namespace {

enum StripCommand : int {
    kStripQuickSave = 30248,
    kStripBatchSave = 31405,
    kStripClose = 31512,
    kStripCloseOthers = 31513,
    kStripDelete = 30231,
    kStripSelectAll = 30778,
    kStripSelectNone = 30777,
    kStripProperties = 31190,
    kStripCopyPath = 31098,
    kStripBrowseFolder = 31099,
    kStripOpenFolder = 31100,
    kStripExternal = 31478,
    kStripStitch = 30244,
    kStripHdr = 30261,
};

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
    Bind(wxEVT_LEFT_DCLICK, &CThumbnailView::OnDoubleClick, this);
    Bind(wxEVT_RIGHT_UP, &CThumbnailView::OnRightUp, this);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { SyncWithViews(); }, kStripSyncTimerId);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CloseItems(true); }, kStripClose);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CloseItems(false); }, kStripCloseOthers);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SelectAllItems(true); }, kStripSelectAll);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SelectAllItems(false); }, kStripSelectNone);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CopyFullPath(); }, kStripCopyPath);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OpenContainingFolder(); }, kStripOpenFolder);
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
}

void CThumbnailView::OnLeftDown(wxMouseEvent& event) {
    SyncWithViews();  // a view may have gone since the last look
    SetFocus();
    const int hit = HitItem(CalcUnscrolledPosition(event.GetPosition()));
    if (hit < 0) return;
    TThumbnail& item = *m_items[size_t(hit)];
    if (event.ControlDown()) {
        SetSelected(item, !(item.m_selected & 1));
        return;
    }
    for (const auto& other : m_items)
        if (other.get() != &item) SetSelected(*other, false);
    SetSelected(item, true);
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

void CThumbnailView::ShowContextMenu(const wxPoint& where) {
    const int selected = CountSelected();
    const bool unselected = size_t(selected) < m_items.size();
    bool onePath = false;
    if (selected == 1)
        for (const auto& item : m_items)
            if ((item->m_selected & 1) && !item->m_view->SourcePath().empty()) onePath = true;
    wxMenu menu;
    // Saving, deleting, properties, the external program and the multi-image jobs of the selection
    // are not offered by this window yet.
    menu.Append(kStripQuickSave, "&Quick Save...")->Enable(false);
    menu.Append(kStripBatchSave, "&Batch Save...")->Enable(false);
    menu.AppendSeparator();
    menu.Append(kStripClose, "&Close")->Enable(selected > 0);
    menu.Append(kStripCloseOthers, "Close Ot&hers")->Enable(unselected);
    menu.Append(kStripDelete, "&Delete")->Enable(false);
    menu.AppendSeparator();
    menu.Append(kStripSelectAll, "Select &All");
    menu.Append(kStripSelectNone, "Select &None")->Enable(selected > 0);
    menu.AppendSeparator();
    menu.Append(kStripProperties, "&File Properties...")->Enable(false);
    menu.Append(kStripCopyPath, "Cop&y Full Path")->Enable(onePath);
    menu.Append(kStripBrowseFolder, "&Browse Containing Folder")->Enable(false);
    menu.Append(kStripOpenFolder, "&Open Containing Folder")->Enable(onePath);
    menu.Append(kStripExternal, "Externa&l Application")->Enable(false);
    menu.AppendSeparator();
    menu.Append(kStripStitch, "S&titch...")->Enable(false);
    menu.Append(kStripHdr, "&High Dynamic Range (HDR)...")->Enable(false);
    PopupMenu(&menu, where);
}

void CThumbnailView::CloseItems(bool selected) {
    SyncWithViews();  // a view may have gone since the last look
    std::vector<wxMDIChildFrame*> frames;
    for (const auto& item : m_items)
        if (bool(item->m_selected & 1) == selected)
            if (wxMDIChildFrame* frame = FrameOfView(item->m_view)) frames.push_back(frame);
    // Each frame closes as the user would close it, with its own save prompt.
    for (wxMDIChildFrame* frame : frames)
        frame->GetEventHandler()->CallAfter([frame] { frame->Close(); });
}

void CThumbnailView::CopyFullPath() {
    SyncWithViews();  // a view may have gone since the last look
    for (const auto& item : m_items) {
        if (!(item->m_selected & 1) || item->m_view->SourcePath().empty()) continue;
        wxClipboardLocker locker;
        if (!!locker)
            wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(item->m_view->SourcePath())));
        return;
    }
}

void CThumbnailView::OpenContainingFolder() {
    SyncWithViews();  // a view may have gone since the last look
    for (const auto& item : m_items) {
        if (!(item->m_selected & 1)) continue;
        const std::string& path = item->m_view->SourcePath();
        if (path.empty()) return;
        LaunchWithArgument("xdg-open", path.substr(0, path.rfind('/') + 1));
        return;
    }
}

CThumbnailFrame::CThumbnailFrame(wxMDIParentFrame* parent, const wxString& title)
    : wxMDIChildFrame(parent, wxID_ANY, title) {
    view_ = new CThumbnailView(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view_, 1, wxEXPAND);
    SetSizer(sizer);
}

bool LaunchWithArgument(const std::string& program, const std::string& argument) {
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                               nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reaped in the background so that no zombie stays behind.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}
