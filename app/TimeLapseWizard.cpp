// TimeLapseWizard - the time-lapse wizard's pages: kind and pace, image naming, and the AVI file.
#include "app/TimeLapseWizard.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/BatchSaveDlg.h"
#include "app/NamingFolderChecks.h"
#include "capture/CaptureSubfolder.h"
#include "files/CaptureNaming.h"
#include "files/FileTexts.h"
#include "files/SettingsStore.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Walks the user through a time-lapse set-up and leaves the result in a shared TimeLapseJob, with
// the choices saved in the settings. The first page picks pace and kind, and its kind radio
// decides whether the image naming page or the AVI page follows. CAutoSheet checks the page being
// left on each forward step and vetoes the step when the page refuses its input. Job path and page
// settings are written after a page's checks have passed. The index into this table is both the
// stored name format and the style given to FormatTimeFileName, so the order matters.
const char* const kWizardTimeStyles[] = {"yymmddHHMMSS",      "yyyymmddHHMMSS",
                                         "yy-mm-dd-HH-MM-SS", "yyyy-mm-dd-HH-MM-SS",
                                         "yyyymmddHHMMSSsss", "yyyy-mm-dd-HH-MM-SS-sss"};

std::string WizardTrim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    // Text of blanks alone ends here, because substr would throw on a start of npos. For "  ab "
    // the first kept index is 2 and the last is 3, so two characters are taken.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string WizardCutAtFirstSpace(const std::string& text) {
    // Turns a list entry into its bare type: "dng (DNG)" has its blank at 3 and gives "dng". Text
    // without a blank, or starting with one, comes back whole.
    const size_t blank = text.find(' ');
    return blank == 0 || blank == std::string::npos ? text : text.substr(0, blank);
}

// A whole number of the text, false when the text is not one.
bool WizardParseInt(const wxString& text, long& value) {
    // ToLong accepts the text only when all of it is a number, so " 12 " gives 12 after the strip,
    // while "12a" and an empty box fail.
    return text.Strip(wxString::both).ToLong(&value);
}

// An edit with an up-down control beside it that steps its number within min..max.
wxSpinButton* WizardSpinFor(wxWindow* parent, int id, wxTextCtrl* edit, int min, int max) {
    auto* spin =
        new wxSpinButton(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    spin->SetRange(min, max);
    long value = 0;
    // The arrows start at the edit's number brought into range, or at min when it is not a number:
    // "45" with 1..30 starts at 30. The edit's own text stays as it is until an arrow is used.
    spin->SetValue(WizardParseInt(edit->GetValue(), value) ? int(std::clamp<long>(value, min, max)) : min);
    // The handler keeps a bare pointer to the edit, so the edit must live as long as the spin
    // button; the callers here give both the same parent window.
    spin->Bind(wxEVT_SPIN,
               [edit](wxSpinEvent& event) { edit->SetValue(wxString::Format("%d", event.GetPosition())); });
    return spin;
}

}  // namespace

