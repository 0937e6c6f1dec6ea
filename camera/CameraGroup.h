// CameraGroup.h - the base of the camera pane's group windows.
#pragma once

// A group of the camera pane: created once by the pane, then hidden and shown. One-time set-up belongs
// in InitTexts and InitControls, per-camera set-up in OnCameraOpened and UpdateControls.

#include <wx/panel.h>

#include <cstdint>

#include "camera/CameraState.h"
#include "camera/ports/CameraPorts.h"

class SettingsStore;

// How the pane reaches a network camera's parameters (the network library's get_Para and put_Para).
struct NetParaCalls {
    int32_t (*get)(void* camera, uint32_t para, int32_t* value) = nullptr;
    int32_t (*put)(void* camera, uint32_t para, int32_t value) = nullptr;
    // The video size, the fixed capture size (0 x 0 when the stills take the video size) and the n-th
    // video size the camera offers (get_Size, get_CapSize, get_Size_ById); negative on failure.
    int32_t (*size)(void* camera, int32_t* width, int32_t* height) = nullptr;
    int32_t (*captureSize)(void* camera, int32_t* width, int32_t* height) = nullptr;
    int32_t (*sizeById)(void* camera, uint32_t index, int32_t* width, int32_t* height) = nullptr;
    // The camera's codecs as four-character codes from its device record (get_Codec): how many were
    // written into the 64 codes.
    int32_t (*codecs)(const void* device, int32_t* codes) = nullptr;
    // Colour (0) or grey (1) through the library's own calls, for cameras without parameter 38.
    int32_t (*getChrome)(void* camera, int32_t* value) = nullptr;
    int32_t (*putChrome)(void* camera, int32_t value) = nullptr;
};

struct CameraGroupContext {
    CameraState& state;
    const NetParaCalls& net;
    SettingsStore*& store;
};

class CCameraBaseDlg : public wxPanel {
  public:
    CCameraBaseDlg(wxWindow* parent, const CameraGroupContext& context);
    ~CCameraBaseDlg() override;

    virtual void InitTexts() {}
    virtual void InitControls() {}
    virtual void OnCameraOpened() {}
    virtual void UpdateControls() {}
    virtual void RefreshValues(bool) {}
    virtual void OnRunModeChanged(uint32_t, uint32_t) {}
    // The user collapsed or expanded a group of the pane (this one or another).
    virtual void OnGroupExpandChanged() {}

    // A token standing for this window in callbacks of other threads; 0 is never given out.
    uintptr_t Token() const { return token_; }
    // The group of a token on the user-interface thread, or null when its window is gone.
    static CCameraBaseDlg* FromToken(uintptr_t token);

  protected:
    // What the group needs of the attached camera (FlipPort ...), through its kind's port; null when no
    // camera is attached or its kind has no such thing.
    template <class Need>
    Need* Port() const {
        return dynamic_cast<Need*>(ports_.Current());
    }
    CameraState& State() const { return context_.state; }
    ICam* DriverCamera() const {
        return State().kind == CameraDriver ? static_cast<ICam*>(State().camera) : nullptr;
    }
    bool IsNetwork() const { return State().kind == CameraNetwork && State().camera; }
    bool GetPara(uint32_t para, int32_t* value) const;
    bool PutPara(uint32_t para, int32_t value) const;
    const NetParaCalls& Net() const { return context_.net; }
    const NetCameraParam* Para(int code) const { return NetCameraParamFor(State().netInfo, code); }
    bool ParaSupported(int code) const {
        const NetCameraParam* p = Para(code);
        return p && p->unsupported == 0;
    }
    SettingsStore* Store() const { return context_.store; }
    int ProfileInt(const char* section, const char* name, int def) const;
    void WriteProfileInt(const char* section, const char* name, int value) const;
    // Enables or disables the controls of the given ids.
    void EnableItems(std::initializer_list<int> ids, bool enable);

  private:
    CameraGroupContext context_;
    // Made after the context it reads.
    CameraPorts ports_;
    uintptr_t token_;
};

// Queues a call on the user-interface thread for the group of `token`; dropped when the group is gone
// by then. Safe from any thread.
void QueueGroupCall(uintptr_t token, void (*call)(CCameraBaseDlg& group, intptr_t value), intptr_t value);
