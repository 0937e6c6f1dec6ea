// ColorModeGroup.cpp - the colour/grey group: a driver, network or engine camera's video switched and read
// back; and the fbs devices' colour/grey/negative group.
#include "camera/picture/ColorModeGroup.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "camera/RunModeFlags.h"
#include "camera/levels/CameraHistogramDlg.h"
#include "capture/CaptureFamilyFlags.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/lingo/Lingo.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

// Switches a camera's video between colour and grey and shows the mode read back. CCameraModeDlg
// picks one road per camera, driver, network or engine, and Write and UpdateControls must choose
// it alike so that the ticks show what was written. Engine devices are split by the fbs family
// bit: those with it belong to CCameraModeFbsDlg, the others to CCameraModeDlg. Ticking a button
// from code raises no wxWidgets event, so reading back does not write to the camera.
constexpr int32_t kColorModeColourValue = 0, kColorModeGreyValue = 1;
constexpr int kColorModeGap = 4;
// The network parameter and his property that hold the colour/grey mode.
constexpr int32_t kHisChrome = 32;

wxString ColorModeText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// Yields null for the other camera kinds, so a caller can test the handle alone without looking at
// the kind.
FramehubHandle EngineHandle(const CameraState& state) {
    return state.kind == CameraEngine ? static_cast<FramehubHandle>(state.captureHandle) : nullptr;
}

}  // namespace

CCameraModeDlg::CCameraModeDlg(wxWindow* parent, const CameraGroupContext& context,
                               std::function<void()> chromeChanged)
    : CCameraBaseDlg(parent, context), chromeChanged_(std::move(chromeChanged)) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a new radio group and the grey button, created next without it, joins it;
    // the creation order matters.
    colour_ = new wxRadioButton(this, kColorModeColour, ColorModeText("ids_color"), wxDefaultPosition,
                                wxDefaultSize, wxRB_GROUP);
    grey_ = new wxRadioButton(this, kColorModeGrey, ColorModeText("ids_gray"));
    row->Add(colour_, 1, wxALL, kColorModeGap);
    row->Add(grey_, 1, wxALL, kColorModeGap);
    SetSizer(row);
    colour_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Write(kColorModeColourValue); });
    grey_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { Write(kColorModeGreyValue); });
}

void* CCameraModeDlg::Device() const {
    // The fbs devices have a group of their own.
    FramehubHandle handle = EngineHandle(State());
    return handle && !(State().family & kFamilyFbs) ? handle : nullptr;
}

// A driver or network camera without the colour capability gives null too, which makes Write
// ignore it and UpdateControls disable the buttons.
void* CCameraModeDlg::ColourCamera() const {
    if (!State().caps[CapColorMode]) return nullptr;
    if (DriverCamera()) return DriverCamera();
    return IsNetwork() ? State().camera : nullptr;
}

bool CCameraModeDlg::NetworkChromeByPara() const {
    return ParaSupported(int(kNetParaChrome));
}

void CCameraModeDlg::Write(int32_t grey) {
    if (void* camera = ColourCamera()) {
        if (ICam* driver = DriverCamera())
            driver->put_Chrome(grey);
        else if (NetworkChromeByPara())
            PutPara(kNetParaChrome, grey);
        else if (Net().putChrome)
            Net().putChrome(camera, grey);
        return;
    }
    auto* device = static_cast<FramehubHandle>(Device());
    if (!device) return;
    // These his devices get their property in addition to the engine's chrome, and UpdateControls
    // reads the mode back from the property.
    if (State().family & kFamilyHisAbove10) framehub_put_his(device, kHisChrome, grey);
    // A refused switch ends here, so the histogram group is not told of a change that did not
    // happen.
    if (framehub_put_chrome(device, grey) < 0) return;
    if ((State().family & kFamilySam) && chromeChanged_) chromeChanged_();
}

// Any value other than 0 ticks grey.
void CCameraModeDlg::ShowMode(int32_t grey) {
    (grey != kColorModeColourValue ? grey_ : colour_)->SetValue(true);
}