// Builds the page from the job's present values, so the job must be filled from the settings
// beforehand. The handlers are bound after the controls exist, and a last UpdateEnabling sets the
// greying that fits the loaded values.
CAutoStep1Page::CAutoStep1Page(CAutoSheet* sheet, TimeLapseJob& job, SettingsStore& settings)
    : wxWizardPage(sheet), sheet_(sheet), job_(job), settings_(settings) {
    auto* kindBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "File Type");
    image_ = new wxRadioButton(kindBox->GetStaticBox(), kImageRadio, "Image", wxDefaultPosition,
                               wxDefaultSize, wxRB_GROUP);
    avi_ = new wxRadioButton(kindBox->GetStaticBox(), kAviRadio, "AVI");
    (job_.avi ? avi_ : image_)->SetValue(true);
    kindBox->Add(image_, 0, wxALL, 4);
    kindBox->Add(avi_, 0, wxALL, 4);

    auto* modeBox = new wxStaticBoxSizer(wxVERTICAL, this, "Mode");
    wxWindow* modeParent = modeBox->GetStaticBox();
    // wxRB_GROUP opens a new group here, so the choice of pace is independent of the file type
    // radios above.
    everyFrame_ = new wxRadioButton(modeParent, kEveryFrameRadio, "Capture every frame", wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
    timeSlot_ = new wxRadioButton(modeParent, kTimeSlotRadio, "Time slot(second)");
    (job_.captureAll ? everyFrame_ : timeSlot_)->SetValue(true);
    interval_ = new wxTextCtrl(modeParent, kIntervalEdit, wxString::Format("%d", job_.intervalSeconds));
    // Five characters are just enough for the upper limits, 86400 here and 99999 for the total.
    interval_->SetMaxLength(5);
    intervalSpin_ = WizardSpinFor(modeParent, kIntervalSpin, interval_, 1, 86400);
    limit_ = new wxCheckBox(modeParent, kLimitCheck, "Total Images");
    limit_->SetValue(job_.limitCount);
    total_ = new wxTextCtrl(modeParent, kTotalEdit, wxString::Format("%d", job_.totalImages));
    total_->SetMaxLength(5);
    totalSpin_ = WizardSpinFor(modeParent, kTotalSpin, total_, 1, 99999);
    auto* grid = new wxFlexGridSizer(3, 4, 4);
    grid->Add(everyFrame_, 0, wxALIGN_CENTER_VERTICAL);
    // The grid has three columns; the two spacers fill up the first row so that the time slot
    // radio begins the second.
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->Add(timeSlot_, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(interval_);
    grid->Add(intervalSpin_);
    grid->Add(limit_, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(total_);
    grid->Add(totalSpin_);
    modeBox->Add(grid, 0, wxALL, 4);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(kindBox, 0, wxALL | wxEXPAND, 6);
    sizer->Add(modeBox, 0, wxALL | wxEXPAND, 6);
    SetSizerAndFit(sizer);

    // The job is changed before UpdateEnabling runs, because that method takes the mode from
    // job_.captureAll and not from the radios.
    everyFrame_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        job_.captureAll = true;
        UpdateEnabling();
    });
    timeSlot_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        job_.captureAll = false;
        UpdateEnabling();
    });
    // ExchangeData stores the tick before it looks at the numbers, so job_.limitCount follows the
    // box even when a number is refused with a message. The result is not needed here, as no page
    // is being left.
    limit_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        ExchangeData();
        UpdateEnabling();
    });
    UpdateEnabling();
}

// The interval pair follows the job's mode and the total pair follows the tick box itself. A
// greyed box keeps its text, which ExchangeData still reads.
void CAutoStep1Page::UpdateEnabling() {
    interval_->Enable(!job_.captureAll);
    intervalSpin_->Enable(!job_.captureAll);
    total_->Enable(limit_->GetValue());
    totalSpin_->Enable(limit_->GetValue());
}

// Reads the radio and not job_.avi, which StoreChoices brings up to date only when the page is
// left. Changing the radio therefore changes the next page at once.
wxWizardPage* CAutoStep1Page::GetNext() const {
    if (image_->GetValue()) return sheet_->Step2();
    return sheet_->Step3();
}

// Copies the controls into the job and returns false at the first number that is missing or out of
// range. Fields handled before that point stay changed: with interval "10" and total "abc",
// intervalSeconds becomes 10 and totalImages keeps its old value.
bool CAutoStep1Page::ExchangeData() {
    job_.captureAll = everyFrame_->GetValue();
    job_.limitCount = limit_->GetValue();
    // The interval is checked even while every frame is taken and its box is greyed.
    const struct {
        wxTextCtrl* edit;
        int min, max;
        // A reference to the job's own field, so the loop can store through it although the table
        // and the loop variable are const.
        int32_t& field;
    } fields[] = {{interval_, 1, 86400, job_.intervalSeconds}, {total_, 1, 99999, job_.totalImages}};
    for (const auto& f : fields) {
        long value = 0;
        if (!WizardParseInt(f.edit->GetValue(), value) || value < f.min || value > f.max) {
            char text[256];
            // The limits go in as two ints, minimum first, so the text of "ids_intminmax" has to
            // take them in that order. Text beyond the buffer is cut off.
            std::snprintf(text, sizeof text, FileText("ids_intminmax").c_str(), f.min, f.max);
            // The edit is handed over only while it is enabled, since a greyed control cannot take
            // the focus.
            ShowNamingMessage(this, f.edit->IsEnabled() ? f.edit : nullptr, text, wxICON_WARNING);
            return false;
        }
        f.field = int32_t(value);
    }
    return true;
}

