// DynamicDefectGroup.cpp - the dead and hot thresholds of the dynamic defect repair on two sliders.
#include "camera/sensor/DynamicDefectGroup.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "camera/ports/OptionPort.h"
#include "driver/include/zenvoycam.h"

namespace {

// Thresholds are whole hundredths, so a slider at its end of 100 stands for 1.00.
constexpr int32_t kDefectThresholdMaximum = 100;
constexpr double kDefectHundredth = 0.01;
constexpr int kDefectHalfShift = 16;
constexpr uint32_t kDefectHalfMask = 0xFFFF;

}  // namespace

// Packs dead into the high half and hot into the low one. Dead 50 and hot 20 give 50 * 65536 + 20
// = 3276820. The shift is done unsigned to keep it clear of the sign bit, and the mask stops hot
// from spilling into dead.
int32_t DynamicDefectWord(int32_t dead, int32_t hot) {
    return static_cast<int32_t>((static_cast<uint32_t>(dead) << kDefectHalfShift) |
                                (static_cast<uint32_t>(hot) & kDefectHalfMask));
}

// Keeps the low 16 bits and scales them, so 25 reads as "0.25" and 100 as "1.00".
wxString DefectThresholdText(int32_t hundredths) {
    return wxString::Format("%.2f", (static_cast<uint32_t>(hundredths) & kDefectHalfMask) * kDefectHundredth);
}

CCameraDynamicDefectDlg::CCameraDynamicDefectDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Creates one labelled row and stores its slider and value text in the members passed by
    // reference. Capturing everything by reference is fine here because the lambda runs only
    // inside this constructor.
    auto addRow = [&](const char* label, int sliderId, int valueId, wxSlider*& slider, wxStaticText*& value) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        slider = new wxSlider(this, sliderId, 0, 0, kDefectThresholdMaximum);
        row->Add(slider, 1, wxEXPAND);
        value = new wxStaticText(this, valueId, DefectThresholdText(0), wxDefaultPosition, wxDefaultSize,
                                 wxALIGN_RIGHT);
        row->Add(value, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        column->Add(row, 0, wxEXPAND);
        // Worked out now and captured by value, since the event handler outlives sliderId.
        const bool deadHalf = sliderId == kDefectDeadSlider;
        slider->Bind(wxEVT_SLIDER, [this, deadHalf](wxCommandEvent&) { OnSlide(deadHalf); });
    };
    addRow("Dead:", kDefectDeadSlider, kDefectDeadValue, dead_, deadValue_);
    addRow("Hot:", kDefectHotSlider, kDefectHotValue, hot_, hotValue_);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* disable = new wxButton(this, kDefectDisable, "Disable");
    auto* defaults = new wxButton(this, kDefectDefaults, "Defaults");
    buttons->Add(disable, 1, wxALL, 4);
    buttons->Add(defaults, 1, wxALL, 4);
    column->Add(buttons, 0, wxEXPAND);
    SetSizer(column);
    // Both buttons go through Write like the sliders, so the display follows them without further
    // code.
    disable->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Write(0, 0); });
    defaults->Bind(wxEVT_BUTTON,
                   [this](wxCommandEvent&) { Write(kDefectDefaultThreshold, kDefectDefaultThreshold); });
}

// No camera, a failed read and a word of 0 all give 0, so callers cannot tell them apart from the
// result.
int32_t CCameraDynamicDefectDlg::ReadWord() const {
    int32_t word = 0;
    OptionPort* camera = Port<OptionPort>();
    if (!camera || camera->GetOption(ZENVOYCAM_OPTION_DYNAMIC_DEFECT, &word) < 0) return 0;
    return word;
}

void CCameraDynamicDefectDlg::ShowWord(int32_t word) {
    // The shift is unsigned, so a dead half of 0x8000 or more stays positive.
    const auto dead = static_cast<int32_t>(static_cast<uint32_t>(word) >> kDefectHalfShift);
    const auto hot = static_cast<int32_t>(static_cast<uint32_t>(word) & kDefectHalfMask);
    // Moving the sliders from code sends no slider event, so this does not lead back into OnSlide
    // and Write.
    dead_->SetValue(dead);
    hot_->SetValue(hot);
    deadValue_->SetLabel(DefectThresholdText(dead));
    hotValue_->SetLabel(DefectThresholdText(hot));
}

// Without an open capture or a port the last thresholds stay visible and the four controls are
// disabled.
void CCameraDynamicDefectDlg::UpdateControls() {
    const bool served = State().captureHandle && Port<OptionPort>();
    if (served) ShowWord(ReadWord());
    EnableItems({kDefectDeadSlider, kDefectHotSlider, kDefectDisable, kDefectDefaults}, served);
}

// Called for values only: it needs just the port, not the capture handle, and leaves the enabled
// state alone.
void CCameraDynamicDefectDlg::RefreshValues(bool) {
    if (Port<OptionPort>()) ShowWord(ReadWord());
}

// The one place that writes the option. It then shows the packed word it has sent, so both sliders
// and both texts match that word without another read.
void CCameraDynamicDefectDlg::Write(int32_t dead, int32_t hot) {
    OptionPort* camera = Port<OptionPort>();
    if (!camera) return;
    const int32_t word = DynamicDefectWord(dead, hot);
    camera->PutOption(ZENVOYCAM_OPTION_DYNAMIC_DEFECT, word);
    ShowWord(word);
}

// If the camera holds dead 30 and hot 40 and the dead slider moves to 55, the word written is made
// of 55 and 40. The hot half comes from the camera, not from the hot slider.
void CCameraDynamicDefectDlg::OnSlide(bool deadHalf) {
    if (!Port<OptionPort>()) return;
    // The camera's word with the moved half replaced: the other half stays as the camera has it.
    const int32_t word = ReadWord();
    const auto dead = static_cast<int32_t>(static_cast<uint32_t>(word) >> kDefectHalfShift);
    const auto hot = static_cast<int32_t>(static_cast<uint32_t>(word) & kDefectHalfMask);
    if (deadHalf)
        Write(dead_->GetValue(), hot);
    else
        Write(dead, hot_->GetValue());
}

const PaneGroupFactory pane_group::kDynamicDefect{"ids_dynamicdefect",
                                                  MakePlainGroup<CCameraDynamicDefectDlg>};
