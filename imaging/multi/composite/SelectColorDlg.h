// SelectColorDlg.h - the colour dialogs of dyeing: a colour by hue, preset swatch or dye, and the form
// that adds an image to a composite, which may make it the background channel.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

#include "imaging/multi/composite/DyeList.h"

class wxBoxSizer;
class wxCheckBox;
class wxChoice;
class wxSlider;
class CGradient;

// Chooses a colour (0x00BBGGRR) from the hue strip, a preset swatch or the dye list; the dye list also
// names it.
class CDialogSelectColor : public wxDialog {
  public:
    static constexpr int kHueStrip = 1117;
    static constexpr int kHueSlider = 1263;
    static constexpr int kDyeList = 1280;
    static constexpr int kSwatchIds[7] = {1174, 1642, 1276, 1189, 1194, 1199, 1204};

    CDialogSelectColor(wxWindow* parent, const std::vector<DyeEntry>& dyes, uint32_t colour,
                       const std::string& dyeName);

    // The chosen colour and, after OK, the selected dye's name (empty when none is selected).
    uint32_t Colour() const { return chosen_; }
    const std::string& DyeName() const { return dyeName_; }

  protected:
    // Enables or disables the ways of choosing: the swatches, the hue slider and the dye list.
    void EnableChoosing(bool enable);
    wxBoxSizer* Column() const { return column_; }

  private:
    enum class Source { Initial, Hue, Swatch, Dye };
    void UpdateColorDisplay();
    void OnOK(wxCommandEvent& event);

    uint32_t chosen_;
    std::string dyeName_;
    Source source_ = Source::Initial;
    std::vector<const DyeEntry*> sorted_;
    CGradient* strip_;
    wxSlider* hue_;
    wxChoice* dyes_;
    std::vector<wxWindow*> swatches_;
    wxBoxSizer* column_;
};

// The colour of an image joining a composite, or "Background": a background channel keeps its grey
// and takes no colour, so choosing one is disabled while the box is ticked.
class CDialogAddImage : public CDialogSelectColor {
  public:
    static constexpr int kBackground = 1059;

    CDialogAddImage(wxWindow* parent, const std::vector<DyeEntry>& dyes, uint32_t colour,
                    const std::string& dyeName, bool background, bool backgroundAllowed);

    bool Background() const { return background_; }

  private:
    bool background_;
    wxCheckBox* box_;
};

// A colour chosen in CDialogSelectColor; false when the user cancelled, leaving both untouched.
bool SelectDyeColour(wxWindow* parent, const std::vector<DyeEntry>& dyes, uint32_t& colour,
                     std::string& dyeName);