// Called after ExchangeData has succeeded, so the numbers written to the settings are in range.
// The kind stored here also decides which of the two later pages does its work in OnWizardFinish.
void CAutoStep1Page::StoreChoices() {
    job_.avi = !image_->GetValue();
    WriteTimeLapseStep1(settings_, job_);
}

// Takes its starting values from the settings, not from the job; the job is touched only in
// OnWizardFinish. In raw mode the type list and the settings key of the type differ. The final
// UpdateCounterControls sets the greying and fills the first sample.
CAutoStep2Page::CAutoStep2Page(CAutoSheet* sheet, TimeLapseJob& job, SettingsStore& settings, bool rawMode)
    : wxWizardPage(sheet), sheet_(sheet), job_(job), settings_(settings), rawMode_(rawMode) {
    auto* folderBox = new wxStaticBoxSizer(wxVERTICAL, this, "Directory:");
    wxWindow* folderParent = folderBox->GetStaticBox();
    auto* folderGrid = new wxFlexGridSizer(3, 4, 4);
    folderGrid->AddGrowableCol(1);
    folderGrid->Add(new wxStaticText(folderParent, wxID_ANY, "Base:"), 0, wxALIGN_CENTER_VERTICAL);
    folder_ =
        new wxTextCtrl(folderParent, kFolderEdit, wxString::FromUTF8(NamingSectionFolder(settings, "Auto")));
    folderGrid->Add(folder_, 1, wxEXPAND);
    auto* browse = new wxButton(folderParent, wxID_ANY, "...", wxDefaultPosition, wxSize(FromDIP(30), -1));
    folderGrid->Add(browse);
    folderGrid->Add(new wxStaticText(folderParent, wxID_ANY, "Sub:"), 0, wxALIGN_CENTER_VERTICAL);
    // The index of the entry is what is stored as "Subdir" and given to AppendDateSubfolder: 0 for
    // none, 1 for one date folder, 2 for year/month/day. New entries must not shift these numbers.
    subfolder_ = new wxChoice(folderParent, kSubfolderList);
    subfolder_->Append(wxString::FromUTF8(FileText("ids_none")));
    subfolder_->Append(wxString::FromUTF8(FormatOne("%s(YYYYMMDD)", FileText("ids_date"))));
    // The nested calls fill the three %s one by one from the inside out: year, then month, then
    // day.
    subfolder_->Append(wxString::FromUTF8(
        FormatOne(FormatOne(FormatOne("%s(YYYY)/%s(MM)/%s(DD)", FileText("ids_year")), FileText("ids_month")),
                  FileText("ids_day"))));
    // A stored value outside the list is brought back to its nearest end, so 7 selects entry 2.
    subfolder_->SetSelection(std::clamp(settings.GetInt("Auto", "Subdir", 0), 0, 2));
    folderGrid->Add(subfolder_, 1, wxEXPAND);
    folderGrid->AddSpacer(0);
    folderBox->Add(folderGrid, 0, wxALL | wxEXPAND, 4);

    auto* fileBox = new wxStaticBoxSizer(wxVERTICAL, this, "File:");
    wxWindow* fileParent = fileBox->GetStaticBox();
    auto* fileGrid = new wxFlexGridSizer(2, 4, 4);
    fileGrid->AddGrowableCol(1);
    fileGrid->Add(new wxStaticText(fileParent, wxID_ANY, "Name Format:"), 0, wxALIGN_CENTER_VERTICAL);
    nameStyle_ = new wxChoice(fileParent, kNameStyleList);
    for (const char* style : kWizardTimeStyles)
        nameStyle_->Append(style);
    // The counter entry has to come after the time styles, because its position is compared with
    // kCounterStyle. Adding a time style moves it, and the constant would have to move along.
    nameStyle_->Append(wxString::FromUTF8(FileText("ids_nameformatnnnn")));
    nameStyle_->SetSelection(std::clamp(settings.GetInt("Auto", "filenameFormat", 4), 0, kCounterStyle));
    fileGrid->Add(nameStyle_, 1, wxEXPAND);
    fileGrid->Add(new wxStaticText(fileParent, wxID_ANY, "File Prefix:"), 0, wxALIGN_CENTER_VERTICAL);
    prefix_ = new wxTextCtrl(fileParent, kPrefixEdit,
                             wxString::FromUTF8(settings.GetString("titleext", "title", "")));
    fileGrid->Add(prefix_, 1, wxEXPAND);
    fileGrid->Add(new wxStaticText(fileParent, wxID_ANY, "File Type:"), 0, wxALIGN_CENTER_VERTICAL);
    type_ = new wxChoice(fileParent, kTypeList);
    const std::vector<std::string> types =
        rawMode ? std::vector<std::string>{"dng (DNG)", "raw (RAW)"}
                : CaptureFormatList(false, settings.GetInt("Auto", "BMP", 0) != 0);
    // Raw and image types are stored under separate keys, so a choice made in one mode does not
    // replace that of the other.
    const std::string stored =
        rawMode ? settings.GetString("titleext", "raw", "dng") : settings.GetString("titleext", "ext", "tif");
    int selected = types.empty() ? -1 : 0;
    // The first entry is the fallback, and -1 stands for an empty list. In raw mode a stored "raw"
    // does not fit "dng (DNG)" but fits the second entry, so 1 is selected.
    for (size_t i = 0; i < types.size(); ++i) {
        type_->Append(wxString::FromUTF8(types[i]));
        // The stored type selects the last entry that begins with it.
        if (!stored.empty() && types[i].rfind(stored, 0) == 0) selected = int(i);
    }
    type_->SetSelection(selected);
    fileGrid->Add(type_, 1, wxEXPAND);
    counter_ = new wxCheckBox(fileParent, kCounterCheck, "The sequence begins with:");
    counter_->SetValue(settings.GetInt("Auto", "SeqEnable", 0) != 0);
    fileGrid->Add(counter_, 0, wxALIGN_CENTER_VERTICAL);
    // The start number is kept at zero or above, both by the control's range and by the max on the
    // stored value, since it is later converted to unsigned.
    counterStart_ =
        new wxSpinCtrl(fileParent, kCounterEdit, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                       wxSP_ARROW_KEYS, 0, 2147483647, std::max(0, settings.GetInt("Auto", "SeqStart", 1)));
    fileGrid->Add(counterStart_, 1, wxEXPAND);
    fileBox->Add(fileGrid, 0, wxALL | wxEXPAND, 4);

    auto* sampleRow = new wxBoxSizer(wxHORIZONTAL);
    sampleRow->Add(new wxStaticText(this, wxID_ANY, "Sample:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    sample_ = new wxTextCtrl(this, kSample, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(360), -1),
                             wxTE_READONLY);
    sampleRow->Add(sample_, 1, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(folderBox, 0, wxALL | wxEXPAND, 6);
    sizer->Add(fileBox, 0, wxLEFT | wxRIGHT | wxEXPAND, 6);
    sizer->Add(sampleRow, 0, wxALL | wxEXPAND, 6);
    SetSizerAndFit(sizer);

    // Setting the chosen folder raises the edit's text event, which renews the sample; no separate
    // call is needed.
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxDirDialog chooser(this, wxDirSelectorPromptStr, folder_->GetValue(), wxDD_DEFAULT_STYLE);
        if (chooser.ShowModal() == wxID_OK) folder_->SetValue(chooser.GetPath());
    });
    // Bound after all the controls exist, because UpdateSample reads nearly every one of them and
    // writes to sample_.
    for (wxTextCtrl* edit : {folder_, prefix_})
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateSample(); });
    // The spin event covers the arrows and the text event covers typing, so the sample follows
    // both ways of changing the number.
    counterStart_->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { UpdateSample(); });
    counterStart_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateSample(); });
    for (wxChoice* list : {subfolder_, type_})
        list->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateSample(); });
    // A change of style goes through UpdateCounterControls, which may grey the counter and then
    // renews the sample itself.
    nameStyle_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateCounterControls(); });
    counter_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateSample(); });
    UpdateCounterControls();
}

