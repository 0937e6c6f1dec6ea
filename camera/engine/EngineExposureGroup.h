// EngineExposureGroup.h - exposure, gain and auto exposure of the engine's fbs, his and sam devices.
#pragma once

// The exposure group of engine devices: the controls of the driver cameras' group (auto exposure,
// target, exposure, gain, value buttons, Defaults) on the families' own properties. fbs exposures are
// whole milliseconds on a linear slider, his milliseconds and sam microseconds on the cubic scale.
// While auto exposure runs the group polls the device every second.

#include <wx/timer.h>

#include <string>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class CExposureButton;
class IVideoProcAmp;
class wxCheckBox;
class wxSlider;
class wxStaticText;
class wxScrollEvent;

// A sam exposure (µs) as the group shows it: "1.5ms", "0.05ms", "1ms"; `separator` replaces the ".".
std::string FormatSamExposureText(uint32_t microseconds, char separator);

class CCameraExposureFbsHisSamDlg : public CCameraBaseDlg {
  public:
    CCameraExposureFbsHisSamDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool) override;
    void OnRunModeChanged(uint32_t set, uint32_t changed) override;

    // Box 1129 was set: applies it to the device.
    void OnAutoExposure();
    // Exposure in µs and gain from the pane (values outside the device's ranges are skipped).
    void SetExposureAndGain(uint32_t exposure, uint32_t gain);
    // The same with "Auto Exposure" following `automatic` through its click first; manual values only.
    void ApplyExposure(uint32_t exposure, uint32_t gain, bool automatic);
    // Polls at once when the group is expanded again.
    void OnGroupExpandChanged() override;
    // Message 1182: a his device above version 10 shows its exposure again.
    void OnExposureChanged();

    uint32_t Exposure() const { return exposure_; }
    uint32_t Gain() const { return gain_; }

  private:
    bool Fbs() const;
    bool His() const;
    bool Sam() const;
    bool Engine() const { return Fbs() || His() || Sam(); }
    void* Handle() const;
    IVideoProcAmp* Amplifier() const;
    int32_t Get(int32_t property, int32_t fallback) const;
    void Put(int32_t property, int32_t value) const;
    int ExposureProperty() const { return Fbs() ? 12 : Sam() ? 6 : 17; }
    int GainProperty() const { return Fbs() ? 14 : 5; }
    int TargetProperty() const { return Fbs() ? 68 : Sam() ? 8 : 4; }
    bool HisAeProperty() const;
    uint32_t SliderPosition(uint32_t exposure) const;
    void ReadGain(int32_t* gain) const;
    void WriteGain(uint32_t gain, int32_t flags = 2) const;
    void InitFbs();
    void InitHisSam();
    void ShowExposure();
    void ShowGain();
    void EnableByAuto(bool on);
    void Poll();

    void OnSlider(wxCommandEvent& event);
    void OnRelease(wxScrollEvent& event);
    void OnExposureButton(wxCommandEvent& event);
    void OnGainButton(wxCommandEvent& event);
    void OnDefaults(wxCommandEvent& event);

    uint32_t exposure_ = 0, gain_ = 0;
    uint32_t exposureMin_ = 0, exposureMax_ = 0, exposureDefault_ = 0;
    int32_t gainMin_ = 0, gainMax_ = 0, gainDefault_ = 0;
    int32_t aeDefault_ = 0;
    bool aeSuspended_ = false;
    wxCheckBox* autoBox_;
    wxStaticText* targetLabel_;
    wxSlider* target_;
    wxStaticText* targetValue_;
    wxSlider* exposureSlider_;
    CExposureButton* exposureButton_;
    wxSlider* gainSlider_;
    CExposureButton* gainButton_;
    wxTimer pollTimer_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kExposureEngine;
}  // namespace pane_group
