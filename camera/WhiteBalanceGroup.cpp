// WhiteBalanceGroup.cpp - white balance by colour temperature and tint, and its interval dialog.
#include "camera/WhiteBalanceGroup.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "camera/CameraPane.h"
#include "camera/EntryChecks.h"
#include "controls/ControlMetrics.h"
#include "files/SettingsStore.h"
#include "platform/lingo/Lingo.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

// Used for driver cameras and while no camera is attached; a network camera supplies its own
// defaults.
constexpr int32_t kWbDefaultTemperature = 6503, kWbDefaultTint = 1000;
// The hint keeps this far from the group's edges.
constexpr int kWbHelpMargin = 2;

// The driver's one-push result: runs on a driver thread and only queues the result for the group.
void WbTempTintCallback(int32_t temperature, int32_t tint, void* context) {
    // Two 32-bit results travel in one value, temperature in the upper half and tint in the lower,
    // which needs a 64-bit intptr_t. The tint goes through uint32_t so that a negative one does
    // not spill its sign into the temperature. For 6503 and 1000 the result is 0x00001967000003E8.
    const intptr_t packed = (static_cast<intptr_t>(temperature) << 32) | static_cast<uint32_t>(tint);
    QueueGroupCall(
        reinterpret_cast<uintptr_t>(context),
        [](CCameraBaseDlg& group, intptr_t value) {
            static_cast<CCameraWBBaseDlg&>(group).OnOnePushResult(static_cast<int32_t>(value >> 32),
                                                                  static_cast<int32_t>(value & 0xFFFFFFFF));
        },
        packed);
}

}  // namespace

// Both white-balance groups take their interval from here. Without a store it is 1000 ms, and a
// stored value outside the limits is moved to the nearer one: 50 becomes 100. The limits match
// those of CWbOptionDlg.
int WbContinuousInterval(const SettingsStore* store) {
    const int value = store ? store->GetInt("CameraWB", "AwbContinous", 1000) : 1000;
    return std::clamp(value, 100, 600000);
}

// The style decides which controls exist: the automatic box for NetCheck only, the continuous box
// and the hint for DriverTempTint only. Code that runs for every style must test auto_ and
// continuous_ before using them.
CCameraWBBaseDlg::CCameraWBBaseDlg(wxWindow* parent, const CameraGroupContext& context, Style style)
    : CCameraBaseDlg(parent, context), style_(style) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Builds one labelled slider row and hands the slider and its value text back through the two
    // pointers. The range 0..1 is a placeholder until InitControls runs.
    auto addRow = [&](int labelId, const char* label, int sliderId, int textId, wxSlider** slider,
                      wxStaticText** text) {
        column->Add(new wxStaticText(this, labelId, label), 0, wxLEFT | wxTOP, 2);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        *slider = new wxSlider(this, sliderId, 0, 0, 1);
        *text = new wxStaticText(this, textId, "0", wxDefaultPosition, wxSize(50, -1), wxALIGN_RIGHT);
        row->Add(*slider, 1, wxEXPAND);
        row->Add(*text, 0, wxALIGN_CENTER_VERTICAL);
        column->Add(row, 0, wxEXPAND | wxALL, 2);
    };
    if (style == Style::NetCheck) {
        auto_ = new wxCheckBox(this, kWbAuto, "Auto White Balance");
        column->Add(auto_, 0, wxALL, 2);
    }
    addRow(1161, "Color Temperature:", kWbTemperature, kWbTemperatureText, &temperature_, &temperatureText_);
    addRow(1173, "Tint:", kWbTint, kWbTintText, &tint_, &tintText_);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (style == Style::DriverTempTint) {
        continuous_ = new wxCheckBox(this, kWbContinuous, "Continuous mode");
        column->Add(continuous_, 0, wxALL, 2);
        auto* help =
            new wxStaticText(this, kWbHelp,
                             "Move the red white-balance rectangle of the live image onto a white or grey "
                             "object and press the white-balance button.");
        WrapToParentWidth(help, kWbHelpMargin);
        column->Add(help, 0, wxEXPAND | wxALL, kWbHelpMargin);
        buttons->Add(new wxButton(this, kWbOnce, "Once"), 1, wxRIGHT, 2);
        buttons->Add(new wxButton(this, kWbDefaults, "Defaults"), 1, wxRIGHT, 2);
        buttons->Add(new wxButton(this, kWbOptions, "Options..."), 1);
    } else {
        if (style == Style::NetOnce)
            buttons->Add(new wxButton(this, kWbOnce, "White Balance"), 1, wxRIGHT, 2);
        buttons->Add(new wxButton(this, kWbDefaults, "Defaults"), 1);
    }
    column->Add(buttons, 0, wxEXPAND | wxALL, 2);
    SetSizer(column);
    // The handlers are bound for every style. A binding whose control was not created simply
    // receives no events.
    Bind(wxEVT_SLIDER, &CCameraWBBaseDlg::OnSlider, this);
    Bind(wxEVT_SCROLL_THUMBRELEASE, &CCameraWBBaseDlg::OnRelease, this);
    Bind(wxEVT_BUTTON, &CCameraWBBaseDlg::OnOnce, this, kWbOnce);
    Bind(wxEVT_BUTTON, &CCameraWBBaseDlg::OnDefaults, this, kWbDefaults);
    Bind(wxEVT_BUTTON, &CCameraWBBaseDlg::OnOptions, this, kWbOptions);
    Bind(wxEVT_CHECKBOX, &CCameraWBBaseDlg::OnContinuous, this, kWbContinuous);
    Bind(wxEVT_CHECKBOX, &CCameraWBBaseDlg::OnAuto, this, kWbAuto);
}

