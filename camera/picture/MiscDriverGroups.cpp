// MiscDriverGroups.cpp - the driver camera's misc options in both product modes, read, written and put back
// to their defaults.
#include "camera/picture/MiscDriverGroups.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <array>
#include <tuple>
#include <utility>

#include "camera/SpeedGroups.h"
#include "camera/picture/MiscUvcNetGroup.h"
#include "capture/CameraKind.h"
#include "driver/include/ModelFlags.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/lingo/Lingo.h"

namespace {

// Shows the misc options of a driver camera and writes each one as its control changes.
// CCameraMiscDriverDlg builds the common controls and holds the shared reads and writes; the two
// derived groups add their own RefreshValues and Defaults. UpdateControls first enables controls
// by camera and model, then calls RefreshValues, which fills in the values and may disable a
// control whose option cannot be read. A network camera has just the negative here, reached
// through the engine handle.
constexpr int32_t kMiscNotImpl = static_cast<int32_t>(0x80004001);

// The debayer methods in the order listed, with the option value of each.
struct DebayerItem {
    const char* key;
    int32_t method;
};
// Maps list positions to option values and back, as the two differ: entry 1 writes 4 and a value
// of 3 selects entry 3. The item count also tells this list from the single "not available" entry.
constexpr std::array<DebayerItem, 4> kDebayerItems{
    {{"ids_bilinear", 0}, {"ids_ea", 4}, {"ids_vng", 1}, {"ids_ahd", 3}}};
// This method sits at entry 0 of the table, and NegativeAndDebayerDefaults relies on that when it
// selects entry 0.
constexpr int32_t kDefaultDebayer = 0;

// Tone-mapping entries: logarithmic, polynomial, off; the curve values of the option.
constexpr int kToneLogIndex = 0, kTonePolyIndex = 1, kToneOffIndex = 2;
// The curve values run opposite to the list: entry 0 is curve 2, entry 1 is curve 1 and entry 2 is
// curve 0. Convert with the two functions below instead of passing a position on.
constexpr int32_t kCurveOff = 0, kCurvePoly = 1, kCurveLog = 2;

// Serves both as the option value and as the list position, since InitControls appends off before
// on.
constexpr int kTailLightOn = 1;

wxString MiscText(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

}  // namespace

// A curve value other than 0 and 1 is shown as logarithmic.
int ToneMappingIndex(int32_t curve) {
    if (curve == kCurveOff) return kToneOffIndex;
    return curve == kCurvePoly ? kTonePolyIndex : kToneLogIndex;
}

// Any position other than polynomial and off gives the logarithmic curve, including wxNOT_FOUND.
int32_t ToneMappingCurve(int index) {
    if (index == kToneOffIndex) return kCurveOff;
    return index == kTonePolyIndex ? kCurvePoly : kCurveLog;
}

// The astronomy form has the full-well box and no tone-mapping list; the other form is the
// reverse. Shared code therefore tests both pointers before use. The Defaults button gets its
// handler in the derived constructors, as each has its own Defaults.
CCameraMiscDriverDlg::CCameraMiscDriverDlg(wxWindow* parent, const CameraGroupContext& context,
                                           bool astronomy)
    : CCameraBaseDlg(parent, context) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto addCheck = [&](int id, const char* text) {
        auto* box = new wxCheckBox(this, id, text);
        column->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, 4);
        return box;
    };
    negative_ = addCheck(kMiscNegative, "Negative");
    lowNoise_ = addCheck(kMiscLowNoise, "Low Noise");
    lowPower_ = addCheck(kMiscLowPower, "Low Power Consumption");
    if (astronomy) highFullwell_ = addCheck(kMiscHighFullwell, "High Fullwell Capacity");
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->AddGrowableCol(1);
    auto addChoice = [&](int id, const char* label) {
        auto* choice = new wxChoice(this, id);
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(choice, 1, wxEXPAND);
        return choice;
    };
    debayer_ = addChoice(kMiscDebayer, "Debayer:");
    if (!astronomy) toneMapping_ = addChoice(kMiscToneMapping, "Tone Mapping:");
    tailLight_ = addChoice(kMiscTailLight, "Tail Light:");
    column->Add(grid, 0, wxEXPAND | wxALL, 4);
    defaults_ = new wxButton(this, kMiscDefaults, "Defaults");
    column->Add(defaults_, 0, wxALIGN_CENTER | wxALL, 4);
    SetSizer(column);

    negative_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { WriteNegative(event.IsChecked()); });
    lowNoise_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { OnLowNoise(event.IsChecked()); });
    lowPower_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        if (ICam* camera = DriverCamera())
            camera->put_Option(ZENVOYCAM_OPTION_LOW_POWERCONSUMPTION, event.IsChecked() ? 1 : 0);
    });
    if (highFullwell_)
        highFullwell_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
            if (ICam* camera = DriverCamera())
                camera->put_Option(ZENVOYCAM_OPTION_HIGH_FULLWELL, event.IsChecked() ? 1 : 0);
        });
    debayer_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        const int index = debayer_->GetSelection();
        ICam* camera = DriverCamera();
        // The Colour() test matters beyond the range check: a monochrome camera's list has one
        // "not available" entry at position 0, which would otherwise be written as the first
        // method.
        if (camera && Colour() && index >= 0 && index < int(kDebayerItems.size()))
            camera->put_Option(ZENVOYCAM_OPTION_DEMOSAIC, kDebayerItems[index].method);
    });
    if (toneMapping_)
        toneMapping_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            if (ICam* camera = DriverCamera())
                camera->put_Option(ZENVOYCAM_OPTION_CURVE, ToneMappingCurve(toneMapping_->GetSelection()));
        });
    tailLight_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // The position is written as it stands, 0 for off and 1 for on.
        if (ICam* camera = DriverCamera(); camera && Supports(ZENVOYCAM_OPTION_TAILLIGHT))
            camera->put_Option(ZENVOYCAM_OPTION_TAILLIGHT, tailLight_->GetSelection());
    });
}

