// OutputPage - the output target of triggered frames and the folder, naming and counter of saved ones.
#include "app/prefs/OutputPage.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/prefs/NamingFolderChecks.h"
#include "capture/CaptureSubfolder.h"
#include "files/SettingsStore.h"
#include "platform/lingo/LingoDialog.h"

namespace {

// Lets the user choose where triggered frames go and, when they are saved, their folder, name
// style, counter and type. The constructor reads the stored choices into members, Init builds the
// controls from them, and Apply checks the form, copies it back to the members and writes the
// settings. Init has to run before the other methods have any effect, since they return early
// while there is no form. RAW captures have a fixed target, so their radio buttons are disabled
// and their form stays usable.
constexpr int kOutputRawKind = 1;

}  // namespace

OutputNamingGroup::OutputNamingGroup(int kind, wxWindow* owner, SettingsStore& settings, bool astronomy,
                                     const std::string& target)
    : kind_(kind), owner_(owner), settings_(settings), astronomy_(astronomy), target_(target) {
    // Stored numbers are clamped, so a damaged setting still selects one of the three targets: 7
    // becomes 2.
    seqMode_ = std::clamp(settings.GetInt("Auto", "seqmode", 0), 0, 2);
    // Without the new trigger sequence there is no "new window" target.
    if (seqMode_ == 1 && settings.GetInt("Settings", "TriggerSeqNew", 0) == 0) seqMode_ = 0;
    prefix_ = settings.GetString("titleext", "title", "");
    // Both modes share this key in "Auto" and differ only in the default style.
    nameStyle_ = std::clamp(settings.GetInt("Auto", "filenameFormat", astronomy ? 0 : 4), 0, 6);
    if (astronomy) {
        folder_ = NamingSectionFolder(settings, "Autoastro");
        // Astronomy mode has eight subfolder choices, microscope mode three, each kept in its own
        // section.
        subdir_ = std::clamp(settings.GetInt("Autoastro", "Subdir", 6), 0, 7);
        type_ = settings.GetString("titleext", "ext", "png");
    } else {
        folder_ = NamingSectionFolder(settings, "Auto");
        subdir_ = std::clamp(settings.GetInt("Auto", "Subdir", 0), 0, 2);
        // RAW has its own stored type, so choosing one doesn't disturb the type of ordinary
        // images.
        type_ = kind == kOutputRawKind ? settings.GetString("titleext", "raw", "dng")
                                       : settings.GetString("titleext", "ext", "tif");
    }
    std::error_code error;
    // The error_code overload reports failure without throwing, so a folder that can't be made
    // doesn't stop the page from opening.
    std::filesystem::create_directories(folder_, error);
}

OutputNamingGroup::~OutputNamingGroup() = default;

void OutputNamingGroup::Init(wxSizer* column) {
    // wxRB_GROUP starts the group; the two buttons created next join it, so one choice clears the
    // others.
    showInVideo_ = new wxRadioButton(owner_, kShowInVideo, "Show in the video window", wxDefaultPosition,
                                     wxDefaultSize, wxRB_GROUP);
    showInWindow_ = new wxRadioButton(owner_, kShowInWindow, "Show in a new window");
    saveToDisk_ = new wxRadioButton(owner_, kSaveToDisk, "Save to disk");
    for (wxRadioButton* radio : {showInVideo_, showInWindow_, saveToDisk_})
        column->Add(radio, 0, wxLEFT | wxTOP, 8);

    std::vector<std::string> types;
    if (kind_ == kOutputRawKind)
        types = astronomy_ ? std::vector<std::string>{"fit (FITS)"} : RawCaptureFormatList();
    else
        types = CaptureFormatList(astronomy_, settings_.GetInt("Auto", "BMP", 0) != 0);
    // type_ is the stored type from the constructor, to be preselected among the types offered for
    // this kind.
    form_ = std::make_unique<NamingForm>(owner_, column, astronomy_, target_, types, type_, kSequenceSpin);
    form_->Fill(folder_, subdir_, nameStyle_, prefix_);
    form_->FillCounter(settings_.GetInt("Sequence", "SeqEnable", 0) != 0,
                       uint32_t(std::max(0, settings_.GetInt("Sequence", "SeqStart", 1))));
    lingo_dialog_controls(owner_, "IDD_AUTO");

    if (kind_ == kOutputRawKind) {
        // RAW captures are always saved: the target cannot be changed.
        saveToDisk_->SetValue(true);
        for (wxRadioButton* radio : {showInVideo_, showInWindow_, saveToDisk_})
            radio->Disable();
    } else {
        // The constructor has already turned mode 1 into 0 in this case, so the hidden button is
        // never the selected one.
        if (settings_.GetInt("Settings", "TriggerSeqNew", 0) == 0) showInWindow_->Hide();
        (seqMode_ == 2 ? saveToDisk_ : seqMode_ == 1 ? showInWindow_ : showInVideo_)->SetValue(true);
    }

    auto changed = [this] {
        UpdatePreview();
        EnableControls();
    };
    // Connected after the form is filled; the two calls at the end of Init set the first preview
    // and enabled state.
    form_->OnChange(changed);
    const std::pair<wxRadioButton*, int> targets[] = {
        {showInVideo_, 0}, {showInWindow_, 1}, {saveToDisk_, 2}};
    // The mode is copied into each handler, as the loop variable is gone by the time a button is
    // clicked.
    for (const auto& [radio, mode] : targets)
        radio->Bind(wxEVT_RADIOBUTTON, [this, mode = mode](wxCommandEvent&) {
            if (kind_ == kOutputRawKind) return;
            seqMode_ = mode;
            EnableControls();
        });
    UpdatePreview();
    EnableControls();
}

