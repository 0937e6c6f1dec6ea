// MeasureListPage.h - the options sheet's page of the measurement sheet's rows and columns.
#pragma once

#include "measure/layers/sheet/SheetColumns.h"
#include "measure/options/DefOptionSheet.h"

class wxButton;
class wxCheckBox;
class wxCheckListBox;

// The six statistic rows, the columns in order with their visibility, the default set, the bundle
// export and import, and the user-defined calculations. Columns are edited on a copy of the table
// that reaches the sheet at Apply.
class CMeasureListPage : public CMeasureOptionPage {
  public:
    enum {
        IDD = 540,
        kCount = 1059,
        kMean = 1066,
        kPopulation = 1172,
        kMax = 1064,
        kMin = 1067,
        kSample = 1076,
        kColumns = 1136,
        kUp = 1092,
        kDown = 1101,
        kDefault = 1131,
        kExport = 1115,
        kImport = 1123,
        kCustomObject = 1111,
        kCustomColumn = 1095,
        kCustomRow = 1636,
        kCustomCalculation = 1063,
    };
    explicit CMeasureListPage(wxWindow* parent);

    bool OnApply() override;
    const ColumnTable& Copy() const { return copy_; }

    wxCheckBox* statistics[6] = {};
    wxCheckListBox* columns = nullptr;
    wxButton* up = nullptr;
    wxButton* down = nullptr;

  protected:
    // The bundle's path from a file dialog; empty when cancelled.
    virtual std::string AskBundlePath(bool save);
    // The column and row dialogs on a working list; false when cancelled.
    virtual bool EditUserColumns(std::list<UserColumnDef>& working);
    virtual bool EditSheetRows(std::list<SheetRowDef>& working);
    // The compound type dialog; true when it committed a new list.
    virtual bool EditCompoundTypes();

  private:
    void FillColumnList(const ColumnKey* select, bool readBack);
    void ReadCheckMarks();
    void OnColumnSelChange();
    void SwapPositions(int a, int b);
    void OnUp();
    void OnDown();
    void OnDefault();
    void OnExport();
    void OnImport();
    void OnCustomCalculation();

  public:
    void OnCustomColumn();
    void OnCustomRow();
    void OnCustomObject();

  private:
    ColumnTable copy_;
};
