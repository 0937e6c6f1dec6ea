// MiscDriverGroups.h - the misc groups of driver cameras: negative, debayer, tone mapping, low noise, low
// power, high full-well and tail light, one group for each product mode.
#pragma once

#include <cstdint>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxButton;
class wxCheckBox;
class wxChoice;

// Negative and Defaults carry the ids of the other misc groups (MiscUvcNetGroup.h).
enum MiscDriverGroupId : int {
    kMiscLowNoise = 1354,
    kMiscHighFullwell = 1355,
    kMiscLowPower = 1382,
    kMiscToneMapping = 1143,
    kMiscDebayer = 1147,
    kMiscTailLight = 1152,
};

// The image options a driver camera keeps in its options, and its negative. A control whose option the
// camera does not answer is disabled; a monochrome camera or one the driver does not run has nothing to
// debayer. Network cameras of the check white-balance layouts share the group for their negative.
class CCameraMiscDriverDlg : public CCameraBaseDlg {
  public:
    void InitControls() override;
    void UpdateControls() override;

  protected:
    // With `astronomy` the group has High Fullwell Capacity in place of Tone Mapping.
    CCameraMiscDriverDlg(wxWindow* parent, const CameraGroupContext& context, bool astronomy);

    bool Colour() const;
    // Whether the driver camera answers the option at all.
    bool Supports(uint32_t option) const;
    // The low-power switch, or -1 when the camera has none.
    int32_t ReadLowPower() const;
    void ShowNegative();
    void WriteNegative(bool on);
    // Selects the debayer entry of the camera's method, the first when it cannot be read or is not listed.
    void ShowDebayer(ICam* camera);
    void ShowTailLight(ICam* camera);
    // Defaults' common first step: negative off, and for a colour driver camera the first debayer method.
    void NegativeAndDebayerDefaults();
    // The tail light back on, when the camera has one.
    void TailLightDefault(ICam* camera);

    wxCheckBox* negative_;
    wxCheckBox* lowNoise_;
    wxCheckBox* lowPower_;
    wxCheckBox* highFullwell_ = nullptr;
    wxChoice* debayer_;
    wxChoice* toneMapping_ = nullptr;
    wxChoice* tailLight_;
    wxButton* defaults_;

  private:
    void FillDebayer();
    void OnLowNoise(bool on);
    // The precise frame-rate group reads its range again: low noise changes it.
    void RereadFrameRate();
};

// Microscope mode: tone mapping, and Defaults that also puts back low noise, low power and the curve.
class CCameraMiscMicroDlg : public CCameraMiscDriverDlg {
  public:
    CCameraMiscMicroDlg(wxWindow* parent, const CameraGroupContext& context);
    void RefreshValues(bool) override;

  private:
    void Defaults();
};

// Astronomy mode: high full-well capacity; Defaults leaves the sensor modes as they are.
class CCameraMiscAstroDlg : public CCameraMiscDriverDlg {
  public:
    CCameraMiscAstroDlg(wxWindow* parent, const CameraGroupContext& context);
    void RefreshValues(bool) override;

  private:
    void Defaults();
};

// The tone-mapping entry of a curve option value (0 off, 1 polynomial, 2 logarithmic), and back.
int ToneMappingIndex(int32_t curve);
int32_t ToneMappingCurve(int index);

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kMiscAstro;
extern const PaneGroupFactory kMiscMicro;
}  // namespace pane_group
