// TriggerSheet.cpp - the trigger options sheet and its sequencer page with the stored sequencer sets.
#include "camera/trigger/TriggerSheet.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "camera/EntryChecks.h"
#include "camera/ExposureDialogs.h"
#include "camera/ExposureScale.h"
#include "camera/trigger/IoAdvancedPage.h"
#include "camera/trigger/IoControlPage.h"
#include "camera/trigger/SequenceStepList.h"
#include "camera/trigger/TriggerGroup.h"
#include "commands/CommandNames.h"
#include "controls/TabFreeNotebook.h"
#include "driver/include/zenvoycam.h"
#include "files/SettingsStore.h"
#include "platform/lingo/Lingo.h"
#include "platform/registry/Utf16Text.h"

namespace {

// Builds the trigger options sheet and lets the user edit a sequencer plan, a list of steps with
// exposure, gain and delay. The sequence page edits its own copy, held in two vectors and the
// grid's cells; applying it collects and checks the steps, then passes them to the shared
// TriggerSession, to a camera with its own sequencer and to the settings store. The store keeps
// one current plan per camera model and a library of named plans that can be loaded into the page.
// The sheet applies its pages in a fixed order and stays open when one of them refuses its input.
constexpr uint32_t kSeqLongExposure = 10000000;

wxString SeqLingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// A whole unsigned decimal number of 32 bits, the text trimmed; false for anything else.
bool SeqParseUnsigned(wxString text, uint32_t* value) {
    text.Trim(true).Trim(false);
    const std::string s = text.utf8_string();
    // Ten characters are enough for 4294967295 and keep strtoull far from its own overflow, so the
    // comparison below decides: "4294967296" passes here and is refused there. Signs, inner spaces
    // and decimal points fail the digit test.
    if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    if (v > UINT32_MAX) return false;
    *value = static_cast<uint32_t>(v);
    return true;
}

std::string SeqValueName(const std::u16string& model) {
    return registry::Utf16ToUtf8(model);
}

}  // namespace

std::vector<SequencerSet> LoadSequencerLibrary(const SettingsStore* store) {
    if (!store) return {};
    const std::vector<uint8_t> bytes = store->GetBinary("Sequencer", "save");
    // The first 32 bytes are magic and digest, so a value no longer than that holds no set count.
    if (bytes.size() <= 32) return {};
    std::vector<SequencerSet> sets = ReadSequencerSets(bytes.data(), bytes.size());
    // ReadSequencerSets may return more sets than the library holds; the surplus at the end is
    // dropped.
    if (sets.size() > kSequencerLibraryMax) sets.resize(kSequencerLibraryMax);
    return sets;
}

void StoreSequencerLibrary(SettingsStore* store, const std::vector<SequencerSet>& library) {
    if (store) store->WriteBinary("Sequencer", "save", WriteSequencerSets(library));
}

// Reads the plan kept for one camera model. It must be a list of exactly one set; on a false
// return `*set` is left as it was. The empty value that Apply writes for a plan without steps also
// ends here as false.
bool LoadCurrentSequencerSet(const SettingsStore* store, const std::u16string& model, SequencerSet* set) {
    if (!store || model.empty()) return false;
    const std::vector<uint8_t> bytes = store->GetBinary("Sequencer", SeqValueName(model));
    if (bytes.size() <= 32) return false;
    std::vector<SequencerSet> sets = ReadSequencerSets(bytes.data(), bytes.size());
    if (sets.size() != 1) return false;
    *set = std::move(sets[0]);
    return true;
}

