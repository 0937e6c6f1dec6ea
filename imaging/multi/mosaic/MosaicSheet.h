// MosaicSheet.h - the Mosaic sheet: which images, and the grid, spacing, page size and texts.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <vector>

#include "imaging/multi/mosaic/MosaicLayout.h"
#include "imaging/multi/stitch/ImagePicker.h"

class wxCheckBox;
class wxSpinCtrl;
class wxTextCtrl;

// OK and Apply make the pages after a change, each handed to `open`; `settings` are the program
// run's mosaic settings, which the fields show and change.
class CMosaicSheet : public wxDialog {
  public:
    static constexpr int kAuto = 1504;
    static constexpr int kColumns = 1503;
    static constexpr int kRows = 1502;
    static constexpr int kWidth = 1505;
    static constexpr int kHeight = 1506;
    static constexpr int kTitle = 1513;
    static constexpr int kFooter = 1514;
    static constexpr int kColumnSpacing = 1516;
    static constexpr int kRowSpacing = 1515;

    CMosaicSheet(wxWindow* parent, std::vector<ImageListItem> available, MosaicSettings& settings,
                 std::function<void(DibBuffer page)> open);

    ImagePicker& picker() { return *picker_; }
    // Makes the pages when a change is pending; false when they could not all be made.
    bool Apply();

  private:
    void Changed();
    void ReadFields();
    void ShowGrid();

    MosaicSettings& settings_;
    std::function<void(DibBuffer)> open_;
    ImagePicker* picker_ = nullptr;
    wxCheckBox* auto_ = nullptr;
    wxSpinCtrl* columns_ = nullptr;
    wxSpinCtrl* rows_ = nullptr;
    wxSpinCtrl* width_ = nullptr;
    wxSpinCtrl* height_ = nullptr;
    wxTextCtrl* title_ = nullptr;
    wxTextCtrl* footer_ = nullptr;
    wxSpinCtrl* columnSpacing_ = nullptr;
    wxSpinCtrl* rowSpacing_ = nullptr;
    bool pending_ = false;
    bool showing_ = false;
};
