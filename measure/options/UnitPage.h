// UnitPage.h - the options sheet's page of length units and the dialog that adds one.
#pragma once

#include <array>

#include <wx/dialog.h>

#include "measure/layers/LengthUnits.h"
#include "measure/options/DefOptionSheet.h"

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

using LengthUnitSlots = std::array<LengthUnit, kLengthUnitCount>;

// Name, scale factor and symbol of a new user unit; OK checks them against the units in use.
class CAddunitDlg : public wxDialog {
  public:
    enum { IDD = 533, kName = 1039, kScale = 1041, kSymbol = 1050, kNote = 1141 };
    CAddunitDlg(wxWindow* parent, const LengthUnitSlots& units);

    // Checks in order; the first failure is shown, focuses its edit and keeps the dialog open.
    bool Accept();

    wxTextCtrl* name = nullptr;
    wxTextCtrl* scale = nullptr;
    wxTextCtrl* symbol = nullptr;
    double scaleFactor = 1;

  protected:
    virtual void ShowInformation(const wxString& text);

  private:
    void UpdateOk();

    const LengthUnitSlots& units_;
};

// The units in use with the current one marked; Add... and Delete work on a copy that Apply makes
// the program's table.
class CUnitPage : public CMeasureOptionPage {
  public:
    enum { IDD = 1360, kList = 1136, kAdd = 1092, kDelete = 1101 };
    explicit CUnitPage(wxWindow* parent);

    bool OnApply() override;
    // A click in the "current" column of a row in use makes that unit current.
    void MakeCurrent(int row);
    const LengthUnitSlots& Units() const { return units_; }
    int Current() const { return current_; }

    wxListCtrl* list = nullptr;
    wxButton* add = nullptr;
    wxButton* remove = nullptr;

  protected:
    // Runs the add dialog; true with the new unit's values on OK.
    virtual bool AskNewUnit(LengthUnit& unit);

  private:
    void FillList();
    void UpdateDelete();
    void OnAdd();
    void OnDelete();
    void OnLeftDown(wxMouseEvent& event);

    LengthUnitSlots units_;
    int current_ = 0;
};
