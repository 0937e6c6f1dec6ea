// AeOptionDlg.cpp - the auto-exposure options of a driver camera: one dialog or a five-page sheet.
#include "camera/AeOptionDlg.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/listbook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "camera/EntryChecks.h"
#include "controls/ControlMetrics.h"
#include "files/SettingsStore.h"
#include "platform/lingo/Lingo.h"

namespace {

// Shows the auto-exposure options of a camera and writes edited values back to it, in one dialog
// or in a five-page sheet; RunAeOptions chooses by a stored setting. The free functions build,
// load and read groups of controls that they find by id under a given parent, which lets the
// dialog and the sheet's pages share them. Controls are filled from the camera on construction,
// and the camera is written only on OK or Apply. Two percentages are also kept in the settings
// store, because the camera option that carries them is overwritten when another mode is chosen.
constexpr uint32_t kAeDefaultMaxTimeMs = 350;

// Atomic, so one thread may set it while another reads it. Read it through DefaultAeMaxGain, which
// replaces 0 with 500.
std::atomic<uint16_t> defaultAeMaxGain{500};

wxString AeLingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

int32_t AeOption(ICam* camera, uint32_t option, int32_t fallback) {
    int32_t value = fallback;
    // A negative result means failure. The fallback is then returned itself, so it does not matter
    // what the call left in value.
    if (camera->get_Option(option, &value) < 0) return fallback;
    return value;
}

// The store is optional; without one the default is returned.
int AeProfileInt(SettingsStore* store, const char* name, int def) {
    return store ? store->GetInt("Settings", name, def) : def;
}

// The radio marked first opens a new group, and those created after it join until the next group
// starts. The dialog places the policy and peak radios under one parent, so without this flag they
// would exclude each other.
wxRadioButton* AeRadio(wxWindow* parent, wxSizer* sizer, int id, const wxString& text, bool first = false) {
    auto* radio =
        new wxRadioButton(parent, id, text, wxDefaultPosition, wxDefaultSize, first ? wxRB_GROUP : 0);
    sizer->Add(radio, 0, wxALL, 2);
    return radio;
}

// A missing control counts as not ticked.
bool AeTicked(wxWindow* parent, int id) {
    auto* radio = dynamic_cast<wxRadioButton*>(parent->FindWindow(id));
    return radio && radio->GetValue();
}

// Setting one radio also clears the others of its group, so callers never untick anything.
void AeTick(wxWindow* parent, int id) {
    if (auto* radio = dynamic_cast<wxRadioButton*>(parent->FindWindow(id))) radio->SetValue(true);
}

// ChangeValue sets the text without sending a text event, unlike SetValue.
void AeSetField(wxWindow* parent, int id, unsigned value) {
    if (auto* edit = dynamic_cast<wxTextCtrl*>(parent->FindWindow(id)))
        edit->ChangeValue(wxString::Format("%u", value));
}

// A labelled number field with its up-down and hint: label, edit, up-down, hint.
void AeNumberRow(wxWindow* parent, wxSizer* sizer, int labelId, const wxString& label, int editId, int spinId,
                 int hintId, int low, int high, int maxChars) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // With neither an id nor a text the label is left out and the row begins with the edit field,
    // as in the peak and overexposure rows.
    if (labelId || !label.empty())
        row->Add(
            new wxStaticText(parent, labelId ? labelId : wxID_ANY, label, wxDefaultPosition, wxSize(150, -1)),
            0, wxALIGN_CENTER_VERTICAL);
    auto* edit = new wxTextCtrl(parent, editId, wxString(), wxDefaultPosition, wxSize(70, -1), wxTE_RIGHT);
    edit->SetMaxLength(maxChars);
    row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
    auto* spin =
        new wxSpinButton(parent, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    // This range limits the arrows only. Typed numbers are checked when the field is read, so the
    // limits given there have to agree with these.
    spin->SetRange(low, high);
    spin->Bind(wxEVT_SPIN, [edit](wxSpinEvent& event) {
        edit->ChangeValue(wxString::Format("%d", event.GetPosition()));
    });
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    if (hintId)
        row->Add(new wxStaticText(parent, hintId, wxString()), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    sizer->Add(row, 0, wxALL, 2);
}

// The policy radios; `editable` false keeps only the first and ticks policy 0.
void AeBuildPolicy(wxWindow* parent, wxSizer* sizer, bool editable) {
    AeRadio(parent, sizer, kAePolicy0, AeLingo("ids_ae0"), true);
    AeRadio(parent, sizer, kAePolicy1,
            editable ? wxString::Format("%s (%s)", AeLingo("ids_ae1"), AeLingo("ids_default"))
                     : AeLingo("ids_ae1"));
    AeRadio(parent, sizer, kAePolicy2, AeLingo("ids_ae2"));
    AeRadio(parent, sizer, kAePolicy3, AeLingo("ids_ae3"));
}

void AeLoadPolicy(wxWindow* parent, ICam* camera, bool editable) {
    // When the policy is not editable the camera is not asked, and 0 is shown.
    const int32_t policy = editable ? AeOption(camera, ZENVOYCAM_OPTION_AUTOEXP_POLICY, 1) : 0;
    // Values other than 0, 2 and 3 tick policy 1, the same choice that AeTickedPolicy falls back
    // to.
    AeTick(parent, policy == 0   ? kAePolicy0
                   : policy == 2 ? kAePolicy2
                   : policy == 3 ? kAePolicy3
                                 : kAePolicy1);
    // The radios must exist already, since the FindWindow result is used directly: call
    // AeBuildPolicy before this.
    if (!editable)
        for (int id : {kAePolicy1, kAePolicy2, kAePolicy3})
            parent->FindWindow(id)->Disable();
}

int32_t AeTickedPolicy(wxWindow* parent) {
    if (AeTicked(parent, kAePolicy0)) return 0;
    if (AeTicked(parent, kAePolicy2)) return 2;
    if (AeTicked(parent, kAePolicy3)) return 3;
    // Reached when policy 1 is ticked, and also when no radio is.
    return 1;
}

void AeBuildPeak(wxWindow* parent, wxSizer* sizer) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Starts a second radio group, separate from the policy radios of the dialog.
    AeRadio(parent, row, kAePeakOn, AeLingo("ids_enable"), true);
    AeRadio(parent, row, kAePeakOff, AeLingo("ids_disable"));
    sizer->Add(row);
    AeNumberRow(parent, sizer, 0, wxString(), kAePercent, kAePercentUpDown, 0, 1, 99, 2);
    sizer->Add(new wxStaticText(parent, kAeTips, AeLingo("ids_aeotip")), 0, wxALL, 2);
}

void AeLoadPeak(wxWindow* parent, ICam* camera, SettingsStore* store) {
    // One camera option holds both the switch and the value: 1 to 99 means on with that
    // percentage, anything else means off.
    const int32_t percent = AeOption(camera, ZENVOYCAM_OPTION_AUTOEXPOSURE_PERCENT, 0);
    if (percent >= 1 && percent <= 99) {
        AeTick(parent, kAePeakOn);
        AeSetField(parent, kAePercent, static_cast<unsigned>(percent));
    } else {
        AeTick(parent, kAePeakOff);
        // While off, the camera has no percentage to show, so the last stored one is used. It is
        // clamped in case the settings hold something else: 150 would appear as 99.
        AeSetField(parent, kAePercent,
                   static_cast<unsigned>(std::clamp(AeProfileInt(store, "AePercent", 1), 1, 99)));
    }
}

bool AeApplyPeak(wxWindow* parent, ICam* camera, SettingsStore* store) {
    uint32_t percent = 0;
    // The field must be valid even when peak is switched off, because its value is still stored
    // below.
    if (!GetDlgItemUIntChecked(parent, kAePercent, &percent, 1, 99)) return false;
    // With Off ticked and 20 in the field, the camera gets 0 and the store gets 20. The next
    // AeLoadPeak then ticks Off and shows 20 again.
    camera->put_Option(ZENVOYCAM_OPTION_AUTOEXPOSURE_PERCENT,
                       AeTicked(parent, kAePeakOff) ? 0 : static_cast<int32_t>(percent));
    if (store) store->WriteInt("Settings", "AePercent", static_cast<int>(percent));
    return true;
}

void AeBuildRange(wxWindow* parent, wxSizer* sizer) {
    // The upper limit is ten times the default gain, so a default of 500 allows up to 5000.
    // AeReadRange works out its limit from the same default.
    const unsigned gainHigh = DefaultAeMaxGain() * 10u;
    AeNumberRow(parent, sizer, kAeTimeLabel, wxString::Format("%s:", AeLingo("ids_aeexpmax")), kAeTime,
                kAeTimeUpDown, kAeTimeHint, 10, 5000, 5);
    AeNumberRow(parent, sizer, kAeGainLabel, wxString::Format("%s:", AeLingo("ids_aegainmax")), kAeGain,
                kAeGainUpDown, kAeGainHint, 100, static_cast<int>(gainHigh), 5);
    AeNumberRow(parent, sizer, 0, wxString::Format("%s:", AeLingo("ids_aethreshold")), kAeThreshold,
                kAeThresholdUpDown, kAeThresholdHint, 2, 15, 2);
    // AeNumberRow creates the hints empty; their texts are filled in here, once the rows exist.
    parent->FindWindow(kAeTimeHint)
        ->SetLabel(wxString::Format("(%s:[%u, %u], %s:%ums)", AeLingo("ids_range"), 10u, 5000u,
                                    AeLingo("ids_default"), kAeDefaultMaxTimeMs));
    parent->FindWindow(kAeGainHint)
        ->SetLabel(wxString::Format("(%s:[%u, %u], %s:%u)", AeLingo("ids_range"), 100u, gainHigh,
                                    AeLingo("ids_default"), unsigned{DefaultAeMaxGain()}));
    parent->FindWindow(kAeThresholdHint)
        ->SetLabel(wxString::Format("(%s:[%u, %u], %s:%u)", AeLingo("ids_range"), 2u, 15u,
                                    AeLingo("ids_default"), 5u));
}

void AeLoadRange(wxWindow* parent, ICam* camera, bool editable) {
    // The camera counts this time in microseconds while the field shows milliseconds: 350 * 1000 =
    // 350000.
    uint32_t time = kAeDefaultMaxTimeMs * 1000;
    uint16_t gain = DefaultAeMaxGain();
    // After a failed call both variables are set again, as the call may have changed them.
    if (camera->get_MaxAutoExpoTimeAGain(&time, &gain) < 0) {
        time = kAeDefaultMaxTimeMs * 1000;
        gain = DefaultAeMaxGain();
    }
    // Integer division drops the part below a millisecond, so 350900 is shown as 350.
    AeSetField(parent, kAeTime, time / 1000);
    AeSetField(parent, kAeGain, gain);
    AeSetField(parent, kAeThreshold,
               static_cast<unsigned>(AeOption(camera, ZENVOYCAM_OPTION_AUTOEXP_THRESHOLD, 5)));
    // A locked gain field is display only: AeReadRange ignores it under the same flag and supplies
    // the default gain.
    if (!editable)
        for (int id : {kAeGain, kAeGainUpDown})
            parent->FindWindow(id)->Disable();
}

// Reads the range fields; false after telling what is wrong.
bool AeReadRange(wxWindow* parent, bool editable, uint32_t* time, uint16_t* gain, uint32_t* threshold) {
    // The fields are checked in turn and the first refused one ends the reading, so the outputs
    // count only when the function returns true.
    if (!GetDlgItemUIntChecked(parent, kAeTime, time, 10, 5000)) return false;
    *gain = DefaultAeMaxGain();
    // When not editable, the gain field is skipped and the default assigned just above is the
    // result.
    if (editable && !GetAeMaxGainChecked(parent, gain, static_cast<uint16_t>(DefaultAeMaxGain() * 10)))
        return false;
    return GetDlgItemUIntChecked(parent, kAeThreshold, threshold, 2, 15);
}

// One page of the sheet: its controls, how it loads, checks and writes them.
class AeSheetPage : public wxPanel {
  public:
    // The base gives each page an empty vertical sizer. Derived constructors add their controls
    // through GetSizer, so this has to happen first.
    AeSheetPage(wxWindow* parent, ICam* camera, SettingsStore* store)
        : wxPanel(parent), camera_(camera), store_(store) {
        SetSizer(new wxBoxSizer(wxVERTICAL));
    }
    // Asked before a page is left. Pages without number fields keep this default.
    virtual bool CheckEntries() { return true; }
    // Returns false when an entry was refused, which keeps the sheet open on that page.
    virtual bool Apply() = 0;
    // Set once the page has been on screen. ApplyShownPages passes over the others, so options the
    // user never looked at are not written back.
    bool shown = false;

