// CurveDlg.h - the Curves dialog: the tone-curve editor with its channel, mode and grid choices, Reset,
// Apply, OK and Cancel. Everything it changes lives in the command's CurveState.
#pragma once

#include <wx/dialog.h>

#include <array>

#include "imaging/analysis/CurveTones.h"

class CCurve3Ctrl;
class wxCheckBox;

class CCurve3Dlg : public wxDialog {
  public:
    static constexpr int kCurveId = 1130;
    static constexpr int kGridId = 1135;
    // The channel buttons: all, red, green, blue.
    static constexpr std::array<int, kCurveChannels> kChannelIds = {1266, 1274, 1284, 1293};
    static constexpr int kCurveModeId = 1092;
    static constexpr int kFreehandModeId = 1101;
    static constexpr int kApplyId = 1191;
    static constexpr int kResetId = 1019;

    CCurve3Dlg(wxWindow* parent, CurveState& state);
    CCurve3Ctrl* Curve() const { return curve_; }
    const CurveState& State() const { return state_; }

  private:
    void ChooseChannel(int channel);
    void ChooseMode(int mode);
    void Reset();
    void RepaintChoices();

    CurveState& state_;
    CCurve3Ctrl* curve_;
    wxCheckBox* grid_;
};