void CCameraWBBaseDlg::InitControls() {
    // The ranges must be set before the defaults are shown, or 6503 and 1000 would be confined to
    // the placeholder range of 0..1.
    temperature_->SetRange(2000, 15000);
    tint_->SetRange(200, 2500);
    wxCommandEvent defaults;
    // This is the same path as the Defaults button, so with an attached colour camera it also
    // writes the defaults to it.
    OnDefaults(defaults);
}

// Sets sliders and texts together and raises no slider event, so nothing is sent to the camera.
// The texts print the values as given: a temperature of 16000 reads "16000" while its slider stops
// at 15000.
void CCameraWBBaseDlg::ShowValues(int32_t temperature, int32_t tint) {
    temperature_->SetValue(temperature);
    tint_->SetValue(tint);
    temperatureText_->SetLabel(wxString::Format("%d", temperature));
    tintText_->SetLabel(wxString::Format("%d", tint));
}

// Works out editable_, which OnSlider and OnDefaults rely on later. With neither kind of camera
// attached it keeps its last value.
void CCameraWBBaseDlg::UpdateControls() {
    bool enable = false;
    if (DriverCamera()) {
        editable_ = true;
        enable = Colour();
    } else if (NetTempTint()) {
        const NetCameraParam* autoPara = Para(kNetParaWbMode);
        // Both parameters must be supported. A mode parameter that is unsupported but has a
        // nonzero default also locks the sliders: automatic mode then counts as on, with no way to
        // turn it off.
        editable_ = ParaSupported(kNetParaWbTemperature) && ParaSupported(kNetParaWbTint) &&
                    !(autoPara && autoPara->unsupported && autoPara->defaultValue);
        enable = Colour() && editable_;
    }
    EnableItems({kWbTemperature, kWbTint, kWbDefaults}, enable);
    RefreshValues(false);
    const uint32_t flags = State().netInfo.flags;
    // Bit 0x10 of the flags separates the two network styles. When it is clear the one-push button
    // can be enabled, and when it is set the automatic box can, so one camera does not enable
    // both.
    const bool netAuto = NetTempTint() && ParaSupported(kNetParaWbMode) && Colour() && editable_;
    switch (style_) {
        case Style::DriverTempTint:
            EnableItems({kWbOnce, kWbOptions, kWbContinuous}, DriverCamera() && Colour());
            break;
        case Style::NetOnce:
            EnableItems({kWbOnce}, netAuto && !(flags & 0x10));
            break;
        case Style::NetCheck:
            EnableItems({kWbAuto}, netAuto && (flags & 0x10));
            break;
    }
}

