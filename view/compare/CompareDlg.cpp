// CompareDlg.cpp - the Compare dialog: a check list of the images of the same size.
#include "view/compare/CompareDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/lingo/LingoDialog.h"

// Builds the dialog that picks which images to compare with the view's own one. The constructor
// fills the check list with bare file names and records in rows_ which candidate each row stands
// for. Each change of a check mark goes to UpdateOk, which enables or disables OK, and Chosen
// translates the checked rows back through rows_.
std::string CompareFileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

CCompareDlg::CCompareDlg(wxWindow* parent, const std::string& ownPath,
                         const std::vector<std::string>& candidatePaths)
    : wxDialog(parent, wxID_ANY, "Compare", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The header names the image the others are compared with; the name is text, never a format.
    wxString header = wxString::FromUTF8(lingo_string_utf8("ids_cmptip"));
    if (header.empty()) header = "Compare %s with:";
    header.Replace("%s", wxString::FromUTF8(CompareFileName(ownPath)));
    sizer->Add(new wxStaticText(this, 1141, header), 0, wxALL | wxEXPAND, FromDIP(10));
    list_ = new wxCheckListBox(this, 1136, wxDefaultPosition, wxSize(FromDIP(320), FromDIP(160)));
    for (size_t i = 0; i < candidatePaths.size(); ++i) {
        // Empty paths get no row, so row numbers and candidate indices can differ: for "a", "",
        // "b" rows_ becomes 0, 2, and checking the second row makes Chosen return 2.
        if (candidatePaths[i].empty()) continue;
        list_->Append(wxString::FromUTF8(CompareFileName(candidatePaths[i])));
        rows_.push_back(int(i));
    }
    if (rows_.size() == 1) list_->Check(0);
    sizer->Add(list_, 1, wxLEFT | wxRIGHT | wxEXPAND, FromDIP(10));
    auto* buttons = new wxStdDialogButtonSizer;
    ok_ = new wxButton(this, wxID_OK);
    buttons->AddButton(ok_);
    buttons->AddButton(new wxButton(this, wxID_CANCEL));
    buttons->Realize();
    sizer->Add(buttons, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, FromDIP(10));
    SetSizerAndFit(sizer);
    lingo_dialog(this, "IDD_COMPARE");
    list_->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { UpdateOk(); });
    // Checking a row from code sends no event, so the first state of OK has to be set here, after
    // the preselection.
    UpdateOk();
}

std::vector<int> CCompareDlg::Chosen() const {
    std::vector<int> chosen;
    for (unsigned i = 0; i < list_->GetCount(); ++i)
        if (list_->IsChecked(i)) chosen.push_back(rows_[i]);
    return chosen;
}

void CCompareDlg::UpdateOk() {
    unsigned checked = 0;
    for (unsigned i = 0; i < list_->GetCount(); ++i)
        checked += list_->IsChecked(i);
    ok_->Enable(checked == 1 || checked == 3);
}
