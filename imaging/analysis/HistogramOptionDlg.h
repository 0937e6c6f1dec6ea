// HistogramOptionDlg.h - the histogram pane's options: linear or logarithmic y axis, statistics line.
#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxChoice;

class CHistogramOptionDlg : public wxDialog {
  public:
    static constexpr int kAxisChoiceId = 1143;
    static constexpr int kStatisticsBoxId = 1059;

    CHistogramOptionDlg(wxWindow* parent, bool linear, bool statistics);
    bool Linear() const;
    bool Statistics() const;

  private:
    wxChoice* axis_;
    wxCheckBox* statistics_;
};
