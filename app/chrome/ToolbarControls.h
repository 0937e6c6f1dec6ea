// ToolbarControls.h - the zoom, length-unit, magnification, target and image-type combos of the main toolbar.
#pragma once
// The main toolbar's combos (zoom, length unit and magnification; target and image type in astronomy
// mode): their lists, the rules for the text typed or chosen in them, and the controls that replace
// the plain buttons.

#include <wx/combobox.h>
#include <wx/toolbar.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "view/geometry/ZoomSteps.h"

class FrameMessageEvent;
class Profile;
struct AppState;
struct NoseConfig;

// A zoom typed or chosen: a fit mode (-1 width, -2 height, -3 window) or a ratio.
struct ZoomChoice {
    int fitMode = 0;
    ZoomRatio ratio;
    friend bool operator==(const ZoomChoice&, const ZoomChoice&) = default;
};

// One of the fit texts, or a positive decimal number optionally followed by blanks, one "%" and
// blanks; a ratio of ten times the number over 1000, reduced, at most 16/1. Anything else: nothing.
std::optional<ZoomChoice> ParseToolbarZoom(const std::string& text,
                                           const std::array<std::string, 3>& fitTexts);
// "150%" when 100 n is a multiple of d, else one decimal: "66.7%".
std::string FormatToolbarZoom(unsigned num, unsigned den);

// The nosepiece's positions (when it is configured), the named magnifications, then `naText`.
std::vector<std::string> MagnificationComboItems(const std::optional<NoseConfig>& nose,
                                                 const std::string& naText);
// The item of the current nosepiece position or magnification, else the `naText` item.
int MagnificationComboSelection(const std::optional<NoseConfig>& nose);
// The pixel unit, then each unit in use as "name (short name)" (the name alone when they agree).
std::vector<std::string> UnitComboItems();
// The five localised frame types of astronomy images.
std::vector<std::string> ImageTypeComboItems();
// The item of the current target among the target names, else the last item (the "ids_na" one).
int TargetComboSelection(const std::vector<std::string>& targets, const std::string& current);

// The combos on the main toolbar and what choosing in them does to the active child frame.
class MainToolbarControls {
  public:
    // `state` and `profile` hold the astronomy target and the image type; without them the two combos
    // are not made.
    explicit MainToolbarControls(wxMDIParentFrame& main, AppState* state = nullptr,
                                 Profile* profile = nullptr)
        : main_(main), state_(state), profile_(profile) {}

    // Adds the control of a combo command to the toolbar; false for other commands.
    bool AddControl(wxToolBar* bar, int command);
    // Binds the combos' choices and the zoom message of the child frames.
    void Bind();

    wxComboBox* ZoomCombo() const { return zoom_; }
    wxComboBox* UnitCombo() const { return unit_; }
    wxComboBox* MagnificationCombo() const { return magnification_; }
    wxComboBox* TargetCombo() const { return target_; }
    wxComboBox* ImageTypeCombo() const { return imageType_; }
    const std::string& ZoomText() const { return zoomText_; }

    void UpdateToolbarZoom(unsigned num, unsigned den);
    void ApplyZoomText(const std::string& text);
    void FillMagnificationCombo(bool refill);
    void FillUnitCombo(bool refill);
    void ChooseMagnification(int index);
    void ChooseUnit(int index);
    // Selects and applies the unit whose short name is the current objective's unit.
    void SyncUnitComboToMagnification();
    // The target names and "ids_na", the current target selected.
    void FillTargetCombo();
    // The target of the item (an index outside the list: "NA") becomes the current one and is kept.
    void ChooseTarget(int index);
    // The chosen item's text (nothing chosen: "NA") is kept as the image type.
    void ChooseImageType();
    // The image type shown, "NA" without the combo.
    std::string ImageTypeText() const;

  private:
    void OnFrameMessage(FrameMessageEvent& event);
    void RefreshActiveChild();
    int TextWidth(const wxString& text) const;

    wxMDIParentFrame& main_;
    wxComboBox* zoom_ = nullptr;
    wxComboBox* unit_ = nullptr;
    wxComboBox* magnification_ = nullptr;
    wxComboBox* target_ = nullptr;
    wxComboBox* imageType_ = nullptr;
    AppState* state_;
    Profile* profile_;
    std::string zoomText_ = "100%";
};
