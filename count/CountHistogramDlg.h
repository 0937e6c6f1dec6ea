// CountHistogramDlg.h - the histogram method page: lower and upper bounds per channel (RGB or HSV)
// dragged on the image's histogram or typed, with the preview of the one category.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <memory>
#include <string>

#include "count/CountCategory.h"
#include "count/CountPagePresetMenu.h"
#include "count/CountPagePresets.h"
#include "imaging/analysis/HistogramGraph.h"

class CCountAutoDlg;

class CCountHistogramDlg : public wxDialog, public IHistogramGraph {
  public:
    static constexpr int kGraphId = 1060;
    static constexpr int kLowerId = 1226;
    static constexpr int kLowerSpinId = 1229;
    static constexpr int kUpperId = 1214;
    static constexpr int kUpperSpinId = 1220;
    static constexpr int kChannelId = 1106;
    static constexpr int kScaleId = 1147;
    static constexpr int kShowAllId = 1066;
    static constexpr int kReadoutId = 1449;
    static constexpr int kNameId = 1057;
    static constexpr int kOptionsId = 1103;
    static constexpr int kPresetId = 1542;

    // `index` -1 makes a new category; the bounds are by channel (0 blue or hue, 1 green or
    // saturation, 2 red or value).
    CCountHistogramDlg(CCountAutoDlg* owner, bool rgb, int index, const std::array<uint16_t, 3>& low,
                       const std::array<uint16_t, 3>& high, const std::u16string& name, uint32_t colour,
                       const CountOptions& options);
    ~CCountHistogramDlg() override;

    // IHistogramGraph: the bounds of channels 0 to 2 are the graph's levels.
    void GetLevels(uint16_t low[kGraphLevelSlots], uint16_t high[kGraphLevelSlots]) override;
    void SetLevels(uint16_t low[kGraphLevelSlots], uint16_t high[kGraphLevelSlots]) override;

    // The values under the cursor (first negative: none).
    void ShowPixelValue(int32_t a, int32_t b, int32_t c);
    SegmentParams GetMethodRecord() const;

    bool Rgb() const { return rgb_; }
    int Index() const { return index_; }
    const std::u16string& Name() const { return name_; }
    uint32_t Colour() const { return colour_; }
    const CountOptions& Options() const { return options_; }
    const std::array<uint16_t, 3>& Low() const { return low_; }
    const std::array<uint16_t, 3>& High() const { return high_; }
    CHistogramGraph* Graph() const { return graph_; }
    void ForgetOwner() { owner_ = nullptr; }
    // Save, Management and the stored presets of this mode made on images of this bit count.
    std::unique_ptr<wxMenu> BuildPresetMenu() const;

  private:
    void OnPresetButton();
    int ImageBits() const;
    void UpdateRange();
    void ApplyEditedBound(bool lower);
    void SelectChannel(int channel);
    void Finish(bool accepted);

    CCountAutoDlg* owner_;
    bool rgb_;
    CountDepth depth_;
    int index_;
    std::array<uint16_t, 3> low_;
    std::array<uint16_t, 3> high_;
    std::u16string name_;
    uint32_t colour_;
    CountOptions options_;
    CHistogramGraph* graph_;
    wxTextCtrl* lower_;
    wxTextCtrl* upper_;
    wxSpinButton* lowerSpin_;
    wxSpinButton* upperSpin_;
    wxChoice* channel_;
    wxChoice* scale_;
    wxCheckBox* showAll_;
    wxStaticText* readout_;
    wxTextCtrl* nameEdit_;
    wxWindow* ok_;
    CountPagePresetMenu<CountHistogramSave> presets_;
};
