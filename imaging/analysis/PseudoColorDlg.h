// PseudoColorDlg.h - recolouring an image by its luminance through a colour map or a two-colour
// gradient, and the dialog that previews it.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <functional>

#include "platform/picfile/DibLayout.h"

class CColorButton;
class CPddllGradient;
class wxChoice;

// Recolours every pixel (or palette entry) in place by its luminance index into a ramp of the map;
// deep colour images use a ramp of 2^(bits / 3) entries, and samples past their bits take the last entry.
bool ApplyPseudoColor(uint8_t* image, int map, uint32_t startColour, uint32_t endColour);

// The dialog's stored choices, section "PseudoColorDlg" of the program's profile.
struct PseudoColorProfile {
    std::function<int(const char* name, int def)> read;
    std::function<void(const char* name, int value)> write;
};

class CPseudoColorDlg : public wxDialog {
  public:
    static constexpr int kStripId = 1333;
    static constexpr int kStartButtonId = 1349;
    static constexpr int kEndButtonId = 1397;
    static constexpr int kTableId = 1143;
    static constexpr uint32_t kDefaultStart = 0x0000FF;  // red
    static constexpr uint32_t kDefaultEnd = 0x4080FF;    // RGB(255, 128, 64)

    // `image` is the view's image slot; `refresh` shows it after every preview.
    CPseudoColorDlg(wxWindow* parent, DibBuffer& image, PseudoColorProfile profile,
                    std::function<void()> refresh);

    int Selection() const;
    void Select(int entry);

  private:
    void ApplySelection();
    // The strip shows the chosen map or the blend of the buttons' colours.
    void ShowStrip();
    void Preview();
    void OnOK();
    void OnCancel();

    DibBuffer& image_;
    DibBuffer saved_;
    PseudoColorProfile profile_;
    std::function<void()> refresh_;
    CPddllGradient* strip_ = nullptr;
    CColorButton* start_ = nullptr;
    CColorButton* end_ = nullptr;
    wxChoice* table_ = nullptr;
    int map_ = kTwoColourMapOfDialog;

    static constexpr int kTwoColourMapOfDialog = -1;
};
