// ColorModeGroup.h - the colour/grey group of the camera pane for colour driver cameras and the engine's his
// and sam devices.
#pragma once

#include <cstdint>
#include <functional>

#include "camera/CameraGroup.h"

class wxRadioButton;

enum ColorModeGroupId : int { kColorModeColour = 1016, kColorModeGrey = 1018 };

// "Color" and "Gray" switch a colour driver camera's or an engine device's video between colour and grey;
// after a switch of a sam device the live histogram group hears of it through `chromeChanged` (posted, so
// it may be gone by then).
class CCameraModeDlg : public CCameraBaseDlg {
  public:
    CCameraModeDlg(wxWindow* parent, const CameraGroupContext& context, std::function<void()> chromeChanged);

    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }
    void OnRunModeChanged(uint32_t, uint32_t bits) override;

  private:
    // The engine device whose video this group switches, or null.
    void* Device() const;
    // The driver camera when it delivers colour, or null.
    ICam* ColourDriverCamera() const;
    void Write(int32_t grey);

    std::function<void()> chromeChanged_;
    wxRadioButton* colour_ = nullptr;
    wxRadioButton* grey_ = nullptr;
};
