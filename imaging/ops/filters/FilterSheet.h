// FilterSheet.h - the filter sheet: four pages of bitmap filters applied to the view's image, each
// applied filter one undo step, with an Undo button for the filters applied while it is open.
#pragma once

#include <wx/dialog.h>

#include <array>
#include <cstdint>
#include <string>

#include "imaging/ops/ImageDialogHost.h"

class wxBookCtrlEvent;
class wxButton;
class wxNotebook;
class wxSpinCtrl;
class wxSizer;

// One page of the sheet: it keeps its settings in the store and runs its filter on the image.
class CFilterPage : public wxPanel {
  public:
    using wxPanel::wxPanel;
    // Reads the controls into the page's fields and stores them.
    virtual void StoreFromControls() = 0;
    // Runs the page's filter on the image; false when nothing was filtered.
    virtual bool ApplyFilter(uint8_t* image) = 0;
    // Title key of the undo step an applied filter records.
    virtual const char* UndoTitleKey() const = 0;
    // The page became the shown one.
    virtual void Activated() = 0;
};

class CFilterSheet : public wxDialog {
  public:
    static constexpr int kUndoButtonId = 8192;
    CFilterSheet(wxWindow* parent, ImageDialogHost host);
    // Filters applied and not taken back while the sheet was open.
    int AppliedCount() const { return applied_; }
    // Applies the shown page's filter once, as the Apply button does; true when it changed the image.
    bool ApplyActivePage();
    CFilterPage* Page(int index) const { return pages_[size_t(index)]; }
    wxNotebook* Book() const { return book_; }
    const ImageDialogHost& Host() const { return host_; }

  private:
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnUndo(wxCommandEvent&);
    void OnOk(wxCommandEvent&);

    ImageDialogHost host_;
    wxNotebook* book_ = nullptr;
    std::array<CFilterPage*, 4> pages_{};
    wxButton* undo_ = nullptr;
    int applied_ = 0;
};

// The localised text of a key.
wxString FilterText(const char* key);
// Helpers the pages share: a labelled spin control in a row, shown and hidden as one.
wxSpinCtrl* AddFilterSpin(wxWindow* parent, wxSizer* sizer, const char* label, int id, int low, int high,
                          int value);
void ShowFilterSpin(wxSpinCtrl* spin, bool show);