  protected:
    // Borrowed from the caller and not deleted by the page.
    ICam* camera_;
    // May be null; the values are then simply not remembered.
    SettingsStore* store_;
};

class CAePolicyPage : public AeSheetPage {
  public:
    CAePolicyPage(wxWindow* parent, ICam* camera, SettingsStore* store) : AeSheetPage(parent, camera, store) {
        AeBuildPolicy(this, GetSizer(), true);
        AeLoadPolicy(this, camera, true);
    }
    bool Apply() override {
        // The comma operator discards the camera's result, so this page always reports success.
        return camera_->put_Option(ZENVOYCAM_OPTION_AUTOEXP_POLICY, AeTickedPolicy(this)), true;
    }
};

class CAeRangePage : public AeSheetPage {
  public:
    CAeRangePage(wxWindow* parent, ICam* camera, SettingsStore* store) : AeSheetPage(parent, camera, store) {
        AeBuildRange(this, GetSizer());
        AeLoadRange(this, camera, true);
    }
    bool CheckEntries() override {
        uint32_t time = 0, threshold = 0;
        uint16_t gain = 0;
        return AeReadRange(this, true, &time, &gain, &threshold);
    }
    bool Apply() override {
        uint32_t time = 0, threshold = 0;
        uint16_t gain = 0;
        // The fields are read again because the page on screen has not been through the check made
        // on leaving a page.
        if (!AeReadRange(this, true, &time, &gain, &threshold)) return false;
        // The field's milliseconds become microseconds: 350 is sent as 350000.
        camera_->put_MaxAutoExpoTimeAGain(time * 1000, gain);
        camera_->put_Option(ZENVOYCAM_OPTION_AUTOEXP_THRESHOLD, static_cast<int32_t>(threshold));
        return true;
    }
};

class CAePeakPage : public AeSheetPage {
  public:
    CAePeakPage(wxWindow* parent, ICam* camera, SettingsStore* store) : AeSheetPage(parent, camera, store) {
        AeBuildPeak(this, GetSizer());
        AeLoadPeak(this, camera, store);
    }
    bool CheckEntries() override {
        uint32_t percent = 0;
        return GetDlgItemUIntChecked(this, kAePercent, &percent, 1, 99);
    }
    bool Apply() override { return AeApplyPeak(this, camera_, store_); }
};

// Uses the time and gain ids of the range page again, here for percentages from 0 to 100. The
// lookups start at the page and see only its own children, so the two pages do not mix up their
// controls.
class CAeDampPage : public AeSheetPage {
  public:
    CAeDampPage(wxWindow* parent, ICam* camera, SettingsStore* store) : AeSheetPage(parent, camera, store) {
        AeNumberRow(this, GetSizer(), kAeTimeLabel, AeLingo("ids_exposuretime") + ":", kAeTime, kAeTimeUpDown,
                    kAeTimeHint, 0, 100, 3);
        AeNumberRow(this, GetSizer(), kAeGainLabel, AeLingo("ids_gain") + ":", kAeGain, kAeGainUpDown,
                    kAeGainHint, 0, 100, 3);
        FindWindow(kAeTimeHint)->SetLabel("%");
        FindWindow(kAeGainHint)->SetLabel("%");
        GetSizer()->Add(new wxStaticText(this, kAeTips, AeLingo("ids_aedtip")), 0, wxALL, 2);
        AeSetField(this, kAeTime,
                   static_cast<unsigned>(AeOption(camera, ZENVOYCAM_OPTION_AUTOEXP_EXPOTIME_DAMP, 0)));
        AeSetField(this, kAeGain,
                   static_cast<unsigned>(AeOption(camera, ZENVOYCAM_OPTION_AUTOEXP_GAIN_DAMP, 0)));
    }
    bool CheckEntries() override {
        uint32_t time = 0, gain = 0;
        return GetDlgItemUIntChecked(this, kAeTime, &time, 0, 100) &&
               GetDlgItemUIntChecked(this, kAeGain, &gain, 0, 100);
    }
    bool Apply() override {
        uint32_t time = 0, gain = 0;
        // Both fields must pass before either option is written, so a refused entry changes
        // neither.
        if (!GetDlgItemUIntChecked(this, kAeTime, &time, 0, 100) ||
            !GetDlgItemUIntChecked(this, kAeGain, &gain, 0, 100))
            return false;
        camera_->put_Option(ZENVOYCAM_OPTION_AUTOEXP_EXPOTIME_DAMP, static_cast<int32_t>(time));
        camera_->put_Option(ZENVOYCAM_OPTION_AUTOEXP_GAIN_DAMP, static_cast<int32_t>(gain));
        return true;
    }
};

// A single camera option carries three choices: 0 for the minimum, 1 for the ratio, and 2 to 100
// for a percentage. This is why the percentage starts at 2.
class CAeOverPage : public AeSheetPage {
  public:
    CAeOverPage(wxWindow* parent, ICam* camera, SettingsStore* store) : AeSheetPage(parent, camera, store) {
        wxSizer* sizer = GetSizer();
        AeRadio(this, sizer, kAePolicy0, wxString::Format("%s (%s)", "Minimum", AeLingo("ids_default")),
                true);
        AeRadio(this, sizer, kAePolicy1, "Ratio");
        AeRadio(this, sizer, kAePolicy2, "Percent");
        AeNumberRow(this, sizer, 0, wxString(), kAePercent, kAePercentUpDown, 0, 2, 100, 3);
        const int32_t policy = AeOption(camera, ZENVOYCAM_OPTION_OVEREXP_POLICY, 0);
        // Any value other than 0 and 1 selects the percentage.
        AeTick(this, policy == 0 ? kAePolicy0 : policy == 1 ? kAePolicy1 : kAePolicy2);
        // A camera value of 60 is shown as 60. With 0 or 1 there is no percentage to show, so the
        // stored one is used, or 50 if there is none.
        AeSetField(this, kAePercent,
                   static_cast<unsigned>(policy >= 2 && policy <= 100
                                             ? policy
                                             : std::clamp(AeProfileInt(store, "OverPolicy", 50), 2, 100)));
    }
    bool CheckEntries() override {
        uint32_t percent = 0;
        return GetDlgItemUIntChecked(this, kAePercent, &percent, 2, 100);
    }
    bool Apply() override {
        uint32_t percent = 0;
        // Checked whichever radio is ticked, since the number is stored even when the camera
        // receives 0 or 1 instead.
        if (!GetDlgItemUIntChecked(this, kAePercent, &percent, 2, 100)) return false;
        if (store_) store_->WriteInt("Settings", "OverPolicy", static_cast<int>(percent));
        const int32_t policy = AeTicked(this, kAePolicy0)   ? 0
                               : AeTicked(this, kAePolicy1) ? 1
                                                            : static_cast<int32_t>(percent);
        camera_->put_Option(ZENVOYCAM_OPTION_OVEREXP_POLICY, policy);
        return true;
    }
};

}  // namespace

