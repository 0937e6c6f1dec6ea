// CountAutoListCtrl.cpp - drawing the category rows, the clicks on their cells, the in-place rename
// and the colour popup.
#include "count/CountAutoListCtrl.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <utility>

#include "count/CountAutoDlg.h"
#include "count/CountListEditing.h"
#include "count/CountViewHost.h"
#include "platform/lingo/Lingo.h"
#include "platform/registry/Utf16Text.h"

namespace {

// The rows hold no copy of the categories: painting, clicks, the rename box and the colour popup
// work directly on the view's category list, reached through the owner dialog. A click records the
// row in currentRow_, and for a colour also the column in colourColumn_; the rename and the popup
// finish later and write to whatever these two then name. Changes made here are followed by
// PostRecount on the owner, so the image is counted again after the event. Code that adds or
// removes categories must call Reload, as the row count is the one thing kept in the rows window.
constexpr int kColumnPadding = 16;
constexpr int kMinColumnWidth = 24;
constexpr int kNameSlack = 4;
// Colours carry red in the lowest byte, so the automatic fill is pure red and the automatic label
// colour pure green.
constexpr long kAutomaticFill = 0x0000FF;
constexpr long kAutomaticLabel = 0x00FF00;
constexpr const char* kTitleKeys[] = {"ids_en", "ids_cate", "ids_color", "ids_llcolor"};

wxString Text(const std::u16string& text) {
    return wxString::FromUTF8(registry::Utf16ToUtf8(text));
}

}  // namespace

class CCountAutoListCtrl::RowsBox : public wxVListBox {
  public:
    explicit RowsBox(CCountAutoListCtrl* list) : wxVListBox(list, wxID_ANY), list_(list) {
        // Handlers bound at run time are called before the list box's own, so LeftDown sees the
        // click first and decides through Skip whether the box also selects the row.
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { list_->LeftDown(e); });
        // A quick second click is a click of its own: it ticks or unticks again.
        Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) { list_->LeftDown(e); });
    }

  protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override { list_->DrawRow(dc, rect, n); }
    wxCoord OnMeasureItem(size_t) const override { return GetCharHeight() + FromDIP(kCountRowPadding); }

  private:
    CCountAutoListCtrl* list_;
};

CCountAutoListCtrl::CCountAutoListCtrl(CCountAutoDlg* owner, int id)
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
    // The rename box was placed over the name cell when it opened and does not move with the
    // columns, so a header drag ends it first and keeps the typed name.
    header_->Bind(wxEVT_HEADER_BEGIN_RESIZE, [this](wxHeaderCtrlEvent& e) {
        e.Skip();
        EndEdit(true);
    });
    rows_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { owner_->SelectionChanged(); });
}

// A popup that is still open has this list as its callback; clearing it keeps the popup from
// calling into a destroyed object.
CCountAutoListCtrl::~CCountAutoListCtrl() {
    if (popup_) popup_->bar()->SetCallback(nullptr);
}

// The check box and colour columns get their title's width plus padding, and the name column takes
// what is left. With a client width of 300, other columns of 180 in total and a slack of 4, the
// name gets 116.
void CCountAutoListCtrl::LayoutColumns() {
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    int others = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        const int title = dc.GetTextExtent(wxString::FromUTF8(lingo_string_utf8(kTitleKeys[c]))).x;
        widths_[size_t(c)] = std::max(title + FromDIP(kColumnPadding), FromDIP(kMinColumnWidth));
        if (c != kNameColumn) others += widths_[size_t(c)];
    }
    const int client = rows_->GetClientSize().x;
    // The width just computed from the name's own title is the lower bound, so a narrow window,
    // where the rest may even be negative, still leaves the title readable.
    widths_[kNameColumn] = std::max(client - others - FromDIP(kNameSlack), widths_[kNameColumn]);
    header_->DeleteAllColumns();
    for (int c = 0; c < kColumnCount; ++c)
        header_->AppendColumn(
            wxHeaderColumnSimple(wxString::FromUTF8(lingo_string_utf8(kTitleKeys[c])), widths_[size_t(c)]));
    rows_->Refresh();
}

