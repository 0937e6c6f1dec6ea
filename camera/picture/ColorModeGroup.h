// ColorModeGroup.h - the colour/grey group of the camera pane, and the fbs devices' colour/grey/negative
// group.
#pragma once

#include <cstdint>
#include <functional>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxRadioButton;

enum ColorModeGroupId : int { kColorModeColour = 1016, kColorModeGrey = 1018, kColorModeNegative = 1019 };

// "Color" and "Gray" switch the video between colour and grey: a colour driver camera by its chrome
// call, a network camera by parameter 38 (or its chrome call when the camera lacks the parameter), an
// engine device through the engine (his devices above version 10 by their property 32 first). After a
// switch of a sam device the live histogram group hears of it through `chromeChanged` (posted, so it may
// be gone by then).
class CCameraModeDlg : public CCameraBaseDlg {
  public:
    CCameraModeDlg(wxWindow* parent, const CameraGroupContext& context, std::function<void()> chromeChanged);

    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }
    void OnRunModeChanged(uint32_t, uint32_t bits) override;
    // A network camera's notice of parameter 38.
    void OnNetParaChanged(int para, int32_t value);

  private:
    // The engine device whose video this group switches, or null.
    void* Device() const;
    // The driver or network camera when it delivers colour, or null.
    void* ColourCamera() const;
    bool NetworkChromeByPara() const;
    void Write(int32_t grey);
    void ShowMode(int32_t grey);

    std::function<void()> chromeChanged_;
    wxRadioButton* colour_ = nullptr;
    wxRadioButton* grey_ = nullptr;
};

// An fbs device's "Color", "Gray" and "Negative", which write its property 1 as 0, 1 or 2.
class CCameraModeFbsDlg : public CCameraBaseDlg {
  public:
    CCameraModeFbsDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }

  private:
    void* Device() const;

    wxRadioButton* buttons_[3] = {};
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kColourMode;
extern const PaneGroupFactory kColourModeFbs;
}  // namespace pane_group
