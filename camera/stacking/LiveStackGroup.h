// LiveStackGroup.h - the live-stacking group of the camera pane: stacks the live frames in astronomy mode.
#pragma once

#include <wx/timer.h>

#include <atomic>
#include <cstdint>
#include <mutex>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "platform/framehub/Framehub.h"

class wxCheckBox;
class wxRadioButton;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;
struct PixworkLiveStack;

enum LiveStackGroupId : int {
    kStackEnable = 1059,
    kStackAlign = 1066,
    kStackNumber = 1039,
    kStackNumberSpin = 1149,
    kStackAdditive = 1197,
    kStackAverage = 1207,
    kStackPlanet = 1206,
    kStackDeepSky = 1029,
    kStackInput = 1138,
    kStackOutput = 1336,
    kStackStatus = 1141,
};

// While enabled, every live frame goes to the stacker instead of the view, and each stacked result is
// shown in its place. Every stop unhooks from the frame path first, so no frame reaches a stack that is
// going away.
class CCameraLiveStackDlg : public CCameraBaseDlg {
  public:
    CCameraLiveStackDlg(wxWindow* parent, const CameraGroupContext& context);
    ~CCameraLiveStackDlg() override;

    void InitControls() override;
    void UpdateControls() override;

    bool Running() const { return stack_ != nullptr; }
    uint32_t InputFrames() const { return inputFrames_.load(); }
    uint32_t OutputFrames() const { return outputFrames_.load(); }

  private:
    void OnEnable();
    void Start();
    // Unhooks, then stops and deletes the stack; `tellPane` clears the pane's live-stacking run mode.
    void Stop(bool tellPane);
    void ApplyStackNumber();
    void UpdateLiveStackControls();
    void ShowStatus();
    void SetPaneRunMode(bool on);
    static void OnLiveStackFrame(void* context, const uint8_t* bits, int32_t width, int32_t height);
    static void OnLiveStackResult(void* context, const uint8_t* bits, int32_t width, int32_t height,
                                  int32_t kind, const uint8_t* result);

    wxCheckBox* enable_;
    wxCheckBox* align_;
    wxTextCtrl* number_;
    wxSpinButton* spin_;
    wxRadioButton* additive_;
    wxRadioButton* average_;
    wxRadioButton* planet_;
    wxRadioButton* deepSky_;
    wxStaticText* inputText_;
    wxStaticText* outputText_;
    wxStaticText* statusText_;
    wxTimer timer_;

    PixworkLiveStack* stack_ = nullptr;
    // The capture handle the stack is hooked into: the pane's state has moved on when the camera goes.
    FramehubHandle hooked_ = nullptr;
    std::mutex outputLock_;
    FramehubFrameOutputSlot outputSlot_{};
    std::atomic<uint32_t> inputFrames_{0};
    std::atomic<uint32_t> outputFrames_{0};
    std::atomic<const char*> statusKey_{nullptr};
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kLiveStack;
}  // namespace pane_group
