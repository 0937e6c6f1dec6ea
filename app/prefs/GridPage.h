// GridPage.h - the preferences page of the grid lines' style, width and colour (and the reticule's).
#pragma once

#include "app/prefs/PreferencePage.h"

class CColorButton;
class Profile;
class wxButton;
class wxChoice;
struct RulerSettings;

// "Grids": the line style and width of the drawn grids and their colour, in astronomy mode also the
// colour of the live reticules; all in section "Ruler". Apply writes them, keeps them as the
// program's current values and repaints every image frame.
class CGridPage : public CPreferencePage {
  public:
    CGridPage(wxWindow* parent, Profile& profile, RulerSettings& current, bool astronomy);

    bool OnApply() override;

    wxChoice* StyleChoice() const { return style_; }
    wxChoice* WidthChoice() const { return width_; }
    CColorButton* GridColourButton() const { return gridColour_; }
    CColorButton* ReticuleColourButton() const { return reticuleColour_; }

  private:
    void BuildPage() override;

    Profile& profile_;
    RulerSettings& current_;
    bool astronomy_;
    wxChoice* style_ = nullptr;
    wxChoice* width_ = nullptr;
    CColorButton* gridColour_ = nullptr;
    CColorButton* reticuleColour_ = nullptr;
    wxButton* presets_ = nullptr;
};

// The width item the page shows for a "GridPixel" value (0 and 1 both draw one pixel), and back.
int GridWidthItemOfPixel(int gridPixel);
int GridPixelOfWidthItem(int item);
