// KernelPage.cpp - the kernel page: loading, showing, applying and deleting library entries.
#include "imaging/ops/filters/KernelPage.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>

#include "imaging/ops/PddllKey.h"
#include "imaging/ops/filters/KernelFiles.h"
#include "platform/lingo/Lingo.h"

namespace {

// Builds the kernel page and carries out its actions on the two kernel lists. The constructor
// reads the library folder, so that must be set before a page is created; it then loads both
// lists, restores the stored choices and binds the events. From there `fields_.library` decides
// which list and which selection the handlers work on, through ShownList and ShownSelection.
// Changes to a list go through FillList, which brings the list box and the stored selection back
// in step.
std::string& Folder() {
    static std::string folder;
    return folder;
}

}  // namespace

wxString KernelNameText(const std::u16string& name) {
    std::wstring text;
    for (const char16_t unit : name)
        text.push_back(wchar_t(unit));
    return wxString(text);
}

std::u16string KernelNameOf(const wxString& text) {
    std::u16string name;
    for (const wchar_t c : text.ToStdWstring()) {
        const uint32_t code = uint32_t(c);
        // A code above 0xFFFF needs two UTF-16 units: 0x1F600 less 0x10000 is 0xF600, which splits
        // into 0xD83D and 0xDE00. Where wchar_t has 16 bits, the units pass through unchanged.
        if (code > 0xFFFF) {
            name.push_back(char16_t(0xD800 + ((code - 0x10000) >> 10)));
            name.push_back(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            name.push_back(char16_t(code));
        }
    }
    return name;
}

void SetKernelLibraryFolder(std::string folder) {
    Folder() = std::move(folder);
}

const std::string& KernelLibraryFolder() {
    return Folder();
}

CKerPage::CKerPage(wxWindow* parent) : CFilterPage(parent), fields_(ReadKernelPageSettings()) {
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* type = new wxStaticBoxSizer(wxVERTICAL, this, "Filter type");
    convolution_ =
        new wxRadioButton(this, kConvolutionId, "Convolution", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    morphological_ = new wxRadioButton(this, kMorphologicalId, "Morphological");
    type->Add(convolution_, 0, wxALL, 2);
    type->Add(morphological_, 0, wxALL, 2);
    left->Add(type, 0, wxEXPAND | wxALL, 4);
    auto* option = new wxStaticBoxSizer(wxVERTICAL, this, "Option");
    const char* labels[] = {"Erode", "Dilate", "Open", "Close"};
    for (size_t i = 0; i < std::size(kOperationIds); ++i) {
        // Only the first button opens a group, so these four exclude one another without touching
        // the filter type above. A button's position is the number kept in `fields_.operation`, so
        // ids and labels must stay in the same order.
        operations_.push_back(new wxRadioButton(this, kOperationIds[i], labels[i], wxDefaultPosition,
                                                wxDefaultSize, i == 0 ? wxRB_GROUP : 0));
        option->Add(operations_.back(), 0, wxALL, 2);
    }
    passes_ = AddFilterSpin(this, option, "Passes", kPassesId, 1, kMaxFilterPasses, fields_.passes);
    strength_ = AddFilterSpin(this, option, "Strength", kStrengthId, 1, kMaxFilterStrength, fields_.strength);
    left->Add(option, 1, wxEXPAND | wxALL, 4);
    columns->Add(left, 0, wxEXPAND);
    auto* kernels = new wxStaticBoxSizer(wxVERTICAL, this, "Kernels");
    list_ = new wxListBox(this, kListId, wxDefaultPosition, wxSize(180, 220));
    kernels->Add(list_, 1, wxEXPAND | wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kEditId, "Edit..."), 0, wxALL, 2);
    buttons->Add(new wxButton(this, kNewId, "New..."), 0, wxALL, 2);
    buttons->Add(new wxButton(this, kDeleteId, "Delete"), 0, wxALL, 2);
    kernels->Add(buttons, 0);
    columns->Add(kernels, 1, wxEXPAND | wxALL, 4);
    SetSizer(columns);

    const KernelLoadResult loaded =
        LoadKernelLibraries(KernelLibraryFolder(), PddllKey(), elements_, kernels_);
    // The files are written before the library is marked as set up; an interruption between the
    // two makes the next load start from the defaults again.
    if (loaded.firstUse) {
        SaveLibraries();
        MarkKernelLibrarySetUp(PddllKey());
    }
    // Only a warning here: the damaged file stays as it is until a later save writes both lists.
    if (loaded.damaged)
        wxMessageBox(FilterText("ids_errfileformat"), FilterText("ids_pdfilters"), wxOK | wxICON_WARNING,
                     this);
    // Any stored value other than 1 means convolution, matching the test in ShowsElements.
    if (fields_.library != 1) fields_.library = 0;
    (ShowsElements() ? morphological_ : convolution_)->SetValue(true);
    // The number comes from stored settings, so it is checked before it serves as an index.
    if (fields_.operation >= 0 && fields_.operation < int(operations_.size()))
        operations_[size_t(fields_.operation)]->SetValue(true);
    FillList();
    ShowLibraryControls();

    list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShownSelection() = list_->GetSelection(); });
    list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnEdit(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnEdit(); }, kEditId);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // A null entry opens the editor without an existing kernel to edit.
            CKerStructDlg editor(this, nullptr);
            editor.ShowModal();
        },
        kNewId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, kDeleteId);
    convolution_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnLibrary(0); });
    morphological_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnLibrary(1); });
}

