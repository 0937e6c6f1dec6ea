// KernelEditor.cpp - the kernel editor: the grid of cells, its size and anchor, filling and storing.
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "imaging/ops/filters/KernelPage.h"
#include "platform/lingo/Lingo.h"

namespace {

// Shows one kernel as a grid of text fields and turns the edited grid back into a library entry.
// The constructor fills the controls from the given entry, and OnSize and OnFill replace the whole
// grid through BuildGrid. OnOk reads the controls through Cells, checks them, and has the page
// store the entry and save the libraries. The modified_ flag links these steps: edits raise it,
// and OnOk uses it to decide whether an existing name needs a question before it is overwritten.
constexpr int kEditorId = 0;  // the editor's template is reached through its texts, not an id
constexpr int kCellWidth = 40;
constexpr int kMaxFillValue = 100;

}  // namespace

// A null entry starts from a default KernelCells and an empty name.
CKerStructDlg::CKerStructDlg(CKerPage* page, const KernelEntry* entry)
    : wxDialog(page, kEditorId, "Edit Kernel"), page_(page) {
    const KernelCells start = entry ? CellsOfKernel(*entry) : KernelCells{};
    // The bias has no control in this dialog. It is kept here and put back by Cells, so a kernel
    // with bias 128 keeps it through an edit.
    bias_ = start.bias;
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_ANY, "Name"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    name_ = new wxTextCtrl(this, kNameId, entry ? KernelNameText(entry->name) : wxString());
    name_->SetMaxLength(kMaxKernelNameLength);
    nameRow->Add(name_, 1);
    content->Add(nameRow, 0, wxEXPAND | wxALL, 6);
    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    sizeRow->Add(new wxStaticText(this, wxID_ANY, "Kernel Size"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    width_ = new wxSpinCtrl(this, kWidthId, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                            1, kKernelEditorMaxSide, start.width);
    height_ = new wxSpinCtrl(this, kHeightId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxSP_ARROW_KEYS, 1, kKernelEditorMaxSide, start.height);
    sizeRow->Add(width_);
    sizeRow->Add(new wxStaticText(this, wxID_ANY, "X"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    sizeRow->Add(height_);
    sizeRow->Add(new wxButton(this, kFillId, "Fill"), 0, wxLEFT, 8);
    content->Add(sizeRow, 0, wxALL, 6);
    grid_ = new wxBoxSizer(wxVERTICAL);
    content->Add(grid_, 0, wxALIGN_CENTER | wxALL, 6);
    auto* anchorRow = new wxBoxSizer(wxHORIZONTAL);
    anchorRow->Add(new wxStaticText(this, wxID_ANY, "X Offset"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    anchorX_ = new wxSpinCtrl(this, kAnchorXId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxSP_ARROW_KEYS, 0, start.width - 1, start.anchorX);
    anchorRow->Add(anchorX_);
    anchorRow->Add(new wxStaticText(this, wxID_ANY, "Y Offset"), 0,
                   wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    anchorY_ = new wxSpinCtrl(this, kAnchorYId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxSP_ARROW_KEYS, 0, start.height - 1, start.anchorY);
    anchorRow->Add(anchorY_);
    content->Add(anchorRow, 0, wxALL, 6);
    content->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
    SetSizer(content);
    // Must come after grid_ and both anchor controls exist, because BuildGrid adds to the one and
    // sets the ranges of the others.
    BuildGrid(start.width, start.height, 0);
    // ChangeValue sends no text event, so loading the values does not count as an edit. Cells
    // without a start value keep the 0 from BuildGrid.
    for (size_t i = 0; i < cells_.size() && i < start.values.size(); ++i)
        cells_[i]->ChangeValue(wxString::Format("%d", start.values[i]));

    width_->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { OnSize(true); });
    height_->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { OnSize(true); });
    anchorX_->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { modified_ = true; });
    anchorY_->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { modified_ = true; });
    name_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { modified_ = true; });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnFill(); }, kFillId);
    // Takes the place of the standard OK handling, so the dialog stays open when OnOk rejects the
    // input.
    Bind(wxEVT_BUTTON, &CKerStructDlg::OnOk, this, wxID_OK);
    lingo_dialog(this, "IDD_KERSTRUCT");
    Fit();
    CentreOnParent();
}

