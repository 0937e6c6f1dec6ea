// TimeLapseWizard - the time-lapse wizard's pages: kind and pace, image naming, and the AVI file.
#include "app/live/TimeLapseWizard.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/prefs/NamingFolderChecks.h"
#include "capture/CaptureSubfolder.h"
#include "files/CaptureNaming.h"
#include "files/FileTexts.h"
#include "files/SettingsStore.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// A whole number of the text, false when the text is not one.
bool WizardParseInt(const wxString& text, long& value) {
    // ToLong takes the whole text or fails, so " 12 " gives 12, while "12a" and an empty box give
    // false.
    return text.Strip(wxString::both).ToLong(&value);
}

// An edit with an up-down control beside it that steps its number within min..max.
wxSpinButton* WizardSpinFor(wxWindow* parent, int id, wxTextCtrl* edit, int min, int max) {
    auto* spin =
        new wxSpinButton(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    spin->SetRange(min, max);
    long value = 0;
    // The control needs a start value within its range even if the box has none: for 1..86400 a
    // text of "0" or "abc" starts it at 1. The box itself is not corrected here; the page's checks
    // deal with it.
    spin->SetValue(WizardParseInt(edit->GetValue(), value) ? int(std::clamp<long>(value, min, max)) : min);
    spin->Bind(wxEVT_SPIN,
               [edit](wxSpinEvent& event) { edit->SetValue(wxString::Format("%d", event.GetPosition())); });
    return spin;
}

}  // namespace

// The page keeps references to the job and the settings, so both must outlive the wizard. The
// controls start from the job's values, which CAutoSheet reads before it makes the pages.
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
    // wxRB_GROUP starts a new group, so choosing a mode does not clear the file type chosen above.
    everyFrame_ = new wxRadioButton(modeParent, kEveryFrameRadio, "Capture every frame", wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
    timeSlot_ = new wxRadioButton(modeParent, kTimeSlotRadio, "Time slot(second)");
    (job_.captureAll ? everyFrame_ : timeSlot_)->SetValue(true);
    interval_ = new wxTextCtrl(modeParent, kIntervalEdit, wxString::Format("%d", job_.intervalSeconds));
    // Five characters are enough for the largest interval, 86400, and for the largest total,
    // 99999.
    interval_->SetMaxLength(5);
    intervalSpin_ = WizardSpinFor(modeParent, kIntervalSpin, interval_, 1, 86400);
    limit_ = new wxCheckBox(modeParent, kLimitCheck, "Total Images");
    limit_->SetValue(job_.limitCount);
    total_ = new wxTextCtrl(modeParent, kTotalEdit, wxString::Format("%d", job_.totalImages));
    total_->SetMaxLength(5);
    totalSpin_ = WizardSpinFor(modeParent, kTotalSpin, total_, 1, 99999);
    auto* grid = new wxFlexGridSizer(3, 4, 4);
    grid->Add(everyFrame_, 0, wxALIGN_CENTER_VERTICAL);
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

    // The handler writes the job first because UpdateEnabling takes the mode from there and not
    // from the radio buttons.
    everyFrame_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        job_.captureAll = true;
        UpdateEnabling();
    });
    timeSlot_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        job_.captureAll = false;
        UpdateEnabling();
    });
    limit_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // The result is not needed: a bad number brings its message, but the check box keeps its
        // new state and UpdateEnabling reads that directly.
        ExchangeData();
        UpdateEnabling();
    });
    UpdateEnabling();
}

void CAutoStep1Page::UpdateEnabling() {
    interval_->Enable(!job_.captureAll);
    intervalSpin_->Enable(!job_.captureAll);
    total_->Enable(limit_->GetValue());
    totalSpin_->Enable(limit_->GetValue());
}

// Decides the route: images go to step 2, AVI to step 3. It reads the radio button because
// job_.avi is set only by StoreChoices, when the page is left, while the wizard may ask for the
// next page earlier.
wxWizardPage* CAutoStep1Page::GetNext() const {
    if (image_->GetValue()) return sheet_->Step2();
    return sheet_->Step3();
}

// Copies the mode, the limit and both numbers into the job, and stops at the first bad number.
// What was copied before it stays: with interval 10 and total 0, intervalSeconds becomes 10 and
// the result is false.
bool CAutoStep1Page::ExchangeData() {
    job_.captureAll = everyFrame_->GetValue();
    job_.limitCount = limit_->GetValue();
    // The interval is checked even while every frame is taken and its box is greyed.
    const struct {
        wxTextCtrl* edit;
        int min, max;
        int32_t& field;
    } fields[] = {{interval_, 1, 86400, job_.intervalSeconds}, {total_, 1, 99999, job_.totalImages}};
    for (const auto& f : fields) {
        long value = 0;
        if (!WizardParseInt(f.edit->GetValue(), value) || value < f.min || value > f.max) {
            char text[256];
            std::snprintf(text, sizeof text, FileText("ids_intminmax").c_str(), f.min, f.max);
            // A greyed box is passed as null, since a disabled control cannot take the focus.
            ShowNamingMessage(this, f.edit->IsEnabled() ? f.edit : nullptr, text, wxICON_WARNING);
            return false;
        }
        // The range check above makes the narrowing from long lossless.
        f.field = int32_t(value);
    }
    return true;
}

