// CompositeDlg.h - the modeless "Color Composite" window over open images.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <vector>

#include "imaging/multi/composite/ColorComposite.h"
#include "imaging/multi/composite/CompositePresets.h"
#include "imaging/multi/composite/DyeList.h"

class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxRadioButton;
class wxSlider;
class wxTextCtrl;

// Lists the channels taken from the sources, lets the user dye, switch, shift and level them (one
// channel or the whole composite) and hands every new composition to `show`.
class CDialogColorComposite : public wxDialog {
  public:
    static constexpr int kSources = 1178;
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

    // Where the presets are kept (the profile): the stored bytes, and storing new ones.
    struct PresetStore {
        std::function<std::vector<uint8_t>()> load;
        std::function<void(std::vector<uint8_t>)> save;
    };

    using ShowResult = std::function<void(const uint8_t* result, double resolution)>;

    // `sourcesAlive` tells whether every source image is still there as it was; the window closes
    // itself once one is gone, so it never reads a freed image.
    CDialogColorComposite(wxWindow* parent, const std::vector<CompositeSourceEntry>& entries, ShowResult show,
                          std::function<bool()> sourcesAlive);

    ColorComposite& composite() { return composite_; }
    // The dyes offered by "Dye..." and named in the list.
    void SetDyes(std::vector<DyeEntry> dyes);
    // Reads the stored presets; "Preset" then saves and loads through the store.
    void SetPresetStore(PresetStore store);
    const std::vector<CompositePreset>& presets() const { return presets_; }

  private:
    void RefreshList();
    void UpdateControls();
    CompositeChannel* SelectedChannel();
    void Recompose();
    void Move(int dx, int dy);
    void SetLevel(int index, int level);
    void ChooseDye();
    void ShowPresetMenu();
    void SavePreset();
    void LoadPreset(size_t index);

    ColorComposite composite_;
    ShowResult show_;
    std::function<bool()> sourcesAlive_;
    std::vector<DyeEntry> dyes_;
    PresetStore presetStore_;
    std::vector<CompositePreset> presets_;
    std::vector<size_t> rows_;     // channel index of each list row
    std::vector<size_t> offered_;  // channel index of each source item
    wxChoice* sources_;
    wxListCtrl* list_;
    wxRadioButton* all_;
    wxSlider* sliders_[3];
};

// A colour chosen from the preset swatches (as the swatches choose it) or by dye, which then also
// names it; false when the user cancelled.
bool SelectDyeColour(wxWindow* parent, const std::vector<DyeEntry>& dyes, uint32_t& colour,
                     std::string& dyeName);
