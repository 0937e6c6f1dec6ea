// ReadoutGroup.cpp - the driver camera's readout mode as two buttons.
#include "camera/readout/ReadoutGroup.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "camera/ports/OptionPort.h"
#include "platform/lingo/Lingo.h"

CCameraReadoutDlg::CCameraReadoutDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    iwr_ = new wxRadioButton(this, kReadoutIwr, "IWR", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    itr_ = new wxRadioButton(this, kReadoutItr, "ITR");
    row->Add(iwr_, 1, wxALL, 4);
    row->Add(itr_, 1, wxALL, 4);
    SetSizer(row);
    iwr_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        if (OptionPort* camera = Port<OptionPort>()) camera->PutOption(ZENVOYCAM_OPTION_READOUT, 0);
    });
    itr_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        if (OptionPort* camera = Port<OptionPort>()) camera->PutOption(ZENVOYCAM_OPTION_READOUT, 1);
    });
}

void CCameraReadoutDlg::InitControls() {
    iwr_->SetLabel(wxString::FromUTF8(lingo_string_utf8("ids_iwr")));
    itr_->SetLabel(wxString::FromUTF8(lingo_string_utf8("ids_itr")));
}

void CCameraReadoutDlg::UpdateControls() {
    OptionPort* camera = Port<OptionPort>();
    int32_t mode = 0;
    const bool read = camera && camera->GetOption(ZENVOYCAM_OPTION_READOUT, &mode) >= 0;
    iwr_->Enable(read);
    itr_->Enable(read);
    if (!read) return;
    // A mode other than the two leaves both unticked.
    iwr_->SetValue(mode == 0);
    itr_->SetValue(mode == 1);
}

const PaneGroupFactory pane_group::kReadout{"ids_exporm", MakePlainGroup<CCameraReadoutDlg>};
