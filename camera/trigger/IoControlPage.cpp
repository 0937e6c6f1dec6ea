// IoControlPage.cpp - the I/O line page: reading a line's settings, the enables, and Apply in order.
#include "camera/trigger/IoControlPage.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

#include "camera/EntryChecks.h"
#include "driver/include/zenvoycam.h"
#include "platform/lingo/Lingo.h"

namespace {

// Control codes: the odd code reads a setting, the even code after it writes it.
constexpr uint32_t kCodeDirections = 1;
// This and the codes below are write codes; ReadInto subtracts kReadOf to read the same setting,
// so 4 writes a GPIO line's direction and 3 reads it. kCodeDirections is already a read code and
// goes to the camera unchanged.
constexpr uint32_t kCodeGpioDir = 4;
constexpr uint32_t kCodeOutputInverter = 8;
constexpr uint32_t kCodeInputActivation = 10;
constexpr uint32_t kCodeDebouncer = 12;
constexpr uint32_t kCodeTriggerDelay = 16;
constexpr uint32_t kCodeCounterSource = 20;
constexpr uint32_t kCodeCounterValue = 22;
constexpr uint32_t kCodeResetCounter = 24;
constexpr uint32_t kCodePwmSource = 30;
constexpr uint32_t kCodeOutputMode = 32;
constexpr uint32_t kCodeStrobeDelayMode = 34;
constexpr uint32_t kCodeStrobeDelayTime = 36;
constexpr uint32_t kCodeStrobeDuration = 38;
constexpr uint32_t kCodeUserValue = 40;
constexpr uint32_t kReadOf = 1;  // a write code less this is its read code

// Bits of the mask Directions returns. Both bits together (3) mark a line whose direction can be
// switched; a single bit marks a fixed one.
constexpr uint32_t kDirectionInput = 0x1;
constexpr uint32_t kDirectionOutput = 0x2;
constexpr uint32_t kDirectionsBoth = kDirectionInput | kDirectionOutput;
// The limits serve twice: for the spin range and hint text built in the constructor and for the
// check in Apply, so field and check agree when one of them changes.
constexpr uint32_t kMaxDebouncerUs = 20000;
constexpr uint32_t kMaxDelayUs = 5000000;
constexpr uint32_t kMinCounterValue = 1;
constexpr uint32_t kMaxCounterValue = 1023;
constexpr uint32_t kMaxUserValue = 7;
// These are positions in the "Output Mode:" list and also the values sent to the camera, so the
// order of that list must not change on its own.
constexpr int kOutputModeStrobe = 2;
constexpr int kOutputModeUser = 3;
constexpr int kOutputModeTimer = 5;
constexpr int kLinesWithGpio1 = 4;
// Line numbers equal positions in "Line Select:": 0 and 1 are the isolated lines, 2 and up are
// GPIO.
constexpr int kFirstGpioLine = 2;
constexpr int kIsolatedOutputLine = 1;

wxString IoLingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

// Adds one grid row of exactly three cells: label, choice, spacer. The first entry is selected at
// once, so GetSelection gives a valid index even if the camera never answers a read.
wxChoice* AddChoice(wxWindow* page, wxFlexGridSizer* grid, const char* label, int id,
                    std::initializer_list<const char*> keys) {
    grid->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    auto* choice = new wxChoice(page, id);
    for (const char* key : keys)
        choice->Append(IoLingo(key));
    choice->SetSelection(0);
    grid->Add(choice, 1, wxEXPAND | wxALL, 2);
    // The grid has three columns and fills them in order; without this empty cell the next row's
    // label would land in the third column.
    grid->AddSpacer(0);
    return choice;
}

// Adds a three-cell row like AddChoice, with the range text in the last cell. An empty range text
// still makes a control, which keeps the columns aligned.
void AddNumber(wxWindow* page, wxFlexGridSizer* grid, const char* label, int id, int spinId, int chars,
               int low, uint32_t high, const wxString& rangeText) {
    grid->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* edit = new wxTextCtrl(page, id, "", wxDefaultPosition, wxSize(90, -1));
    // Limits the typed characters, not the value: 5 characters admit 99999 in the debouncer field,
    // and the range check in WriteField then refuses it.
    edit->SetMaxLength(static_cast<unsigned long>(chars));
    auto* spin = new wxSpinButton(page, spinId);
    spin->SetRange(low, static_cast<int>(high));
    // The spin button moves the text one way only, through ChangeValue, which raises no text
    // event. The captured pointer stays usable because both controls are children of the same
    // page.
    spin->Bind(wxEVT_SPIN,
               [edit](wxSpinEvent& event) { edit->ChangeValue(std::to_string(event.GetPosition())); });
    row->Add(edit, 1, wxALL, 2);
    row->Add(spin, 0, wxALL, 2);
    grid->Add(row, 1, wxEXPAND);
    grid->Add(new wxStaticText(page, wxID_ANY, rangeText), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
}

wxString MicrosecondRange(uint32_t high) {
    return wxString::Format("[0,%u]%s", high, IoLingo("ids_us"));
}

}  // namespace

// Builds the rows, binds the handlers and only then loads values, since SelectLine finds its
// controls by id and uses most of them without a null check. A new field must therefore be added
// before the SelectLine call.
CIoControlPage::CIoControlPage(wxWindow* parent, ICam* camera, uint32_t lines)
    : wxPanel(parent), camera_(camera) {
    auto* grid = new wxFlexGridSizer(3, 2, 4);
    grid->AddGrowableCol(1);
    wxChoice* lineSelect = AddChoice(this, grid, "Line Select:", kIoLineSelect,
                                     {"ids_ioctrlii", "ids_ioctrlio", "ids_ioctrlg0"});
    if (lines >= kLinesWithGpio1) lineSelect->Append(IoLingo("ids_ioctrlg1"));
    AddChoice(this, grid, "GPIO Mode:", kIoGpioMode, {"ids_ioctrlinput", "ids_ioctrloutput"});
    grid->Add(new wxStaticText(this, wxID_ANY, "Format:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    grid->Add(new wxTextCtrl(this, kIoFormat, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY), 1,
              wxEXPAND | wxALL, 2);
    grid->AddSpacer(0);
    AddNumber(this, grid, "Debouncer Time:", kIoDebouncer, kIoDebouncerSpin, 5, 0, kMaxDebouncerUs,
              MicrosecondRange(kMaxDebouncerUs));
    AddChoice(this, grid, "Input Activation:", kIoInputActivation,
              {"ids_ioctrlpo", "ids_ioctrlne", "ids_ioctrlhl", "ids_ioctrlll"});
    AddNumber(this, grid, "Trigger Delay:", kIoTriggerDelay, kIoTriggerDelaySpin, 8, 0, kMaxDelayUs,
              MicrosecondRange(kMaxDelayUs));
    AddChoice(this, grid, "Counter Source:", kIoCounterSource,
              {"ids_ioctrlii", "ids_ioctrlg0", "ids_ioctrlg1"});
    AddNumber(this, grid, "Counter Value:", kIoCounterValue, kIoCounterValueSpin, 4, kMinCounterValue,
              kMaxCounterValue, wxString::Format("[%u,%u]", kMinCounterValue, kMaxCounterValue));
    AddChoice(
        this, grid, "Output Mode:", kIoOutputMode,
        {"ids_ioctrlft", "ids_ioctrlea", "ids_ioctrlsb", "ids_ioctrluo", "ids_ioctrlct", "ids_ioctrlto"});
    AddChoice(this, grid, "Output Inverter:", kIoOutputInverter, {"ids_no", "ids_yes"});
    // Starts on the second entry instead of AddChoice's first; it stays there unless a read from
    // the camera changes it.
    AddChoice(this, grid, "Strobe Delay Mode:", kIoStrobeDelayMode, {"ids_ioctrlpd", "ids_ioctrldl"})
        ->SetSelection(1);
    AddNumber(this, grid, "Strobe Delay Time:", kIoStrobeDelayTime, kIoStrobeDelaySpin, 8, 0, kMaxDelayUs,
              MicrosecondRange(kMaxDelayUs));
    AddNumber(this, grid, "Strobe Duration:", kIoStrobeDuration, kIoStrobeDurationSpin, 8, 0, kMaxDelayUs,
              MicrosecondRange(kMaxDelayUs));
    AddNumber(this, grid, "User Value:", kIoUserValue, kIoUserValueSpin, 1, 0, kMaxUserValue, "");
    grid->Add(new wxStaticText(this, wxID_ANY, "Counter Reset:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    grid->Add(new wxButton(this, kIoCounterReset, "Reset"), 0, wxALL, 2);
    grid->AddSpacer(0);
    AddChoice(this, grid, "PWM Source:", kIoPwmSource, {"ids_ioctrlii", "ids_ioctrlg0", "ids_ioctrlg1"});
    SetSizer(grid);

    // Choosing another line reloads the fields from the camera. Edits to the former line are not
    // written first; that takes Apply.
    lineSelect->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { SelectLine(event.GetSelection()); });
    Choice(kIoGpioMode)->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnModeChanged(); });
    Choice(kIoOutputMode)->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnModeChanged(); });
    FindWindow(kIoCounterReset)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Write(0, kCodeResetCounter, 0);
    });

    // SetSelection raises no choice event, so the first line has to be loaded by hand.
    SelectLine(0);
    ReadInto(0, kCodeCounterValue, kIoCounterValue);
    ReadInto(0, kCodePwmSource, kIoPwmSource);
    ReadInto(0, kCodeCounterSource, kIoCounterSource);
}

