// LevelDialogs.h - the Binary (threshold) and Range dialogs: a level plot with edits and spin buttons
// whose every change is previewed through the command's request.
#pragma once

#include <wx/dialog.h>

#include "imaging/analysis/LevelRequests.h"

class CLevelPlot;
class wxButton;
class wxSpinButton;
class wxTextCtrl;

class CThresholdDlg : public wxDialog {
  public:
    static constexpr int kEditId = 1009;
    static constexpr int kSpinId = 1149;
    static constexpr int kBestFitId = 1073;
    static constexpr int kPlotId = 1098;

    CThresholdDlg(wxWindow* parent, ThresholdRequest& request);
    CLevelPlot* Plot() const { return plot_; }

  private:
    void SetThreshold(int value, bool preview);
    void OnEdit();

    ThresholdRequest& request_;
    CLevelPlot* plot_;
    wxTextCtrl* edit_;
    wxSpinButton* spin_;
    bool initialised_ = false;
};

class CRangeDlg : public wxDialog {
  public:
    static constexpr int kLowEditId = 1009;
    static constexpr int kLowSpinId = 1163;
    static constexpr int kHighEditId = 1017;
    static constexpr int kHighSpinId = 1282;
    static constexpr int kUpdateId = 1038;
    static constexpr int kResetId = 1019;
    static constexpr int kBestFitId = 1073;
    static constexpr int kInvertId = 1083;
    static constexpr int kPlotId = 1098;

    CRangeDlg(wxWindow* parent, RangeRequest& request);
    CLevelPlot* Plot() const { return plot_; }

  private:
    void SetRange(int low, int high, bool preview);
    void OnEdit(bool lowEdit);
    void WriteEdits();

    RangeRequest& request_;
    CLevelPlot* plot_;
    wxTextCtrl* lowEdit_;
    wxTextCtrl* highEdit_;
    wxSpinButton* lowSpin_;
    wxSpinButton* highSpin_;
    bool initialised_ = false;
    bool writing_ = false;
};

// The value of a level edit: the decimal integer at the start of the text, when within 0 to 255.
bool ParseLevelText(const wxString& text, int* value);