wxWizardPage* CAutoStep2Page::GetPrev() const {
    return sheet_->Step1();
}

void CAutoStep2Page::UpdateCounterControls() {
    const bool counter = nameStyle_->GetSelection() == kCounterStyle;
    counter_->Enable(counter);
    counterStart_->Enable(counter);
    UpdateSample();
}

// Builds an example of the full file name from the controls as they stand, without checking the
// folder or storing anything. It is called on each change, so half-typed input must give an empty
// or partial sample and not a message.
void CAutoStep2Page::UpdateSample() {
    const std::string type = WizardCutAtFirstSpace(type_->GetStringSelection().utf8_string());
    const int style = nameStyle_->GetSelection();
    const std::string prefix = WizardTrim(prefix_->GetValue().utf8_string());
    // No selected style or an unusable prefix empties the sample; the message about the prefix
    // waits until OnWizardFinish.
    if (style < 0 || !IsValidFileNamePart(prefix)) {
        sample_->ChangeValue(wxString());
        return;
    }
    const std::string folder =
        AppendDateSubfolder(WizardTrim(folder_->GetValue().utf8_string()),
                            std::max(0, subfolder_->GetSelection()), CaptureLocalDate());
    // A type the image writer does not know shows the folder alone.
    if (!rawMode_ && CaptureFormatIdOf(type, false) == 0) {
        sample_->ChangeValue(wxString::FromUTF8(folder));
        return;
    }
    std::string name;
    if (style == kCounterStyle) {
        char counter[16];
        // Pads to at least four digits: 7 gives "0007" and 12345 stays "12345". An unticked box
        // shows "0001". The largest start has ten digits, which fits the buffer.
        std::snprintf(counter, sizeof counter, "%04u",
                      counter_->GetValue() ? unsigned(counterStart_->GetValue()) : 1u);
        name = counter;
    } else {
        name = FormatTimeFileName(style, nullptr);
    }
    // The prefix and the name are joined with nothing between them: folder "/p", prefix "m",
    // counter 7 and type "tif" give "/p/m0007.tif".
    sample_->ChangeValue(wxString::FromUTF8(folder + "/" + prefix + name + "." + type));
}

