// RecordPages - the recording, automatic-capture and Quick Save pages: their controls, checks and Apply.
#include "app/prefs/RecordPages.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <tuple>
#include <utility>

#include "app/AppState.h"
#include "app/Profile.h"
#include "app/chrome/LookTexts.h"
#include "app/images/ImageFrames.h"
#include "app/prefs/NamingFolderChecks.h"
#include "app/prefs/NamingForm.h"
#include "capture/CaptureSubfolder.h"
#include "capture/RecordNaming.h"
#include "files/ImageDocument.h"
#include "platform/framehub/FramehubDialogs.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// The folder of a section: its Path value trimmed, else the program's folder in the documents folder.
std::string RecordPageFolder(Profile& profile, const char* section) {
    // The shared naming code works on a SettingsStore, so the profile is wrapped for the call.
    ProfileSettingsStore settings(profile);
    std::string folder = NamingSectionFolder(settings, section);
    std::error_code error;
    // A failure lands in error and isn't thrown; the page then still opens with the path shown.
    std::filesystem::create_directories(folder, error);
    return folder;
}

// Builds an edit and its arrows side by side in the given row. The limits bind only the arrows;
// typed text is checked by ReadPageNumber when the page is applied.
PageNumberField AddNumberField(wxWindow* page, wxSizer* row, int editId, int spinId, int low, int high,
                               int value) {
    PageNumberField field;
    field.edit = new wxTextCtrl(page, editId, wxString::Format("%d", value), wxDefaultPosition,
                                wxSize(page->FromDIP(80), -1));
    // Five digits suit limits up to 99999; a field with a higher limit must raise this, as the
    // frame limit does.
    field.edit->SetMaxLength(5);
    row->Add(field.edit, 0, wxALIGN_CENTER_VERTICAL);
    field.spin =
        new wxSpinButton(page, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    field.spin->SetRange(low, high);
    // The text shows value as given, while the arrows need it inside their range, so callers clamp
    // first to keep the two equal.
    field.spin->SetValue(std::clamp(value, low, high));
    // The handler keeps the edit's pointer by value, because field is a local that ends with this
    // function.
    wxTextCtrl* edit = field.edit;
    // SetValue sends wxEVT_TEXT, so an arrow click also reaches the handlers that mark the page as
    // modified.
    field.spin->Bind(wxEVT_SPIN,
                     [edit](wxSpinEvent& e) { edit->SetValue(wxString::Format("%d", e.GetPosition())); });
    row->Add(field.spin, 0, wxALIGN_CENTER_VERTICAL);
    return field;
}

// Looks up the text by its key and passes the field along as the focus window of the message.
void RecordPageMessage(wxWindow* page, wxWindow* focus, const char* key) {
    ShowNamingMessage(page, focus, LookText(key).utf8_string(), wxICON_INFORMATION);
}

// The field's whole number within low..high; nullopt after telling the user.
std::optional<int> ReadPageNumber(wxWindow* page, const PageNumberField& field, int low, int high) {
    const std::string text = field.edit->GetValue().utf8_string();
    // Only digits pass, so "-5" and "1.5" are reported as not whole numbers, not as out of range.
    // At most nine digits means atoi sees 999999999 at the highest, which fits an int.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        RecordPageMessage(page, field.edit, "ids_integerinvalid");
        return std::nullopt;
    }
    const int value = std::atoi(text.c_str());
    // Leading zeros do no harm: "007" is read as 7 before the limits are checked.
    if (value < low || value > high) {
        RecordPageMessage(page, field.edit, "ids_outofrange");
        return std::nullopt;
    }
    return value;
}

// The naming shared by microscope captures and automatic astronomy captures.
void StoreCaptureNaming(Profile& profile, AppState& state, int nameStyle, const std::string& type,
                        const std::string& prefix) {
    // Each value goes to the profile for the next start and to the state for the running program;
    // both must change together.
    profile.WriteString("titleext", "title", prefix);
    profile.WriteInt("Auto", "filenameFormat", nameStyle);
    state.naming.title = prefix;
    state.capture.fileNameFormat = nameStyle;
    // A type with format id 0 in the current mode leaves the stored extension alone, while prefix
    // and name style are still saved.
    if (CaptureFormatIdOf(type, state.astronomy()) != 0) {
        profile.WriteString("titleext", "ext", type);
        state.naming.ext = type;
    }
}

