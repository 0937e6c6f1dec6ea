// CoolingGroups.h - the cooler, fan and heater of a driver camera: the cooling and heating groups.
#pragma once

#include <wx/timer.h>

#include <cstdint>
#include <string>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxRadioButton;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

enum CoolingId : int {
    kCoolOn = 1215,
    kCoolOff = 1140,
    kCoolTargetLabel = 1182,
    kCoolTarget = 1039,
    kCoolApply = 1092,
    kCoolPower = 1184,
    kCoolFan = 1409,
};

// A typed cooler target in tenths of a degree Celsius, truncated towards zero; false when the text is
// not a number. Empty text gives false with `empty` set.
bool ParseCoolerTarget(const std::string& text, bool celsius, int32_t* tenths, bool* empty);
// The cooler's power as "%.1f%%" of its maximum voltage (capped at 100).
std::string CoolerPowerText(int32_t voltage, int32_t maximum);

class CCameraCoolDlg : public CCameraBaseDlg {
  public:
    CCameraCoolDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }
    // Writes the target label and value in the unit the Centigrade preference asks for.
    void ShowUnit();

  private:
    bool Celsius() const { return ProfileInt("Settings", "Centigrade", 1) != 0; }
    uint64_t Flags() const;
    void ShowTarget();
    void ShowPower();
    void SwitchCooler(bool on);
    void ApplyTarget();
    void ReadFan();
    void OnFan(wxCommandEvent&);

    wxRadioButton* on_;
    wxRadioButton* off_;
    wxStaticText* targetLabel_;
    wxTextCtrl* target_;
    wxStaticText* power_;
    wxSlider* fan_;
    wxTimer timer_;
    wxString labelText_;
    bool targetEdited_ = false;
};

class CCameraHeatDlg : public CCameraBaseDlg {
  public:
    CCameraHeatDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }

  private:
    wxSlider* level_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kCool;
extern const PaneGroupFactory kHeat;
}  // namespace pane_group