wxVListBox* CCountAutoListCtrl::RowsWindow() const {
    return rows_;
}

// Only the number of rows is handed over, since DrawRow fetches the contents from the view at each
// paint.
void CCountAutoListCtrl::Reload() {
    rows_->SetItemCount(owner_->View()->CountCategories().size());
    rows_->Refresh();
}

int CCountAutoListCtrl::Selection() const {
    return rows_->GetSelection();
}

// The row must be scrolled into view, because the list box gives an empty rectangle for a hidden
// one. The callers here pass a row that was just clicked.
wxRect CCountAutoListCtrl::CellRect(int row, int column) const {
    wxRect rect = rows_->GetItemRect(size_t(row));
    for (int c = 0; c < column; ++c)
        rect.x += widths_[size_t(c)];
    rect.width = widths_[size_t(column)];
    return rect;
}

// Drawing and hit testing both use this rectangle, so the clickable area is exactly the box on
// screen. A 13 pixel box in a 60 pixel cell starts 23 pixels in.
wxRect CCountAutoListCtrl::CheckBoxRect(const wxRect& cell) const {
    const wxSize box = wxRendererNative::Get().GetCheckBoxSize(rows_);
    return wxRect(cell.x + (cell.width - box.x) / 2, cell.y + (cell.height - box.y) / 2, box.x, box.y);
}

