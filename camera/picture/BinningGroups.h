// BinningGroups.h - the digital and hardware binning groups of driver cameras, and the texts they show.
#pragma once

// Digital binning is done by the driver on the image (option 23: the factor in bits 0-3, bit 7 for
// averaging); hardware binning by the sensor, chosen from the driver's own lists. Neither group writes the
// binning itself: the live frame applies it, as the video size, the areas and the calibration follow.

#include <cstdint>
#include <functional>
#include <string>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxChoice;

enum BinningGroupId : int { kBinMethodList = 1143, kBinNumberList = 1147 };

// The live side installs the handlers of the active live frame: message 1184 with the hardware factors,
// and the digital binning value (`force`: also when the camera has it already). Empty while there is no
// live frame.
struct LiveBinningLink {
    std::function<void(int x, int y)> hardware;
    std::function<void(int value, bool force)> digital;
};
void SetLiveBinningLink(LiveBinningLink link);

// The localisation key a hardware method name is shown by.
const char* HwBinMethodKey(const std::string& name);
// A hardware value text "2x2" as shown, every "x" replaced by `multiply`.
std::string HwBinValueShown(const std::string& value, const std::string& multiply);
// The factors of a hardware value text "HxV"; false unless both are 1 to 8.
bool ParseHwBinText(const std::string& value, int* x, int* y);

// The digital value of number entry `entry` (factor entry + 1) with the average method: bit 7 only when the
// factor exceeds 1.
int32_t DigitalBinValue(int entry, bool average);
// The entries a digital value selects: the method (1 average) and the number entry (factor - 1, 0 when the
// factor is not 1 to 8).
struct DigitalBinEntries {
    int method = 0;
    int number = 0;
};
DigitalBinEntries DigitalBinEntriesOf(int32_t value);

// What both groups share: the method and number lists, and the number list held while a run needs the
// picture's size.
class CCameraBinDlg : public CCameraBaseDlg {
  public:
    CCameraBinDlg(wxWindow* parent, const CameraGroupContext& context);

    void OnRunModeChanged(uint32_t runMode, uint32_t changed) override;

  protected:
    wxChoice* method_;
    wxChoice* number_;
};

class CCameraDigitalBinDlg : public CCameraBinDlg {
  public:
    CCameraDigitalBinDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitTexts() override;
    void UpdateControls() override;
    void RefreshValues(bool) override;

  private:
    void OnSelect();
};

class CCameraHardwareBinDlg : public CCameraBinDlg {
  public:
    CCameraHardwareBinDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    void RefreshValues(bool) override;

  private:
    // The camera's choice count when it bins in hardware (two or more), else 0.
    int32_t Choices() const;
    void OnMethod();
    void OnNumber();
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kHardwareBin;
extern const PaneGroupFactory kDigitalBin;
}  // namespace pane_group