// Switches the camera's sequencer on or off and, when on, sends the plan. The number sent includes
// step 0, but values go out from step 1, with the step index combined into the option id. Steps
// that inherit are resolved first: exposures 0, 500, 0 send 500 for step 1 and 500 for step 2.
// Delays are not sent.
void WriteHardwareSequencer(ICam* camera, const SequencerSet& set, bool hardware) {
    if (!camera) return;
    camera->put_Option(ZENVOYCAM_OPTION_SEQUENCER_ONOFF, hardware ? 1 : 0);
    if (!hardware) return;
    int32_t gain = 0;
    const bool withGain = camera->query_Feature("issupportgain", &gain) >= 0 && gain != 0;
    const size_t n = set.steps.size();
    camera->put_Option(ZENVOYCAM_OPTION_SEQUENCER_NUMBER, int32_t(n));
    for (size_t i = 1; i < n; ++i) {
        camera->put_Option(ZENVOYCAM_OPTION_SEQUENCER_EXPOTIME | uint32_t(i),
                           int32_t(SequencerEffectiveExposure(set.steps, i)));
        if (withGain)
            camera->put_Option(ZENVOYCAM_OPTION_SEQUENCER_EXPOGAIN | uint32_t(i),
                               int32_t(SequencerEffectiveGain(set.steps, i)));
    }
}

CDelayDlg::CDelayDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, SeqLingo("ids_delay")) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const int ids[2] = {kDelaySeconds, kDelayMilliseconds};
    const char* units[2] = {"s", "ms"};
    for (int i = 0; i < 2; ++i) {
        auto* edit = new wxTextCtrl(this, ids[i], "", wxDefaultPosition, wxSize(70, -1));
        edit->SetMaxLength(6);
        row->Add(edit, 1, wxALL, 4);
        row->Add(new wxStaticText(this, wxID_ANY, units[i]), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    }
    column->Add(row, 0, wxEXPAND);
    column->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(column);
    Bind(wxEVT_BUTTON, &CDelayDlg::OnOk, this, wxID_OK);
}

// Adds both fields into milliseconds, an empty field counting as 0: "1.5" seconds and "250" ms
// give 1750. Seconds may have a fraction, milliseconds must be whole. A refused entry returns
// before EndModal, so the dialog stays open for correction.
void CDelayDlg::OnOk(wxCommandEvent&) {
    auto* secondsEdit = static_cast<wxTextCtrl*>(FindWindow(kDelaySeconds));
    auto* msEdit = static_cast<wxTextCtrl*>(FindWindow(kDelayMilliseconds));
    wxString msText = msEdit->GetValue();
    uint32_t ms = 0;
    if (!msText.Trim(true).Trim(false).empty() && !SeqParseUnsigned(msText, &ms)) {
        TellPaneInfoKey(this, msEdit, "ids_inputv");
        return;
    }
    wxString secondsText = secondsEdit->GetValue();
    secondsText.Trim(true).Trim(false);
    double seconds = 0;
    if (!secondsText.empty()) {
        const std::string s = secondsText.utf8_string();
        char* end = nullptr;
        seconds = std::strtod(s.c_str(), &end);
        // Negative, non-finite and too long delays are refused rather than wrapped.
        if (end != s.c_str() + s.size() || !std::isfinite(seconds) || seconds < 0 ||
            seconds * 1000.0 + ms >= 4294967296.0) {
            TellPaneInfoKey(this, secondsEdit, "ids_inputv");
            return;
        }
    }
    // The range test above makes this cast fit 32 bits; a fraction of a millisecond is cut off, so
    // 1.5 becomes 1.
    result = static_cast<uint32_t>(seconds * 1000.0 + ms);
    EndModal(wxID_OK);
}

CSequenceNameDlg::CSequenceNameDlg(wxWindow* parent, const std::vector<SequencerSet>& library,
                                   const wxString& initial)
    : CNameDlg(parent, initial, 256, true), library_(library), initial_(initial) {}

