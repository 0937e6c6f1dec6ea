// DbWizard.h - CDbSheet, the new-database wizard: the connection page, then the user columns.
#pragma once

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/wizard.h>

#include <vector>

#include "records/database/DbSchema.h"
#include "records/dbframe/DbSourceControls.h"

class CDbStep1Page : public wxWizardPageSimple, public COdbcSourceImpl {
  public:
    explicit CDbStep1Page(wxWizard* parent);
};

class CDbStep2Page : public wxWizardPageSimple {
  public:
    static constexpr int kColumnList = 1136;
    static constexpr int kAddButton = 1092;
    static constexpr int kDeleteButton = 1101;
    static constexpr int kEditButton = 1131;
    static constexpr int kUpButton = 1097;
    static constexpr int kDownButton = 1111;

    explicit CDbStep2Page(wxWizard* parent);

    std::vector<DbColumn> m_columns;
    // Finish with at least one user column.
    void SetWizardButtons();

  private:
    void AddRow(size_t index);
    void SetRow(size_t index);
    int Selected() const;
    void UpdateButtons();
    void OnAdd();
    void OnDelete();
    void OnEdit();
    void OnMove(int step);

    wxListCtrl* m_wndList = nullptr;
};

class CDbSheet : public wxWizard {
  public:
    explicit CDbSheet(wxWindow* parent);
    // Runs the wizard; true on Finish.
    bool Run();

    CDbStep1Page* m_page1 = nullptr;
    CDbStep2Page* m_page2 = nullptr;
};
