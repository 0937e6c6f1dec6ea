// SharpenGroup.h - the sharpen group of driver cameras: strength, radius and threshold of the unsharp mask.
#pragma once

// The three settings travel in one driver option: strength in bits 0-15 (0 to 500), radius in bits 16-23
// (1 to 10) and threshold in bits 24-31 (0 to 255).

#include <cstdint>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxSlider;
class wxStaticText;

enum SharpenGroupId : int {
    kSharpenStrength = 1409,
    kSharpenRadius = 1646,
    kSharpenThreshold = 1729,
    kSharpenStrengthValue = 1141,
    kSharpenRadiusValue = 1177,
    kSharpenThresholdValue = 1182,
    kSharpenDefaults = 1352,
};

struct SharpenSettings {
    int32_t strength, radius, threshold;
    bool operator==(const SharpenSettings&) const = default;
};
// What Defaults writes: no sharpening, radius 2.
inline constexpr SharpenSettings kSharpenDefaultSettings{0, 2, 0};
int32_t SharpenWord(const SharpenSettings& settings);
SharpenSettings SharpenFromWord(int32_t word);

class CCameraUsmDlg : public CCameraBaseDlg {
  public:
    CCameraUsmDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }

  private:
    void ShowSettings(const SharpenSettings& settings);
    void OnSlide();
    void Defaults();

    wxSlider* sliders_[3] = {};
    wxStaticText* values_[3] = {};
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kSharpen;
}  // namespace pane_group
