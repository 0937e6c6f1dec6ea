// CodecGroup.h - the codec group: the stream format of a network camera or of an engine device.
#pragma once

// A network camera lists its codecs in its device record and streams the one its parameter 24 indexes; an
// engine device of the sam family lists its formats as four-character codes in its capture capabilities.
// A choice reaches the camera through the active live frame, whose video follows it.

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "platform/framehub/Framehub.h"

class wxButton;
class wxChoice;

enum CodecGroupId : int { kCodecList = 1143, kCodecDefaults = 1352 };

// The live side installs the handler: the active live frame changes its video codec (a network camera's
// codec index, an engine device's four-character code). Empty while there is no live frame.
void SetVideoCodecLink(std::function<void(int codec)> link);

// The four-character codes of an engine device's capture capabilities, each once, in record order.
std::vector<uint32_t> GetCaptureFourccList(FramehubHandle device);
// A code's four characters from the lowest byte; 0 is "RGB".
wxString FourccText(uint32_t fourcc);

class CCameraCodecDlg : public CCameraBaseDlg {
  public:
    CCameraCodecDlg(wxWindow* parent, const CameraGroupContext& context);

    void UpdateControls() override;
    // A network camera reported the codec it streams (parameter 24).
    void OnNetParaChanged(int para, int32_t value);

  private:
    // A network camera whose record offers parameter 24, and the library lists codecs.
    bool NetworkCodecs() const;
    // An engine device of the sam family, or of the his family with formats to choose.
    bool EngineCodecs() const;
    FramehubHandle Device() const { return static_cast<FramehubHandle>(State().captureHandle); }
    // The index-th format of the device's list through the live frame, then the one it streams shown.
    void ApplyCaptureFourcc(int index);
    void SelectCurrentFourcc();
    void OnSelect();
    void OnDefaults();

    wxChoice* list_;
    wxButton* defaults_;
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kCodec;
}  // namespace pane_group