// The index is what the profile's "Ext" and recordContainer hold, 0 for SER, 1 for AVI and 2 for
// MP4, so the order must not change.
const char* const kRecordContainers[] = {"SER", "AVI", "MP4"};

}  // namespace

// Both pointers are null until AddNumberField has filled the field, so this may be called only
// after the page is built.
void PageNumberField::Enable(bool on) const {
    edit->Enable(on);
    spin->Enable(on);
}

// Controls aren't made here; until BuildPage runs, form_ is empty and OnApply does nothing.
CRecordPage::CRecordPage(wxWindow* parent, Profile& profile, AppState& state)
    : CPreferencePage(parent, "ids_record"), profile_(profile), state_(state) {}

CRecordPage::~CRecordPage() = default;

void CRecordPage::BuildPage() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Clamped because it indexes kRecordContainers below: a stored 5 selects MP4 and doesn't read
    // past the array.
    const int container = std::clamp(profile_.GetInt("Record", "Ext", 0), 0, 2);
    form_ = std::make_unique<NamingForm>(
        this, column, true, state_.target,
        std::vector<std::string>(std::begin(kRecordContainers), std::end(kRecordContainers)),
        kRecordContainers[container]);
    // The form's lists get clamped indexes too: 0..7 for the subfolder and 0..6 for the name
    // style.
    form_->Fill(
        RecordPageFolder(profile_, "Record"), std::clamp(profile_.GetInt("Record", "Subdir", 6), 0, 7),
        std::clamp(profile_.GetInt("Record", "Format", 4), 0, 6), profile_.GetString("Record", "Title"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    showRename_ = new wxCheckBox(this, kShowRename, "Show the rename dialog");
    showRename_->SetValue(profile_.GetBool("Record", "ShowRenameDlg", false));
    row->Add(showRename_, 1, wxALIGN_CENTER_VERTICAL);
    // The capture engine's own encoder options, which only MP4 files have.
    auto* options = new wxButton(this, kOptions, "Option...");
    options->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { framehub_record_options(this); });
    row->Add(options);
    column->Add(row, 0, wxALL | wxEXPAND, 8);

    auto* limits = new wxStaticBoxSizer(wxVERTICAL, this, "Limit");
    auto* grid = new wxFlexGridSizer(3, 6, 6);
    timeOn_ = new wxCheckBox(this, kTimeLimitCheck, "Time Limit (Second(s)):");
    timeOn_->SetValue(profile_.GetBool("Record", "bLimitTime", false));
    grid->Add(timeOn_, 0, wxALIGN_CENTER_VERTICAL);
    // The same 1..36000 is used for the stored value, the arrows and the check in OnApply; change
    // all three together.
    time_ = AddNumberField(this, grid, kTimeLimit, 1498, 1, 36000,
                           std::clamp(profile_.GetInt("Record", "LimitTime", 60), 1, 36000));
    frameOn_ = new wxCheckBox(this, kFrameLimitCheck, "Frame Limit:");
    frameOn_->SetValue(profile_.GetBool("Record", "bLimitFrame", false));
    grid->Add(frameOn_, 0, wxALIGN_CENTER_VERTICAL);
    frames_ = AddNumberField(this, grid, kFrameLimit, 1114, 1, 1000000,
                             std::clamp(profile_.GetInt("Record", "LimitFrame", 1000), 1, 1000000));
    // 1000000 has seven digits, more than the five AddNumberField allows.
    frames_.edit->SetMaxLength(7);
    limits->Add(grid, 0, wxALL, 6);
    column->Add(limits, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
    SetSizer(column);
    // Called when all controls of the page exist, since it is given the page and works on the
    // controls in it.
    lingo_dialog_controls(this, "IDD_RECORD");

    // The number fields start out matching their check boxes; the handlers below keep them so.
    time_.Enable(timeOn_->GetValue());
    frames_.Enable(frameOn_->GetValue());
    // A change in the form may be a new container, so the sample and the options button are
    // refreshed along with the modified mark.
    form_->OnChange([this] {
        UpdateSample();
        SetModified();
    });
    timeOn_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        time_.Enable(timeOn_->GetValue());
        SetModified();
    });
    frameOn_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        frames_.Enable(frameOn_->GetValue());
        SetModified();
    });
    showRename_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetModified(); });
    // Bound after the fields have their first text, so filling them doesn't count as an edit.
    for (wxTextCtrl* edit : {time_.edit, frames_.edit})
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { SetModified(); });
    UpdateSample();
    // Merely showing this page marks it modified, which enables the sheet's Apply button.
    SetModified();
}

