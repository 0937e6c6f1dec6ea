// BitDepthGroup.h - the bit-depth group of driver cameras: 8 bits or the camera's wider samples.
#pragma once

// A camera with one 8-bit and one wider raw format switches between them with two buttons; the second
// names the wider format by its bits. The black level's range and the capture formats depend on the
// sample width, so every change tells the groups that follow it.

#include <cstdint>
#include <functional>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "camera/ports/OptionPort.h"

class wxRadioButton;

enum BitDepthGroupId : int { kBitDepth8 = 1442, kBitDepthHigh = 1443 };

// The pane's format type of cameras that choose their sample width in this group.
inline constexpr int kFormatTypeBitDepth = 1;

// The wider format the model flags name: its bits and whether it is packed.
struct ModelHighBits {
    int bits;
    bool packed;
};
ModelHighBits HighBitsOfModel(uint64_t flags);

class CCameraBitDepthDlg : public CCameraBaseDlg {
  public:
    // `formatChanged` tells the groups that follow the sample format, and derives the capture formats again.
    CCameraBitDepthDlg(wxWindow* parent, const CameraGroupContext& context,
                       std::function<void()> formatChanged);

    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }

  private:
    // The driver camera while the pane chooses the format here, else null.
    OptionPort* Camera() const;
    void Choose(int32_t high);

    std::function<void()> formatChanged_;
    wxRadioButton* eight_ = nullptr;
    wxRadioButton* high_ = nullptr;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kBitDepth;
}  // namespace pane_group