// Checks folder and prefix first and writes job and settings only once both pass, so a refused
// page leaves them as they were. With the AVI kind chosen it accepts at once and stores nothing.
bool CAutoStep2Page::OnWizardFinish() {
    if (job_.avi) return true;
    const std::string folder = QualifyNamingPath(folder_->GetValue().utf8_string(), settings_, false);
    if (folder.empty()) {
        ShowNamingMessage(this, folder_, FileText("ids_invaliddir"), wxICON_WARNING);
        return false;
    }
    if (!EnsureWritableFolder(this, folder_, folder)) return false;
    const std::string prefix = WizardTrim(prefix_->GetValue().utf8_string());
    if (!IsValidFileNamePart(prefix)) {
        ShowNamingMessage(this, prefix_, FileText("ids_filenr"), wxICON_INFORMATION);
        return false;
    }
    // For images the path is the base folder alone; the date subfolder travels separately as
    // "Subdir". The AVI page puts a complete file name into the same field.
    job_.path = folder;
    // A list without a selection reports -1, which is stored as 0.
    const int subfolder = std::max(0, subfolder_->GetSelection());
    const int style = std::max(0, nameStyle_->GetSelection());
    if (style == kCounterStyle) {
        job_.counterEnabled = counter_->GetValue();
        // The start number is taken over only with the box ticked, so unticking it keeps the last
        // "SeqStart" for a later run. The tick itself is stored in both cases.
        if (job_.counterEnabled) {
            job_.counterStart = uint32_t(std::max(0, counterStart_->GetValue()));
            settings_.WriteInt("Auto", "SeqStart", int(job_.counterStart));
        }
        settings_.WriteInt("Auto", "SeqEnable", job_.counterEnabled ? 1 : 0);
    }
    const std::string type = WizardCutAtFirstSpace(type_->GetStringSelection().utf8_string());
    settings_.WriteInt("Auto", "Subdir", subfolder);
    settings_.WriteString("Auto", "Path", folder);
    // The naming choice: prefix, name style and the main or raw file type.
    settings_.WriteString("titleext", "title", prefix);
    settings_.WriteInt("Auto", "filenameFormat", style);
    // An image type whose format id is 0 is not stored, and the earlier "ext" stays in force.
    if (rawMode_)
        settings_.WriteString("titleext", "raw", type);
    else if (CaptureFormatIdOf(type, false) != 0)
        settings_.WriteString("titleext", "ext", type);
    return true;
}

