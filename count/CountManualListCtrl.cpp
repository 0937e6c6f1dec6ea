// CountManualListCtrl.cpp - drawing the manual counting categories and their total, the clicks on
// their cells, the in-place rename and the colour popup.
#include "count/CountManualListCtrl.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <string>
#include <utility>

#include "count/CountListEditing.h"
#include "count/CountManualDlg.h"
#include "platform/lingo/Lingo.h"
#include "platform/registry/Utf16Text.h"

namespace {

// Shows the dialog's categories as rows that are painted on demand, straight from the owner's
// data, and turns clicks on cells into changes made through the owner. The column widths computed
// by LayoutColumns serve the header, the painting and the hit test alike, so the three agree. The
// row last clicked in the name or colour column is remembered, and both the in-place editor and
// the colour popup write to that row. A rename must therefore be ended before another row is
// remembered.
constexpr const char* kManualTitleKeys[] = {"ids_current", "ids_type", "ids_color", "ids_count", "ids_perct"};
// In the order of the Column enum, before scaling to the display. The name's 0 adds nothing to the
// fixed sum; LayoutColumns fills it in.
constexpr int kManualColumnWidths[] = {50, 0, 50, 64, 64};
// Room left beside the name column for the frame.
constexpr int kManualNameSlack = 8;
constexpr int kManualMinNameWidth = 40;
constexpr int kManualCheckBoxInset = 4;
constexpr wxAlignment kManualTitleAlignments[] = {wxALIGN_LEFT, wxALIGN_RIGHT, wxALIGN_RIGHT, wxALIGN_RIGHT,
                                                  wxALIGN_RIGHT};

}  // namespace

// A thin window for the rows: wxVListBox asks for drawing and heights through virtual methods, and
// these pass the work to the list control that owns the data and widths.
class CCountManualListCtrl::RowsBox : public wxVListBox {
  public:
    explicit RowsBox(CCountManualListCtrl* list) : wxVListBox(list, wxID_ANY), list_(list) {
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { list_->LeftDown(e); });
        // A quick second click on a name is the second click that opens the editor.
        Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) { list_->LeftDown(e); });
    }

  protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override { list_->DrawRow(dc, rect, n); }
    // Rows never show a selection highlight.
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t) const override {
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
    }
    wxCoord OnMeasureItem(size_t) const override { return GetCharHeight() + FromDIP(kCountRowPadding); }

  private:
    CCountManualListCtrl* list_;
};

CCountManualListCtrl::CCountManualListCtrl(CCountManualDlg* owner, int id)
    : wxPanel(owner, id, wxDefaultPosition, wxDefaultSize, wxBORDER_THEME), owner_(owner) {
    header_ = new wxHeaderCtrlSimple(this);
    rows_ = new RowsBox(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(header_, 0, wxEXPAND);
    sizer->Add(rows_, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        LayoutColumns();
    });
    // The open editor lies over a cell, so a pending rename is taken before the header's columns
    // are dragged.
    header_->Bind(wxEVT_HEADER_BEGIN_RESIZE, [this](wxHeaderCtrlEvent& e) {
        e.Skip();
        EndEdit(true);
    });
}

CCountManualListCtrl::~CCountManualListCtrl() {
    // A popup still open must not call back into a destroyed list. Once closed, the pointer is
    // null and there is nothing to detach.
    if (popup_) popup_->bar()->SetCallback(nullptr);
}

void CCountManualListCtrl::LayoutColumns() {
    int fixed = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        widths_[size_t(c)] = FromDIP(kManualColumnWidths[c]);
        fixed += widths_[size_t(c)];
    }
    // The name takes what the others leave, a horizontal scroll bar's height and a little more aside.
    const int rest = rows_->GetClientSize().x - fixed - wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
    // With a client width of 480 at 96 dpi and a scroll bar height of 17, the others take 228,
    // leaving 235, and the name gets 227. In a narrow window it keeps its minimum, even if the
    // columns then exceed the window.
    widths_[kNameColumn] = std::max(rest - kManualNameSlack, FromDIP(kManualMinNameWidth));
    header_->DeleteAllColumns();
    for (int c = 0; c < kColumnCount; ++c)
        header_->AppendColumn(wxHeaderColumnSimple(wxString::FromUTF8(lingo_string_utf8(kManualTitleKeys[c])),
                                                   widths_[size_t(c)], kManualTitleAlignments[c]));
    rows_->Refresh();
}

