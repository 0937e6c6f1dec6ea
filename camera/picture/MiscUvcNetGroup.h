// MiscUvcNetGroup.h - the misc group of UVC devices, network cameras and the engine's his and sam devices.
#pragma once

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxButton;
class wxCheckBox;
class wxMouseEvent;
class wxSlider;
class wxStaticText;
class IVideoProcAmp;

enum MiscUvcNetGroupId : int {
    kMiscSharpness = 1233,
    kMiscSharpnessValue = 1235,
    kMiscDenoise = 1238,
    kMiscDenoiseValue = 1241,
    kMiscNegative = 1351,
    kMiscDefaults = 1352,
};

// Sharpness, denoise and negative of the cameras that reach them outside the driver: a plain UVC device's
// amplifier sharpness, a his device's sharpness (from version 10) and denoise properties, a sam device's
// amplifier sharpness, and a network camera's parameters. The negative goes through the engine, which
// hands a network camera's to its library. Defaults puts each supported control back to the default its
// device reports.
class CCameraMiscUvcNetDlg : public CCameraBaseDlg {
  public:
    CCameraMiscUvcNetDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    void RefreshValues(bool) override;
    void OnRunModeChanged(uint32_t runMode, uint32_t bits) override;
    // A network camera reported a parameter; a slider the user holds keeps its place.
    void OnNetParaChanged(int para, int32_t value);

  private:
    // Which calls reach the controls.
    enum class Road { None, Amplifier, HisSam, Network };
    Road CurrentRoad() const;
    // The engine's negative reaches his, sam and plain video-class devices and network cameras.
    bool NegativeApplies() const;
    // The engine device's amplifier (plain UVC devices, his before version 10, sam), or null.
    IVideoProcAmp* Amplifier() const;
    // His devices from version 10 keep the sharpness among their own properties.
    bool HisSharpness() const;
    void ReadAmplifierSharpness();
    void ReadHisSam();
    void ReadNetwork();
    void WriteSharpness(int32_t value);
    void WriteDenoise(int32_t value);
    void ShowSharpness(int32_t value);
    void ShowDenoise(int32_t value);
    void OnSlider(wxCommandEvent& event);
    void OnRelease(wxMouseEvent& event);
    void Defaults();

    wxSlider* sharpness_;
    wxStaticText* sharpnessValue_;
    wxSlider* denoise_;
    wxStaticText* denoiseValue_;
    wxCheckBox* negative_;
    wxButton* defaults_;
    bool sharpnessSupported_ = false, denoiseSupported_ = false;
    int32_t sharpnessDefault_ = 0, denoiseDefault_ = 0;
    // A held slider (mouse down) and one the user moved while held: a network camera's report of its
    // parameter then leaves the slider alone.
    bool sharpnessHeld_ = false, denoiseHeld_ = false;
    bool sharpnessChanging_ = false, denoiseChanging_ = false;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kMiscUvcNet;
}  // namespace pane_group
