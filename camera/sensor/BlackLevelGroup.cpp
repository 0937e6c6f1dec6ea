// BlackLevelGroup.cpp - the black-level slider, its range by sample width and the option it writes.
#include "camera/sensor/BlackLevelGroup.h"

#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>

#include "camera/picture/PixelFormatGroups.h"
#include "camera/ports/OptionPort.h"
#include "driver/include/zenvoycam.h"

namespace {

// The top of the range at 8 bits. It is the base that wider formats shift up, and the fallback
// wherever no wider format applies.
constexpr int32_t kNarrowBlackLevelMaximum = 31;
constexpr int kBlackLevelNarrowBits = 8;
// The sample widths the range is scaled for.
constexpr int kBlackLevelScaledBits[] = {10, 11, 12, 14, 16};

// Model flags of formats wider than 8 bits.
constexpr int kBlackLevelWideFlags[] = {12, 13, 14, 15, 33, 53, 55, 57};
// The widest format a model names, first match: its flag and sample bits.
struct BlackLevelWidest {
    int flag;
    int bits;
};
// Sorted by falling sample width, which is what makes the first match the widest. A model with
// bits 12 and 14 set gives 14 bits, not 10. A new entry has to keep this order.
constexpr BlackLevelWidest kBlackLevelWidest[] = {{15, 16}, {14, 14}, {13, 12}, {33, 12},
                                                  {53, 12}, {55, 11}, {12, 10}, {57, 10}};
// The slider moves the level only on models with one of these flags.
constexpr int kBlackLevelWriteFlags[] = {0, 2, 4};

// The shift works on the full 64-bit value, so flags above bit 31, such as 33 or 57, are reached
// too.
bool HasBlackLevelFlag(uint64_t flags, int bit) {
    return (flags >> bit) & 1;
}

bool AnyBlackLevelFlag(uint64_t flags, const auto& bits) {
    return std::any_of(std::begin(bits), std::end(bits),
                       [flags](int bit) { return HasBlackLevelFlag(flags, bit); });
}

}  // namespace

// Each bit beyond 8 doubles the maximum: 10 bits give 31 << 2 = 124, and 12 bits give 31 << 4 =
// 496. The list is checked first, so a width such as 8 or 13 is not shifted and gives 31.
int32_t BlackLevelMaximumOfBits(int bits) {
    if (std::find(std::begin(kBlackLevelScaledBits), std::end(kBlackLevelScaledBits), bits) ==
        std::end(kBlackLevelScaledBits))
        return kNarrowBlackLevelMaximum;
    return kNarrowBlackLevelMaximum << (bits - kBlackLevelNarrowBits);
}

// Looks at what the model can do, not at the format in use. OnSlide therefore calls it only after
// the camera has reported its high bit depth as on.
int32_t BlackLevelMaximumOfModel(uint64_t flags) {
    for (const BlackLevelWidest& f : kBlackLevelWidest)
        if (HasBlackLevelFlag(flags, f.flag)) return BlackLevelMaximumOfBits(f.bits);
    return kNarrowBlackLevelMaximum;
}

CCameraBlackLevelDlg::CCameraBlackLevelDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    slider_ = new wxSlider(this, kBlackLevelSlider, 0, 0, kNarrowBlackLevelMaximum);
    column->Add(slider_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);
    auto* scale = new wxBoxSizer(wxHORIZONTAL);
    scale->Add(new wxStaticText(this, wxID_ANY, "0"), 0, wxALL, 4);
    scale->AddStretchSpacer();
    value_ = new wxStaticText(this, kBlackLevelValue, "0", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    scale->Add(value_, 0, wxALL, 4);
    scale->AddStretchSpacer();
    maximum_ = new wxStaticText(this, kBlackLevelMaximum, wxString::Format("%d", kNarrowBlackLevelMaximum),
                                wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    scale->Add(maximum_, 0, wxALL, 4);
    column->Add(scale, 0, wxEXPAND);
    SetSizer(column);
    slider_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { OnSlide(); });
}

void CCameraBlackLevelDlg::UpdateControls() {
    OptionPort* camera = Port<OptionPort>();
    int32_t level = 0;
    // Reading the level doubles as the test whether the camera has this option. On failure the
    // slider is disabled, and its range, position and texts stay unchanged.
    if (!camera || camera->GetOption(ZENVOYCAM_OPTION_BLACKLEVEL, &level) < 0) {
        slider_->Enable(false);
        return;
    }
    slider_->Enable(true);
    int32_t maximum = kNarrowBlackLevelMaximum;
    // The pixel format is asked for only on models with a wider format. The others keep the 8-bit
    // range without a further read.
    if (AnyBlackLevelFlag(State().model.flag, kBlackLevelWideFlags)) {
        // A failed read leaves the 8-bit format.
        int32_t code = 0;
        camera->GetOption(ZENVOYCAM_OPTION_PIXEL_FORMAT, &code);
        maximum = BlackLevelMaximumOfBits(PixelFormatBits(code));
    }
    // The range goes before the value. In the other order, a level of 300 set while the range
    // still ends at 31 would be cut to 31.
    slider_->SetRange(0, maximum);
    maximum_->SetLabel(wxString::Format("%d", maximum));
    slider_->SetValue(level);
    value_->SetLabel(wxString::Format("%u", static_cast<uint32_t>(level)));
    // The labels have new texts of possibly different width, so the sizer has to place them again.
    Layout();
}

// On a model without one of the write flags the handler returns early, so neither the option nor
// the value label changes.
void CCameraBlackLevelDlg::OnSlide() {
    OptionPort* camera = Port<OptionPort>();
    const uint64_t flags = State().model.flag;
    if (!camera || !AnyBlackLevelFlag(flags, kBlackLevelWriteFlags)) return;
    int32_t maximum = kNarrowBlackLevelMaximum;
    // The maximum rises above 31 only if three things hold in turn: the model has a wider format,
    // the bit-depth option can be read, and it is not 0. The order also avoids the read on 8-bit
    // models.
    int32_t high = 0;
    if (AnyBlackLevelFlag(flags, kBlackLevelWideFlags) &&
        camera->GetOption(ZENVOYCAM_OPTION_BITDEPTH, &high) >= 0 && high != 0)
        maximum = BlackLevelMaximumOfModel(flags);
    // Limits the written level to the current bit depth. With high bit depth off, a slider
    // position of 400 is written and shown as 31, while the slider itself is not moved back.
    const int32_t level = std::min(slider_->GetValue(), maximum);
    camera->PutOption(ZENVOYCAM_OPTION_BLACKLEVEL, level);
    value_->SetLabel(wxString::Format("%u", static_cast<uint32_t>(level)));
    Layout();
}

const PaneGroupFactory pane_group::kBlackLevel{
    "ids_bl", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        // The range depends on the sample width, so the group is registered to follow format
        // changes. Otherwise it would keep the old maximum until its next update.
        return b.FollowFormat(new CCameraBlackLevelDlg(b.Area(), b.Context()));
    }};