void CRecordPage::UpdateSample() {
    const int container = form_->TypeList()->GetSelection();
    // The list position doubles as the container number, as its entries come from
    // kRecordContainers.
    form_->ShowSample(RecordExtension(container), "-");
    // Found by id because the button is kept in no member. It is enabled for MP4 alone.
    if (wxWindow* options = FindWindow(kOptions)) options->Enable(container == kMp4Container);
}

// Works in two halves: every check first, then the writes. A refusal by folder, limits or title
// returns before anything is stored here, and the sheet stays on this page.
bool CRecordPage::OnApply() {
    // Without a form the page was never built and has nothing to store.
    if (!form_) return true;
    ProfileSettingsStore settings(profile_);
    const std::string folder = form_->CheckedFolder(this, settings);
    if (folder.empty()) return false;
    const bool timeOn = timeOn_->GetValue();
    const bool frameOn = frameOn_->GetValue();
    // Empty means the limit is off, which later decides whether its number is written.
    std::optional<int> time, frames;
    // A limit's text is read only if its box is ticked, so a bad number in a disabled field can't
    // block Apply.
    if (timeOn && !(time = ReadPageNumber(this, time_, 1, 36000))) return false;
    if (frameOn && !(frames = ReadPageNumber(this, frames_, 1, 1000000))) return false;
    std::string title;
    if (!form_->CheckedPrefix(this, title)) return false;
    const int style = form_->NameStyle();
    // No selection gives -1, which is stored as 0, the SER container.
    const int container = std::max(0, form_->TypeList()->GetSelection());
    profile_.WriteString("Record", "Path", folder);
    profile_.WriteString("Record", "Title", title);
    profile_.WriteInt("Record", "ShowRenameDlg", showRename_->GetValue() ? 1 : 0);
    profile_.WriteInt("Record", "Format", style);
    profile_.WriteInt("Record", "Ext", container);
    // With a limit off, its last stored number stays in the profile and returns when the box is
    // ticked again; only the flag below is cleared.
    if (frames) profile_.WriteInt("Record", "LimitFrame", *frames);
    if (time) profile_.WriteInt("Record", "LimitTime", *time);
    profile_.WriteInt("Record", "bLimitFrame", frameOn ? 1 : 0);
    profile_.WriteInt("Record", "bLimitTime", timeOn ? 1 : 0);
    profile_.WriteInt("Record", "Subdir", form_->Subfolder());
    // The same values are copied to the running state, so they count without a restart.
    CaptureSettings& capture = state_.capture;
    capture.recordTitle = title;
    capture.recordFormat = style;
    capture.recordContainer = container;
    capture.useLimitTime = timeOn;
    capture.useLimitFrame = frameOn;
    if (time) capture.limitTime = *time;
    if (frames) capture.limitFrame = *frames;
    capture.recordSubdir = form_->Subfolder();
    // Kept with the trigger settings; the quick-record page sets the same flag and the same
    // profile key.
    state_.trigger.recordRenameDialog = showRename_->GetValue();
    SetModified(false);
    return true;
}

