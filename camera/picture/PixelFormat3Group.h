// PixelFormat3Group.h - the three-button pixel-format group: RAW8, the camera's wider raw format, or its HDR
// format.
#pragma once

// A driver camera with one 8-bit and one wider raw format and a two-gain HDR format of its own chooses
// among the three with buttons. The HDR button names the device's format; a change tells the groups that
// follow the sample format, and derives the capture formats again when the kind of format changed.

#include <cstdint>
#include <functional>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "camera/ports/PixelFormatPort.h"

class wxRadioButton;

enum PixelFormat3GroupId : int { kFormat3Raw8 = 1442, kFormat3High = 1443, kFormat3Hdr = 1594 };

// The pane's format type of cameras that choose their format with these three buttons.
inline constexpr int kFormatTypeThreeButtons = 2;

// The wider raw format the model flags offer for the second button, or -1 when they name none.
int32_t HighPixelFormatOfModel(uint64_t flags);

class CCameraPixelFormat3Dlg : public CCameraBaseDlg {
  public:
    CCameraPixelFormat3Dlg(wxWindow* parent, const CameraGroupContext& context,
                           std::function<void()> refillCaptureFormats, std::function<void()> formatChanged);

    void InitControls() override;
    void UpdateControls() override;
    void RefreshValues(bool) override { UpdateControls(); }

  private:
    // The driver camera while the pane chooses the format here, else null.
    PixelFormatPort* Camera() const;
    // The device's first own format (the HDR format), -1 when it lists none.
    int32_t DeviceFormat() const;
    void Choose(int32_t code);

    std::function<void()> refillCaptureFormats_;
    std::function<void()> formatChanged_;
    wxRadioButton* raw8_ = nullptr;
    wxRadioButton* high_ = nullptr;
    wxRadioButton* hdr_ = nullptr;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kPixelFormat3;
}  // namespace pane_group
