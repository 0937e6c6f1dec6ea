// GeneralPage.h - the options sheet's page of number and label settings.
#pragma once

#include "measure/options/DefOptionSheet.h"

class CColorButton;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

// Decimals, label font size, the freehand minimum length, label colour and the label switches.
class CGeneralPage : public CMeasureOptionPage {
  public:
    enum {
        IDD = 534,
        kDecimals = 1143,
        kFontSize = 1039,
        kFontSpin = 1149,
        kMinLength = 1041,
        kMinLengthSpin = 1167,
        kMinLengthNote = 1141,
        kLabelColour = 1071,
        kHideMoving = 1067,
        kWithUnit = 1066,
        kUnitSpace = 1059,
        kAutoName = 1559,
    };
    explicit CGeneralPage(wxWindow* parent);

    bool OnApply() override;

    wxChoice* decimals = nullptr;
    wxTextCtrl* fontSize = nullptr;
    wxTextCtrl* minLength = nullptr;
    CColorButton* labelColour = nullptr;
    wxCheckBox* hideMoving = nullptr;
    wxCheckBox* withUnit = nullptr;
    wxCheckBox* unitSpace = nullptr;
    wxCheckBox* autoName = nullptr;

  private:
    // The edit's whole number within low..high; otherwise a warning naming the limits and false.
    bool ReadRange(wxTextCtrl* edit, unsigned low, unsigned high, unsigned& value);
};
