// CountColorCubeDlg.h - the colour-cube method page: colour boxes picked from the image with the plus
// and minus pipettes, their tolerances per channel and the preview of the one category.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "count/CountCategory.h"
#include "count/CountPagePresetMenu.h"
#include "count/CountPagePresets.h"

class CCountAutoDlg;

class CCountColorCubeDlg : public wxDialog {
  public:
    static constexpr int kNameId = 1057;
    static constexpr int kPlusId = 1092;
    static constexpr int kMinusId = 1101;
    static constexpr int kAverageId = 1143;
    static constexpr int kReadoutId = 1449;
    static constexpr std::array<int, 3> kToleranceIds = {1039, 1041, 1050};
    static constexpr std::array<int, 3> kSpinIds = {1149, 1167, 1448};
    static constexpr int kOptionsId = 1103;
    static constexpr int kPresetId = 1542;

    // `index` -1 makes a new category; `table` the boxes of an edited one.
    CCountColorCubeDlg(CCountAutoDlg* owner, int index, const std::u16string& name, uint32_t colour,
                       const CountOptions& options, std::vector<ColorRangeEntry> table);
    ~CCountColorCubeDlg() override;

    // A pick inside the image: one box around the colour, including with the plus pipette.
    void AddColorAtPoint(int32_t red, int32_t green, int32_t blue);
    // The colour under the cursor, or "RGB:" for a negative red.
    void ShowPixelColor(int32_t red, int32_t green, int32_t blue);
    // The category's method: enable 1, colour cube, the picked boxes.
    SegmentParams GetMethodRecord() const;

    int Index() const { return index_; }
    const std::u16string& Name() const { return name_; }
    uint32_t Colour() const { return colour_; }
    const CountOptions& Options() const { return options_; }
    const std::vector<ColorRangeEntry>& Table() const { return table_; }
    const std::array<int32_t, 3>& Tolerances() const { return tolerances_; }
    const CountDepth& Depth() const { return depth_; }
    void ForgetOwner() { owner_ = nullptr; }
    // Save, Management and the stored presets made on images of this bit count.
    std::unique_ptr<wxMenu> BuildPresetMenu() const;

  private:
    void OnPresetButton();
    int ImageBits() const;
    void ApplyColorCube();
    void RunPreview();
    void ToleranceChanged(size_t channel);
    void SelectPipette(bool plus);
    void UpdateOk();
    void Finish(bool accepted);
    std::string ToleranceName(size_t channel) const;

    CCountAutoDlg* owner_;
    int index_;
    std::u16string name_;
    uint32_t colour_;
    CountOptions options_;
    std::vector<ColorRangeEntry> table_;
    CountDepth depth_;
    std::array<int32_t, 3> tolerances_{};
    bool initialised_ = false;
    wxTextCtrl* nameEdit_;
    wxToggleButton* plus_;
    wxToggleButton* minus_;
    wxChoice* average_;
    wxStaticText* readout_;
    std::array<wxTextCtrl*, 3> toleranceEdits_{};
    std::array<wxSpinButton*, 3> spins_{};
    wxWindow* ok_;
    CountPagePresetMenu<CountColorCubeSave> presets_;
};