bool CCameraMiscDriverDlg::Colour() const {
    return !(State().model.flag & ModelFlag::kMono);
}

// Probes with a null value pointer and looks only for the "not implemented" result. Any other
// failure still counts as supported, so a read may fail even where this returns true.
bool CCameraMiscDriverDlg::Supports(uint32_t option) const {
    ICam* camera = DriverCamera();
    return camera && camera->get_Option(option, nullptr) != kMiscNotImpl;
}

// A result of -1 covers both a missing camera and a failed read; callers test for a value of 0 or
// more before they trust it.
int32_t CCameraMiscDriverDlg::ReadLowPower() const {
    ICam* camera = DriverCamera();
    int32_t value = -1;
    if (!camera || camera->get_Option(ZENVOYCAM_OPTION_LOW_POWERCONSUMPTION, &value) < 0) return -1;
    return value;
}

void CCameraMiscDriverDlg::InitControls() {
    lowNoise_->SetLabel(wxString("Low Noise") + " (" + MiscText("ids_lntip") + ")");
    if (toneMapping_) {
        toneMapping_->Clear();
        // The order must match kToneLogIndex, kTonePolyIndex and kToneOffIndex.
        for (const char* key : {"ids_log", "ids_poly", "ids_dis"})
            toneMapping_->Append(MiscText(key));
        toneMapping_->SetSelection(kToneLogIndex);
    }
    tailLight_->Clear();
    tailLight_->Append(MiscText("ids_off"));
    tailLight_->Append(MiscText("ids_on"));
    tailLight_->SetSelection(0);
    // The longer low-noise label and the filled lists change the sizes the sizer works with.
    Layout();
}

// Clearing drops the selection, so a refill has to be followed by ShowDebayer. UpdateControls gets
// there through RefreshValues.
void CCameraMiscDriverDlg::FillDebayer() {
    debayer_->Clear();
    for (const DebayerItem& item : kDebayerItems)
        debayer_->Append(MiscText(item.key));
}

void CCameraMiscDriverDlg::UpdateControls() {
    ICam* camera = DriverCamera();
    // Wider than the driver test used for the other controls, as the negative also works on a
    // network camera.
    const bool reachable = State().camera && (State().kind == CameraDriver || State().kind == CameraNetwork);
    negative_->Enable(reachable);
    defaults_->Enable(reachable);
    if (toneMapping_) toneMapping_->Enable(Supports(ZENVOYCAM_OPTION_CURVE));
    const uint64_t flags = State().model.flag;
    lowNoise_->Enable(camera && (flags & ModelFlag::kLowNoise));
    if (highFullwell_) highFullwell_->Enable(camera && (flags & ModelFlag::kHighFullwell));
    debayer_->Enable(camera && Colour());
    debayer_->Refresh();
    const int32_t lowPower = ReadLowPower();
    lowPower_->Enable(lowPower >= 0);
    lowPower_->SetValue(lowPower > 0);
    // Rebuilt only when the count does not fit, so a selection survives repeated updates.
    if (State().camera) {
        if (!camera || !Colour()) {
            // One entry means the "not available" list is already in place; the list of methods
            // has four.
            if (debayer_->GetCount() != 1) {
                debayer_->Clear();
                debayer_->Append(MiscText("ids_na"));
                debayer_->SetSelection(0);
            }
        } else if (debayer_->GetCount() != kDebayerItems.size()) {
            FillDebayer();
        }
    }
    tailLight_->Enable(Supports(ZENVOYCAM_OPTION_TAILLIGHT));
    tailLight_->Refresh();
    // Has to come last: it selects the entry in a list just refilled and can disable again what
    // the model flags enabled above. The call is virtual and runs the derived group's version.
    RefreshValues(false);
}

