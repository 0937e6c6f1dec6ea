// PixelFormatGroups.h - the model's pixel-format flags and the pane's list of the camera's pixel formats.
#pragma once

// A driver camera that offers more than two sample formats, or formats of its own device, chooses among
// them in one list: the formats the model flags name as bit depths, the packed and colour formats, then
// the device's own formats by name. A change between 8-bit raw, wider raw and other formats changes what
// a capture may be saved as, so the capture formats are derived again.

#include <cstdint>
#include <functional>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"

class wxChoice;

enum PixelFormatGroupId : int { kPixelFormatList = 1143 };

// The pane's format type of cameras that choose their format in this group's list.
inline constexpr int kFormatTypeList = 3;

// True when every pixel format the model flags name is a raw format (also when they name none).
bool IsRawOnlyPixelFormats(uint64_t flags);
// How many pixel formats the model flags name.
uint8_t CountPixelFormats(uint64_t flags);
// Bits per sample of a pixel-format code (8 for an unknown code), and whether it is a two-gain HDR format.
int PixelFormatBits(int32_t code);
bool PixelFormatIsHdr(int32_t code);
// The format's name ("HDR12HL"; empty for an unknown code) and the bits a pixel of it is shown with.
const char* PixelFormatName(int32_t code);
int PixelFormatShownBits(int32_t code);
// Whether a change between the two formats changes what a capture may be saved as (between 8-bit raw,
// wider raw and other formats).
bool PixelFormatClassChanged(int32_t before, int32_t after);

class CCameraPixelFormatDlg : public CCameraBaseDlg {
  public:
    // `refillCaptureFormats` derives the capture group's formats again; `formatChanged` tells the groups
    // whose ranges follow the sample format after every choice.
    CCameraPixelFormatDlg(wxWindow* parent, const CameraGroupContext& context,
                          std::function<void()> refillCaptureFormats,
                          std::function<void()> formatChanged = {});

    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }
    void OnRunModeChanged(uint32_t set, uint32_t changed) override;

  private:
    bool Applies() const;
    void Fill();
    void OnSelect();

    std::function<void()> refillCaptureFormats_;
    std::function<void()> formatChanged_;
    wxChoice* list_ = nullptr;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kPixelFormatByList;
}  // namespace pane_group
