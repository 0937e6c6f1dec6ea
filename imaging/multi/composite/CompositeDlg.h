// CompositeDlg.h - the modeless "Color Composite" window over open images.
#pragma once

#include <wx/dialog.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "controls/ListCtrlEx.h"
#include "imaging/multi/composite/ColorComposite.h"
#include "imaging/multi/composite/CompositePresets.h"
#include "imaging/multi/composite/DyeList.h"

class wxChoice;
class wxListEvent;
class wxRadioButton;
class wxSlider;
class wxTextCtrl;

// Lists the channels taken from the sources, lets the user dye, switch, shift and level them (one
// channel or the whole composite) and hands every new composition to `show`.
class CDialogColorComposite : public wxDialog, public IListCtrlEx {
  public:
    static constexpr int kSources = 1178;
    static constexpr int kSourceImages = 1101;
    static constexpr int kAdd = 1175;
    static constexpr int kList = 1185;
    static constexpr int kDye = 1255;
    static constexpr int kAll = 1195;
    static constexpr int kSelected = 1200;
    static constexpr int kUp = 1346;
    static constexpr int kDown = 1350;
    static constexpr int kLeft = 1225;
    static constexpr int kRight = 1213;
    static constexpr int kZeroOffset = 1205;
    static constexpr int kSliders[3] = {1232, 1240, 1242};  // brightness, contrast, gamma
    static constexpr int kBestFit = 1247;
    static constexpr int kResetLevels = 1251;
    static constexpr int kOffsetTexts[2] = {1228, 1230};
    static constexpr int kLevelTexts[3] = {1237, 1245, 1308};
    static constexpr int kPreset = 1092;
    static constexpr int kItem = 1181;

    // Where the presets are kept (the profile): the stored bytes, and storing new ones.
    struct PresetStore {
        std::function<std::vector<uint8_t>()> load;
        std::function<void(std::vector<uint8_t>)> save;
    };

    using ShowResult = std::function<void(const uint8_t* result, double resolution)>;

    // Sees every live frame before it is drawn (24-bit rows, top row first, padded to 4 bytes).
    using FrameHook = void (*)(void* context, uint8_t* pixels, int width, int height, int bitsPerSample);
    // The live camera the composite captures from.
    struct LiveSource {
        int width = 0;
        int height = 0;
        // Installs the hook with its context; null removes it, waiting for a call in progress.
        std::function<void(FrameHook hook, void* context)> setHook;
        // The camera's exposure now; empty when the camera's exposure cannot be read.
        std::function<bool(CompositeExposure&)> readExposure;
        // Puts a channel's exposure on the camera.
        std::function<void(const CompositeExposure&)> applyExposure;
        // The Exposure & Gain option: stored exposures go back on the camera; and where it is kept.
        bool exposureGain = true;
        std::function<void(bool)> storeExposureGain;
        // The text of an exposure time in microseconds, as the camera pane writes it.
        std::function<std::string(uint32_t)> formatExposure;
    };

    // `sourcesAlive` tells whether every source image is still there as it was; the window closes
    // itself once one is gone, so it never reads a freed image.
    CDialogColorComposite(wxWindow* parent, const std::vector<CompositeSourceEntry>& entries, ShowResult show,
                          std::function<bool()> sourcesAlive);
    // The live composite: channels captured one by one from the camera's frames.
    CDialogColorComposite(wxWindow* parent, LiveSource live, ShowResult show);
    ~CDialogColorComposite() override;

    // Removes the frame hook and ends the worker; the window may then go at leisure.
    void StopLive();
    bool Destroy() override;
    bool IsLive() const { return live_; }
    // "Add" of the live composite (button or F8): the waiting frame fills the first placeholder.
    void CaptureLive();
    // The colour live frames are tinted in and the next capture receives; -1 when none waits.
    int64_t PendingColour();

    ColorComposite& composite() { return composite_; }
    // Where an exported channel opens (a new image window, which takes the image), and what lets the
    // result's image window go after "Reset".
    using OpenImage = std::function<void(DibBuffer image, double resolution)>;
    void SetItemTargets(OpenImage exportImage, std::function<void()> unlinkOutput);
    // Live: a captured channel's row dragged out of the list drags a copy of its image (the window it
    // starts from, the image block); the channel keeps its image.
    using DragImage = std::function<void(wxWindow* source, const uint8_t* image)>;
    void SetChannelDrag(DragImage drag) { dragImage_ = std::move(drag); }
    // The dyes offered by "Dye..." and named in the list.
    void SetDyes(std::vector<DyeEntry> dyes);
    // Reads the stored presets; "Preset" then saves and loads through the store.
    void SetPresetStore(PresetStore store);
    const std::vector<CompositePreset>& presets() const { return presets_; }
    // The tooltip of a list row: the channel's colour, its dye and, live, the camera settings it keeps.
    wxString GetTipText(long row) override;

  private:
    void BuildWindow();
    void RefreshList();
    void UpdateControls();
    CompositeChannel* SelectedChannel();
    void Recompose();
    void Move(int dx, int dy);
    void SetLevel(int index, int level);
    // "Add": the selected source joins the list in the colour, or as the background, the user chooses.
    void AddSelectedSource();
    void ChooseDye();
    void ShowPresetMenu();
    void ShowItemMenu();
    void ExportSelected();
    void DragChannelOut(long row);
    // "...": the "Source Images" dialog; images reordered or removed there start afresh.
    void EditSourceImages();
    void ResetChannels();
    // Live: removes channels (all, or the selected one) or turns them back into placeholders.
    void ForgetLive(bool all, bool remove);
    void SavePreset();
    void LoadPreset(size_t index);
    // Live mode: the colour and camera settings of the first placeholder, under the frame lock.
    // Returns the exposure to put on the camera, which is done outside the lock with ApplyExposure.
    std::optional<CompositeExposure> UpdatePendingColourLocked();
    void ApplyExposure(const std::optional<CompositeExposure>& exposure);
    void RequestCompose();
    void RunWorker();
    void OnLiveComposed();
    void ChooseLiveDye();
    static void OnLiveFrame(void* context, uint8_t* pixels, int width, int height, int bitsPerSample);

    ColorComposite composite_;
    ShowResult show_;
    std::function<bool()> sourcesAlive_;
    std::vector<DyeEntry> dyes_;
    PresetStore presetStore_;
    OpenImage exportImage_;
    std::function<void()> unlinkOutput_;
    DragImage dragImage_;
    std::vector<CompositePreset> presets_;
    std::vector<size_t> rows_;     // channel index of each list row
    std::vector<size_t> offered_;  // channel index of each source item
    wxChoice* sources_;
    CListCtrlEx* list_;
    wxRadioButton* all_;
    wxSlider* sliders_[3];

    bool live_ = false;
    LiveSource liveSource_;
    // Guards the channels, levels, offsets and the live buffer against the worker and the hook.
    std::mutex frameLock_;
    std::condition_variable wakeup_;
    std::thread worker_;
    bool running_ = false;
    bool pending_ = false;
    bool hooked_ = false;
    std::atomic<uint32_t> frameCounter_{0};
    DibBuffer liveBuffer_;
    int64_t pendingColour_ = -1;
};
