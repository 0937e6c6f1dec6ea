// LevelDialogs.cpp - the Binary and Range dialogs.
#include "imaging/analysis/LevelDialogs.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>

#include "imaging/analysis/LevelPlot.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Lets the user pick one threshold or a low and high level, with edits, spin buttons and a plot
// kept in step. The plot holds the values in force: each edit is compared with it, and OK copies
// its values into the caller's request. A change by the user is written to the request at once and
// then previewed through the request's callback, if there is one. Callbacks that are not set have
// their buttons hidden.
constexpr int kThresholdDialogId = 150;
constexpr int kRangeDialogId = 137;
constexpr int kLevelDigits = 3;
constexpr int kReadChars = 16;
constexpr int kLevelGap = 6;
// Binary dialog's least size; the Range plot starts at the same.
const wxSize kMinDialogSize(550, 160);
const wxSize kPlotSize(520, 220);

// Adds one edit and spin button pair to the row. The edit comes back through the pointer and the
// spin button as the result, because the dialogs need both to keep them in step.
wxSpinButton* AddLevelEdit(wxWindow* parent, wxSizer* row, int editId, int spinId, wxTextCtrl** edit) {
    *edit = new wxTextCtrl(parent, editId, wxString(), wxDefaultPosition, wxSize(60, -1));
    (*edit)->SetMaxLength(kLevelDigits);
    auto* spin = new wxSpinButton(parent, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    spin->SetRange(0, kTopLevel);
    row->Add(*edit, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kLevelGap);
    return spin;
}

}  // namespace

// Reads the leading number and ignores what follows it, so "12a" gives 12. Text without a leading
// number, such as "abc", and values outside 0 to kTopLevel give false and leave *value untouched.
bool ParseLevelText(const wxString& text, int* value) {
    const std::string head = text.Left(kReadChars).utf8_string();
    if (head.empty()) return false;
    char* end = nullptr;
    const long parsed = std::strtol(head.c_str(), &end, 10);
    if (end == head.c_str() || parsed < 0 || parsed > kTopLevel) return false;
    *value = int(parsed);
    return true;
}

// The dialog keeps a reference to the request, and the plot a pointer to its histograms, so the
// request must outlive the dialog. Previews write the threshold before OK is pressed; after Cancel
// the request still holds the last one, and the caller has to go by the modal result.
CThresholdDlg::CThresholdDlg(wxWindow* parent, ThresholdRequest& request)
    : wxDialog(parent, kThresholdDialogId, "Binary", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      request_(request) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    spin_ = AddLevelEdit(this, row, kEditId, kSpinId, &edit_);
    auto* bestFit = new wxButton(this, kBestFitId, "Best Fit");
    row->Add(bestFit, 0, wxALIGN_CENTER_VERTICAL);
    content->Add(row, 0, wxALL, kLevelGap);
    plot_ = new CLevelPlot(this, kPlotId, false, &request_.histograms);
    plot_->SetMinSize(FromDIP(kPlotSize));
    content->Add(plot_, 1, wxEXPAND | wxLEFT | wxRIGHT, kLevelGap);
    content->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, kLevelGap);
    SetSizerAndFit(content);
    // Comes after SetSizerAndFit, which sets a minimum size of its own from the sizer and would
    // replace this one.
    SetMinSize(kMinDialogSize);
    lingo_dialog(this, "IDD_THRESHOLD");
    bestFit->Show(bool(request_.automatic));
    plot_->SetDisplay(request_.colour ? CLevelPlot::kFour : CLevelPlot::kOne);
    SetThreshold(request_.threshold, false);
    edit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnEdit(); });
    spin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { SetThreshold(e.GetPosition(), true); });
    // The change came from the plot, so only the edit, the spin button and the request are brought
    // up to date here.
    plot_->changed = [this](int low, int) {
        edit_->ChangeValue(wxString::Format("%d", low));
        spin_->SetValue(low);
        request_.threshold = low;
        if (request_.preview) request_.preview(request_);
    };
    bestFit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (!request_.automatic) return;
        request_.automatic(request_);
        // The callback works on the request, so the threshold is read back from there to update
        // the controls, without calling the preview callback.
        SetThreshold(request_.threshold, false);
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            request_.threshold = plot_->Low();
            EndModal(wxID_OK);
        },
        wxID_OK);
    initialised_ = true;
    // The dialog opens with the automatic threshold previewed.
    if (request_.automatic) {
        request_.automatic(request_);
        SetThreshold(request_.threshold, false);
    }
    CentreOnParent();
}

// Brings all three controls to one value. The plot takes it as both low and high, as it has a
// single threshold here. ChangeValue, unlike SetValue, sends no text event, so this does not run
// OnEdit again. Without preview the request is left alone.
void CThresholdDlg::SetThreshold(int value, bool preview) {
    plot_->SetValues(value, value);
    edit_->ChangeValue(wxString::Format("%d", value));
    spin_->SetValue(value);
    if (!preview) return;
    request_.threshold = value;
    if (request_.preview) request_.preview(request_);
}

