// SerDlg.cpp - the SER options dialog over the capture engine's SER settings.
#include "app/live/SerDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "capture/CaptureEngineKey.h"
#include "files/FileTexts.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// A stored value below 0 selects the first entry, above 1 the second.
int SerChoiceIndex(uint32_t stored) {
    // The signed cast comes first, so 0xFFFFFFFF counts as -1 and gives 0, while 7 gives 1.
    return std::clamp(int32_t(stored), 0, 1);
}

}  // namespace

CSerDlg::CSerDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "SER") {
    auto* grid = new wxFlexGridSizer(2, 6, 6);
    grid->Add(new wxStaticText(this, wxID_ANY, "Byte Order:"), 0, wxALIGN_CENTER_VERTICAL);
    byteOrder_ = new wxChoice(this, kByteOrderList);
    byteOrder_->Append(wxString::FromUTF8(FileText("ids_littleend")));
    byteOrder_->Append(wxString::FromUTF8(FileText("ids_bigend")));
    // The list index is the stored value itself, so the entries must be appended in the order 0,
    // 1.
    byteOrder_->SetSelection(SerChoiceIndex(ReadCaptureEngineDword("SerByteOrder")));
    grid->Add(byteOrder_, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Zero Padding:"), 0, wxALIGN_CENTER_VERTICAL);
    padding_ = new wxChoice(this, kPaddingList);
    padding_->Append(wxString::FromUTF8(FileText("ids_hord")));
    padding_->Append(wxString::FromUTF8(FileText("ids_lord")));
    padding_->SetSelection(SerChoiceIndex(ReadCaptureEngineDword("SerStretch")));
    grid->Add(padding_, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kDefaultsButton, "Defaults"), 0, wxRIGHT, 20);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL | wxEXPAND, 10);
    sizer->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 10);
    SetSizerAndFit(sizer);
    // Runs once all the controls exist, as it is given the whole dialog to work on.
    lingo_dialog(this, "IDD_IOPT");
    Bind(wxEVT_BUTTON, &CSerDlg::OnDefaults, this, kDefaultsButton);
    Bind(wxEVT_BUTTON, &CSerDlg::OnOK, this, wxID_OK);
    CentreOnParent();
}

void CSerDlg::OnDefaults(wxCommandEvent&) {
    // Entry 1 is big-endian here and the low-order choice below. Only the lists change; the
    // settings keep their values until OK, so Cancel still undoes this.
    byteOrder_->SetSelection(1);
    padding_->SetSelection(1);
}

void CSerDlg::OnOK(wxCommandEvent&) {
    // GetSelection gives -1 for a list without a selection. Without the max, the cast would store
    // that as 4294967295; with it, 0 is stored.
    WriteCaptureEngineDword("SerByteOrder", uint32_t(std::max(0, byteOrder_->GetSelection())));
    WriteCaptureEngineDword("SerStretch", uint32_t(std::max(0, padding_->GetSelection())));
    // Both values are written before the dialog closes, so a caller that sees wxID_OK can read the
    // new settings at once.
    EndModal(wxID_OK);
}