// Cuts the name to 255 characters and hands it back through SetAcceptedName before any test, so
// the caller reads the cut form. The unchanged name is accepted ahead of the search, since a
// renamed set would otherwise collide with its own entry in the library. The comparison is exact,
// so names differing in case count as different.
bool CSequenceNameDlg::AcceptName() {
    const wxString name = Name().Left(255);
    SetAcceptedName(name);
    if (name == initial_) return true;
    const std::u16string wanted = registry::Utf8ToUtf16(name.utf8_string());
    for (const SequencerSet& set : library_)
        if (set.name == wanted) {
            TellPaneInfoKey(this, NameEdit(), "ids_errsamename");
            return false;
        }
    return true;
}

// Renames and removes sets in its own copy of the library. Nothing is stored here: the caller
// takes the copy through Library() after OK, and Cancel discards the edits.
CSequenceManDlg::CSequenceManDlg(wxWindow* parent, std::vector<SequencerSet> library)
    : wxDialog(parent, wxID_ANY, SeqLingo("ids_management"), wxDefaultPosition, wxSize(420, 320),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      library_(std::move(library)) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    list_->AppendColumn(SeqLingo("ids_index"), wxLIST_FORMAT_LEFT, FromDIP(50));
    list_->AppendColumn(SeqLingo("ids_name"), wxLIST_FORMAT_LEFT, FromDIP(300));
    row->Add(list_, 1, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, wxID_EDIT, SeqLingo("ids_rename")), 0, wxEXPAND | wxALL, 2);
    buttons->Add(new wxButton(this, wxID_DELETE, SeqLingo("ids_remove")), 0, wxEXPAND | wxALL, 2);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxEXPAND | wxALL, 2);
    buttons->Add(new wxButton(this, wxID_CANCEL), 0, wxEXPAND | wxALL, 2);
    row->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizer(row);
    // The buttons must exist by now, because Fill ends in EnableButtons, which uses the results of
    // FindWindow without a null test.
    Fill();
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { EnableButtons(); });
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { EnableButtons(); });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
            // Rows are filled in library order, so the row number is also the index into library_.
            if (row < 0 || size_t(row) >= library_.size()) return;
            const wxString old = wxString::FromUTF8(registry::Utf16ToUtf8(library_[size_t(row)].name));
            CSequenceNameDlg dialog(this, library_, old);
            if (dialog.ShowModal() != wxID_OK) return;
            library_[size_t(row)].name = registry::Utf8ToUtf16(dialog.Name().utf8_string());
            list_->SetItem(row, 1, dialog.Name());
        },
        wxID_EDIT);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
            if (row < 0 || size_t(row) >= library_.size()) return;
            library_.erase(library_.begin() + row);
            // Removing a set moves the later ones up, so the list is rebuilt to keep the shown
            // numbers and the row-to-index match right.
            Fill();
        },
        wxID_DELETE);
}

void CSequenceManDlg::Fill() {
    list_->DeleteAllItems();
    for (size_t i = 0; i < library_.size(); ++i) {
        const long row = list_->InsertItem(long(i), wxString::Format("%zu", i + 1));
        list_->SetItem(row, 1, wxString::FromUTF8(registry::Utf16ToUtf8(library_[i].name)));
    }
    EnableButtons();
}

// The list allows several selected rows, while rename and remove act on a single one; with none or
// several selected both buttons are off.
void CSequenceManDlg::EnableButtons() {
    const bool one = list_->GetSelectedItemCount() == 1;
    FindWindow(wxID_EDIT)->Enable(one);
    FindWindow(wxID_DELETE)->Enable(one);
}

