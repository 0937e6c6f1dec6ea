// UvcExposureGroup.h - the exposure group of UVC cameras and UVC-style network cameras.
#pragma once

// Auto exposure, low-light compensation, exposure and gain of a UVC camera the engine opened (exposure
// in log2 seconds through its camera controls, gain through its video amplifier) or of a network camera
// of the UVC style (exposure in µs on the cubic scale, through its parameters). An engine camera is
// polled every second, so changes made by its own automatics show.

#include <wx/timer.h>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class IAMCameraControl;
class ICameraControl;
class IVideoProcAmp;
class wxCheckBox;
class wxSlider;
class wxStaticText;

enum UvcExposureId : int {
    kUvcAutoExposureBox = 1129,
    kUvcLowLightBox = 1411,
    kUvcExposureSlider = 1137,
    kUvcExposureText = 1144,
    kUvcGainSlider = 1142,
    kUvcGainText = 1157,
    kUvcExposureDefaults = 1316,
};

class CCameraExposureUvcDlg : public CCameraBaseDlg {
  public:
    CCameraExposureUvcDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    void OnRunModeChanged(uint32_t set, uint32_t changed) override;
    // A network camera's parameter notice (1 exposure, 2 gain, 11 auto exposure, 17 low light).
    void OnNetParaChanged(int para, int32_t value);

    int32_t Exposure() const { return exposure_; }

  private:
    // An engine camera without a family: a plain UVC device.
    bool EngineUvc() const;
    ICameraControl* ExposureControl() const;
    IAMCameraControl* CameraControl() const;
    IVideoProcAmp* Amplifier() const;
    int32_t ReadExposure(int32_t* value, int32_t* flags) const;
    int32_t WriteExposure(int32_t value, int32_t flags) const;
    void InitFromDevice();
    void InitFromNetInfo();
    void ApplyEnables(bool automatic);
    // Slider position of a network camera's exposure (µs) on the cubic scale.
    int NetSliderPosition(int32_t microseconds) const;
    void ShowExposure();
    void ShowGain(int32_t gain);
    void Poll();

    void OnAutoExposure();
    void OnLowLight();
    void OnDefaults();
    void OnSlider(wxCommandEvent& event);
    void OnRelease(int sliderId);

    int32_t gainMin_ = 0, gainMax_ = 0, gainDefault_ = 0;
    int32_t exposureMin_ = 0, exposureMax_ = 0, exposureDefault_ = 0;
    int32_t exposure_ = 0;
    bool exposureAvailable_ = false, gainAvailable_ = false, lowLightAvailable_ = false;
    bool gainPending_ = false, exposureDragging_ = false, aeSuspended_ = false;
    int heldSlider_ = 0;  // the slider the mouse holds
    wxCheckBox* autoBox_;
    wxCheckBox* lowLightBox_;
    wxSlider* exposureSlider_;
    wxStaticText* exposureText_;
    wxSlider* gainSlider_;
    wxStaticText* gainText_;
    wxTimer pollTimer_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kExposureUvc;
}  // namespace pane_group