// Replaces all cells with width x height new ones holding `value`; earlier cell contents are lost.
// The anchor controls get matching ranges.
void CKerStructDlg::BuildGrid(int width, int height, int value) {
    // Keeps text events raised while the cells are being made from setting modified_.
    building_ = true;
    // A destroyed window detaches itself from its sizer, so the Clear below finds only the emptied
    // inner sizer to delete.
    for (wxTextCtrl* cell : cells_)
        cell->Destroy();
    cells_.clear();
    grid_->Clear(true);
    auto* cells = new wxGridSizer(height, width, 2, 2);
    // Cells are made row by row, the order Cell and Cells rely on: with width 5, cell 7 is column
    // 2 of row 1.
    for (int i = 0; i < width * height; ++i) {
        auto* cell = new wxTextCtrl(this, kFirstCellId + i, wxString::Format("%d", value), wxDefaultPosition,
                                    wxSize(kCellWidth, -1));
        cell->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            if (!building_) modified_ = true;
        });
        cells->Add(cell);
        cells_.push_back(cell);
    }
    grid_->Add(cells);
    anchorX_->SetRange(0, width - 1);
    anchorY_->SetRange(0, height - 1);
    building_ = false;
    Fit();
    Layout();
}

wxTextCtrl* CKerStructDlg::Cell(int column, int row) const {
    const int width = width_->GetValue();
    const size_t at = size_t(row) * size_t(width) + size_t(column);
    return at < cells_.size() ? cells_[at] : nullptr;
}

KernelCells CKerStructDlg::Cells() const {
    KernelCells cells{
        width_->GetValue(), height_->GetValue(), anchorX_->GetValue(), anchorY_->GetValue(), bias_, {}};
    for (const wxTextCtrl* cell : cells_)
        cells.values.push_back(CellValue(cell->GetValue().utf8_string()));
    return cells;
}

void CKerStructDlg::OnSize(bool fromSpin) {
    if (fromSpin) modified_ = true;
    const int width = width_->GetValue();
    const int height = height_->GetValue();
    // Worked out before BuildGrid, whose SetRange may change the current value. An anchor still
    // inside the new width moves to the middle, any other to 0: at width 7 an anchor of 4 becomes
    // 3, at width 3 it becomes 0.
    const int anchorX = anchorX_->GetValue() < width ? (width - 1) / 2 : 0;
    const int anchorY = anchorY_->GetValue() < height ? (height - 1) / 2 : 0;
    BuildGrid(width, height, 0);
    anchorX_->SetValue(anchorX);
    anchorY_->SetValue(anchorY);
}

void CKerStructDlg::OnFill() {
    const long value =
        wxGetNumberFromUser(wxEmptyString, "Fill Value", "Fill Value", 1, 0, kMaxFillValue, this);
    // Cancelling the prompt returns -1, which cannot be mistaken for a fill value because the
    // range starts at 0.
    if (value < 0) return;
    BuildGrid(width_->GetValue(), height_->GetValue(), int(value));
    // Needed here because BuildGrid mutes the cells' own handlers.
    modified_ = true;
}

void CKerStructDlg::OnOk(wxCommandEvent&) {
    const std::u16string name = KernelNameOf(name_->GetValue());
    if (name.empty()) {
        wxMessageBox(FilterText("ids_pdmustname"), GetTitle(), wxOK, this);
        return;
    }
    const KernelCells cells = Cells();
    // A grid of nothing but zeros is refused, for structuring elements as well as for convolution
    // kernels.
    if (std::count_if(cells.values.begin(), cells.values.end(), [](int v) { return v != 0; }) == 0) {
        wxMessageBox(FilterText("ids_pdinputvalue"), GetTitle(), wxOK, this);
        return;
    }
    const int found = FindKernelByName(page_->ShownList(), name);
    // Nothing was edited and the name is in the list, so the stored entry is left as it is and
    // just the libraries are saved.
    if (found >= 0 && !modified_) {
        page_->SaveLibraries();
        EndModal(wxID_OK);
        return;
    }
    // Any answer but Yes returns to the open dialog with the edits intact.
    if (found >= 0 &&
        wxMessageBox(FilterText("ids_pdoverwrite"), GetTitle(), wxYES_NO | wxICON_INFORMATION, this) != wxYES)
        return;
    page_->StoreEntry(KernelFromCells(name, cells, page_->ShowsElements()), found);
    page_->SaveLibraries();
    EndModal(wxID_OK);
}
