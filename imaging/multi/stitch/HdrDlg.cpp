// HdrDlg.cpp - the HDR dialog's lists and its OK rule.
#include "imaging/multi/stitch/HdrDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "platform/lingo/LingoDialog.h"

namespace {
// Lets the user pick images of one size for an HDR merge and enables OK only while at least two
// are selected.
constexpr size_t kHdrFewestImages = 2;
constexpr int kHdrGap = 6;
}  // namespace

CHdrDlg::CHdrDlg(wxWindow* parent, std::vector<ImageListItem> available)
    : wxDialog(parent, wxID_ANY, "High Dynamic Range (HDR)") {
    // The picker first calls this from its own constructor, when neither picker_ nor the OK button
    // exists, hence both tests and the explicit disabling of OK below.
    picker_ = new ImagePicker(this, std::move(available), PickRule::kEachOnceSameSize, [this] {
        if (wxWindow* ok = FindWindow(wxID_OK))
            ok->Enable(picker_ && picker_->Selected().size() >= kHdrFewestImages);
    });
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(picker_, 1, wxEXPAND | wxALL, kHdrGap);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, kHdrGap);
    SetSizerAndFit(column);
    FindWindow(wxID_OK)->Enable(false);
    lingo_dialog(this, "IDD_HDR");
    CentreOnParent();
}
