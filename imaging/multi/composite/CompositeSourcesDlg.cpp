// CompositeSourcesDlg.cpp - the "Source Images" dialog's list, its buttons and its layout.
#include "imaging/multi/composite/CompositeSourcesDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <algorithm>

#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"

namespace {

constexpr int kSourcesGap = 4;
constexpr int kSourcesListWidth = 280;
constexpr int kSourcesListHeight = 180;
// The name column leaves this much of the list's width free.
constexpr int kSourcesColumnSlack = 10;

// An empty lookup result counts as no translation, and the built-in English text is used.
wxString SourcesText(const char* key, const char* fallback) {
    const std::string& text = lingo_string_utf8(key);
    return wxString::FromUTF8(text.empty() ? fallback : text);
}

}  // namespace

CCompositeAvaDlg::CCompositeAvaDlg(wxWindow* parent, std::vector<CompositeChannel> channels)
    : wxDialog(parent, wxID_ANY, "Source Images", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      edit_(std::move(channels)) {
    // The dialog owns its child controls, so list_ is never deleted here. Without the
    // single-selection style the list lets several rows be selected.
    list_ = new wxListCtrl(this, kList, wxDefaultPosition, wxSize(kSourcesListWidth, kSourcesListHeight),
                           wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    list_->AppendColumn(SourcesText("ids_name", "Name"), wxLIST_FORMAT_LEFT,
                        kSourcesListWidth - kSourcesColumnSlack);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, kRemove, "Remove"), 0, wxEXPAND | wxBOTTOM, kSourcesGap);
    buttons->Add(new wxButton(this, kUp, "Up"), 0, wxEXPAND | wxBOTTOM, kSourcesGap);
    buttons->Add(new wxButton(this, kDown, "Down"), 0, wxEXPAND);
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(list_, 1, wxEXPAND | wxALL, kSourcesGap);
    middle->Add(buttons, 0, wxALL, kSourcesGap);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(middle, 1, wxEXPAND);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, kSourcesGap);
    SetSizerAndFit(column);
    lingo_dialog(this, "IDD_COMPOSITE_AVA");

    // The old row numbers mean nothing after a removal, so the list is refilled with no selection.
    // A refused edit leaves the list and its selection as they are.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (edit_.Remove(SelectedRows())) Refill({});
        },
        kRemove);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // MoveUp rewrites the rows to their new positions, and Refill selects those. The
            // selection thus travels with the images, and pressing the button again moves the same
            // ones further.
            std::vector<size_t> rows = SelectedRows();
            if (edit_.MoveUp(rows)) Refill(rows);
        },
        kUp);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            std::vector<size_t> rows = SelectedRows();
            if (edit_.MoveDown(rows)) Refill(rows);
        },
        kDown);
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    // The name column follows the list's width.
    list_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Lets the list control handle the size change itself as well.
        event.Skip();
        // Held at zero because negative widths have a meaning of their own in wxWidgets, where
        // they ask for automatic sizing.
        list_->SetColumnWidth(0, std::max(0, list_->GetClientSize().x - kSourcesColumnSlack));
    });
    // Comes last because Refill ends in UpdateButtons, which needs the buttons to exist. With
    // nothing selected all three start disabled.
    Refill({});
}

std::vector<size_t> CCompositeAvaDlg::SelectedRows() const {
    std::vector<size_t> rows;
    // Starting from -1 includes row 0, and each search goes on after the last hit, so the rows
    // come out ascending.
    for (long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = list_->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(size_t(row));
    return rows;
}

// Rebuilds the rows from edit_ so that row i is channel i. SelectedRows relies on this, as its row
// numbers are used directly as channel indexes.
void CCompositeAvaDlg::Refill(const std::vector<size_t>& selected) {
    list_->DeleteAllItems();
    const auto& channels = edit_.channels();
    for (size_t i = 0; i < channels.size(); ++i)
        list_->InsertItem(long(i), wxString::FromUTF8(channels[i].name));
    for (size_t row : selected)
        list_->SetItemState(long(row), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // Needed besides the selection events, because with no rows to select none of them follows the
    // refill.
    UpdateButtons();
}

void CCompositeAvaDlg::UpdateButtons() {
    // One answer serves all three buttons. Up stays enabled with the first row selected and Down
    // with the last; the edit then refuses and nothing moves.
    const bool acts = edit_.CanEdit(SelectedRows());
    for (int id : {kRemove, kUp, kDown})
        FindWindow(id)->Enable(acts);
}
