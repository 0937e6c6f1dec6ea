// FilterWheelDialog.h - the "Filter Wheel" dialog: the wheel's slot count and the names of its slots.
#pragma once

#include <wx/dialog.h>

class SettingsStore;
class wxChoice;
class wxListCtrl;

enum FilterWheelDialogId : int {
    kWheelSlotCountList = 1143,
    kWheelRename = 1092,
    kWheelSlotList = 1136,
};

// Edits the count (5, 7 or 8) and the slot names; OK writes the names of the slots counted to Fw\Name<n>.
class CFwDlg : public wxDialog {
  public:
    CFwDlg(wxWindow* parent, SettingsStore* store, int slotCount);

    int SlotCount() const { return slotCount_; }

  private:
    void OnCountChanged();
    void OnRename();
    void OnOk();
    int CountOfList() const;

    SettingsStore* store_;
    int slotCount_;
    wxChoice* count_;
    wxListCtrl* list_;
};