void SetDefaultAeMaxGain(uint16_t gain) {
    defaultAeMaxGain = gain;
}

uint16_t DefaultAeMaxGain() {
    // Reading the atomic once makes the test and the returned value agree even if another thread
    // sets a new gain in between.
    const uint16_t gain = defaultAeMaxGain;
    return gain ? gain : 500;
}

CAeOptionDlg::CAeOptionDlg(wxWindow* parent, ICam* camera, bool policyEditable, SettingsStore* store)
    : wxDialog(parent, wxID_ANY, AeLingo("ids_aeo")),
      camera_(camera),
      policyEditable_(policyEditable),
      store_(store) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* policy =
        new wxStaticBoxSizer(new wxStaticBox(this, kAePolicyBox, AeLingo("ids_policy")), wxVERTICAL);
    AeBuildPolicy(this, policy, policyEditable);
    column->Add(policy, 0, wxEXPAND | wxALL, 6);
    auto* peak = new wxStaticBoxSizer(wxVERTICAL, this, AeLingo("ids_peak"));
    AeBuildPeak(this, peak);
    column->Add(peak, 0, wxEXPAND | wxALL, 6);
    auto* range = new wxStaticBoxSizer(new wxStaticBox(this, kAeRangeBox, AeLingo("ids_range")), wxVERTICAL);
    AeBuildRange(this, range);
    column->Add(range, 0, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kAeDefaults, AeLingo("ids_defaults")), 0, wxRIGHT, 12);
    buttons->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 1);
    column->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(column);
    // Loading follows building because the load functions find the controls by id.
    AeLoadPolicy(this, camera, policyEditable);
    AeLoadPeak(this, camera, store);
    AeLoadRange(this, camera, policyEditable);
    // OnOk does not skip the event, so the dialog's standard closing does not run and a refused
    // entry leaves the dialog open.
    Bind(wxEVT_BUTTON, &CAeOptionDlg::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CAeOptionDlg::OnDefaults, this, kAeDefaults);
}