// Null when the id belongs to no child or to a control of another kind. ReadInto relies on this to
// tell lists from text fields.
wxChoice* CIoControlPage::Choice(int id) const {
    return dynamic_cast<wxChoice*>(FindWindow(id));
}

uint32_t CIoControlPage::Directions(int line) {
    int32_t directions = 0;
    // A failed query gives 0, a mask with neither direction bit.
    if (camera_->IoControl(static_cast<uint32_t>(line), kCodeDirections, 0, &directions) < 0) return 0;
    return static_cast<uint32_t>(directions);
}

// Takes the write code and reads with the one below it: kCodeDebouncer 12 sends 11. True means
// that the camera answered, not that the value fitted the control; on failure the control is
// untouched.
bool CIoControlPage::ReadInto(uint32_t line, uint32_t code, int id) {
    int32_t value = 0;
    if (camera_->IoControl(line, code - kReadOf, 0, &value) < 0) return false;
    if (wxChoice* choice = Choice(id)) {
        // An index outside the list is ignored and the former selection stays. With four entries,
        // 0 to 3 are taken.
        if (value >= 0 && static_cast<unsigned>(value) < choice->GetCount()) choice->SetSelection(value);
    } else if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id))) {
        // Shown as unsigned, matching WriteField, which casts an unsigned entry to int32_t for the
        // call.
        edit->ChangeValue(std::to_string(static_cast<uint32_t>(value)));
    }
    return true;
}

