// MiscFbsGroup.h - the misc group of the engine's fbs devices: sharpness and denoise in the device's own
// properties, and their defaults.
#pragma once

#include <cstdint>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxSlider;
class wxStaticText;

// The controls carry the ids of the other misc groups (MiscUvcNetGroup.h); an fbs device has no negative.
class CCameraMiscFbsDlg : public CCameraBaseDlg {
  public:
    CCameraMiscFbsDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    void OnRunModeChanged(uint32_t runMode, uint32_t bits) override;

  private:
    bool IsFbs() const;
    static void Show(wxSlider* slider, wxStaticText* text, int32_t value);
    // Shows the value and writes it to the device's property.
    void Put(int32_t property, wxSlider* slider, wxStaticText* text, int32_t value);

    wxSlider *sharpness_, *denoise_;
    wxStaticText *sharpnessValue_, *denoiseValue_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kMiscFbs;
}  // namespace pane_group