void CThresholdDlg::OnEdit() {
    if (!initialised_) return;
    const wxString text = edit_->GetValue();
    // An empty field is a pause in typing: the plot keeps the last threshold, and OK would use
    // that.
    if (text.empty()) return;
    int value = 0;
    if (!ParseLevelText(text, &value)) {
        // Refused text is replaced by the threshold still in force.
        edit_->ChangeValue(wxString::Format("%d", plot_->Low()));
        return;
    }
    // Text that means the same value, such as "07" for 7, is left as typed and causes no preview.
    if (value != plot_->Low()) SetThreshold(value, true);
}

// As in the threshold dialog, the request must outlive this one and already holds previewed values
// when the user cancels.
CRangeDlg::CRangeDlg(wxWindow* parent, RangeRequest& request)
    : wxDialog(parent, kRangeDialogId, "Range", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      request_(request) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    lowSpin_ = AddLevelEdit(this, row, kLowEditId, kLowSpinId, &lowEdit_);
    highSpin_ = AddLevelEdit(this, row, kHighEditId, kHighSpinId, &highEdit_);
    auto* update = new wxButton(this, kUpdateId, "Update");
    auto* reset = new wxButton(this, kResetId, "Reset");
    auto* bestFit = new wxButton(this, kBestFitId, "Best Fit");
    auto* invert = new wxButton(this, kInvertId, "Invert");
    for (wxButton* b : {update, reset, bestFit, invert})
        row->Add(b, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kLevelGap);
    content->Add(row, 0, wxALL, kLevelGap);
    plot_ = new CLevelPlot(this, kPlotId, true, &request_.histograms);
    plot_->SetMinSize(FromDIP(kPlotSize));
    content->Add(plot_, 1, wxEXPAND | wxLEFT | wxRIGHT, kLevelGap);
    content->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, kLevelGap);
    SetSizerAndFit(content);
    lingo_dialog(this, "IDD_RANGE");
    bestFit->Show(bool(request_.bestFit));
    invert->Show(bool(request_.invert));
    update->Show(bool(request_.update));
    plot_->SetDisplay(request_.grey ? CLevelPlot::kOne : CLevelPlot::kFour);
    plot_->SetValues(request_.low, request_.high);
    // WriteEdits reads the plot, so the plot has to be given its values first.
    WriteEdits();
    lowEdit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnEdit(true); });
    highEdit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnEdit(false); });
    // Each spin button moves its own end and takes the other from the plot; if the ends cross,
    // SetRange puts them in order.
    lowSpin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { SetRange(e.GetPosition(), plot_->High(), true); });
    highSpin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { SetRange(plot_->Low(), e.GetPosition(), true); });
    plot_->changed = [this](int low, int high) {
        WriteEdits();
        request_.low = low;
        request_.high = high;
        if (request_.preview) request_.preview(request_);
    };
    bestFit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (!request_.bestFit) return;
        request_.bestFit(request_);
        // Shows the range the callback left in the request, without a further preview call.
        SetRange(request_.low, request_.high, false);
    });
    // Unlike Best Fit, Invert and Update do not read the range back, so the controls stay as they
    // are.
    invert->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (request_.invert) request_.invert(request_);
    });
    update->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (request_.update) request_.update(request_);
    });
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // A range that is already full is skipped, which saves a needless preview.
        if (plot_->Low() != 0 || plot_->High() != kTopLevel) SetRange(0, kTopLevel, true);
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            request_.low = plot_->Low();
            request_.high = plot_->High();
            EndModal(wxID_OK);
        },
        wxID_OK);
    initialised_ = true;
    CentreOnParent();
}

// Copies the plot's range to the edits and spin buttons. While writing_ is set OnEdit returns at
// once, so a half-written pair is never taken for user input.
void CRangeDlg::WriteEdits() {
    writing_ = true;
    lowEdit_->ChangeValue(wxString::Format("%d", plot_->Low()));
    highEdit_->ChangeValue(wxString::Format("%d", plot_->High()));
    lowSpin_->SetValue(plot_->Low());
    highSpin_->SetValue(plot_->High());
    writing_ = false;
}

void CRangeDlg::SetRange(int low, int high, bool preview) {
    // Ends that cross are exchanged, not refused: typing 50 as low while high is 30 gives the
    // range 30 to 50, and WriteEdits then shows 30 in the low field.
    if (low > high) std::swap(low, high);
    plot_->SetValues(low, high);
    WriteEdits();
    if (!preview) return;
    request_.low = low;
    request_.high = high;
    if (request_.preview) request_.preview(request_);
}

// Serves both edits; lowEdit tells which end the text replaces. It runs on every change of the
// text, so each digit typed can already move the range and call the preview.
void CRangeDlg::OnEdit(bool lowEdit) {
    if (!initialised_ || writing_) return;
    wxTextCtrl* edit = lowEdit ? lowEdit_ : highEdit_;
    const wxString text = edit->GetValue();
    // Lets the user clear the field to type a new number; until then the old end stays in force.
    if (text.empty()) return;
    int value = 0;
    const int current = lowEdit ? plot_->Low() : plot_->High();
    if (!ParseLevelText(text, &value)) {
        edit->ChangeValue(wxString::Format("%d", current));
        return;
    }
    if (value == current) return;
    SetRange(lowEdit ? value : plot_->Low(), lowEdit ? plot_->High() : value, true);
}