int32_t CIoControlPage::Write(uint32_t line, uint32_t code, int32_t value) {
    return camera_->IoControl(line, code, value, nullptr);
}

// Settles the direction first, then reads the input and output settings alike, and enables fields
// last, because that step needs both the direction and the output mode just read.
void CIoControlPage::SelectLine(int line) {
    const auto l = static_cast<uint32_t>(line);
    const uint32_t directions = Directions(line);
    wxChoice* gpio = Choice(kIoGpioMode);
    bool input = false;
    if (directions == kDirectionsBoth) {
        gpio->Enable(true);
        // The direction is taken from the list after the read, so the enabled fields match what
        // "GPIO Mode:" shows even when the read fails.
        ReadInto(l, kCodeGpioDir, kIoGpioMode);
        input = gpio->GetSelection() == 0;
    } else {
        input = (directions & kDirectionInput) != 0;
        // A fixed line still shows its direction, but the list is locked so that it can't be
        // changed.
        gpio->SetSelection(input ? 0 : 1);
        gpio->Enable(false);
    }
    dynamic_cast<wxTextCtrl*>(FindWindow(kIoFormat))
        ->ChangeValue(IoLingo(line < kFirstGpioLine ? "ids_ioctrloc" : "ids_ioctrltt"));
    ReadInto(l, kCodeInputActivation, kIoInputActivation);
    ReadInto(l, kCodeDebouncer, kIoDebouncer);
    ReadInto(l, kCodeTriggerDelay, kIoTriggerDelay);
    ReadInto(l, kCodeOutputInverter, kIoOutputInverter);
    const bool modeRead = ReadInto(l, kCodeOutputMode, kIoOutputMode);
    ReadInto(l, kCodeStrobeDelayMode, kIoStrobeDelayMode);
    ReadInto(l, kCodeStrobeDelayTime, kIoStrobeDelayTime);
    ReadInto(l, kCodeStrobeDuration, kIoStrobeDuration);
    ReadInto(l, kCodeUserValue, kIoUserValue);
    // If the output mode can't be read, 0 stands in for it, which enables neither the strobe
    // fields nor the user value.
    EnableFields(input, modeRead ? Choice(kIoOutputMode)->GetSelection() : 0);
}