// The numbers are read here, not in BuildPage, and brought within the limits that the fields use
// later.
CBatchRecordPage::CBatchRecordPage(wxWindow* parent, Profile& profile)
    : CPreferencePage(parent, "ids_batchrecord"),
      profile_(profile),
      number_(profile.GetClamped("BatchRecord", "Number", 10, kLowestNumber, kHighestNumber)),
      interval_(profile.GetClamped("BatchRecord", "Inteval", 10, 0, kLongestInterval)) {}

void CBatchRecordPage::BuildPage() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, 6, 6);
    grid->Add(new wxStaticText(this, wxID_ANY, "Number of videos:"), 0, wxALIGN_CENTER_VERTICAL);
    // number_ is already within the limits, so the text and the arrows start equal.
    numberField_ = AddNumberField(this, grid, kNumber, 1498, kLowestNumber, kHighestNumber, number_);
    grid->Add(new wxStaticText(this, wxID_ANY, "Time inteval (Second(s)):"), 0, wxALIGN_CENTER_VERTICAL);
    // Zero is allowed here, unlike the number of videos, whose lower limit is kLowestNumber.
    intervalField_ = AddNumberField(this, grid, kInterval, 1114, 0, kLongestInterval, interval_);
    column->Add(grid, 0, wxALL, 8);
    SetSizer(column);
    lingo_dialog_controls(this, "IDD_BATCHRECORD");
    // Arrow clicks arrive here as well, because they set the text of the edit.
    for (wxTextCtrl* edit : {numberField_.edit, intervalField_.edit})
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { SetModified(); });
}

bool CBatchRecordPage::OnApply() {
    // The edit pointer is null until BuildPage has run, so it shows whether the page was built.
    if (!numberField_.edit) return true;
    // Both numbers are read before either is written: a good count followed by a bad interval
    // stores neither.
    const std::optional<int> number = ReadPageNumber(this, numberField_, kLowestNumber, kHighestNumber);
    if (!number) return false;
    const std::optional<int> interval = ReadPageNumber(this, intervalField_, 0, kLongestInterval);
    if (!interval) return false;
    profile_.WriteInt("BatchRecord", "Number", *number);
    profile_.WriteInt("BatchRecord", "Inteval", *interval);
    // The members follow the profile, so they hold the applied values and not the ones read at the
    // start.
    number_ = *number;
    interval_ = *interval;
    SetModified(false);
    return true;
}

// Shares the "Record" section of the profile with CRecordPage, using the "QuickRecord" flag of its
// own.
CQuickRecordPage::CQuickRecordPage(wxWindow* parent, Profile& profile, AppState& state)
    : CPreferencePage(parent, "ids_quickrecord"), profile_(profile), state_(state) {}

void CQuickRecordPage::BuildPage() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    enable_ = new wxCheckBox(this, kEnable, "Enable");
    enable_->SetValue(profile_.GetBool("Record", "QuickRecord", false));
    column->Add(enable_, 0, wxALL, 8);
    showRename_ = new wxCheckBox(this, kShowRename, "Show the rename dialog");
    showRename_->SetValue(profile_.GetBool("Record", "ShowRenameDlg", false));
    // The rename choice matters only while quick recording is on; disabling the box keeps its
    // tick.
    showRename_->Enable(enable_->GetValue());
    column->Add(showRename_, 0, wxLEFT | wxBOTTOM, 8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The capture engine's own dialogs name and file quick recordings.
    for (auto [id, label, run] :
         {std::tuple{kFileNameOptions, "File Name Options...", &framehub_record_file_options},
          std::tuple{kDirectoryOptions, "Directory Options...", &framehub_record_dir_options}}) {
        auto* button = new wxButton(this, id, label);
        // The function pointer is copied into the handler, so each button opens its own dialog
        // with this page as parent.
        button->Bind(wxEVT_BUTTON, [this, run](wxCommandEvent&) { run(this); });
        row->Add(button, 0, wxRIGHT, 8);
    }
    column->Add(row, 0, wxLEFT | wxBOTTOM, 8);
    auto* tip = new wxStaticText(
        this, kTip,
        "When Quick Record is enabled, the record wizard will not be shown. When start quick recording:\n"
        "1. The file name and directory will be auto generated according to \"File Name Options\" and "
        "\"Directory Options\";\n"
        "2. The bitrate is equal to the default bitrate (calculated based on video width, height, and frame "
        "rate) multiplied by the bitrate scaling percentage used for the last recording;\n"
        "3. The others (such as the codec, time-lapse, etc) will be the same with the last used.");
    tip->Wrap(FromDIP(520));
    column->Add(tip, 0, wxALL, 8);
    SetSizer(column);
    lingo_dialog_controls(this, "IDD_RECORD");
    enable_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // Follows the main box at once, while the profile and the state wait for OnApply.
        showRename_->Enable(enable_->GetValue());
        SetModified();
    });
    showRename_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetModified(); });
}

