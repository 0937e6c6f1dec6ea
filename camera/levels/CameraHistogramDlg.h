// CameraHistogramDlg.h - the camera pane's live histogram group: the histograms of a driver camera or of
// the capture engine's sam device while the group is open, and the camera's level range set by hand, once
// or continuously.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "camera/CameraGroup.h"
#include "camera/PaneGroupFactory.h"
#include "camera/levels/LiveLevelRules.h"
#include "imaging/analysis/HistogramGraph.h"
#include "platform/framehub/Framehub.h"

class wxChoice;
class wxComboBox;
class wxSpinButton;
class wxTextCtrl;

enum CameraHistogramId : int {
    kLiveHistGraph = 1060,
    kLiveHistChannel = 1106,
    kLiveHistScale = 1072,
    kLiveHistMode = 1053,
    kLiveHistLowEdit = 1039,
    kLiveHistLowSpin = 1149,
    kLiveHistHighEdit = 1041,
    kLiveHistHighSpin = 1167,
};

class CCameraHistogramDlg : public CCameraBaseDlg, public IHistogramGraph {
  public:
    static constexpr int kHistogramBins = 256;
    static constexpr int kHistograms = 4;

    CCameraHistogramDlg(wxWindow* parent, const CameraGroupContext& context);
    ~CCameraHistogramDlg() override;

    void InitTexts() override;
    void UpdateControls() override;
    void RefreshValues(bool) override;
    void OnRunModeChanged(uint32_t mode, uint32_t changed) override;
    void OnGroupExpandChanged() override;
    // A sam device reported a new level range (its own automatic levels): the level edits show it.
    void OnLevelRangeChanged();
    // A driver camera whose device finds the level range reported one: a new range is shown, and the level
    // edits come back once the range that "Once" asked for has arrived.
    void OnDeviceLevelRange();

    void GetLevels(uint16_t low[4], uint16_t high[4]) override;
    void SetLevels(uint16_t low[4], uint16_t high[4]) override;

    // Camera thread: four histograms of 256 values (luminance, red, green, blue).
    void OnCameraHistogram(const float* histograms[4]);
    // User-interface thread: the camera or the engine's sam device switched between colour and monochrome.
    void OnChromeChanged();
    // User-interface thread: shows a filled buffer and frees it.
    void ShowBuffer(int index);
    // Enter in a level edit: its text read whole, applied as the camera's level range.
    void EnterLevel(bool lowEdit);

    const LiveLevels& Levels() const { return levels_; }
    uint32_t PendingBuffers() const { return pending_; }
    CHistogramGraph* Graph() const { return graph_; }
    int Channel() const { return graph_->channel; }
    bool Delivering() const { return delivering_; }
    // "Once" asked a device that finds the level range itself, whose answer has not come yet.
    bool OncePending() const { return oncePending_; }
    // Histograms shown since the group was made.
    int ShownCount() const { return shownCount_; }

  private:
    // The capture engine's sam device of the pane, or null.
    FramehubHandle SamDevice() const;
    bool Served() const { return DriverCamera() || SamDevice(); }
    // Shows a colour or a monochrome camera's channels and clears the curves.
    void ShowChrome(bool colour);
    bool HardwareLevelRange() const;
    bool ReadLevelRange(LiveLevels& levels) const;
    void ApplyLevelRange(const LiveLevels& levels, bool full) const;
    void ShowLevels();
    void EnableLevelControls(bool on);
    // Once asks the camera side for the level range each time the mode list closes on it.
    void ListClosedUp();
    void FillChannelList(bool colour);
    void InstallCallback(bool deliver);

    CHistogramGraph* graph_ = nullptr;
    wxChoice* channel_ = nullptr;
    wxChoice* scale_ = nullptr;
    wxComboBox* mode_ = nullptr;
    wxTextCtrl* lowEdit_ = nullptr;
    wxTextCtrl* highEdit_ = nullptr;
    wxSpinButton* lowSpin_ = nullptr;
    wxSpinButton* highSpin_ = nullptr;
    LiveLevels levels_;
    bool delivering_ = false;
    bool oncePending_ = false;
    int shownCount_ = 0;
    // Bits 0 and 1: buffer 0 or 1 is filled and waits to be shown.
    std::atomic<uint32_t> pending_ = 0;
    // Calls of the camera thread under way; removing the callback waits until none is left.
    std::atomic<int> inFlight_ = 0;
    std::mutex bufferLock_[2];
    float buffers_[2][kHistograms][kHistogramBins] = {};
};

// The camera pane's factories of these groups, which its layouts name (PaneLayouts.cpp).
namespace pane_group {
extern const PaneGroupFactory kHistogram;
}  // namespace pane_group