void OutputNamingGroup::EnableControls() {
    // Returning here for RAW leaves the form enabled, since those frames are saved whatever
    // seqMode_ holds.
    if (kind_ == kOutputRawKind || !form_) return;
    const bool saving = seqMode_ == 2;
    form_->Enable(saving);
    form_->EnableCounter(saving);
}

void OutputNamingGroup::UpdatePreview() {
    if (!form_) return;
    std::string extension;
    // Astronomy RAW is shown as "fit"; otherwise format id 66 gives "raw" and other ids "dng".
    if (kind_ == kOutputRawKind)
        extension = astronomy_ ? "fit" : CaptureFormatIdOf(form_->Type(), false) == 66 ? "raw" : "dng";
    else
        extension = KnownCaptureExtension(form_->Type(), astronomy_);
    // A type the image writer does not know is saved as FITS in astronomy mode.
    if (extension.empty() && astronomy_) extension = "fit";
    form_->ShowSample(extension);
}

bool OutputNamingGroup::Apply() {
    if (!form_) return true;
    // Folder and prefix are both checked before any member or setting is changed here, so a
    // refusal leaves the earlier choices whole. An empty folder means the check failed.
    const std::string folder = form_->CheckedFolder(owner_, settings_);
    if (folder.empty()) return false;
    std::string prefix;
    if (!form_->CheckedPrefix(owner_, prefix)) return false;
    folder_ = folder;
    subdir_ = form_->Subfolder();
    prefix_ = prefix;
    nameStyle_ = form_->NameStyle();
    // The start number is stored only with the counter style chosen and the counter on; the on/off
    // state needs just the style.
    if (nameStyle_ == NamingForm::kCounterStyle && form_->CounterEnabled())
        settings_.WriteInt("Sequence", "SeqStart",
                           int(std::min<uint32_t>(form_->CounterStart(), 2147483647u)));
    if (nameStyle_ == NamingForm::kCounterStyle)
        settings_.WriteInt("Sequence", "SeqEnable", form_->CounterEnabled() ? 1 : 0);
    type_ = form_->Type();
    // Written for every target. For RAW it puts back the mode read at the start, as the radio
    // handlers never change it.
    settings_.WriteInt("Auto", "seqmode", seqMode_);
    // Folder and naming matter only where frames are saved.
    if (kind_ != kOutputRawKind && seqMode_ != 2) return true;
    const char* section = astronomy_ ? "Autoastro" : "Auto";
    settings_.WriteInt(section, "Subdir", subdir_);
    settings_.WriteString(section, "Path", folder_);
    settings_.WriteString("titleext", "title", prefix_);
    // Goes to "Auto" in astronomy mode as well, matching the constructor's read.
    settings_.WriteInt("Auto", "filenameFormat", nameStyle_);
    if (kind_ == kOutputRawKind) {
        // Astronomy RAW offers a single type, so there is no choice to store.
        if (!astronomy_) settings_.WriteString("titleext", "raw", type_);
    } else if (CaptureFormatIdOf(type_, astronomy_) != 0) {
        // Only a type with a nonzero format id replaces the stored one.
        settings_.WriteString("titleext", "ext", type_);
    }
    return true;
}

COutputPage::COutputPage(wxWindow* parent, int captureFormat, SettingsStore& settings, bool astronomy,
                         const std::string& target)
    : wxPanel(parent, wxID_ANY),
      group_(captureFormat == kOutputRawKind ? 1 : 0, this, settings, astronomy, target) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    group_.Init(column);
    SetSizer(column);
}