// Only the controls change here; the camera keeps its values until OK. Policy and gain are left
// alone when they are locked.
void CAeOptionDlg::OnDefaults(wxCommandEvent&) {
    if (policyEditable_) AeTick(this, kAePolicy1);
    AeTick(this, kAePeakOff);
    AeSetField(this, kAePercent, 1);
    AeSetField(this, kAeTime, kAeDefaultMaxTimeMs);
    if (policyEditable_) AeSetField(this, kAeGain, DefaultAeMaxGain());
    AeSetField(this, kAeThreshold, 5);
}

void CAeOptionDlg::OnOk(wxCommandEvent&) {
    // The 1 is only a placeholder: with a locked policy the option is not written below.
    const int32_t policy = policyEditable_ ? AeTickedPolicy(this) : 1;
    uint32_t time = 0, threshold = 0, percent = 0;
    uint16_t gain = 0;
    // Every field is read before the first camera call, so a refused entry leaves the camera as it
    // was.
    if (!AeReadRange(this, policyEditable_, &time, &gain, &threshold)) return;
    if (!GetDlgItemUIntChecked(this, kAePercent, &percent, 1, 99)) return;
    // With a locked gain field this writes the default gain together with the entered time.
    camera_->put_MaxAutoExpoTimeAGain(time * 1000, gain);
    if (policyEditable_) camera_->put_Option(ZENVOYCAM_OPTION_AUTOEXP_POLICY, policy);
    camera_->put_Option(ZENVOYCAM_OPTION_AUTOEXP_THRESHOLD, static_cast<int32_t>(threshold));
    camera_->put_Option(ZENVOYCAM_OPTION_AUTOEXPOSURE_PERCENT,
                        AeTicked(this, kAePeakOff) ? 0 : static_cast<int32_t>(percent));
    // The percentage is stored even when peak is off, so that AeLoadPeak can offer it next time.
    if (store_) store_->WriteInt("Settings", "AePercent", static_cast<int>(percent));
    EndModal(wxID_OK);
}