bool CQuickRecordPage::OnApply() {
    // enable_ is null until the page is built.
    if (!enable_) return true;
    // Stored even while the box is disabled, so the rename choice survives switching quick
    // recording off. Nothing on this page can be invalid, so it never refuses.
    profile_.WriteInt("Record", "ShowRenameDlg", showRename_->GetValue() ? 1 : 0);
    profile_.WriteInt("Record", "QuickRecord", enable_->GetValue() ? 1 : 0);
    state_.trigger.recordRenameDialog = showRename_->GetValue();
    state_.microscope.quickRecord = enable_->GetValue();
    SetModified(false);
    return true;
}

// The capture format is fixed when the sheet opens and is used once, to choose the file types in
// BuildPage.
CAutoastroPage::CAutoastroPage(wxWindow* parent, Profile& profile, AppState& state, int captureFormat)
    : CPreferencePage(parent, "ids_autocapture"),
      profile_(profile),
      state_(state),
      captureFormat_(captureFormat) {}

CAutoastroPage::~CAutoastroPage() = default;

void CAutoastroPage::BuildPage() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Format 1 offers FITS alone; other formats get the astronomy list, asked for without the BMP
    // option.
    const std::vector<std::string> types =
        captureFormat_ == 1 ? std::vector<std::string>{"fit (FITS)"} : CaptureFormatList(true, false);
    form_ = std::make_unique<NamingForm>(this, column, true, state_.target, types,
                                         profile_.GetString("titleext", "ext", "png"));
    // Folder and subfolder come from "Autoastro", while name style and prefix are the ones shared
    // with other captures, as StoreCaptureNaming writes them.
    form_->Fill(RecordPageFolder(profile_, "Autoastro"),
                std::clamp(profile_.GetInt("Autoastro", "Subdir", 6), 0, 7),
                std::clamp(profile_.GetInt("Auto", "filenameFormat", 0), 0, 6),
                profile_.GetString("titleext", "title"));
    // Mode, interval and count are read from the state and not from the profile, in line with
    // OnApply, which puts them only there.
    const CaptureSettings& capture = state_.capture;
    auto* mode = new wxStaticBoxSizer(wxVERTICAL, this, "Capture Mode");
    auto* grid = new wxFlexGridSizer(3, 6, 6);
    // Starts a new radio group that the time-slot button joins.
    everyFrame_ = new wxRadioButton(this, kEveryFrame, "Capture every frame", wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
    grid->Add(everyFrame_, 0, wxALIGN_CENTER_VERTICAL);
    // The grid has three columns, so two empty cells fill this row and the time slot begins the
    // next one.
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    timeSlot_ = new wxRadioButton(this, kTimeSlot, "Time slot(second)");
    grid->Add(timeSlot_, 0, wxALIGN_CENTER_VERTICAL);
    // 86400 seconds make one day; the same limits are checked again in OnApply.
    interval_ = AddNumberField(this, grid, kInterval, 1149, 1, 86400,
                               std::clamp(capture.autoAstroInterval, 1, 86400));
    limit_ = new wxCheckBox(this, kLimitCheck, "Total Images");
    grid->Add(limit_, 0, wxALIGN_CENTER_VERTICAL);
    count_ = AddNumberField(this, grid, kCount, 1167, 1, 99999, std::clamp(capture.autoAstroCount, 1, 99999));
    mode->Add(grid, 0, wxALL, 6);
    column->Add(mode, 0, wxALL | wxEXPAND, 8);
    SetSizer(column);
    lingo_dialog_controls(this, "IDD_AUTO");

    everyFrame_->SetValue(capture.autoAstroAll);
    timeSlot_->SetValue(!capture.autoAstroAll);
    limit_->SetValue(capture.autoAstroUseCount);
    // Has to follow the three SetValue calls, as it reads the buttons, and setting them from code
    // sends no event.
    EnableFields();
    // A type the image writer does not know is saved as FITS.
    auto sample = [this] {
        const std::string known = KnownCaptureExtension(form_->Type(), true);
        form_->ShowSample(known.empty() ? std::string("fit") : known);
    };
    form_->OnChange([this, sample] {
        sample();
        SetModified();
    });
    // Both buttons call the same handler, which looks only at the resulting state.
    for (wxRadioButton* radio : {everyFrame_, timeSlot_})
        radio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            EnableFields();
            SetModified();
        });
    limit_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        EnableFields();
        SetModified();
    });
    for (wxTextCtrl* edit : {interval_.edit, count_.edit})
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { SetModified(); });
    sample();
    // As on the recording page, showing the page is enough to enable Apply.
    SetModified();
}