void CCameraWBBaseDlg::RefreshValues(bool) {
    if (!Attached() || !Colour()) return;
    // The defaults stand in for a value that a read leaves unset. `interval` starts at 0, which
    // means continuous mode is off.
    int32_t temperature = kWbDefaultTemperature, tint = kWbDefaultTint, interval = 0;
    bool read = false;
    if (ICam* camera = DriverCamera()) {
        camera->get_Option(ZENVOYCAM_OPTION_AWB_CONTINUOUS, &interval);
        read = camera->get_TempTint(&temperature, &tint) >= 0;
    } else if (NetTempTint()) {
        // Only the temperature read decides whether the values are shown; the result of the tint
        // read is not considered.
        read = GetPara(kNetParaWbTemperature, &temperature);
        GetPara(kNetParaWbTint, &tint);
    }
    if (read) {
        ShowValues(temperature, tint);
        if (continuous_ && DriverCamera()) continuous_->SetValue(interval != 0);
    }
    // The automatic box is read on its own, so it can change even when temperature and tint could
    // not be read.
    int32_t automatic = 0;
    if (auto_ && NetTempTint() && (State().netInfo.flags & 0x10) && GetPara(kNetParaWbMode, &automatic))
        auto_->SetValue(automatic != 0);
}

void CCameraWBBaseDlg::OnOnePushResult(int32_t temperature, int32_t tint) {
    // The result was queued from a driver thread, so the driver camera may have been detached
    // since. The values are the camera's own and are only shown, not written back.
    if (DriverCamera()) ShowValues(temperature, tint);
}

void CCameraWBBaseDlg::OnOnce(wxCommandEvent&) {
    // A driver camera reports its result through the callback, which finds this group by its
    // token. A network camera is asked by writing 1 to its mode parameter, and only when bits 0x10
    // and 0x40 are both clear.
    if (!Attached() || !Colour()) return;
    const uint32_t flags = State().netInfo.flags;
    if (ICam* camera = DriverCamera())
        camera->AwbOnce(&WbTempTintCallback, reinterpret_cast<void*>(Token()));
    else if (ParaSupported(kNetParaWbMode) && !(flags & 0x10) && !(flags & 0x40))
        PutPara(kNetParaWbMode, 1);
}

void CCameraWBBaseDlg::OnAuto(wxCommandEvent&) {
    if (!NetTempTint() || !Colour() || !ParaSupported(kNetParaWbMode)) return;
    // Reached only from the automatic box, so auto_ exists here without a test.
    const bool on = auto_->GetValue();
    if (State().netInfo.flags & 0x10) PutPara(kNetParaWbMode, on ? 1 : 0);
    // While automatic mode is on, the camera chooses the values, so both sliders are locked. The
    // Defaults button is not touched.
    EnableItems({kWbTemperature, kWbTint}, !on);
}

// Sends the defaults to the attached colour camera and shows them. With no camera it only resets
// the display.
void CCameraWBBaseDlg::OnDefaults(wxCommandEvent&) {
    int32_t temperature = kWbDefaultTemperature, tint = kWbDefaultTint;
    if (Attached() && Colour()) {
        if (ICam* camera = DriverCamera()) {
            // Continuous mode goes off before the values are written, as it could otherwise change
            // them again.
            camera->put_Option(ZENVOYCAM_OPTION_AWB_CONTINUOUS, 0);
            camera->put_TempTint(temperature, tint);
        } else if (NetTempTint() && editable_) {
            // editable_ was set only after both parameters were found supported, so Para() is
            // dereferenced without a null test.
            temperature = Para(kNetParaWbTemperature)->defaultValue;
            tint = Para(kNetParaWbTint)->defaultValue;
            PutPara(kNetParaWbTemperature, temperature);
            PutPara(kNetParaWbTint, tint);
        }
    }
    // For a camera whose values are locked, nothing was sent above, so the display must keep the
    // camera's values.
    if (!editable_) return;
    ShowValues(temperature, tint);
    if (continuous_ && DriverCamera()) continuous_->SetValue(false);
}