CAeSheet::CAeSheet(wxWindow* parent, ICam* camera, SettingsStore* store) {
    // The style decides which kind of book control Create makes, so it has to be set before that
    // call.
    SetSheetStyle(wxPROPSHEET_LISTBOOK);
    Create(parent, wxID_ANY, AeLingo("ids_aeo"));
    CreateButtons(wxOK | wxCANCEL | wxAPPLY);
    wxBookCtrlBase* book = GetBookCtrl();
    // The pages belong to the book once added. Each must derive from AeSheetPage, because the
    // sheet casts pages to it without checking.
    book->AddPage(new CAePolicyPage(book, camera, store), AeLingo("ids_policy"), true);
    book->AddPage(new CAeRangePage(book, camera, store), AeLingo("ids_range"));
    book->AddPage(new CAePeakPage(book, camera, store), AeLingo("ids_peak"));
    book->AddPage(new CAeDampPage(book, camera, store), AeLingo("ids_damp"));
    book->AddPage(new CAeOverPage(book, camera, store), AeLingo("ids_overexpo"));
    // The first page is visible from the start without a page change that the handler below could
    // see, so it is marked by hand. Otherwise Apply would pass over it.
    static_cast<AeSheetPage*>(book->GetPage(0))->shown = true;
    // The navigation list is as wide as the widest page title plus a margin.
    std::vector<wxString> titles;
    for (size_t i = 0; i < book->GetPageCount(); ++i)
        titles.push_back(book->GetPageText(i));
    navigationWidth_ = GetMaxPageTitleWidth(titles) + FromDIP(8) + 20;
    SetNavigationListWidth(static_cast<wxListbook*>(book), navigationWidth_);
    LayoutDialog();
    // Bound after the pages were added, so adding them triggers neither handler.
    book->Bind(wxEVT_LISTBOOK_PAGE_CHANGING, &CAeSheet::OnPageChanging, this);
    book->Bind(wxEVT_LISTBOOK_PAGE_CHANGED, [book](wxBookCtrlEvent& event) {
        // The selection is negative when no page is selected, and there is then no page to mark.
        if (event.GetSelection() >= 0)
            static_cast<AeSheetPage*>(book->GetPage(event.GetSelection()))->shown = true;
        event.Skip();
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The sheet closes only when every shown page was applied; otherwise it stays open on
            // the refused page.
            if (ApplyShownPages()) EndModal(wxID_OK);
        },
        wxID_OK);
    // The same work as OK, but the sheet stays open whatever the outcome.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ApplyShownPages(); }, wxID_APPLY);
}