CSequencePage::CSequencePage(wxWindow* parent, ICam* camera, const std::u16string& modelName,
                             SettingsStore* store, std::function<void(size_t)> applied)
    : wxPanel(parent), camera_(camera), modelName_(modelName), store_(store), applied_(std::move(applied)) {
    int32_t gain = 0;
    gainFlag_ = camera_ && camera_->query_Feature("issupportgain", &gain) >= 0 && gain != 0;
    TriggerSession& session = AppTriggerSession();
    // CollectSteps leaves exposure and gain of step 0 at 0. Clearing them here as well keeps Apply
    // from taking values left in the session's step 0 for a change of the plan.
    if (!session.sequencerSet.steps.empty()) {
        session.sequencerSet.steps[0].exposure = 0;
        session.sequencerSet.steps[0].gain = 0;
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, wxID_ANY, SeqLingo("ids_type") + ":"), 0, wxALIGN_CENTER_VERTICAL | wxALL,
             4);
    type_ = new wxChoice(this, kSequenceType);
    // The entries must stand in the order of SequencerMode, because the selected index is used as
    // the mode itself.
    type_->Append(SeqLingo("ids_dis"));
    type_->Append(SeqLingo("ids_plan"));
    if (session.sequencerSupported) type_->Append(SeqLingo("ids_hw"));
    // Without the hardware entry there are two choices, so a stored mode of 2 is shown as 1.
    type_->SetSelection(std::clamp<int>(session.sequencerMode, 0, int(type_->GetCount()) - 1));
    top->Add(type_, 1, wxALL, 2);
    top->Add(new wxStaticText(this, wxID_ANY, SeqLingo("ids_number") + ":"), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 4);
    number_ =
        new wxTextCtrl(this, kSequenceNumber, "", wxDefaultPosition, wxSize(50, -1), wxTE_PROCESS_ENTER);
    number_->SetMaxLength(3);
    spin_ = new wxSpinButton(this, kSequenceNumberSpin);
    spin_->SetRange(0, int(kSequencerStepsMax));
    top->Add(number_, 0, wxALL, 2);
    top->Add(spin_, 0, wxALL, 2);
    top->Add(new wxButton(this, kSequencePreset, SeqLingo("ids_preset")), 0, wxALL, 2);
    column->Add(top, 0, wxEXPAND);
    list_ = new CSequenceStepList(this, kSequenceList, wxSize(460, 260), gainFlag_,
                                  [this] { return std::max(0, type_->GetSelection()); });
    column->Add(list_, 1, wxEXPAND | wxALL, 4);
    SetSizer(column);

    // Column shares of the list's width, the exposure column less a margin and the scroll bar.
    const int width = list_->GetClientSize().x > 0 ? list_->GetClientSize().x : FromDIP(460);
    const int less = FromDIP(8) + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    // Column order is fixed by the code below: 0 index, 1 exposure, 2 gain when the camera has it,
    // and the delay last. The shares add up to 100 percent either way, 15 + 40 + 20 + 25 with gain
    // and 20 + 50 + 30 without.
    list_->AddColumn(SeqLingo("ids_index"), false, width * (gainFlag_ ? 15 : 20) / 100);
    list_->AddColumn(SeqLingo("ids_expti"), true, width * (gainFlag_ ? 40 : 50) / 100 - less);
    if (gainFlag_) list_->AddColumn(SeqLingo("ids_gain"), true, width * 20 / 100);
    list_->AddColumn(SeqLingo("ids_delay"), true, width * (gainFlag_ ? 25 : 30) / 100);

    library_ = LoadSequencerLibrary(store_);
    number_->ChangeValue("0");
    if (!session.sequencerSet.steps.empty()) ShowSet(session.sequencerSet);

    number_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ConfirmNumber(true); });
    // Leaving the field takes over a valid number but stays silent about a bad one; Enter is what
    // brings up the message. Skip lets the text control handle its own focus loss.
    number_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        ConfirmNumber(false);
    });
    spin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
        number_->ChangeValue(wxString::Format("%d", event.GetPosition()));
        SetRowCount(event.GetPosition());
    });
    list_->Bind(wxEVT_GRID_CELL_LEFT_DCLICK,
                [this](wxGridEvent& event) { EditCell(event.GetRow(), event.GetCol()); });
    // The cells the chosen type leaves unused turn grey.
    type_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { list_->UpdateCellColours(); });
    Bind(wxEVT_BUTTON, &CSequencePage::OnPresetMenu, this, kSequencePreset);
}

