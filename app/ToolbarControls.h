// ToolbarControls.h - the zoom, length-unit and magnification combos of the main toolbar.
#pragma once
// The main toolbar's combos (zoom, length unit, magnification): their lists, the rules for the
// text typed or chosen in them, and the controls that replace the plain buttons.

#include <wx/combobox.h>
#include <wx/toolbar.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "view/ZoomSteps.h"

class FrameMessageEvent;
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

// The combos on the main toolbar and what choosing in them does to the active child frame.
class MainToolbarControls {
  public:
    static constexpr int kZoomCombo = 30980;
    static constexpr int kUnitCombo = 30232;
    static constexpr int kMagnificationCombo = 31075;

    explicit MainToolbarControls(wxMDIParentFrame& main) : main_(main) {}

    // Adds the control of a combo command to the toolbar; false for other commands.
    bool AddControl(wxToolBar* bar, int command);
    // Binds the combos' choices and the zoom message of the child frames.
    void Bind();

    wxComboBox* ZoomCombo() const { return zoom_; }
    wxComboBox* UnitCombo() const { return unit_; }
    wxComboBox* MagnificationCombo() const { return magnification_; }
    const std::string& ZoomText() const { return zoomText_; }

    void UpdateToolbarZoom(unsigned num, unsigned den);
    void ApplyZoomText(const std::string& text);
    void FillMagnificationCombo(bool refill);
    void FillUnitCombo(bool refill);
    void ChooseMagnification(int index);
    void ChooseUnit(int index);
    // Selects and applies the unit whose short name is the current objective's unit.
    void SyncUnitComboToMagnification();

  private:
    void OnFrameMessage(FrameMessageEvent& event);
    void RefreshActiveChild();
    int TextWidth(const wxString& text) const;

    wxMDIParentFrame& main_;
    wxComboBox* zoom_ = nullptr;
    wxComboBox* unit_ = nullptr;
    wxComboBox* magnification_ = nullptr;
    std::string zoomText_ = "100%";
};
