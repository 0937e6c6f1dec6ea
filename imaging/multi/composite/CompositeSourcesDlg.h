// CompositeSourcesDlg.h - the "Source Images" dialog: the composite's images reordered and removed.
#pragma once

#include <wx/dialog.h>

#include <vector>

#include "imaging/multi/composite/CompositeSources.h"

class wxListCtrl;

// Lists a copy of the composite's images by name (several rows may be selected); "Remove", "Up" and
// "Down" work on the selected rows while at least two images are left. The caller takes the copy on OK.
class CCompositeAvaDlg : public wxDialog {
  public:
    static constexpr int kList = 1136;
    static constexpr int kRemove = 1343;
    static constexpr int kUp = 1346;
    static constexpr int kDown = 1350;

    CCompositeAvaDlg(wxWindow* parent, std::vector<CompositeChannel> channels);

    const std::vector<CompositeChannel>& channels() const { return edit_.channels(); }

  private:
    std::vector<size_t> SelectedRows() const;
    // Fills the list anew with these rows selected and focused.
    void Refill(const std::vector<size_t>& selected);
    void UpdateButtons();

    CompositeSourceEdit edit_;
    wxListCtrl* list_;
};