// Replaces what the page shows with a plan; the session and the camera stay untouched until Apply.
// Step 0 shows "current" for exposure and gain, whatever the set holds there. In later steps a 0
// leaves the cell blank, meaning the value is inherited.
void CSequencePage::ShowSet(const SequencerSet& set) {
    const size_t n = set.steps.size();
    number_->ChangeValue(wxString::Format("%zu", n));
    // A set read from the store may have more steps than the spin button's range allows.
    spin_->SetValue(int(std::min<size_t>(n, kSequencerStepsMax)));
    exposures_.assign(n, 0);
    delays_.assign(n, 0);
    // Going through zero rows drops the old plan's texts; otherwise cells that get no text below
    // could keep showing them.
    list_->SetRows(0);
    list_->SetRows(long(n));
    for (size_t i = 0; i < n; ++i) {
        const SequencerStep& step = set.steps[i];
        const long row = long(i);
        delays_[i] = step.delay;
        list_->SetCell(row, DelayColumn(), wxString::FromUTF8(FormatSequencerDelay(step.delay)));
        if (i == 0) {
            list_->SetCell(row, 1, SeqLingo("ids_current"));
            if (gainFlag_) list_->SetCell(row, 2, SeqLingo("ids_current"));
            continue;
        }
        exposures_[i] = step.exposure;
        if (step.exposure) list_->SetCell(row, 1, wxString::FromUTF8(FormatExposureTime(step.exposure)));
        if (gainFlag_ && step.gain) list_->SetCell(row, 2, wxString::Format("%u", step.gain));
    }
}

// Changes the number of steps and keeps those that remain. Going from 3 to 5 adds two steps with
// exposure and delay 0; going back to 3 drops them with their values. exposures_ and delays_ must
// stay as long as the list has rows, since they are indexed by row.
void CSequencePage::SetRowCount(long n) {
    list_->SetRows(n);
    if (n <= 0) {
        exposures_.clear();
        delays_.clear();
        return;
    }
    exposures_.resize(size_t(n), 0);
    delays_.resize(size_t(n), 0);
    list_->SetCell(0, 1, SeqLingo("ids_current"));
    if (gainFlag_) list_->SetCell(0, 2, SeqLingo("ids_current"));
}

// Takes over the typed step count, 0 to 255. A bad entry leaves the rows and the spin button as
// they were, and `tell` decides whether the user hears of it.
void CSequencePage::ConfirmNumber(bool tell) {
    uint32_t n = 0;
    if (!SeqParseUnsigned(number_->GetValue(), &n)) {
        if (tell) TellPaneInfoKey(this, number_, "ids_integerinvalid");
        return;
    }
    if (n > kSequencerStepsMax) {
        if (tell) TellPaneInfoKey(this, number_, "ids_outofrange");
        return;
    }
    spin_->SetValue(int(n));
    if (long(n) != list_->RowCount()) SetRowCount(long(n));
}