void CAeSheet::OnPageChanging(wxBookCtrlEvent& event) {
    // Negative when no page was selected before; there is then nothing to check.
    const int old = event.GetOldSelection();
    // Leaving a page checks its entries first.
    if (old >= 0 && !static_cast<AeSheetPage*>(GetBookCtrl()->GetPage(old))->CheckEntries()) {
        // The veto keeps the page on screen so that the entry can be corrected.
        event.Veto();
        return;
    }
    event.Skip();
}

bool CAeSheet::ApplyShownPages() {
    wxBookCtrlBase* book = GetBookCtrl();
    for (size_t i = 0; i < book->GetPageCount(); ++i) {
        auto* page = static_cast<AeSheetPage*>(book->GetPage(i));
        // Pages are applied in book order and the first refusal stops the loop. Pages before it
        // have already been written to the camera and stay written.
        if (page->shown && !page->Apply()) {
            // Brings the refused page to the front.
            book->SetSelection(i);
            return false;
        }
    }
    return true;
}

void RunAeOptions(wxWindow* parent, ICam* camera, bool policyEditable, SettingsStore* store) {
    // The default of 1 opens the sheet when there is no store or no entry; a stored 0 chooses the
    // single dialog. Both are modal, so the function returns after the window has closed.
    if (AeProfileInt(store, "AeSheet", 1) != 0) {
        CAeSheet sheet(parent, camera, store);
        sheet.ShowModal();
    } else {
        CAeOptionDlg dialog(parent, camera, policyEditable, store);
        dialog.ShowModal();
    }
}