void CAutoastroPage::EnableFields() {
    // The interval belongs to the time-slot mode and the count to its check box; the two are
    // independent, so every frame may be captured up to a total.
    interval_.Enable(!everyFrame_->GetValue());
    count_.Enable(limit_->GetValue());
}

// Checks folder, needed numbers and prefix in that order and writes only after all have passed.
bool CAutoastroPage::OnApply() {
    if (!form_) return true;
    ProfileSettingsStore settings(profile_);
    const std::string folder = form_->CheckedFolder(this, settings);
    if (folder.empty()) return false;
    const bool every = everyFrame_->GetValue();
    const bool limit = limit_->GetValue();
    std::optional<int> interval, count;
    // Skipped when every frame is captured, so whatever stands in the disabled interval field is
    // ignored; the count is treated alike.
    if (!every && !(interval = ReadPageNumber(this, interval_, 1, 86400))) return false;
    if (limit && !(count = ReadPageNumber(this, count_, 1, 99999))) return false;
    std::string prefix;
    if (!form_->CheckedPrefix(this, prefix)) return false;
    profile_.WriteString("Autoastro", "Path", folder);
    profile_.WriteInt("Autoastro", "Subdir", form_->Subfolder());
    // Writes the naming that the Quick Save page also uses, so a change here is seen there.
    StoreCaptureNaming(profile_, state_, form_->NameStyle(), form_->Type(), prefix);
    // Mode, interval and count stay with the running program.
    CaptureSettings& capture = state_.capture;
    capture.autoAstroSubdir = form_->Subfolder();
    capture.autoAstroAll = every;
    capture.autoAstroUseCount = limit;
    // An unused count or interval keeps its earlier value in the state and is shown again when the
    // page is next built.
    if (count) capture.autoAstroCount = *count;
    if (interval) capture.autoAstroInterval = *interval;
    SetModified(false);
    return true;
}

// Folder and rename flag belong to "QuickSave"; the rest of the naming is shared with other
// captures.
CQuickSavePage::CQuickSavePage(wxWindow* parent, Profile& profile, AppState& state)
    : CPreferencePage(parent, "ids_quicksave"), profile_(profile), state_(state) {}

CQuickSavePage::~CQuickSavePage() = default;