void CSequencePage::EditCell(long row, int column) {
    if (!camera_ || row < 0 || row >= list_->RowCount()) return;
    // The delay is tested before the row 0 check below, because it is the one value of step 0 that
    // can be edited.
    if (column == DelayColumn()) {
        CDelayDlg dialog(this);
        if (dialog.ShowModal() != wxID_OK) return;
        delays_[size_t(row)] = dialog.result;
        list_->SetCell(row, column, wxString::FromUTF8(FormatSequencerDelay(dialog.result)));
        return;
    }
    if (row == 0) return;
    if (column == 1) {
        uint32_t minimum = 0, maximum = 0, def = 0, current = 0;
        camera_->get_ExpTimeRange(&minimum, &maximum, &def);
        // The dialog starts from the camera's present exposure, or the default if that cannot be
        // read, not from the value already in the cell.
        if (camera_->get_RealExpoTime(&current) < 0) current = def;
        uint32_t chosen = 0;
        // Both dialogs return a value that goes unconverted into exposures_, so in microseconds;
        // the camera's maximum decides which one opens.
        if (maximum < kSeqLongExposure) {
            CExposureTimeDlg dialog(this, minimum, maximum, current);
            if (dialog.ShowModal() != wxID_OK) return;
            chosen = dialog.result;
        } else {
            CExposureTimeSecDlg dialog(this, minimum, maximum, current);
            if (dialog.ShowModal() != wxID_OK) return;
            chosen = dialog.result;
        }
        // The exact exposure is kept beside the grid, as the cell holds just a formatted text that
        // CollectSteps does not read back.
        exposures_[size_t(row)] = chosen;
        if (chosen) list_->SetCell(row, 1, wxString::FromUTF8(FormatExposureTime(chosen)));
    } else if (column == 2 && gainFlag_) {
        uint16_t minimum = 0, maximum = 0, def = 0, current = 0;
        camera_->get_ExpoAGainRange(&minimum, &maximum, &def);
        if (camera_->get_ExpoAGain(&current) < 0) current = def;
        CGainDlg dialog(this, minimum, maximum, current);
        if (dialog.ShowModal() != wxID_OK) return;
        // Gain has no vector of its own: the cell text is the value, and CollectSteps parses it.
        list_->SetCell(row, 2, wxString::Format("%hu", dialog.result));
    }
}

// Builds the steps from the page and reports the first bad value. With `forApply`, a missing,
// unreadable or zero count succeeds with no steps, which lets a disabled sequencer be applied;
// when saving to the library the same entries are errors. After a false return the set may hold
// the steps collected so far.
bool CSequencePage::CollectSteps(SequencerSet* set, bool forApply) {
    set->steps.clear();
    uint32_t n = 0;
    const bool number = SeqParseUnsigned(number_->GetValue(), &n);
    if (forApply && (!number || n == 0)) return true;
    if (!number) {
        TellPaneInfoKey(this, number_, "ids_integerinvalid");
        return false;
    }
    if (n < 1 || n > kSequencerStepsMax) {
        TellPaneInfoKey(this, number_, "ids_outofrange");
        return false;
    }
    // A count typed but not yet taken over can exceed the rows; the vectors are no longer than the
    // rows, so reading on would run past their end.
    if (list_->RowCount() < long(n)) return false;
    uint32_t minimum = 0, maximum = 0, def = 0;
    camera_->get_ExpTimeRange(&minimum, &maximum, &def);
    uint16_t gainMin = 0, gainMax = 0, gainDef = 0;
    if (gainFlag_) camera_->get_ExpoAGainRange(&gainMin, &gainMax, &gainDef);
    for (uint32_t i = 0; i < n; ++i) {
        SequencerStep step;
        step.delay = delays_[i];
        if (i > 0) {
            step.exposure = exposures_[i];
            if (step.exposure && (step.exposure < minimum || step.exposure > maximum)) {
                ShowExposureOutOfRange(this, list_, minimum, maximum);
                return false;
            }
            // Step 1 needs an exposure of its own because step 0 is stored with 0. That gives each
            // later step something to inherit: 0, 500, 0 is accepted and step 2 runs with 500,
            // while 0, 0, 500 is refused. Gain follows the same rule below.
            if (!step.exposure && i == 1) {
                TellPaneInfoKey(this, list_, "ids_exptimeempty");
                return false;
            }
            if (gainFlag_) {
                wxString text = list_->Cell(long(i), 2);
                text.Trim(true).Trim(false);
                uint32_t gain = 0;
                if (!text.empty() && !SeqParseUnsigned(text, &gain)) {
                    TellPaneInfoKey(this, list_, "ids_inputv");
                    return false;
                }
                // A gain of 0 skips the range test, since it stands for the gain of an earlier
                // step.
                if (gain && (gain < gainMin || gain > gainMax)) {
                    TellPaneInfoKey(this, list_, "ids_outofrange");
                    return false;
                }
                if (!gain && i == 1) {
                    TellPaneInfoKey(this, list_, "ids_inputv");
                    return false;
                }
                step.gain = gain;
            }
        }
        set->steps.push_back(step);
    }
    return true;
}