void CCountAutoListCtrl::DrawRow(wxDC& dc, const wxRect& rect, size_t row) const {
    const auto& categories = owner_->View()->CountCategories();
    // The row count is only brought up to date by Reload, so a paint in between may ask for a
    // category that is already gone.
    if (row >= categories.size()) return;
    const CountAutoCategory& category = categories[row];
    const bool selected = rows_->IsSelected(row);
    dc.SetTextForeground(
        wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
    wxRect cell = rect;
    cell.width = widths_[kEnableColumn];
    int flags = category.params.enable ? int{wxCONTROL_CHECKED} : 0;
    if (selected) flags |= wxCONTROL_CURRENT;
    wxRendererNative::Get().DrawCheckBox(rows_, dc, CheckBoxRect(cell), flags);

    // From here the cell is moved right by the width of the column just drawn, which must give the
    // same places as CellRect.
    cell.x += cell.width;
    cell.width = widths_[kNameColumn];
    const wxRect text = cell.Deflate(FromDIP(kCountCellInsetX), 0);
    const wxString name = wxControl::Ellipsize(Text(category.name), dc, wxELLIPSIZE_END, text.width);
    dc.DrawLabel(name, text, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);

    for (int column : {int(kFillColumn), int(kLabelColumn)}) {
        cell.x += cell.width;
        cell.width = widths_[size_t(column)];
        const long colour = column == kFillColumn ? long(category.colour) : long(category.options.labelcolor);
        dc.SetBrush(wxBrush(ColorRefToColour(colour)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(cell.Deflate(FromDIP(kCountCellInsetX), FromDIP(kCountCellInsetY)));
    }
}

void CCountAutoListCtrl::LeftDown(wxMouseEvent& event) {
    // The default click handling, which selects the row, stays on unless the rename branch below
    // withdraws it.
    event.Skip();
    auto& categories = owner_->View()->CountCategories();
    const int row = rows_->VirtualHitTest(event.GetPosition().y);
    if (row < 0 || size_t(row) >= categories.size()) return;
    CountAutoCategory& category = categories[size_t(row)];
    const int x = event.GetPosition().x;
    int column = 0;
    // Walks over the columns that end at or left of the click. With widths 60, 176, 50 and 70, x =
    // 240 stops at column 2, the fill colour; x = 356 or more ends at kColumnCount and matches no
    // branch.
    for (int left = 0; column < kColumnCount && x >= left + widths_[size_t(column)]; ++column)
        left += widths_[size_t(column)];
    if (column == kEnableColumn) {
        if (CheckBoxRect(CellRect(row, kEnableColumn)).Contains(event.GetPosition())) {
            category.params.enable = !category.params.enable;
            owner_->PostRecount();
            rows_->Refresh();
        }
    } else if (column == kNameColumn) {
        // The first click on a name only makes its row current and the next one opens the rename
        // box. Another click on that name while the box is open closes it and drops the typed
        // text.
        if (row == currentRow_ && editor_) {
            EndEdit(false);
        } else if (row == currentRow_) {
            // SetSelection sends no list box event, so the dialog is told by hand. The default
            // handling is then withdrawn, as it would take the focus from the new rename box.
            rows_->SetSelection(row);
            owner_->SelectionChanged();
            OpenEditor(row);
            event.Skip(false);
            return;
        } else {
            // The open rename must be finished before currentRow_ moves, because EndEdit stores
            // the name in the current row.
            EndEdit(true);
            currentRow_ = row;
        }
    } else if (column == kFillColumn || column == kLabelColumn) {
        currentRow_ = row;
        colourColumn_ = column;
        const bool fill = column == kFillColumn;
        ShowColorPopup(CellRect(row, column),
                       fill ? long(category.colour) : long(category.options.labelcolor),
                       fill ? kAutomaticFill : kAutomaticLabel);
    }
}

// The row must equal currentRow_, since EndEdit writes there and not to a row remembered by the
// box.
void CCountAutoListCtrl::OpenEditor(int row) {
    editor_ = OpenCountNameEditor(rows_, kEditorId, CellRect(row, kNameColumn),
                                  Text(owner_->View()->CountCategories()[size_t(row)].name),
                                  [this](bool commit, bool focusList) {
                                      EndEdit(commit);
                                      if (focusList) rows_->SetFocus();
                                  });
}

void CCountAutoListCtrl::EndEdit(bool commit) {
    // The member is cleared before anything else, so a second call while the box is closing finds
    // null and returns.
    wxTextCtrl* editor = std::exchange(editor_, nullptr);
    if (!editor) return;
    auto& categories = owner_->View()->CountCategories();
    if (commit) {
        wxString text = editor->GetValue();
        // Blanks at both ends are dropped, so " Cells " becomes "Cells"; a name of blanks alone
        // counts as empty and the old one stays.
        text.Trim(true).Trim(false);
        const std::u16string name = registry::Utf8ToUtf16(text.utf8_string());
        if (!name.empty() && currentRow_ >= 0 && size_t(currentRow_) < categories.size() &&
            categories[size_t(currentRow_)].name != name) {
            categories[size_t(currentRow_)].name = name;
            rows_->RefreshRow(size_t(currentRow_));
            owner_->PostRecount();
        }
    }
    editor->Destroy();
}

void CCountAutoListCtrl::ShowColorPopup(const wxRect& cell, long colour, long automatic) {
    ToggleCountColorPopup(popup_, this, this, rows_->ClientToScreen(cell.GetBottomLeft()), colour, automatic);
}

void CCountAutoListCtrl::ColorChosen(long colour) {
    auto& categories = owner_->View()->CountCategories();
    // The row was noted when the popup opened, and the list may have become shorter since then.
    if (currentRow_ < 0 || size_t(currentRow_) >= categories.size()) return;
    CountAutoCategory& category = categories[size_t(currentRow_)];
    const bool fill = colourColumn_ == kFillColumn;
    // The marker for the automatic choice is turned into a real colour before the comparison, so
    // choosing it on a row that already has that colour causes no recount.
    if (colour == kAutomaticColor) colour = fill ? kAutomaticFill : kAutomaticLabel;
    uint32_t& target = fill ? category.colour : category.options.labelcolor;
    if (target == uint32_t(colour)) return;
    target = uint32_t(colour);
    rows_->RefreshRow(size_t(currentRow_));
    owner_->PostRecount();
}

void CCountAutoListCtrl::ColorBarClosed() {
    // The pointer must not outlast the popup, as the destructor would use it.
    popup_ = nullptr;
}

void CCountAutoListCtrl::ColorDialogOpening(bool opening) {
    // The sense is inverted: the view's tool windows cannot be closed while the colour dialog is
    // opening, and can be again afterwards.
    owner_->View()->SetToolWindowsClosable(!opening);
}