void CQuickSavePage::BuildPage() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The profile's "BMP" flag is passed to the list of types; the astronomy argument is false, as
    // this page is for microscope mode.
    form_ = std::make_unique<NamingForm>(this, column, false, state_.target,
                                         CaptureFormatList(false, profile_.GetBool("Auto", "BMP", false)),
                                         profile_.GetString("titleext", "ext", "tif"));
    form_->Fill(RecordPageFolder(profile_, "QuickSave"),
                std::clamp(profile_.GetInt("Auto", "Subdir", 0), 0, 2),
                std::clamp(profile_.GetInt("Auto", "filenameFormat", 4), 0, 6),
                profile_.GetString("titleext", "title"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "RAW File Type:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    rawType_ = new wxChoice(this, kRawTypeList);
    // Holds a bare extension, while the list's entries may carry more text after it.
    const std::string raw = profile_.GetString("titleext", "raw", "dng");
    for (const std::string& type : RawCaptureFormatList()) {
        rawType_->Append(wxString::FromUTF8(type));
        // rfind with position 0 tests only the start of the entry, so a stored extension matches
        // its longer label. The entry was just appended, so its index is the count less one.
        if (type.rfind(raw, 0) == 0) rawType_->SetSelection(int(rawType_->GetCount()) - 1);
    }
    // A stored type that matches no entry falls back to the first, so the list doesn't open
    // without a selection.
    if (rawType_->GetSelection() < 0) rawType_->SetSelection(0);
    row->Add(rawType_);
    column->Add(row, 0, wxALL, 8);
    showRename_ = new wxCheckBox(this, kShowRename, "Show the rename dialog");
    showRename_->SetValue(profile_.GetBool("QuickSave", "ShowRenameDlg", false));
    column->Add(showRename_, 0, wxLEFT | wxBOTTOM, 8);
    auto* tip = new wxStaticText(
        this, kTip,
        "1. The above settings will be applied to \"Quick Save\" menu and the corresponding button in the "
        "toolbar. When calling \"Quick Save\", images will be saved quickly according to the above settings "
        "in the specified directory.\n"
        "2. If RGB48 is selected, the image will always be saved as a tif or png file because only tif and "
        "png support RGB48.");
    tip->Wrap(FromDIP(520));
    column->Add(tip, 0, wxALL, 8);
    SetSizer(column);
    lingo_dialog_controls(this, "IDD_BATCHSAVE");

    // The RAW type has no part in the sample name, so changing it only marks the page modified.
    auto sample = [this] { form_->ShowSample(KnownCaptureExtension(form_->Type(), false)); };
    form_->OnChange([this, sample] {
        sample();
        SetModified();
    });
    rawType_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SetModified(); });
    showRename_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetModified(); });
    // Unlike the recording pages, this one isn't marked modified on opening; Apply waits for a
    // real change.
    sample();
}

// Only the folder and the prefix can refuse; both are checked before the first write here.
bool CQuickSavePage::OnApply() {
    if (!form_) return true;
    ProfileSettingsStore settings(profile_);
    const std::string folder = form_->CheckedFolder(this, settings);
    if (folder.empty()) return false;
    std::string prefix;
    if (!form_->CheckedPrefix(this, prefix)) return false;
    profile_.WriteString("QuickSave", "Path", folder);
    profile_.WriteInt("Auto", "Subdir", form_->Subfolder());
    // The running state gets each value right beside its profile entry, so the two don't drift
    // apart.
    state_.capture.autoSubdir = form_->Subfolder();
    profile_.WriteInt("QuickSave", "ShowRenameDlg", showRename_->GetValue() ? 1 : 0);
    state_.general.quickSaveRenameDialog = showRename_->GetValue();
    StoreCaptureNaming(profile_, state_, form_->NameStyle(), form_->Type(), prefix);
    const std::string raw = rawType_->GetStringSelection().utf8_string();
    // An empty selection leaves the stored RAW type untouched.
    if (!raw.empty()) {
        // Keeps the part before the first space, the bare extension that BuildPage compares with.
        // Without a space, find returns npos and substr takes the whole entry.
        const std::string rawExt = raw.substr(0, raw.find(' '));
        profile_.WriteString("titleext", "raw", rawExt);
        state_.naming.raw = rawExt;
    }
    // Reached only when everything is stored, so a refused Apply leaves the page marked as it was.
    SetModified(false);
    return true;
}