// Anything but a driver or network camera leaves the value at 0 and the box unticked.
void CCameraMiscDriverDlg::ShowNegative() {
    int32_t negative = 0;
    if (ICam* camera = DriverCamera())
        camera->get_Negative(&negative);
    else if (IsNetwork())
        negative = framehub_get_negative(static_cast<FramehubHandle>(State().captureHandle));
    negative_->SetValue(negative != 0);
}

void CCameraMiscDriverDlg::WriteNegative(bool on) {
    // The engine hands a network camera's negative to its library.
    if (ICam* camera = DriverCamera())
        camera->put_Negative(on ? 1 : 0);
    else if (IsNetwork() && State().captureHandle)
        framehub_put_negative(static_cast<FramehubHandle>(State().captureHandle), on ? 1 : 0);
}

// The camera must not be null. A method absent from the table falls back to entry 0; a value of 1
// is found at entry 2.
void CCameraMiscDriverDlg::ShowDebayer(ICam* camera) {
    if (!Colour()) return;
    int32_t method = kDefaultDebayer;
    int index = 0;
    if (camera->get_Option(ZENVOYCAM_OPTION_DEMOSAIC, &method) >= 0)
        for (size_t i = 0; i < kDebayerItems.size(); ++i)
            if (kDebayerItems[i].method == method) index = int(i);
    // Guards against a list not filled yet or one that holds the single "not available" entry.
    if (index < int(debayer_->GetCount())) debayer_->SetSelection(index);
}

void CCameraMiscDriverDlg::ShowTailLight(ICam* camera) {
    int32_t on = kTailLightOn;
    camera->get_Option(ZENVOYCAM_OPTION_TAILLIGHT, &on);
    // A value outside the list, or a list still empty, leaves the selection unchanged.
    if (on >= 0 && on < int32_t(tailLight_->GetCount())) tailLight_->SetSelection(on);
}

void CCameraMiscDriverDlg::OnLowNoise(bool on) {
    if (ICam* camera = DriverCamera()) camera->put_Option(ZENVOYCAM_OPTION_LOW_NOISE, on ? 1 : 0);
    // The frame rate is read again only when the model has the precise flag and the camera also
    // has the capability.
    if ((State().model.flag & ModelFlag::kPrecise) && State().caps[CapPrecise]) RereadFrameRate();
}

// Finds the frame-rate group by type among the parent's children, so both groups must share one
// parent. A pane without that group has nothing to update.
void CCameraMiscDriverDlg::RereadFrameRate() {
    // Queued, as the pane may lay its groups out anew before the event returns.
    for (wxWindow* sibling : GetParent()->GetChildren())
        if (auto* rate = dynamic_cast<CCameraFramerateDlg*>(sibling))
            QueueGroupCall(
                rate->Token(), [](CCameraBaseDlg& group, intptr_t) { group.RefreshValues(false); }, 0);
}

// Selecting an entry from code raises no choice event, so the option is written explicitly. The
// negative box is not touched here; both Defaults methods untick it themselves.
void CCameraMiscDriverDlg::NegativeAndDebayerDefaults() {
    if (!State().camera) return;
    WriteNegative(false);
    ICam* camera = DriverCamera();
    if (camera && Colour()) {
        debayer_->SetSelection(0);
        camera->put_Option(ZENVOYCAM_OPTION_DEMOSAIC, kDefaultDebayer);
    }
}

// The default is on, and selection and option are set together.
void CCameraMiscDriverDlg::TailLightDefault(ICam* camera) {
    if (!camera || !Supports(ZENVOYCAM_OPTION_TAILLIGHT)) return;
    tailLight_->SetSelection(kTailLightOn);
    camera->put_Option(ZENVOYCAM_OPTION_TAILLIGHT, kTailLightOn);
}