// Shows the job's compression, quality and frame rate, while the file name starts empty and has to
// be given anew on each run.
CAutoStep3Page::CAutoStep3Page(CAutoSheet* sheet, TimeLapseJob& job, SettingsStore& settings)
    : wxWizardPage(sheet), sheet_(sheet), job_(job), settings_(settings) {
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    fileRow->Add(new wxStaticText(this, wxID_ANY, "File:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    file_ = new wxTextCtrl(this, kFileEdit, wxEmptyString, wxDefaultPosition, wxSize(FromDIP(300), -1));
    fileRow->Add(file_, 1, wxEXPAND);
    auto* browse = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxSize(FromDIP(30), -1));
    fileRow->Add(browse);

    auto* compressionBox = new wxStaticBoxSizer(wxVERTICAL, this, "Compression");
    wxWindow* boxParent = compressionBox->GetStaticBox();
    none_ = new wxRadioButton(boxParent, kNoneRadio, "None", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    mjpg_ = new wxRadioButton(boxParent, kMjpgRadio, "MJPG");
    (job_.mjpg ? mjpg_ : none_)->SetValue(true);
    quality_ = new wxTextCtrl(boxParent, kQualityEdit, wxString::Format("%d", job_.quality));
    quality_->SetMaxLength(3);
    qualitySpin_ = WizardSpinFor(boxParent, kQualitySpin, quality_, 1, 100);
    auto* grid = new wxFlexGridSizer(3, 4, 4);
    grid->Add(none_);
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->Add(mjpg_);
    grid->AddSpacer(0);
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(boxParent, wxID_ANY, "Quality (25-100):"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(quality_);
    grid->Add(qualitySpin_);
    compressionBox->Add(grid, 0, wxALL, 4);

    auto* rateRow = new wxBoxSizer(wxHORIZONTAL);
    rateRow->Add(new wxStaticText(this, wxID_ANY, "Frame Rate:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    rate_ = new wxTextCtrl(this, kRateEdit, wxString::Format("%d", job_.frameRate));
    rate_->SetMaxLength(2);
    rateRow->Add(rate_);
    rateRow->Add(WizardSpinFor(this, kRateSpin, rate_, 1, 30));
    rateRow->Add(new wxStaticText(this, wxID_ANY, "(FPS)"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(fileRow, 0, wxALL | wxEXPAND, 6);
    sizer->Add(compressionBox, 0, wxALL | wxEXPAND, 6);
    sizer->Add(rateRow, 0, wxALL, 6);
    SetSizerAndFit(sizer);

    // The chooser is opened without wxFD_OVERWRITE_PROMPT; OnWizardFinish asks before replacing,
    // which covers typed names as well as chosen ones.
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const wxString filter = "Avi Files|*.avi|" + wxString::FromUTF8(FileText("ids_allfiles")) + "|*.*";
        wxFileDialog chooser(this, wxFileSelectorPromptStr, wxEmptyString, file_->GetValue(), filter,
                             wxFD_SAVE);
        if (chooser.ShowModal() == wxID_OK) file_->SetValue(chooser.GetPath());
    });
    for (wxRadioButton* radio : {none_, mjpg_})
        radio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateEnabling(); });
    UpdateEnabling();
}

wxWizardPage* CAutoStep3Page::GetPrev() const {
    return sheet_->Step1();
}

// Quality matters for MJPG only, so both of its controls are greyed with "None".
void CAutoStep3Page::UpdateEnabling() {
    quality_->Enable(mjpg_->GetValue());
    qualitySpin_->Enable(mjpg_->GetValue());
}

// Tells the two failures apart by their message, not a number or out of range, and changes value
// only on success. For the rate, "abc" gives the first message and "31" the second.
bool CAutoStep3Page::ReadNumber(wxTextCtrl* edit, int min, int max, int32_t& value) {
    long number = 0;
    if (!WizardParseInt(edit->GetValue(), number)) {
        ShowNamingMessage(this, edit, FileText("ids_integerinvalid"), wxICON_INFORMATION);
        return false;
    }
    if (number < min || number > max) {
        ShowNamingMessage(this, edit, FileText("ids_outofrange"), wxICON_INFORMATION);
        return false;
    }
    value = int32_t(number);
    return true;
}

// Checks in order the name, the replacing of an existing file, the folder and the numbers. A false
// at any point keeps the wizard on this page. It does nothing when images were chosen.
bool CAutoStep3Page::OnWizardFinish() {
    if (!job_.avi) return true;
    std::string path = QualifyNamingPath(file_->GetValue().utf8_string(), settings_, false);
    if (path.empty()) {
        ShowNamingMessage(this, file_, FileText("ids_stepdir"), wxICON_WARNING);
        return false;
    }
    // The name is settled before the test below, so that the question is about the file name the
    // job will carry and not the text as typed.
    path = AviTimeLapseFileName(path);
    std::error_code error;
    // With the error_code overload a failed look-up does not throw; it counts as no existing file
    // and asks nothing.
    if (std::filesystem::exists(path, error)) {
        const std::string question = FormatOne(FileText("ids_savedlgreplace"), path);
        if (wxMessageBox(wxString::FromUTF8(question), GetParent()->GetLabel(), wxYES_NO | wxICON_QUESTION,
                         this) != wxYES)
            return false;
    }
    if (!EnsureWritableFolder(this, file_, std::filesystem::path(path).parent_path().string())) return false;
    job_.mjpg = mjpg_->GetValue();
    // Without MJPG the quality box is not read.
    if (job_.mjpg && !ReadNumber(quality_, 25, 100, job_.quality)) return false;
    // A refusal here can leave mjpg and quality already changed in the job, but path and settings
    // are still untouched.
    if (!ReadNumber(rate_, 1, 30, job_.frameRate)) return false;
    job_.path = path;
    settings_.WriteInt("Auto", "Mjpg", job_.mjpg ? 1 : 0);
    // Without MJPG this writes back the quality the job already had, so the earlier number is not
    // lost.
    settings_.WriteInt("Auto", "Quality", job_.quality);
    settings_.WriteInt("Auto", "FrameRate", job_.frameRate);
    return true;
}

// Owns the three pages as child windows and hands each the same job and settings, which must
// outlive the wizard.
CAutoSheet::CAutoSheet(wxWindow* parent, bool rawMode, TimeLapseJob& job, SettingsStore& settings)
    : wxWizard(parent, wxID_ANY, wxString::FromUTF8(FileText("ids_tl"))) {
    // Must come before the pages are made, since their constructors fill the controls from the
    // job.
    ReadTimeLapseChoices(settings, job);
    step1_ = new CAutoStep1Page(this, job, settings);
    step2_ = new CAutoStep2Page(this, job, settings, rawMode);
    step3_ = new CAutoStep3Page(this, job, settings);
    // All three pages are added because the path branches after the first; the page area then has
    // room for the largest of them.
    GetPageAreaSizer()->Add(step1_);
    GetPageAreaSizer()->Add(step2_);
    GetPageAreaSizer()->Add(step3_);
    lingo_dialog(this, "IDD_AUTO");
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &CAutoSheet::OnPageChanging, this);
}

// True when the wizard was finished. After a cancel the job may still hold the first page's
// choices, which are stored on leaving that page, so callers should go by the result.
bool CAutoSheet::Run() {
    return RunWizard(step1_);
}

// Runs for the page being left, on Next as well as on Finish. Going back is let through unchecked,
// so a user can leave a page with unusable input to change an earlier choice.
void CAutoSheet::OnPageChanging(wxWizardEvent& event) {
    if (!event.GetDirection()) return;
    bool accept = true;
    if (event.GetPage() == step1_) {
        // The kind and numbers are stored only after the exchange succeeds; the later pages rely
        // on the stored kind to know whether they apply.
        accept = step1_->ExchangeData();
        if (accept) step1_->StoreChoices();
    } else if (event.GetPage() == step2_) {
        accept = step2_->OnWizardFinish();
    } else if (event.GetPage() == step3_) {
        accept = step3_->OnWizardFinish();
    }
    if (!accept) event.Veto();
}