// Checks the plan first, so a refusal leaves session, camera and store as they were. Without a
// camera there is nothing to apply and the page counts as accepted.
bool CSequencePage::Apply() {
    if (!camera_) return true;
    SequencerSet candidate;
    if (!CollectSteps(&candidate, true)) return false;
    TriggerSession& session = AppTriggerSession();
    const int mode = std::max(0, type_->GetSelection());
    // Must be worked out before the session takes the new mode below, or the two would compare
    // equal.
    const bool modeChanged = mode != session.sequencerMode;
    if (mode != kSequencerDisabled && candidate.steps.empty()) {
        TellPaneInfoKey(this, number_, "ids_inputv");
        return false;
    }
    session.sequencerMode = mode;
    // An unchanged mode and plan are not sent or stored again. A change of mode alone is enough to
    // come in here, so leaving hardware mode reaches the camera and switches its sequencer off.
    if (modeChanged || candidate.steps != session.sequencerSet.steps) {
        if (session.sequencerSupported)
            WriteHardwareSequencer(camera_, candidate, mode == kSequencerHardware);
        session.sequencerSet = candidate;
        // A plan without steps is stored as an empty value, which LoadCurrentSequencerSet reads as
        // no plan.
        if (store_ && !modelName_.empty())
            store_->WriteBinary(
                "Sequencer", SeqValueName(modelName_),
                candidate.steps.empty() ? std::vector<uint8_t>{} : WriteSequencerSets({candidate}));
    }
    StoreSequencerLibrary(store_, library_);
    // Runs after each accepted plan, changed or not, and once the session holds it, so the
    // callback can read the new state there.
    if (applied_) applied_(session.sequencerSet.steps.size());
    return true;
}

void CSequencePage::OnPresetMenu(wxCommandEvent&) {
    wxMenu menu;
    menu.Append(kCmdSequenceSave, SeqLingo("ids_save") + "...");
    menu.Append(kCmdSequenceManage, SeqLingo("ids_management") + "...");
    menu.AppendSeparator();
    for (size_t i = 0; i < library_.size() && i < kSequencerLibraryMax; ++i) {
        wxString name = wxString::FromUTF8(registry::Utf16ToUtf8(library_[i].name));
        // wxWidgets takes a single "&" in a menu label as a shortcut mark; doubled, it shows as
        // the character itself.
        name.Replace("&", "&&");
        menu.Append(kCmdSequenceLoad + int(i), name);
    }
    const int chosen = GetPopupMenuSelectionFromUser(menu, FindWindow(kSequencePreset)->GetPosition());
    if (chosen == kCmdSequenceSave) {
        SaveToLibrary();
    } else if (chosen == kCmdSequenceManage) {
        // The manager starts from the stored library, not from library_. After OK its result is
        // stored and read back, so the menu offers what the store really holds.
        CSequenceManDlg dialog(this, LoadSequencerLibrary(store_));
        if (dialog.ShowModal() != wxID_OK) return;
        StoreSequencerLibrary(store_, dialog.Library());
        library_ = LoadSequencerLibrary(store_);
    } else if (chosen >= kCmdSequenceLoad && size_t(chosen - kCmdSequenceLoad) < library_.size()) {
        // The menu id less kCmdSequenceLoad is the index in library_, matching how the entries
        // were appended.
        ShowSet(library_[size_t(chosen - kCmdSequenceLoad)]);
    }
}