CCameraMiscMicroDlg::CCameraMiscMicroDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraMiscDriverDlg(parent, context, false) {
    defaults_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Defaults(); });
}

// Without a driver camera only the negative is read, and low noise is unticked and disabled below.
void CCameraMiscMicroDlg::RefreshValues(bool) {
    ShowNegative();
    ICam* camera = DriverCamera();
    int32_t lowPower = -1;
    bool lowNoiseRead = false;
    if (camera) {
        lowPower = ReadLowPower();
        int32_t lowNoise = 0;
        lowNoiseRead = camera->get_Option(ZENVOYCAM_OPTION_LOW_NOISE, &lowNoise) >= 0;
        if (lowNoiseRead) lowNoise_->SetValue(lowNoise != 0);
        int32_t curve = kCurveLog;
        const bool curveRead = camera->get_Option(ZENVOYCAM_OPTION_CURVE, &curve) >= 0;
        // When the curve cannot be read the list shows off and is disabled, which overrides the
        // wider Supports test in UpdateControls.
        toneMapping_->SetSelection(curveRead ? ToneMappingIndex(curve) : kToneOffIndex);
        toneMapping_->Enable(curveRead);
        ShowDebayer(camera);
        ShowTailLight(camera);
    }
    // Reached both without a driver camera and after a failed read, so the box cannot keep a tick
    // from an earlier camera.
    if (!lowNoiseRead) {
        lowNoise_->SetValue(false);
        lowNoise_->Disable();
    }
    if (lowPower >= 0) lowPower_->SetValue(lowPower != 0);
}

void CCameraMiscMicroDlg::Defaults() {
    // Runs before the driver test because a network camera's negative has to be reset too.
    NegativeAndDebayerDefaults();
    negative_->SetValue(false);
    ICam* camera = DriverCamera();
    if (!camera) return;
    if (Supports(ZENVOYCAM_OPTION_CURVE)) {
        camera->put_Option(ZENVOYCAM_OPTION_CURVE, kCurveLog);
        toneMapping_->SetSelection(kToneLogIndex);
    }
    // Unlike a click on Low Noise, Defaults leaves the frame-rate group as it is.
    for (auto [option, feature, box] :
         {std::tuple{ZENVOYCAM_OPTION_LOW_NOISE, "deflownoise", lowNoise_},
          std::tuple{ZENVOYCAM_OPTION_LOW_POWERCONSUMPTION, "deflowpower", lowPower_}}) {
        if (!Supports(option)) continue;
        int32_t standard = 0;
        // The default comes from the camera by feature name, not from a constant; 0 is the
        // starting value. Box and option then get the same value.
        camera->query_Feature(feature, &standard);
        camera->put_Option(option, standard);
        box->SetValue(standard != 0);
    }
    TailLightDefault(camera);
}

CCameraMiscAstroDlg::CCameraMiscAstroDlg(wxWindow* parent, const CameraGroupContext& context)
    : CCameraMiscDriverDlg(parent, context, true) {
    defaults_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Defaults(); });
}

// Without a driver camera the boxes other than negative keep their state.
void CCameraMiscAstroDlg::RefreshValues(bool) {
    ShowNegative();
    ICam* camera = DriverCamera();
    if (!camera) return;
    for (auto [option, box] : {std::pair{ZENVOYCAM_OPTION_LOW_NOISE, lowNoise_},
                               std::pair{ZENVOYCAM_OPTION_HIGH_FULLWELL, highFullwell_}}) {
        int32_t on = 0;
        if (camera->get_Option(option, &on) >= 0) {
            box->SetValue(on != 0);
        } else {
            // A failed read overrides the enabled state UpdateControls derived from the model
            // flags.
            box->SetValue(false);
            box->Disable();
        }
    }
    ShowDebayer(camera);
    ShowTailLight(camera);
}

// Resets the negative, the debayer method and the tail light; low noise, low power and full well
// keep their settings.
void CCameraMiscAstroDlg::Defaults() {
    NegativeAndDebayerDefaults();
    if (State().camera) TailLightDefault(DriverCamera());
    negative_->SetValue(false);
}

const PaneGroupFactory pane_group::kMiscAstro{"ids_misc", MakePlainGroup<CCameraMiscAstroDlg>};

const PaneGroupFactory pane_group::kMiscMicro{"ids_misc", MakePlainGroup<CCameraMiscMicroDlg>};
