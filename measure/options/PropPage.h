// PropPage.h - the options sheet's page of the default look of new measurement objects.
#pragma once

#include "measure/options/DefOptionSheet.h"

class wxPropertyGrid;
class wxPGProperty;

// One grid with a group per object family, the scale bar, the text and the arrow, then one per
// compound type. The grid holds copies; Apply stores them into the defaults and name prefixes and
// saves the label lists. "Defaults" resets the grid only.
class CPropPage : public CMeasureOptionPage {
  public:
    enum { IDD = 546, kGrid = 1548, kDefaults = 1092 };
    CPropPage(wxWindow* parent, const char* captionKey);

    bool OnApply() override;
    // Every item back to its factory value; nothing is stored.
    void OnDefaults();
    // The grid built again from the stored values, dropping edits not yet applied.
    void RebuildGrid();

    wxPropertyGrid* Grid() const { return grid_; }

  private:
    void BuildDefaultsGrid();
    // 1: the prefix changed, 0: refused (a message was shown), -1: unchanged.
    int ApplyNamePrefix(wxPGProperty* item, int slot);

    wxPropertyGrid* grid_ = nullptr;
};
