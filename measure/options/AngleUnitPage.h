// AngleUnitPage.h - the options sheet's page of the angle unit.
#pragma once

#include "measure/options/DefOptionSheet.h"

class wxCheckBox;
class wxChoice;

// The angle unit of every measurement and whether the property grid lists all angle units.
class CAunitPage : public CMeasureOptionPage {
  public:
    enum { IDD = 532, kAngleUnit = 1143, kShowAll = 1059 };
    explicit CAunitPage(wxWindow* parent);

    bool OnApply() override;

    wxChoice* unit = nullptr;
    wxCheckBox* showAll = nullptr;
};
