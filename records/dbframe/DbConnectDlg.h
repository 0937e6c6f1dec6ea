// DbConnectDlg.h - CDbConnectDlg, "Connect to database": the connection settings with OK and Cancel.
#pragma once

#include <wx/dialog.h>

#include "records/dbframe/DbSourceControls.h"

class CDbConnectDlg : public wxDialog, public COdbcSourceImpl {
  public:
    explicit CDbConnectDlg(wxWindow* parent);

  private:
    void OnOK(wxCommandEvent& event);
};
