// St4Dlg.h - the modeless ST4 guide test dialog of a live camera with a guide port.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>

#include "platform/framehub/Framehub.h"

class SettingsStore;
class IST4;
class wxTextCtrl;

// Four arrow buttons send a guide pulse of the typed duration, a fifth stops it; the arrows stay greyed
// while the camera reports a pulse running.
class CSt4Dlg : public wxDialog {
  public:
    static constexpr int kUp = 1346, kDown = 1350, kRight = 1213, kLeft = 1225, kStop = 1222;
    static constexpr int kDurationEdit = 1039, kDurationSpin = 1149;
    static constexpr uint32_t kMinDuration = 100, kMaxDuration = 60000;

    // The stored duration (Settings\St4DlgDuration) clamped into the allowed range.
    static uint32_t StoredDuration(const SettingsStore& settings);

    // `onGone` runs once when the dialog ends, so its owner forgets it.
    CSt4Dlg(wxWindow* parent, FramehubHandle capture, SettingsStore& settings, std::function<void()> onGone);
    ~CSt4Dlg() override;

    // True while the dialog shows one of its messages.
    bool ShowingMessage() const { return showingMessage_; }
    uint32_t Duration() const { return duration_; }
    // Stops a running pulse and detaches from the capture handle; the window may then only be destroyed.
    void Finish();

  private:
    IST4* GuidePort() const;
    void EnableArrows(bool enable);
    void KeepDuration();
    void OnGuide(uint32_t direction);
    void OnStop();
    void OnTick(wxTimerEvent& event);

    FramehubHandle capture_;
    SettingsStore& settings_;
    std::function<void()> onGone_;
    uint32_t duration_;
    bool showingMessage_ = false;
    bool finished_ = false;
    wxTextCtrl* edit_ = nullptr;
    wxTimer timer_;
};