// Sets every field that depends on direction or mode on each call, so no earlier state lingers.
// For an output in mode 2 the strobe fields are on and the user value off; for an input all output
// fields are off, whatever the mode.
void CIoControlPage::EnableFields(bool input, int outputMode) {
    for (int id : {kIoInputActivation, kIoDebouncer, kIoDebouncerSpin, kIoTriggerDelay, kIoTriggerDelaySpin})
        FindWindow(id)->Enable(input);
    for (int id : {kIoOutputMode, kIoOutputInverter})
        FindWindow(id)->Enable(!input);
    const bool strobe = !input && (outputMode == kOutputModeStrobe || outputMode == kOutputModeTimer);
    for (int id : {kIoStrobeDelayMode, kIoStrobeDelayTime, kIoStrobeDelaySpin, kIoStrobeDuration,
                   kIoStrobeDurationSpin})
        FindWindow(id)->Enable(strobe);
    const bool user = !input && outputMode == kOutputModeUser;
    for (int id : {kIoUserValue, kIoUserValueSpin})
        FindWindow(id)->Enable(user);
}

// A mode change decides the direction by the line alone: the isolated lines keep theirs, a GPIO line
// follows "GPIO Mode:".
void CIoControlPage::OnModeChanged() {
    const int line = Choice(kIoLineSelect)->GetSelection();
    const bool input =
        line < kFirstGpioLine ? line != kIsolatedOutputLine : Choice(kIoGpioMode)->GetSelection() == 0;
    EnableFields(input, Choice(kIoOutputMode)->GetSelection());
}

bool CIoControlPage::WriteField(int id, uint32_t line, uint32_t code, uint32_t low, uint32_t high) {
    wxString text = dynamic_cast<wxTextCtrl*>(FindWindow(id))->GetValue();
    // Trims a local copy, so a field of blanks counts as empty and the camera keeps its present
    // value.
    if (text.Trim(true).Trim(false).empty()) return true;
    uint32_t value = 0;
    // The check comes before the write, so a refused entry never reaches the camera.
    if (!GetDlgItemUIntChecked(this, id, &value, low, high)) return false;
    Write(line, code, static_cast<int32_t>(value));
    return true;
}

// Writes step by step and stops at the first bad field. Settings already written stay in the
// camera, and the next Apply sends them again.
bool CIoControlPage::Apply() {
    const int line = Choice(kIoLineSelect)->GetSelection();
    const auto l = static_cast<uint32_t>(line);
    const uint32_t directions = Directions(line);
    bool output = false;
    if (directions == kDirectionsBoth) {
        output = Choice(kIoGpioMode)->GetSelection() == 1;
        // The direction goes out before the settings that belong to it.
        Write(l, kCodeGpioDir, output ? 1 : 0);
    } else {
        output = (directions & kDirectionOutput) != 0;
    }
    if (output) {
        Write(l, kCodeOutputInverter, Choice(kIoOutputInverter)->GetSelection());
        const int mode = Choice(kIoOutputMode)->GetSelection();
        Write(l, kCodeOutputMode, mode);
        // The strobe and user settings go to line 0 whichever line is selected.
        if (mode == kOutputModeStrobe || mode == kOutputModeTimer) {
            if (!WriteField(kIoStrobeDuration, 0, kCodeStrobeDuration, 0, kMaxDelayUs)) return false;
            if (!WriteField(kIoStrobeDelayTime, 0, kCodeStrobeDelayTime, 0, kMaxDelayUs)) return false;
            // Compares instead of passing the index on, so a list without a selection (-1) is sent
            // as 0.
            Write(0, kCodeStrobeDelayMode, Choice(kIoStrobeDelayMode)->GetSelection() == 1 ? 1 : 0);
        } else if (mode == kOutputModeUser) {
            if (!WriteField(kIoUserValue, 0, kCodeUserValue, 0, UINT32_MAX)) return false;
        }
    } else {
        Write(l, kCodeInputActivation, Choice(kIoInputActivation)->GetSelection());
        if (!WriteField(kIoDebouncer, l, kCodeDebouncer, 0, kMaxDebouncerUs)) return false;
        if (!WriteField(kIoTriggerDelay, l, kCodeTriggerDelay, 0, kMaxDelayUs)) return false;
    }
    // Runs for both directions, after the line's own settings. A counter value of 0 or 1024 is
    // refused here, and the two sources below are then not written.
    if (!WriteField(kIoCounterValue, 0, kCodeCounterValue, kMinCounterValue, kMaxCounterValue)) return false;
    Write(l, kCodePwmSource, Choice(kIoPwmSource)->GetSelection());
    Write(l, kCodeCounterSource, Choice(kIoCounterSource)->GetSelection());
    return true;
}