// Adds the page's steps to the library under a new name. The steps are checked before the name is
// asked for, so nobody names a plan that is then refused. The library is stored at once, so the
// new set stays even if the sheet is cancelled. With 32 sets present nothing happens.
void CSequencePage::SaveToLibrary() {
    if (library_.size() >= kSequencerLibraryMax) return;
    SequencerSet set;
    if (!CollectSteps(&set, false)) return;
    CSequenceNameDlg dialog(this, library_, wxString());
    if (dialog.ShowModal() != wxID_OK) return;
    set.name = registry::Utf8ToUtf16(dialog.Name().utf8_string());
    library_.push_back(std::move(set));
    StoreSequencerLibrary(store_, library_);
}

// wxWidgets calls this while the sheet is being created, so the control returned here is the book
// that GetBookCtrl gives later.
wxBookCtrlBase* CTriggerSheet::CreateBookCtrl() {
    return new TabFreeNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxCLIP_CHILDREN | wxBK_DEFAULT);
}

CTriggerSheet::CTriggerSheet(wxWindow* parent, ICam* camera, const std::u16string& modelName,
                             SettingsStore* store, std::function<void(size_t)> sequenceApplied)
    : store_(store), camera_(camera) {
    Create(parent, wxID_ANY, SeqLingo("ids_options"));
    CreateButtons(wxOK | wxCANCEL | wxAPPLY);
    wxBookCtrlBase* book = GetBookCtrl();
    sequence_ = new CSequencePage(book, camera, modelName, store, std::move(sequenceApplied));
    book->AddPage(sequence_, SeqLingo("ids_squ"), true);
    // The I/O page exists just for models that report I/O lines; otherwise ioControl_ stays null
    // and ApplyPages passes over it.
    const ZenvoycamModelV2* model = camera ? camera->query_Model() : nullptr;
    if (model && model->ioctrol > 0) {
        ioControl_ = new CIoControlPage(book, camera, model->ioctrol);
        book->AddPage(ioControl_, SeqLingo("ids_ioctrl"));
    }
    LayoutDialog();
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The handler does not skip the event, so the sheet closes on OK solely when the pages
            // accept; a refused value keeps it open with the user's entries.
            if (ApplyPages()) EndModal(wxID_OK);
        },
        wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ApplyPages(); }, wxID_APPLY);
}

// Puts the page in front, which moves the sequence page from index 0 to 1, and then selects the
// page stored by the last successful apply. The stored index is held to these two: 2, an I/O or
// advanced page, opens the sequence page.
void CTriggerSheet::AddOutputPage(wxWindow* page, const wxString& caption, std::function<bool()> apply) {
    wxBookCtrlBase* book = GetBookCtrl();
    book->InsertPage(0, page, caption);
    outputApply_ = std::move(apply);
    const int stored = store_ ? store_->GetInt("IoControl", "Page", 0) : 0;
    book->SetSelection(size_t(std::clamp(stored, 0, 1)));
    LayoutDialog();
}

// Adds the page when the camera supports at least one of the three features it is tested for. In
// other cases advanced_ stays null and the sheet works without it.
void CTriggerSheet::AddAdvancedPage(UartSettings* uart, std::function<void()> mixChanged) {
    const TriggerSession& session = AppTriggerSession();
    if (!camera_ || !(session.mixSupported || session.uartSupported || session.exposureActiveSupported))
        return;
    wxBookCtrlBase* book = GetBookCtrl();
    advanced_ = new CIoAdvancedPage(book, camera_, store_, uart, std::move(mixChanged));
    book->AddPage(advanced_, SeqLingo("ids_adv"));
    LayoutDialog();
}

// Applies the pages in turn and stops at the first refusal. Pages before it stay applied: if the
// I/O page refuses, the plan has already reached the session and the store. The selected page is
// remembered once they have accepted.
bool CTriggerSheet::ApplyPages() {
    if (outputApply_ && !outputApply_()) return false;
    if (!sequence_->Apply()) return false;
    if (ioControl_ && !ioControl_->Apply()) return false;
    if (advanced_ && !advanced_->Apply()) return false;
    if (store_) store_->WriteInt("IoControl", "Page", GetBookCtrl()->GetSelection());
    return true;
}
