// SharpenGroup.cpp - the unsharp-mask sliders and the one option word they make.
#include "camera/sensor/SharpenGroup.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <iterator>

#include "camera/ports/OptionPort.h"
#include "driver/include/zenvoycam.h"

namespace {

// One row of the group: the ids of its slider and value text, its label and its range.
struct SharpenSlider {
    int id, valueId;
    const char* label;
    int minimum, maximum;
};
// The order strength, radius, threshold is shared with ShowSettings and OnSlide, which address
// sliders_ by index. A reordered or added row must be matched there and in the sizes of sliders_
// and values_.
constexpr SharpenSlider kSharpenSliders[] = {
    {kSharpenStrength, kSharpenStrengthValue, "Strength:", 0, 500},
    {kSharpenRadius, kSharpenRadiusValue, "Radius:", 1, 10},
    {kSharpenThreshold, kSharpenThresholdValue, "Threshold:", 0, 255}};
constexpr int kSharpenRadiusShift = 16, kSharpenThresholdShift = 24;
constexpr uint32_t kSharpenStrengthMask = 0xFFFF, kSharpenByteMask = 0xFF;

}  // namespace

// Strength 300, radius 2 and threshold 5 make 0x0502012C. Nothing is masked, so the caller must
// keep each setting within its field: a strength above 65535 would run into the radius. The slider
// ranges ensure this.
int32_t SharpenWord(const SharpenSettings& s) {
    return static_cast<int32_t>((static_cast<uint32_t>(s.threshold) << kSharpenThresholdShift) |
                                (static_cast<uint32_t>(s.radius) << kSharpenRadiusShift) |
                                static_cast<uint32_t>(s.strength));
}

// The reverse of SharpenWord. Working unsigned matters for thresholds from 128 up, which set the
// word's top bit and make it negative as an int32_t.
SharpenSettings SharpenFromWord(int32_t word) {
    const auto w = static_cast<uint32_t>(word);
    return {static_cast<int32_t>(w & kSharpenStrengthMask),
            static_cast<int32_t>((w >> kSharpenRadiusShift) & kSharpenByteMask),
            static_cast<int32_t>((w >> kSharpenThresholdShift) & kSharpenByteMask)};
}

CCameraUsmDlg::CCameraUsmDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (size_t i = 0; i < std::size(kSharpenSliders); ++i) {
        const SharpenSlider& s = kSharpenSliders[i];
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(this, wxID_ANY, s.label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        sliders_[i] = new wxSlider(this, s.id, s.minimum, s.minimum, s.maximum);
        row->Add(sliders_[i], 1, wxEXPAND);
        values_[i] = new wxStaticText(this, s.valueId, "0", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
        row->Add(values_[i], 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        column->Add(row, 0, wxEXPAND);
        sliders_[i]->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnSlide(); });
    }
    // No member keeps this button; UpdateControls finds it again by its id.
    auto* defaults = new wxButton(this, kSharpenDefaults, "Defaults");
    column->Add(defaults, 0, wxALIGN_CENTER | wxALL, 4);
    SetSizer(column);
    defaults->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Defaults(); });
}

// Setting a slider from code raises no wxEVT_SLIDER, so OnSlide can call this without starting
// itself again. The closing Layout gives the value texts room when their number of digits changes.
void CCameraUsmDlg::ShowSettings(const SharpenSettings& settings) {
    const int32_t shown[] = {settings.strength, settings.radius, settings.threshold};
    for (size_t i = 0; i < std::size(sliders_); ++i) {
        sliders_[i]->SetValue(shown[i]);
        values_[i]->SetLabel(wxString::Format("%d", shown[i]));
    }
    Layout();
}

// A missing port and a failed read both leave the sliders disabled at their last shown positions.
void CCameraUsmDlg::UpdateControls() {
    OptionPort* camera = Port<OptionPort>();
    int32_t word = 0;
    const bool read = camera && camera->GetOption(ZENVOYCAM_OPTION_SHARPENING, &word) >= 0;
    if (read) ShowSettings(SharpenFromWord(word));
    for (wxSlider* slider : sliders_)
        slider->Enable(read);
    // Defaults stays usable on a driver camera whose word could not be read.
    FindWindow(kSharpenDefaults)->Enable(camera != nullptr);
}

// All three settings share one word, so moving any slider sends the positions of all of them. The
// texts then show what was sent, without reading it back.
void CCameraUsmDlg::OnSlide() {
    OptionPort* camera = Port<OptionPort>();
    if (!camera) return;
    const SharpenSettings settings{sliders_[0]->GetValue(), sliders_[1]->GetValue(), sliders_[2]->GetValue()};
    camera->PutOption(ZENVOYCAM_OPTION_SHARPENING, SharpenWord(settings));
    ShowSettings(settings);
}

// Unlike a slide, this ignores the slider positions: it sends the fixed default word, 0x00020000,
// and moves the sliders to match.
void CCameraUsmDlg::Defaults() {
    OptionPort* camera = Port<OptionPort>();
    if (!camera) return;
    camera->PutOption(ZENVOYCAM_OPTION_SHARPENING, SharpenWord(kSharpenDefaultSettings));
    ShowSettings(kSharpenDefaultSettings);
}

const PaneGroupFactory pane_group::kSharpen{"ids_sharpen", MakePlainGroup<CCameraUsmDlg>};
