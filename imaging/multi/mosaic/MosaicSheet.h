// MosaicSheet.h - the Mosaic sheet: which images, and the grid, spacing, page size and texts.
#pragma once

#include <wx/dialog.h>
#include <wx/font.h>

#include <functional>
#include <vector>

#include "imaging/multi/mosaic/MosaicLayout.h"
#include "imaging/multi/stitch/ImagePicker.h"

class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxStaticText;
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
    static constexpr int kFont = 1074;
    static constexpr int kFontText = 1512;
    static constexpr int kDefaultSize = 1507;
    static constexpr int kPrinterSize = 1508;
    static constexpr int kChange = 1509;
    static constexpr int kPaperText = 1510;
    static constexpr int kQuarter = 1511;

    CMosaicSheet(wxWindow* parent, std::vector<ImageListItem> available, MosaicSettings& settings,
                 std::function<void(DibBuffer page)> open);

    ImagePicker& picker() { return *picker_; }
    // Makes the pages when a change is pending; false when they could not all be made.
    bool Apply();

    // The font the pages are written in.
    const wxFont& font() const { return font_; }

  private:
    void Changed();
    void ReadFields();
    void ShowGrid();
    // "Font...": the pages' font, named with its size in points.
    void ChooseFont();
    // "Change...": the paper of the page setup at the printer's density becomes the page size.
    void ChangePaper();
    // "Use 1/4 Size": the printer's page grows fourfold on each side, or shrinks back.
    void ToggleQuarter();
    // "Default size" and "Use printer's size".
    void UseDefaultSize();
    void UsePrinterSize();
    void ShowPageSize(int width, int height);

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
    wxStaticText* fontText_ = nullptr;
    wxButton* change_ = nullptr;
    wxStaticText* paperText_ = nullptr;
    wxCheckBox* quarter_ = nullptr;
    wxFont font_;
    // The printer's page in pixels, the page size while the printer's size is used.
    int printerWidth_ = 0, printerHeight_ = 0;
    bool quarterOn_ = true;
    bool pending_ = false;
    bool showing_ = false;
};