// Called by the sheet only after ExchangeData has accepted the page, so the values written are
// within range.
void CAutoStep1Page::StoreChoices() {
    job_.avi = !image_->GetValue();
    WriteTimeLapseStep1(settings_, job_);
}

CAutoStep2Page::CAutoStep2Page(CAutoSheet* sheet, TimeLapseJob& job, SettingsStore& settings, bool rawMode)
    : wxWizardPage(sheet), sheet_(sheet), job_(job), settings_(settings), rawMode_(rawMode) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const std::vector<std::string> types =
        rawMode ? RawCaptureFormatList() : CaptureFormatList(false, settings.GetInt("Auto", "BMP", 0) != 0);
    // The raw and the ordinary type have settings of their own, so a choice made in one mode does
    // not replace that of the other.
    const std::string stored =
        rawMode ? settings.GetString("titleext", "raw", "dng") : settings.GetString("titleext", "ext", "tif");
    form_ = std::make_unique<NamingForm>(this, sizer, false, "NA", types, stored, kCounterSpin);
    // Stored numbers are clamped before they reach the form: a Subdir of 7 becomes 2, and a name
    // style below 0 becomes 0.
    form_->Fill(NamingSectionFolder(settings, "Auto"), std::clamp(settings.GetInt("Auto", "Subdir", 0), 0, 2),
                std::clamp(settings.GetInt("Auto", "filenameFormat", 4), 0, NamingForm::kCounterStyle),
                settings.GetString("titleext", "title", ""));
    form_->FillCounter(settings.GetInt("Auto", "SeqEnable", 0) != 0,
                       uint32_t(std::max(0, settings.GetInt("Auto", "SeqStart", 1))));
    SetSizerAndFit(sizer);
    // Connected after the form is filled, so the callback does not run on a half-filled form. The
    // first sample is therefore made by the direct call below.
    form_->OnChange([this] { UpdateSample(); });
    UpdateSample();
}

CAutoStep2Page::~CAutoStep2Page() = default;

wxWizardPage* CAutoStep2Page::GetPrev() const {
    return sheet_->Step1();
}

void CAutoStep2Page::UpdateSample() {
    form_->EnableCounter(true);
    const std::string type = form_->Type();
    // In raw mode the sample shows one of two extensions: "raw" for the type whose id is 66, "dng"
    // for the others.
    if (rawMode_)
        form_->ShowSample(CaptureFormatIdOf(type, false) == 66 ? "raw" : "dng");
    else if (CaptureFormatIdOf(type, false) != 0)
        form_->ShowSample(type);
    else  // a type the image writer does not know gives no file name
        form_->ShowFolderSample();
}