void CCameraModeDlg::UpdateControls() {
    void* camera = ColourCamera();
    auto* device = static_cast<FramehubHandle>(Device());
    colour_->Enable(camera || device);
    grey_->Enable(camera || device);
    // Grey is the starting value because a monochrome driver or network camera passes every read
    // below and reaches ShowMode with it: both buttons disabled, grey ticked.
    int32_t grey = kColorModeGreyValue;
    // Asks for the driver only when ColourCamera found one, so the chrome of a monochrome driver
    // camera is not read.
    if (ICam* driver = camera ? DriverCamera() : nullptr) {
        if (driver->get_Chrome(&grey) < 0) return;
    } else if (camera) {
        const bool read = NetworkChromeByPara() ? GetPara(kNetParaChrome, &grey)
                                                : Net().getChrome && Net().getChrome(camera, &grey) >= 0;
        if (!read) return;
    } else if (device) {
        if (State().family & kFamilyHisAbove10) {
            if (framehub_get_his(device, kHisChrome, &grey) < 0) return;
        } else {
            grey = framehub_get_chrome(device);
        }
    } else if (!DriverCamera() && !IsNetwork()) {
        // A monochrome camera shows grey; no camera at all shows nothing.
        return;
    }
    ShowMode(grey);
}

// Limited to engine devices, whose mode is read again once the engine state has been handled.
void CCameraModeDlg::OnRunModeChanged(uint32_t, uint32_t bits) {
    if ((bits & kRunEngineStateHandled) && Device()) UpdateControls();
}

// Shows the reported value without writing it back, so a notice cannot set off another write.
void CCameraModeDlg::OnNetParaChanged(int para, int32_t value) {
    if (para == int(kNetParaChrome)) ShowMode(value);
}

CCameraModeFbsDlg::CCameraModeFbsDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraBaseDlg(parent, context) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const int ids[3] = {kColorModeColour, kColorModeGrey, kColorModeNegative};
    const char* keys[3] = {"ids_color", "ids_gray", "ids_negative"};
    // The loop index is the property value, the button position and the index into both arrays, so
    // their order must stay colour, grey, negative. The handler captures it by value, as it
    // outlives the loop.
    for (int value = 0; value < 3; ++value) {
        buttons_[value] = new wxRadioButton(this, ids[value], ColorModeText(keys[value]), wxDefaultPosition,
                                            wxDefaultSize, value == 0 ? wxRB_GROUP : 0);
        row->Add(buttons_[value], 1, wxALL, kColorModeGap);
        buttons_[value]->Bind(wxEVT_RADIOBUTTON, [this, value](wxCommandEvent&) {
            // The device is looked up at each click, since the camera may have changed after the
            // group was built.
            if (auto* device = static_cast<FramehubHandle>(Device()))
                framehub_put_fbs(device, kFbsPictureMode, value);
        });
    }
    SetSizer(row);
}

void* CCameraModeFbsDlg::Device() const {
    FramehubHandle handle = EngineHandle(State());
    return handle && (State().family & kFamilyFbs) ? handle : nullptr;
}

// The buttons are enabled only after a successful read of 0 to 2. The range check also guards the
// index into buttons_; a mode of 3 disables all three and leaves the ticks alone.
void CCameraModeFbsDlg::UpdateControls() {
    auto* device = static_cast<FramehubHandle>(Device());
    int32_t mode = 0;
    const bool read =
        device && framehub_get_fbs(device, kFbsPictureMode, &mode) >= 0 && mode >= 0 && mode < 3;
    for (wxRadioButton* button : buttons_)
        button->Enable(read);
    if (read) buttons_[mode]->SetValue(true);
}

const PaneGroupFactory pane_group::kColourMode{
    "ids_colorgray", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        // A sam device's histograms follow its switch between colour and grey; 0 (no histogram group) drops
        // the call.
        return new CCameraModeDlg(b.Area(), b.Context(), [token = b.HistogramToken()] {
            // The token is dereferenced at each switch, not when the group is built.
            QueueGroupCall(
                *token,
                [](CCameraBaseDlg& group, intptr_t) {
                    // The cast is unchecked, so the histogram token must belong to a
                    // CCameraHistogramDlg.
                    static_cast<CCameraHistogramDlg&>(group).OnChromeChanged();
                },
                0);
        });
    }};

const PaneGroupFactory pane_group::kColourModeFbs{"ids_colorgray", MakePlainGroup<CCameraModeFbsDlg>};
