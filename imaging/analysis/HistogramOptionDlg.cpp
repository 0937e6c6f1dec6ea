// HistogramOptionDlg.cpp - the histogram pane's options dialog.
#include "imaging/analysis/HistogramOptionDlg.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/lingo/LingoDialog.h"

namespace {

// Builds a modal dialog with an axis choice and a statistics check box, preset from the
// constructor's arguments. Linear and Statistics read the controls directly, so the caller asks
// them while the dialog still exists and ignores them after a cancel.
constexpr int kDialogId = 1696;
constexpr int kGap = 8;

}  // namespace

CHistogramOptionDlg::CHistogramOptionDlg(wxWindow* parent, bool linear, bool statistics)
    : wxDialog(parent, kDialogId, "Options") {
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Y axis:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
    axis_ = new wxChoice(this, kAxisChoiceId);
    row->Add(axis_, 1);
    content->Add(row, 0, wxEXPAND | wxALL, kGap);
    statistics_ = new wxCheckBox(this, kStatisticsBoxId, "Show Avg and Std, etc");
    content->Add(statistics_, 0, wxALL, kGap);
    content->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, kGap);
    SetSizerAndFit(content);
    lingo_dialog(this, "IDD_HISTOGRAM_OPTION");
    // The order of these two entries carries the meaning: index 0 is linear and 1 logarithmic,
    // both in the preselection below and in Linear.
    axis_->Append(wxString::FromUTF8(lingo_string_utf8("ids_linear")));
    axis_->Append(wxString::FromUTF8(lingo_string_utf8("ids_log")));
    axis_->SetSelection(linear ? 0 : 1);
    statistics_->SetValue(statistics);
    CentreOnParent();
}

bool CHistogramOptionDlg::Linear() const {
    return axis_->GetSelection() == 0;
}

bool CHistogramOptionDlg::Statistics() const {
    return statistics_->GetValue();
}