void CCountManualListCtrl::Reload() {
    const size_t categories = owner_->Categories().size();
    // With two categories there are three rows. The total is thus the row whose index equals the
    // number of categories, and the other methods recognise it by that.
    rows_->SetItemCount(categories >= 2 ? categories + 1 : categories);
    rows_->Refresh();
}

int CCountManualListCtrl::RowCount() const {
    return int(rows_->GetItemCount());
}

wxVListBox* CCountManualListCtrl::RowsWindow() const {
    return rows_;
}

// False for the total row and for -1, and also for a remembered row whose category has since been
// deleted from the end of the list.
bool CCountManualListCtrl::IsCategory(int row) const {
    return row >= 0 && size_t(row) < owner_->Categories().size();
}

wxString CCountManualListCtrl::CellText(int row, int column) const {
    const auto& categories = owner_->Categories();
    const size_t total = ManualMarkTotal(categories);
    if (IsCategory(row)) {
        const CountManualCategory& category = categories[size_t(row)];
        if (column == kNameColumn) return wxString::FromUTF8(ManualCategoryName(category));
        if (column == kCountColumn) return std::to_string(category.marks.size());
        if (column == kShareColumn) return wxString::FromUTF8(ManualShareText(category.marks.size(), total));
    } else if (row >= 0 && row < RowCount()) {
        if (column == kNameColumn) return wxString::FromUTF8(lingo_string_utf8("ids_total"));
        if (column == kCountColumn) return std::to_string(total);
        // With no marks at all the total's share stays empty, as there is nothing to divide.
        if (column == kShareColumn && total > 0) return "100%";
    }
    return {};
}

wxRect CCountManualListCtrl::CellRect(int row, int column) const {
    // wxVListBox gives an empty rectangle for a row scrolled out of sight, so the result is useful
    // only for visible rows.
    wxRect rect = rows_->GetItemRect(size_t(row));
    for (int c = 0; c < column; ++c)
        rect.x += widths_[size_t(c)];
    rect.width = widths_[size_t(column)];
    return rect;
}

wxRect CCountManualListCtrl::CheckBoxRect(int row) const {
    const wxRect cell = CellRect(row, kCurrentColumn);
    const wxSize box = wxRendererNative::Get().GetCheckBoxSize(rows_);
    // A box 13 wide in a cell of 50 is inset by 4, in a cell of 15 by 2; in a cell narrower than
    // the box the inset is 0, never negative.
    const int inset = std::clamp(cell.width - box.x, 0, FromDIP(kManualCheckBoxInset));
    return wxRect(cell.x + inset, cell.y + (cell.height - box.y) / 2, box.x, box.y);
}

