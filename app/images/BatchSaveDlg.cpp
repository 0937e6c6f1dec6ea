// BatchSaveDlg.cpp - the Batch Save naming dialog: folder, sub-folder, name style, prefix, type, sample.
#include "app/images/BatchSaveDlg.h"

#include <wx/sizer.h>

#include <algorithm>

#include "app/prefs/NamingFolderChecks.h"
#include "capture/CaptureSubfolder.h"
#include "files/SaveRules.h"
#include "files/SettingsStore.h"
#include "platform/lingo/LingoDialog.h"

// Loads the naming choice from the settings, lets a naming form edit it, and hands the result to
// the caller. The constructor fills the members and the form; OnOK reads the form back into the
// members and stores them, and Naming lays them over the caller's settings. Folder and sub-folder
// style are kept per mode, in "Autoastro" or "Auto", while both modes share the name style,
// counter, prefix and type.
CBatchSaveDlg::CBatchSaveDlg(wxWindow* parent, SettingsStore& settings, bool astronomy,
                             const std::string& target)
    : wxDialog(parent, wxID_ANY, "Batch Save"), settings_(settings), astronomy_(astronomy), target_(target) {
    const char* section = astronomy ? "Autoastro" : "Auto";
    folder_ = NamingSectionFolder(settings, section);
    // The clamp keeps a stored style inside the mode's range: a stored 9 is read as 7 in astronomy
    // mode and as 2 otherwise.
    subfolder_ = std::clamp(settings.GetInt(section, "Subdir", astronomy ? 6 : 0), 0, astronomy ? 7 : 2);
    prefix_ = settings.GetString("titleext", "title", "");
    nameStyle_ = std::clamp(settings.GetInt("Auto", "filenameFormat", astronomy ? 0 : 4), 0,
                            NamingForm::kCounterStyle);
    typeText_ = settings.GetString("titleext", "ext", astronomy ? "png" : "tif");

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    form_ = std::make_unique<NamingForm>(this, sizer, astronomy, target,
                                         CaptureFormatList(astronomy, settings.GetInt("Auto", "BMP", 0) != 0),
                                         typeText_, kCounterSpin);
    form_->Fill(folder_, subfolder_, nameStyle_, prefix_);
    // A negative stored start becomes 0 before the cast, which would turn -1 into 4294967295.
    form_->FillCounter(settings.GetInt("Auto", "SeqEnable", 0) != 0,
                       uint32_t(std::max(0, settings.GetInt("Auto", "SeqStart", 1))));
    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(sizer);
    lingo_dialog(this, "IDD_BATCHSAVE");

    auto changed = [this] {
        form_->EnableCounter(true);
        form_->ShowSample(KnownCaptureExtension(form_->Type(), astronomy_));
    };
    // The handler is attached after the form is filled, so the first sample comes from the direct
    // call below.
    form_->OnChange(changed);
    Bind(wxEVT_BUTTON, &CBatchSaveDlg::OnOK, this, wxID_OK);
    changed();
    CentreOnParent();
}

CBatchSaveDlg::~CBatchSaveDlg() = default;

void CBatchSaveDlg::OnOK(wxCommandEvent&) {
    // Both checks run before any member is assigned; a refused folder or prefix leaves the dialog
    // open.
    const std::string folder = form_->CheckedFolder(this, settings_);
    if (folder.empty()) return;
    std::string prefix;
    if (!form_->CheckedPrefix(this, prefix)) return;
    folder_ = folder;
    subfolder_ = form_->Subfolder();
    prefix_ = prefix;
    nameStyle_ = form_->NameStyle();
    counterEnabled_ = false;
    counterStart_ = 1;
    if (nameStyle_ == NamingForm::kCounterStyle) {
        counterEnabled_ = form_->CounterEnabled();
        if (counterEnabled_) {
            counterStart_ = form_->CounterStart();
            // The setting is a signed int, so a start of 3000000000 is stored as 2147483647 while
            // CounterStart() still returns the full number.
            settings_.WriteInt("Auto", "SeqStart", int(std::min<uint32_t>(counterStart_, 2147483647u)));
        }
        settings_.WriteInt("Auto", "SeqEnable", counterEnabled_ ? 1 : 0);
    }
    typeText_ = form_->Type();
    const char* section = astronomy_ ? "Autoastro" : "Auto";
    settings_.WriteInt(section, "Subdir", subfolder_);
    settings_.WriteString(section, "Path", folder_);
    settings_.WriteString("titleext", "title", prefix_);
    settings_.WriteInt("Auto", "filenameFormat", nameStyle_);
    // A type without a format id is not stored, and Naming makes the same test before it replaces
    // the capture extension.
    if (CaptureFormatIdOf(typeText_, astronomy_) != 0) settings_.WriteString("titleext", "ext", typeText_);
    EndModal(wxID_OK);
}

NamingSettings CBatchSaveDlg::Naming(NamingSettings base) const {
    base.folder = folder_;
    base.prefix = prefix_;
    base.nameStyle = nameStyle_;
    if (CaptureFormatIdOf(typeText_, astronomy_) != 0)
        base.extensions.capture = TitleExtText(typeText_, base.extensions.capture);
    if (astronomy_) {
        const int style = subfolder_;
        const std::string target = target_;
        // Style and target are captured by value so that the function can outlive the dialog. The
        // date is read at each call, so a folder made after midnight gets the new day.
        base.appendAstronomySubfolder = [style, target](const std::string& folder) {
            return AppendAstronomySubfolder(folder, style, target, CaptureLocalDate());
        };
    } else {
        base.dateSubfolder = subfolder_;
    }
    return base;
}
