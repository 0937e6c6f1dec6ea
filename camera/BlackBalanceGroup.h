// BlackBalanceGroup.h - the black level offsets of a driver camera, by hand or measured once.
#pragma once

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "camera/ports/BlackBalancePort.h"

class wxSlider;
class wxStaticText;

enum BlackBalanceId : int {
    kAbbOnce = 1566,
    kAbbDefaults = 1568,
    kAbbRed = 1451,
    kAbbGreen = 1452,
    kAbbBlue = 1453,
    kAbbRedText = 1454,
    kAbbGreenText = 1455,
    kAbbBlueText = 1456,
};

// The slider maximum of the camera's sample depth: 255, or 1023, 4095, 16383, 65535 for 10 to 16 bits.
int BlackBalanceMaximum(ICam* camera);

// Red, green and blue offsets of a colour camera (`colour`), or one value of a monochrome camera.
class CCameraAbbBaseDlg : public CCameraBaseDlg {
  public:
    CCameraAbbBaseDlg(wxWindow* parent, const CameraGroupContext& context, bool colour);

    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }
    // A one-push measurement finished (message 1027).
    void OnOnePushDone();
    bool Colour() const { return colour_; }

  private:
    bool CameraMatches() const {
        return Port<BlackBalancePort>() && (State().caps[CapColorMode] != 0) == colour_;
    }
    void ShowOffsets(const uint16_t offsets[3]);
    void OnSlider(wxCommandEvent& event);

    bool colour_;
    wxSlider* sliders_[3] = {};
    wxStaticText* texts_[3] = {};
};

class CCameraAbbRgbDlg : public CCameraAbbBaseDlg {
  public:
    CCameraAbbRgbDlg(wxWindow* parent, const CameraGroupContext& context)
        : CCameraAbbBaseDlg(parent, context, true) {}
};

class CCameraAbbMonoDlg : public CCameraAbbBaseDlg {
  public:
    CCameraAbbMonoDlg(wxWindow* parent, const CameraGroupContext& context)
        : CCameraAbbBaseDlg(parent, context, false) {}
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kBlackBalanceColour;
extern const PaneGroupFactory kBlackBalanceMono;
}  // namespace pane_group
