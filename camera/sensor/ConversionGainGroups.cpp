// ConversionGainGroups.cpp - the conversion-gain buttons, the models each variant serves and the HDR lock.
#include "camera/sensor/ConversionGainGroups.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "camera/picture/PixelFormatGroups.h"
#include "camera/ports/OptionPort.h"
#include "driver/include/zenvoycam.h"

namespace {

// Model flags: the sensor switches conversion gain, it has an HDR gain, it has a medium gain.
constexpr int kCgFlag = 26, kCgHdrFlag = 35, kCgMiddleFlag = 56;
// The values NewConversionGainGroup switches on. The factories at the end pass the same numbers as
// plain literals, so both places must change together.
constexpr int kCgTwoChoices = 1, kCgWithHdr = 2, kCgThreeGains = 3;

// Shifts the 64-bit value itself, since the HDR and medium-gain flags, 35 and 56, lie beyond 32
// bits.
bool HasCgFlag(uint64_t flags, int bit) {
    return (flags >> bit) & 1;
}

}  // namespace

// Builds one radio button per choice, in the given order. ServesModel is still pure virtual while
// this runs, so the constructor must not call Camera or UpdateControls; the handlers reach them
// only later, on a click.
CCameraCGBaseDlg::CCameraCGBaseDlg(wxWindow* parent, const CameraGroupContext& context,
                                   std::initializer_list<Choice> choices)
    : CCameraBaseDlg(parent, context) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (const Choice& choice : choices) {
        // The first button opens the radio group, recognised by buttons_ still being empty, and
        // the later ones join it.
        auto* button = new wxRadioButton(this, choice.id, choice.label, wxDefaultPosition, wxDefaultSize,
                                         buttons_.empty() ? wxRB_GROUP : 0);
        row->Add(button, 1, wxALL, 4);
        // The handler gets its own copy, because the choices in the initializer list are gone once
        // construction ends.
        const int32_t value = choice.value;
        button->Bind(wxEVT_RADIOBUTTON, [this, value](wxCommandEvent&) { Choose(value); });
        // The two vectors run in parallel: the button at an index writes and shows the value at
        // that same index.
        buttons_.push_back(button);
        values_.push_back(value);
    }
    SetSizer(row);
}

// Null stands for two cases, no driver camera and a model this variant does not serve, and callers
// treat them alike.
OptionPort* CCameraCGBaseDlg::Camera() const {
    return ServesModel(State().model.flag) ? Port<OptionPort>() : nullptr;
}

void CCameraCGBaseDlg::UpdateControls() {
    OptionPort* camera = Camera();
    for (wxRadioButton* button : buttons_)
        button->Enable(camera != nullptr);
    // No choice has the value -1. A reported value that no button stands for, such as 2 in the
    // HCG/LCG group, leaves the selection as it was.
    int32_t value = -1;
    if (!camera || camera->GetOption(ZENVOYCAM_OPTION_CG, &value) < 0) return;
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (values_[i] == value) buttons_[i]->SetValue(true);
}

void CCameraCGBaseDlg::LockInHdrFormats() {
    OptionPort* camera = Camera();
    int32_t code = 0;
    if (!camera || camera->GetOption(ZENVOYCAM_OPTION_PIXEL_FORMAT, &code) < 0) return;
    // Works in both directions: the buttons are disabled in an HDR format and enabled again once
    // the camera has left it.
    for (wxRadioButton* button : buttons_)
        button->Enable(!PixelFormatIsHdr(code));
}

// Asks for the camera again at the click, as it may have gone since the buttons were enabled.
void CCameraCGBaseDlg::Choose(int32_t value) {
    if (OptionPort* camera = Camera()) camera->PutOption(ZENVOYCAM_OPTION_CG, value);
}

CCameraCGDlg::CCameraCGDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraCGBaseDlg(parent, context,
                       {{kGainButtonHigh, "HCG", kCgValueHigh}, {kGainButtonLow, "LCG", kCgValueLow}}) {}

// The order matters. The base enables the buttons for any served camera, so running it second
// would undo the lock.
void CCameraCGDlg::UpdateControls() {
    CCameraCGBaseDlg::UpdateControls();
    LockInHdrFormats();
}

// Takes only models with plain two-gain switching. Flag 26 together with 35 or 56 belongs to one
// of the other variants.
bool CCameraCGDlg::ServesModel(uint64_t flags) const {
    return HasCgFlag(flags, kCgFlag) && !HasCgFlag(flags, kCgHdrFlag) && !HasCgFlag(flags, kCgMiddleFlag);
}

CCameraCGHDRDlg::CCameraCGHDRDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraCGBaseDlg(parent, context,
                       {{kGainButtonHigh, "HCG", kCgValueHigh},
                        {kGainButtonLow, "LCG", kCgValueLow},
                        {kGainButtonHdr, "HDR", kCgValueThird}}) {}

// The HDR flag alone is enough here; unlike the other two variants, this one does not ask for flag
// 26.
bool CCameraCGHDRDlg::ServesModel(uint64_t flags) const {
    return HasCgFlag(flags, kCgHdrFlag);
}

// MCG writes the same option value, 2, that HDR writes in the other three-button group. What the
// value selects therefore depends on the model.
CCameraCGHMLDlg::CCameraCGHMLDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraCGBaseDlg(parent, context,
                       {{kGainButtonHigh, "HCG", kCgValueHigh},
                        {kGainButtonMiddle, "MCG", kCgValueThird},
                        {kGainButtonLow, "LCG", kCgValueLow}}) {}

bool CCameraCGHMLDlg::ServesModel(uint64_t flags) const {
    return HasCgFlag(flags, kCgFlag) && HasCgFlag(flags, kCgMiddleFlag);
}

// The new group is a child window of the parent, which destroys it under the wxWidgets ownership
// rules. A number outside 1 to 3 gives null and creates nothing.
CCameraCGBaseDlg* NewConversionGainGroup(int supportCg, wxWindow* parent, const CameraGroupContext& context) {
    switch (supportCg) {
        case kCgTwoChoices:
            return new CCameraCGDlg(parent, context);
        case kCgWithHdr:
            return new CCameraCGHDRDlg(parent, context);
        case kCgThreeGains:
            return new CCameraCGHMLDlg(parent, context);
        default:
            return nullptr;
    }
}

namespace {

// The conversion-gain group reads its modes again after a format group changed the sample format.
CCameraBaseDlg* ConversionGainFollowingFormat(PaneGroupBuild& b, int supportCg) {
    CCameraCGBaseDlg* gain = NewConversionGainGroup(supportCg, b.Area(), b.Context());
    // The cast holds because the group registered here is the one created just above. A format
    // change calls only OnFormatChanged, so the lock is checked again but the selected gain is not
    // read, and for the HDR variant nothing happens.
    return b.FollowFormat(gain, [](CCameraBaseDlg& group, intptr_t) {
        static_cast<CCameraCGBaseDlg&>(group).OnFormatChanged();
    });
}

}  // namespace

const PaneGroupFactory pane_group::kConversionGain{
    "ids_cvtgain", [](PaneGroupBuild& b) -> CCameraBaseDlg* { return ConversionGainFollowingFormat(b, 1); }};

const PaneGroupFactory pane_group::kConversionGainHdr{
    "ids_cvtgain", [](PaneGroupBuild& b) -> CCameraBaseDlg* { return ConversionGainFollowingFormat(b, 2); }};

const PaneGroupFactory pane_group::kConversionGainHml{
    "ids_cvtgain", [](PaneGroupBuild& b) -> CCameraBaseDlg* { return ConversionGainFollowingFormat(b, 3); }};