void CKerPage::FillList() {
    list_->Clear();
    for (const KernelEntry& entry : ShownList())
        list_->Append(KernelNameText(entry.name));
    // A reference, so the correction reaches `fields_` as well: index 5 in a list of three becomes
    // 0, and an empty list gives -1.
    int& selected = ShownSelection();
    if (selected < 0 || selected >= int(ShownList().size())) selected = ShownList().empty() ? -1 : 0;
    if (selected >= 0) list_->SetSelection(selected);
}

// The operations matter only to structuring elements and the strength only to convolution, so one
// of the two is hidden; Layout then closes the gap.
void CKerPage::ShowLibraryControls() {
    for (wxRadioButton* b : operations_)
        b->Show(ShowsElements());
    ShowFilterSpin(strength_, !ShowsElements());
    Layout();
}

// The controls are stored while the old library is still set, and the new choice is recorded after
// that. Each library keeps its own selection, so switching back finds the former entry.
void CKerPage::OnLibrary(int library) {
    StoreFromControls();
    fields_.library = library;
    StoreKernelLibraryShown(library);
    ShowLibraryControls();
    FillList();
}

void CKerPage::OnEdit() {
    const int selected = ShownSelection();
    if (selected < 0 || selected >= int(ShownList().size())) {
        wxMessageBox(FilterText("ids_pdmuststructure"), FilterText("ids_pdfilters"), wxOK, this);
        return;
    }
    // A copy, because StoreEntry can erase from and insert into the list while the editor is open,
    // which would invalidate a pointer into it.
    const KernelEntry entry = ShownList()[size_t(selected)];
    CKerStructDlg editor(this, &entry);
    editor.ShowModal();
}

// An empty list and a missing selection get different messages, and nothing changes until the user
// confirms.
void CKerPage::OnDelete() {
    if (ShownList().empty()) {
        wxMessageBox(FilterText("ids_pdnostructure"), FilterText("ids_pdfilters"), wxOK, this);
        return;
    }
    const int selected = ShownSelection();
    if (selected < 0 || selected >= int(ShownList().size())) {
        wxMessageBox(FilterText("ids_pdselectstructure"), FilterText("ids_pdfilters"), wxOK, this);
        return;
    }
    if (wxMessageBox(FilterText("ids_pddeletesure"), FilterText("ids_pdfilters"), wxYES_NO | wxICON_QUESTION,
                     this) != wxYES)
        return;
    ShownList().erase(ShownList().begin() + selected);
    // FillList turns this into -1 if the last entry has just gone.
    ShownSelection() = 0;
    FillList();
    SaveLibraries();
}

void CKerPage::StoreEntry(KernelEntry entry, int replaced) {
    KernelList& list = ShownList();
    // Erasing comes first so that the place is counted in the shortened list: replacing "a" in {a,
    // b, c} by "d" leaves {b, c} and gives place 2.
    if (replaced >= 0 && replaced < int(list.size())) list.erase(list.begin() + replaced);
    const size_t place = SortedKernelPlace(list, entry.name);
    list.insert(list.begin() + ptrdiff_t(place), std::move(entry));
    ShownSelection() = int(place);
    FillList();
}

void CKerPage::SaveLibraries() {
    const KernelSaveResult saved = SaveKernelLibraries(KernelLibraryFolder(), elements_, kernels_);
    if (!saved.elementsWritten || !saved.kernelsWritten)
        wxMessageBox(FilterText("ids_filewriteerror"), FilterText("ids_pdfilters"), wxOK | wxICON_WARNING,
                     this);
}

// Hidden operation buttons are read too, so the chosen operation survives while convolution
// kernels are shown.
void CKerPage::StoreFromControls() {
    for (size_t i = 0; i < operations_.size(); ++i)
        if (operations_[i]->GetValue()) fields_.operation = int(i);
    fields_.passes = passes_->GetValue();
    fields_.strength = strength_->GetValue();
    StoreKernelPageSettings(fields_);
}

// The settings are stored even when no entry is selected; in that case the result is false and the
// image is left untouched.
bool CKerPage::ApplyFilter(uint8_t* image) {
    StoreFromControls();
    const int selected = ShownSelection();
    const KernelList& list = ShownList();
    if (selected < 0 || selected >= int(list.size())) return false;
    return ApplyKernelPageFilter(image, fields_, &list[size_t(selected)]);
}

void CKerPage::Activated() {
    StoreCurrentFilterPage(kKernelPage);
    ShowLibraryControls();
}
