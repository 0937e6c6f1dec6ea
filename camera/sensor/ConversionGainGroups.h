// ConversionGainGroups.h - the conversion-gain groups of driver cameras: HCG/LCG, HCG/LCG/HDR, HCG/MCG/LCG.
#pragma once

// Sensors that switch their conversion gain take it as one driver option. Which choices a camera has
// follows its model flags; the pane shows the one group that fits. In a two-gain HDR sample format the
// sensor combines both gains itself, so the HCG/LCG and HCG/MCG/LCG groups lock their buttons while the
// camera delivers such a format, and learn of format changes from the format groups.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "camera/ports/OptionPort.h"

class wxRadioButton;

enum ConversionGainGroupId : int {
    kGainButtonHigh = 1562,
    kGainButtonLow = 1564,
    kGainButtonHdr = 1594,
    kGainButtonMiddle = 2006
};

// The option's values.
inline constexpr int32_t kCgValueLow = 0, kCgValueHigh = 1, kCgValueThird = 2;

// The groups share their buttons and the option; each variant knows the models it serves.
class CCameraCGBaseDlg : public CCameraBaseDlg {
  public:
    struct Choice {
        int id;
        const char* label;
        int32_t value;
    };

    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }
    // The sample format changed.
    virtual void OnFormatChanged() {}

  protected:
    CCameraCGBaseDlg(wxWindow* parent, const CameraGroupContext& context,
                     std::initializer_list<Choice> choices);
    virtual bool ServesModel(uint64_t flags) const = 0;
    // The driver camera when the group serves its model, else null.
    OptionPort* Camera() const;
    // Buttons enabled only while the camera's sample format is no HDR format; a failed read changes nothing.
    void LockInHdrFormats();

  private:
    void Choose(int32_t value);

    std::vector<wxRadioButton*> buttons_;
    std::vector<int32_t> values_;
};

// HCG and LCG.
class CCameraCGDlg : public CCameraCGBaseDlg {
  public:
    CCameraCGDlg(wxWindow* parent, const CameraGroupContext& context);
    void UpdateControls() override;
    void OnFormatChanged() override { LockInHdrFormats(); }

  protected:
    bool ServesModel(uint64_t flags) const override;
};

// HCG, LCG and the sensor's own HDR; never locked.
class CCameraCGHDRDlg : public CCameraCGBaseDlg {
  public:
    CCameraCGHDRDlg(wxWindow* parent, const CameraGroupContext& context);

  protected:
    bool ServesModel(uint64_t flags) const override;
};

// HCG, MCG and LCG.
class CCameraCGHMLDlg : public CCameraCGBaseDlg {
  public:
    CCameraCGHMLDlg(wxWindow* parent, const CameraGroupContext& context);
    void OnFormatChanged() override { LockInHdrFormats(); }

  protected:
    bool ServesModel(uint64_t flags) const override;
};

// The group for the pane's conversion-gain switch (1 HCG/LCG, 2 with HDR, 3 HCG/MCG/LCG), or null.
CCameraCGBaseDlg* NewConversionGainGroup(int supportCg, wxWindow* parent, const CameraGroupContext& context);

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kConversionGain;
extern const PaneGroupFactory kConversionGainHdr;
extern const PaneGroupFactory kConversionGainHml;
}  // namespace pane_group
