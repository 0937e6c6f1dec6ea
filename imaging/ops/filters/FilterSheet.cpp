// FilterSheet.cpp - the sheet's pages, its apply protocol and its Undo button.
#include "imaging/ops/filters/FilterSheet.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <cstring>
#include <vector>

#include "controls/TabFreeNotebook.h"
#include "imaging/ops/ColorBitsDialogs.h"
#include "imaging/ops/filters/FilterPages.h"
#include "imaging/ops/filters/FilterSettings.h"
#include "imaging/ops/filters/KernelPage.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/LingoDialog.h"
#include "platform/picfile/DibLayout.h"

namespace {

// Runs the filter sheet: four pages in a notebook, with Undo, OK, Cancel and Apply below. Applying
// stores the active page's controls, lets the page filter the host's image in place and, if any
// byte changed, refreshes the host and adds an undo entry. The sheet counts the steps it has
// applied, and its Undo button takes back only that many. The host is reached through callbacks,
// and the image is fetched anew for each use.
constexpr int kSheetId = 0;  // the sheet has no template of its own

// Copies the whole DIB block, as long as its header says, so the image must not be null.
std::vector<uint8_t> BlockCopy(const uint8_t* image) {
    return {image, image + DibBlockSize(*DibHeader(image))};
}

bool FilterableDepth(const uint8_t* image) {
    const int bits = DibHeader(image)->biBitCount;
    return bits == 8 || bits == 24;
}

}  // namespace

wxString FilterText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

wxSpinCtrl* AddFilterSpin(wxWindow* parent, wxSizer* sizer, const char* label, int id, int low, int high,
                          int value) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The label takes the spare width, which pushes the spin controls of all rows to the right
    // edge.
    row->Add(new wxStaticText(parent, wxID_ANY, label), 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // The toolkit's own width: a spin control narrower than its buttons and digits cannot be laid out.
    auto* spin = new wxSpinCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                low, high, value);
    row->Add(spin, 0);
    sizer->Add(row, 0, wxEXPAND | wxALL, 3);
    return spin;
}

// Hides the label along with the spin control by hiding the whole row that AddFilterSpin made for
// them. A spin control placed straight into a shared sizer would take its neighbours with it. The
// layout afterwards closes or reopens the gap.
void ShowFilterSpin(wxSpinCtrl* spin, bool show) {
    wxSizer* row = spin->GetContainingSizer();
    if (!row) return;
    row->ShowItems(show);
    if (wxWindow* parent = spin->GetParent()) parent->Layout();
}

CFilterSheet::CFilterSheet(wxWindow* parent, ImageDialogHost host)
    : wxDialog(parent, kSheetId, FilterText("ids_pdfilters"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      host_(std::move(host)) {
    book_ = new TabFreeNotebook(this, wxID_ANY);
    // Asks the host at each call instead of keeping a pointer, so the previews follow an image
    // that the host has replaced.
    const auto image = [this]() -> const uint8_t* { return host_.image(); };
    pages_[kEnhancePage] = new CEnhancePage(book_, image);
    pages_[kEdgePage] = new CEdgePage(book_, image);
    pages_[kMorphologicalPage] = new CMorPage(book_, image);
    pages_[kKernelPage] = new CKerPage(book_);
    // The titles are matched to the pages by index, so they must stay in the order of the
    // FilterPage enum.
    const char* titles[] = {"ids_filterenhance", "ids_filteredge", "ids_filtermorp", "ids_filterkern"};
    for (size_t i = 0; i < pages_.size(); ++i)
        book_->AddPage(pages_[i], FilterText(titles[i]));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    undo_ = new wxButton(this, kUndoButtonId, FilterText("ids_pdundo"));
    undo_->Enable(false);
    buttons->Add(undo_, 0, wxRIGHT, 8);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, wxID_APPLY), 0);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(book_, 1, wxEXPAND | wxALL, 6);
    content->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizerAndFit(content);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ApplyActivePage(); }, wxID_APPLY);
    Bind(wxEVT_BUTTON, &CFilterSheet::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CFilterSheet::OnUndo, this, kUndoButtonId);
    book_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CFilterSheet::OnPageChanged, this);
    const int start = ReadCurrentFilterPage();
    // A stored index outside the pages, such as 7, opens the enhance page. ChangeSelection sends
    // no page-changed event, so the first page has to be activated by hand on the next line.
    book_->ChangeSelection(size_t(start >= 0 && start < int(pages_.size()) ? start : kEnhancePage));
    pages_[size_t(book_->GetSelection())]->Activated();
    CentreOnParent();
}

void CFilterSheet::OnPageChanged(wxBookCtrlEvent& event) {
    const int old = event.GetOldSelection();
    // The page being left is stored before the new one is activated, so passes and strength, which
    // the pages share, are already up to date in the store. The old selection can be -1 when there
    // was none.
    if (old >= 0 && old < int(pages_.size())) pages_[size_t(old)]->StoreFromControls();
    const int shown = event.GetSelection();
    if (shown >= 0 && shown < int(pages_.size())) pages_[size_t(shown)]->Activated();
}

bool CFilterSheet::ApplyActivePage() {
    const int index = book_->GetSelection();
    if (index < 0 || index >= int(pages_.size())) return false;
    CFilterPage* page = pages_[size_t(index)];
    // Must come before the filter, since ApplyStoredPageFilter reads the store and not the
    // controls. The values stay stored even if nothing is filtered afterwards.
    page->StoreFromControls();
    uint8_t* image = host_.image();
    if (!image) return false;
    if (!FilterableDepth(image)) {
        // The sheet opens only on 8- and 24-bit images; a depth that changed under it is not filtered.
        // The depth dialog only shows the choice: nothing is converted here.
        if (wxMessageBox(FilterText("ids_pdconvertbit"), GetTitle(), wxYES_NO | wxICON_QUESTION, this) ==
            wxYES) {
            CColorBitsDlg depth(this, DibHeader(image)->biBitCount);
            if (depth.ShowModal() == wxID_OK && host_.refresh) host_.refresh();
        }
        return false;
    }
    // Taken before the filter because the filter overwrites the image in place.
    const std::vector<uint8_t> before = BlockCopy(image);
    if (!page->ApplyFilter(image)) return false;
    // A filter that left every byte as it was is no step of its own.
    if (BlockCopy(image) == before) return false;
    if (host_.refresh) host_.refresh();
    if (host_.pushUndoImage) host_.pushUndoImage(lingo_string_utf8(page->UndoTitleKey()));
    // Counts only steps that changed the image, in line with the entries pushed to the host. After
    // three such steps and one undo it is 2, and at 0 the button is disabled.
    ++applied_;
    undo_->Enable(true);
    return true;
}

void CFilterSheet::OnUndo(wxCommandEvent&) {
    if (applied_ == 0) return;
    if (host_.popUndoEntry) host_.popUndoEntry();
    --applied_;
    undo_->Enable(applied_ != 0);
    if (host_.refresh) host_.refresh();
    // The previews draw from the host's image, so after an undo they have to be painted again on
    // every page.
    for (CFilterPage* page : pages_)
        page->Refresh();
}

void CFilterSheet::OnOk(wxCommandEvent&) {
    // The result is not looked at: the sheet closes with OK even when the filter refused or
    // changed nothing.
    ApplyActivePage();
    const int index = book_->GetSelection();
    if (index >= 0) pages_[size_t(index)]->StoreFromControls();
    EndModal(wxID_OK);
}