void CCameraWBBaseDlg::OnSlider(wxCommandEvent& event) {
    // The moved slider is identified by id, and events of other sliders are skipped so that they
    // can reach other handlers.
    const bool isTemperature = event.GetId() == kWbTemperature;
    if (!isTemperature && event.GetId() != kWbTint) {
        event.Skip();
        return;
    }
    if (!Attached() || !Colour()) return;
    (isTemperature ? temperatureText_ : tintText_)->SetLabel(wxString::Format("%d", event.GetInt()));
    if (ICam* camera = DriverCamera()) {
        // The driver takes temperature and tint as a pair, so the slider that did not move is sent
        // along. A network camera gets only the one that moved.
        camera->put_TempTint(temperature_->GetValue(), tint_->GetValue());
    } else if (editable_ && NetTempTint()) {
        (isTemperature ? temperatureDragging_ : tintDragging_) = true;
        // Parameter 4 is the temperature and 5 the tint, as in OnNetParaChanged. The dragging flag
        // is set before the write, so a notice caused by it does not pull the slider from under
        // the mouse.
        PutPara(isTemperature ? 4 : 5, event.GetInt());
    }
}

void CCameraWBBaseDlg::OnRelease(wxScrollEvent& event) {
    // Skipped first, so that the slider's other handlers still see the release.
    event.Skip();
    const bool isTemperature = event.GetId() == kWbTemperature;
    if (!isTemperature && event.GetId() != kWbTint) return;
    (isTemperature ? temperatureDragging_ : tintDragging_) = false;
    // The camera may have settled on another value than the one sent, so it is read back and
    // shown. If the read fails, the slider keeps the released position.
    int32_t value = 0;
    if (NetTempTint() && GetPara(isTemperature ? 4 : 5, &value)) {
        (isTemperature ? temperature_ : tint_)->SetValue(value);
        (isTemperature ? temperatureText_ : tintText_)->SetLabel(wxString::Format("%d", value));
    }
}

// Each slider has its own flag: while the tint is being dragged, a notice for the temperature
// still moves the temperature slider.
void CCameraWBBaseDlg::OnNetParaChanged(int para, int32_t value) {
    if (para == 4 && !temperatureDragging_) {
        temperature_->SetValue(value);
        temperatureText_->SetLabel(wxString::Format("%d", value));
    } else if (para == 5 && !tintDragging_) {
        tint_->SetValue(value);
        tintText_->SetLabel(wxString::Format("%d", value));
    }
}

void CCameraWBBaseDlg::OnContinuous(wxCommandEvent&) {
    ICam* camera = DriverCamera();
    if (!camera) return;
    // The option takes the interval in milliseconds, and 0 turns continuous mode off.
    camera->put_Option(ZENVOYCAM_OPTION_AWB_CONTINUOUS,
                       continuous_->GetValue() ? WbContinuousInterval(Store()) : 0);
}

void CCameraWBBaseDlg::OnOptions(wxCommandEvent&) {
    // continuous_ is tested first because it exists only in the driver style.
    RunWbIntervalOptions(this, DriverCamera(), Store(), continuous_ && continuous_->GetValue(),
                         [this](int interval) { WriteProfileInt("CameraWB", "AwbContinous", interval); });
}

