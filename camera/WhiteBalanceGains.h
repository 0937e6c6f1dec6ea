// WhiteBalanceGains.h - white balance of colour driver cameras by red, green and blue gains.
#pragma once

#include <utility>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxCheckBox;
class wxSizer;
class wxSlider;
class wxStaticText;
class wxWindow;

enum WhiteBalanceGainId : int {
    kWbGainRed = 1451,
    kWbGainGreen = 1452,
    kWbGainBlue = 1453,
    kWbGainRedText = 1454,
    kWbGainGreenText = 1455,
    kWbGainBlueText = 1456,
};

// Adds the caption, slider of -127..127 and value text of gain `colour` (0 red, 1 green, 2 blue) to
// `column`, and returns the slider and the text. A value text of fixed size keeps its width when the value
// changes.
std::pair<wxSlider*, wxStaticText*> AddWhiteBalanceGainRow(wxWindow* parent, wxSizer* column, int colour,
                                                           bool fixedTextSize);

// The white-balance group when white balance is set by gains (astronomy mode, or Settings\RGBGain):
// three gains of -127..127 sent at every scroll notice, one push (Once), continuous mode with its
// interval, and Defaults back to neutral gains. Its controls work for an attached colour driver camera.
class CCameraWBRgbgainDlg : public CCameraBaseDlg {
  public:
    CCameraWBRgbgainDlg(wxWindow* parent, const CameraGroupContext& context);

    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool) override;
    // Re-reads the gains from the camera (after a one push, or when the camera reports a change).
    void RefreshGains();

  private:
    ICam* ColourCamera() const;
    void ShowGains(const int32_t gains[3]);
    void OnSlider(wxCommandEvent& event);
    void OnOnce(wxCommandEvent& event);
    void OnDefaults(wxCommandEvent& event);
    void OnContinuous(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);

    wxSlider* sliders_[3];
    wxStaticText* texts_[3];
    wxCheckBox* continuous_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kWhiteBalanceGains;
}  // namespace pane_group
