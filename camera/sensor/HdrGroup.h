// HdrGroup.h - the HDR group of driver cameras: the factors K and B of the two-gain combination and its
// threshold.
#pragma once

// A sensor that reads each pixel at two gains combines them as K x low + B above a threshold. K (in
// hundredths, 0.01 to 255.00) and B travel in one driver option, K in the high 16 bits; the threshold in
// another. Defaults asks the camera to restore its own values and shows what it restored.

#include <wx/string.h>

#include <cstdint>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxSlider;
class wxStaticText;

enum HdrGroupId : int {
    kHdrKSlider = 1409,
    kHdrKValue = 1141,
    kHdrBSlider = 1646,
    kHdrBValue = 1177,
    kHdrThresholdSlider = 1729,
    kHdrThresholdValue = 1182,
    kHdrDefaults = 1092,
};

// The option word of K (hundredths) and B, and K as shown: "1.50".
int32_t HdrKbWord(int32_t k, int32_t b);
wxString HdrKText(int32_t k);

class CCameraHdrDlg : public CCameraBaseDlg {
  public:
    CCameraHdrDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    void RefreshValues(bool) override;

  private:
    // The camera's K and B word (0 when it cannot be read).
    int32_t ReadKb() const;
    void ShowKb(int32_t word);
    void OnKbSlide(bool kHalf);
    void OnThresholdSlide();
    void OnDefaults();

    wxSlider* k_ = nullptr;
    wxSlider* b_ = nullptr;
    wxSlider* threshold_ = nullptr;
    wxStaticText* kValue_ = nullptr;
    wxStaticText* bValue_ = nullptr;
    wxStaticText* thresholdValue_ = nullptr;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kHdr;
}  // namespace pane_group