// Shared by both white-balance groups; `remember` lets each store the interval through its own
// profile call.
void RunWbIntervalOptions(wxWindow* parent, ICam* camera, const SettingsStore* store, bool continuous,
                          const std::function<void(int)>& remember) {
    if (!camera) return;
    int32_t current = 0;
    camera->get_Option(ZENVOYCAM_OPTION_AWB_CONTINUOUS, &current);
    // The camera reports 0 while continuous mode is off, so the dialog then starts from the stored
    // interval.
    if (current <= 0) current = WbContinuousInterval(store);
    CWbOptionDlg dialog(parent, current);
    if (dialog.ShowModal() != wxID_OK) return;
    // The interval is stored even when continuous mode is off, to be used the next time the box is
    // ticked. It goes to the camera only while the mode is on and the value differs: changing 1000
    // to 2000 with the box unticked stores 2000 and sends nothing.
    remember(dialog.interval);
    if (continuous && dialog.interval != current)
        camera->put_Option(ZENVOYCAM_OPTION_AWB_CONTINUOUS, dialog.interval);
}

CWbOptionDlg::CWbOptionDlg(wxWindow* parent, int value)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(lingo_string_utf8("ids_whitebalance"))), interval(value) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Continuous mode");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "Time interval:"), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    auto* edit = new wxTextCtrl(this, 1039, wxString::Format("%d", value), wxDefaultPosition, wxSize(80, -1),
                                wxTE_RIGHT);
    // Six characters are enough for the largest interval, 600000.
    edit->SetMaxLength(6);
    row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
    auto* spin =
        new wxSpinButton(this, 1149, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    // The same limits are checked in OnOk and applied in WbContinuousInterval, so the three must
    // change together.
    spin->SetRange(100, 600000);
    spin->SetValue(value);
    // The arrows write their position into the entry, and ChangeValue does so without raising a
    // text event. OnOk reads the entry alone, so that text is what counts.
    spin->Bind(wxEVT_SPIN, [edit](wxSpinEvent& event) {
        edit->ChangeValue(wxString::Format("%d", event.GetPosition()));
    });
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(new wxStaticText(this, wxID_ANY, "ms"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    box->Add(row, 0, wxALL, 6);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(box, 0, wxEXPAND | wxALL, 8);
    column->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    // Handling OK here replaces the dialog's standard closing, so it stays open until OnOk accepts
    // the entry. Cancel keeps the standard behaviour.
    Bind(wxEVT_BUTTON, &CWbOptionDlg::OnOk, this, wxID_OK);
}

void CWbOptionDlg::OnOk(wxCommandEvent&) {
    uint32_t value = 0;
    // An empty entry is no interval: it is refused like any other text that is not a number.
    if (DialogFieldText(this, 1039).find_first_not_of(" \t") == std::string::npos) {
        TellPaneInfoKey(this, FindWindow(1039), "ids_inputv");
        return;
    }
    // An entry that is refused leaves the dialog open and `interval` unchanged.
    if (!GetDlgItemUIntChecked(this, 1039, &value, 100, 600000)) return;
    interval = static_cast<int>(value);
    EndModal(wxID_OK);
}

// The three factories build different variants but record them in the same Named().whiteBalance,
// so other code reaches whichever one the layout built.
const PaneGroupFactory pane_group::kWhiteBalanceTempTint{
    "ids_whitebalance", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        return b.Named().whiteBalance = new CCameraWBTemptintDlg(b.Area(), b.Context());
    }};

const PaneGroupFactory pane_group::kWhiteBalanceNetOnce{
    "ids_whitebalance", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        return b.Named().whiteBalance = new CCameraNetOnceWBDlg(b.Area(), b.Context());
    }};

const PaneGroupFactory pane_group::kWhiteBalanceNetCheck{
    "ids_whitebalance", [](PaneGroupBuild& b) -> CCameraBaseDlg* {
        return b.Named().whiteBalance = new CCameraNetCheckWBDlg(b.Area(), b.Context());
    }};