void CCountManualListCtrl::DrawRow(wxDC& dc, const wxRect& rect, size_t row) const {
    const auto& categories = owner_->Categories();
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    if (row < categories.size()) {
        int flags = int(row) == owner_->Current() ? int{wxCONTROL_CHECKED} : 0;
        if (rows_->IsSelected(row)) flags |= wxCONTROL_CURRENT;
        wxRect box = CheckBoxRect(int(row));
        // The height comes from the rectangle being painted, so the box stays in line with the
        // row's other cells; only its horizontal place is taken from CheckBoxRect.
        box.y = rect.y + (rect.height - box.height) / 2;
        wxRendererNative::Get().DrawCheckBox(rows_, dc, box, flags);
    }
    wxRect cell = rect;
    cell.width = 0;
    for (int column = 0; column < kColumnCount; ++column) {
        // Moves on by the previous column's width, starting from 0. This comes before the branches
        // that continue, so a column without text still takes up its room.
        cell.x += cell.width;
        cell.width = widths_[size_t(column)];
        if (column == kColourColumn) {
            if (row >= categories.size()) continue;
            dc.SetBrush(wxBrush(ColorRefToColour(long(categories[row].colour))));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(cell.Deflate(FromDIP(kCountCellInsetX), FromDIP(kCountCellInsetY)));
            continue;
        }
        if (column == kCurrentColumn) continue;
        const wxRect text = cell.Deflate(FromDIP(kCountCellInsetX), 0);
        const wxString shown =
            wxControl::Ellipsize(CellText(int(row), column), dc, wxELLIPSIZE_END, text.width);
        dc.DrawLabel(shown, text, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    }
}

void CCountManualListCtrl::LeftDown(wxMouseEvent& event) {
    // Lets the window's own mouse handling go on. It is called off below where an editor or popup
    // has just opened, so that this handling does not disturb it.
    event.Skip();
    const int row = rows_->VirtualHitTest(event.GetPosition().y);
    if (!IsCategory(row)) return;
    const int x = event.GetPosition().x;
    int column = 0;
    // Walks the left edges: with widths 50 and 227, x = 120 passes the first column and stops in
    // the second, the name. A click right of the last column ends at kColumnCount and matches no
    // branch.
    for (int left = 0; column < kColumnCount && x >= left + widths_[size_t(column)]; ++column)
        left += widths_[size_t(column)];
    if (column == kCurrentColumn) {
        // A click on the ticked box leaves no category current. Clicks beside the box, though in
        // the same cell, do nothing.
        if (CheckBoxRect(row).Contains(event.GetPosition()))
            owner_->SetCurrent(row == owner_->Current() ? -1 : row);
    } else if (column == kNameColumn) {
        // On the remembered row a click drops an open editor without taking its text, or opens one
        // if there is none. On another row the click only ends a rename and remembers the row.
        if (row == activeRow_ && editor_) {
            EndEdit(false);
        } else if (row == activeRow_) {
            OpenEditor(row);
            event.Skip(false);
        } else {
            // EndEdit writes to the remembered row, so it must run before that row changes;
            // otherwise the typed name would go to the newly clicked category.
            EndEdit(true);
            activeRow_ = row;
        }
    } else if (column == kColourColumn) {
        activeRow_ = row;
        const wxRect cell = CellRect(row, kColourColumn);
        ToggleCountColorPopup(popup_, this, this, rows_->ClientToScreen(cell.GetBottomLeft()),
                              long(owner_->Categories()[size_t(row)].colour),
                              CountPaletteColour(size_t(row)));
        event.Skip(false);
    }
}

// Starts from the stored name, not from the text that ManualCategoryName supplies for the cell.
// The callback ends the edit first and only then moves the focus to the rows.
void CCountManualListCtrl::OpenEditor(int row) {
    editor_ =
        OpenCountNameEditor(rows_, kEditorId, CellRect(row, kNameColumn),
                            wxString::FromUTF8(registry::Utf16ToUtf8(owner_->Categories()[size_t(row)].name)),
                            [this](bool commit, bool focusList) {
                                EndEdit(commit);
                                if (focusList) rows_->SetFocus();
                            });
}

void CCountManualListCtrl::EndEdit(bool commit) {
    // The pointer is cleared before anything else, so a further call while the editor is going
    // away finds none and returns, and the name is taken once.
    wxTextCtrl* editor = std::exchange(editor_, nullptr);
    if (!editor) return;
    if (commit && IsCategory(activeRow_)) {
        wxString text = editor->GetValue();
        // "  Cells " is taken as "Cells"; a text of blanks becomes empty, which RenameCategory
        // refuses, so the old name stays.
        text.Trim(true).Trim(false);
        if (owner_->RenameCategory(size_t(activeRow_), registry::Utf8ToUtf16(text.utf8_string())))
            rows_->RefreshRow(size_t(activeRow_));
    }
    editor->Destroy();
}

void CCountManualListCtrl::ColorChosen(long colour) {
    if (!IsCategory(activeRow_)) return;
    // The automatic choice is a marker, not a colour to store; it is replaced by the palette entry
    // of the row's position.
    if (colour == kAutomaticColor) colour = CountPaletteColour(size_t(activeRow_));
    if (owner_->RecolourCategory(size_t(activeRow_), uint32_t(colour))) rows_->RefreshRow(size_t(activeRow_));
}

void CCountManualListCtrl::ColorBarClosed() {
    // Forgets the popup, so that the destructor does not reach for one that has closed.
    popup_ = nullptr;
}

void CCountManualListCtrl::ColorDialogOpening(bool opening) {
    // The sense is reversed: opening a colour dialog tells the host false and closing it true, as
    // around the owner's modal dialogs.
    owner_->Host()->ManualModalStep(!opening);
}