// Checks the naming page and stores it. The sheet calls this when the user goes forward from the
// page, and a false result keeps the page open.
bool CAutoStep2Page::OnWizardFinish() {
    // An AVI job has its file from step 3, so nothing here applies to it.
    if (job_.avi) return true;
    const std::string folder = form_->CheckedFolder(this, settings_);
    if (folder.empty()) return false;
    std::string prefix;
    // Folder and prefix are both checked before the job is touched, so a refused page leaves job_
    // as it was.
    if (!form_->CheckedPrefix(this, prefix)) return false;
    job_.path = folder;
    const int subfolder = form_->Subfolder();
    const int style = form_->NameStyle();
    // The other name styles leave the counter's job fields and its settings as they are.
    if (style == NamingForm::kCounterStyle) {
        job_.counterEnabled = form_->CounterEnabled();
        if (job_.counterEnabled) {
            job_.counterStart = form_->CounterStart();
            // The setting is a signed int while the counter is unsigned: a start of 3000000000 is
            // stored as 2147483647, but the job keeps the full number.
            settings_.WriteInt("Auto", "SeqStart", int(std::min<uint32_t>(job_.counterStart, 2147483647u)));
        }
        settings_.WriteInt("Auto", "SeqEnable", job_.counterEnabled ? 1 : 0);
    }
    const std::string type = form_->Type();
    settings_.WriteInt("Auto", "Subdir", subfolder);
    settings_.WriteString("Auto", "Path", folder);
    // The naming choice: prefix, name style and the main or raw file type.
    settings_.WriteString("titleext", "title", prefix);
    settings_.WriteInt("Auto", "filenameFormat", style);
    // An ordinary type with id 0 is not stored, so the setting keeps its earlier type.
    if (rawMode_)
        settings_.WriteString("titleext", "raw", type);
    else if (CaptureFormatIdOf(type, false) != 0)
        settings_.WriteString("titleext", "ext", type);
    return true;
}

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
    // Belongs to the group that the button above opens, so exactly one of the two is chosen.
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
    // Two characters are enough for the highest rate, 30.
    rate_->SetMaxLength(2);
    rateRow->Add(rate_);
    rateRow->Add(WizardSpinFor(this, kRateSpin, rate_, 1, 30));
    rateRow->Add(new wxStaticText(this, wxID_ANY, "(FPS)"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(fileRow, 0, wxALL | wxEXPAND, 6);
    sizer->Add(compressionBox, 0, wxALL | wxEXPAND, 6);
    sizer->Add(rateRow, 0, wxALL, 6);
    SetSizerAndFit(sizer);

    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const wxString filter = "Avi Files|*.avi|" + wxString::FromUTF8(FileText("ids_allfiles")) + "|*.*";
        // The chooser has no overwrite prompt. The question is asked in OnWizardFinish instead,
        // where it covers typed paths too and uses the final file name.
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

// The quality applies to MJPG only, so its box and spin control follow that radio button.
void CAutoStep3Page::UpdateEnabling() {
    quality_->Enable(mjpg_->GetValue());
    qualitySpin_->Enable(mjpg_->GetValue());
}

// Reads a whole number within min..max, both included. `value` is written only on success, so
// after a message the job keeps its earlier number. Text that is no number and a number out of
// range have separate messages.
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

bool CAutoStep3Page::OnWizardFinish() {
    // An image job is complete after step 2 and needs no file from this page.
    if (!job_.avi) return true;
    std::string path = QualifyNamingPath(file_->GetValue().utf8_string(), settings_, false);
    if (path.empty()) {
        ShowNamingMessage(this, file_, FileText("ids_stepdir"), wxICON_WARNING);
        return false;
    }
    // The final name is made before the existence test, so the question is about the file that the
    // job will use.
    path = AviTimeLapseFileName(path);
    std::error_code error;
    // With an error_code a failed lookup counts as "not there" and does not throw. The folder
    // check further down still follows.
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
    if (!ReadNumber(rate_, 1, 30, job_.frameRate)) return false;
    // The path is set only after all the checks have passed, so a refusal leaves the job's earlier
    // path in place.
    job_.path = path;
    settings_.WriteInt("Auto", "Mjpg", job_.mjpg ? 1 : 0);
    settings_.WriteInt("Auto", "Quality", job_.quality);
    settings_.WriteInt("Auto", "FrameRate", job_.frameRate);
    return true;
}

CAutoSheet::CAutoSheet(wxWindow* parent, bool rawMode, TimeLapseJob& job, SettingsStore& settings)
    : wxWizard(parent, wxID_ANY, wxString::FromUTF8(FileText("ids_tl"))) {
    // Must come before the pages are made, as their constructors fill the controls from the job.
    ReadTimeLapseChoices(settings, job);
    step1_ = new CAutoStep1Page(this, job, settings);
    step2_ = new CAutoStep2Page(this, job, settings, rawMode);
    step3_ = new CAutoStep3Page(this, job, settings);
    // The route depends on the file type, so no single chain of pages contains all three. Adding
    // each to the sizer lets the wizard allow for the largest.
    GetPageAreaSizer()->Add(step1_);
    GetPageAreaSizer()->Add(step2_);
    GetPageAreaSizer()->Add(step3_);
    lingo_dialog(this, "IDD_AUTO");
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &CAutoSheet::OnPageChanging, this);
}

// True when the user finishes, false on Cancel. Pages left with Next have by then already written
// to the job and the settings, so a Cancel does not undo them and the job counts only after true.
bool CAutoSheet::Run() {
    return RunWizard(step1_);
}

void CAutoSheet::OnPageChanging(wxWizardEvent& event) {
    // Going back is allowed with bad input, and nothing is stored then.
    if (!event.GetDirection()) return;
    bool accept = true;
    if (event.GetPage() == step1_) {
        accept = step1_->ExchangeData();
        if (accept) step1_->StoreChoices();
    } else if (event.GetPage() == step2_) {
        // The Finish button sends this event as well, so the last page is checked and stored
        // before the wizard closes.
        accept = step2_->OnWizardFinish();
    } else if (event.GetPage() == step3_) {
        accept = step3_->OnWizardFinish();
    }
    // The veto keeps the current page open for the user to correct it.
    if (!accept) event.Veto();
}
