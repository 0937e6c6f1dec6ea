// DynamicDefectGroup.h - the dynamic defect group of driver cameras: dead and hot pixel thresholds.
#pragma once

// Both thresholds travel in one driver option, the dead-pixel threshold in the high 16 bits and the
// hot-pixel one in the low 16 bits, each in hundredths (0.00 to 1.00).

#include <wx/string.h>

#include <cstdint>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxSlider;
class wxStaticText;

enum DynamicDefectGroupId : int {
    kDefectDeadSlider = 1409,
    kDefectDeadValue = 1141,
    kDefectHotSlider = 1646,
    kDefectHotValue = 1177,
    kDefectDisable = 1092,
    kDefectDefaults = 1101,
};

// The thresholds Defaults writes (0.90 each) and the option word they make.
inline constexpr int32_t kDefectDefaultThreshold = 90;
int32_t DynamicDefectWord(int32_t dead, int32_t hot);
// A threshold in hundredths as shown: "0.90".
wxString DefectThresholdText(int32_t hundredths);

class CCameraDynamicDefectDlg : public CCameraBaseDlg {
  public:
    CCameraDynamicDefectDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    void RefreshValues(bool) override;

  private:
    // The camera's word shown on the sliders and texts (0 when it cannot be read).
    void ShowWord(int32_t word);
    // Writes both thresholds and shows them.
    void Write(int32_t dead, int32_t hot);
    int32_t ReadWord() const;
    void OnSlide(bool deadHalf);

    wxSlider* dead_ = nullptr;
    wxSlider* hot_ = nullptr;
    wxStaticText* deadValue_ = nullptr;
    wxStaticText* hotValue_ = nullptr;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kDynamicDefect;
}  // namespace pane_group
