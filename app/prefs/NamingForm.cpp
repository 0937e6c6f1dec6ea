// NamingForm - the shared folder, naming and counter controls of the capture pages and dialogs.
#include "app/prefs/NamingForm.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "app/prefs/NamingFolderChecks.h"
#include "capture/CaptureSubfolder.h"
#include "files/CaptureNaming.h"
#include "files/FileTexts.h"
#include "platform/lingo/Utf.h"
#include "platform/picfile/PicFile.h"

namespace {

// Builds the folder, naming and counter controls on a page, fills them from stored values, hands
// back checked values and previews the resulting path. List positions are the stored and exchanged
// values, so the order of each style list is part of its meaning. The owner constructs the form,
// fills it, registers one change callback and calls a sample method itself, because filling raises
// no change events. The sample is a preview only: the folder is made absolute and created by the
// separate folder check.
const char* const kNamingTimeStyles[] = {"yymmddHHMMSS",      "yyyymmddHHMMSS",
                                         "yy-mm-dd-HH-MM-SS", "yyyy-mm-dd-HH-MM-SS",
                                         "yyyymmddHHMMSSsss", "yyyy-mm-dd-HH-MM-SS-sss"};

std::string NamingFormTrim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    // Text of blanks only ends here; substr with npos as its start would throw.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string NamingSubfolderText(const char* pattern, std::initializer_list<const char*> keys) {
    std::string text = pattern;
    // Each pass works on the result of the one before, so the keys stand in the order of the
    // placeholders in the pattern.
    for (const char* key : keys)
        text = FormatOne(text, FileText(key));
    return text;
}

}  // namespace

std::vector<std::string> CaptureSubfolderStyles(bool astronomy) {
    const std::string date = NamingSubfolderText("%s(YYYYMMDD)", {"ids_date"});
    const std::string ymd =
        NamingSubfolderText("%s(YYYY)/%s(MM)/%s(DD)", {"ids_year", "ids_month", "ids_day"});
    // The same index means different things in the two modes: 1 is the date folder here but the
    // target folder in astronomy mode. An index must therefore be used with the mode it was chosen
    // in.
    if (!astronomy) return {FileText("ids_none"), date, ymd};
    const std::string target = FileText("ids_target");
    return {
        FileText("ids_none"), target, date, ymd, target + "/" + date, target + "/" + ymd, date + "/" + target,
        ymd + "/" + target};
}

std::vector<std::string> CaptureNameStyles() {
    std::vector<std::string> styles(std::begin(kNamingTimeStyles), std::end(kNamingTimeStyles));
    // Lands at index 6 after the six time styles, which must equal NamingForm::kCounterStyle. A
    // further time style would shift it, and both the counter and the sample would then react to
    // the wrong entry.
    styles.push_back(FileText("ids_nameformatnnnn"));
    return styles;
}

std::vector<std::string> CaptureFormatList(bool astronomy, bool allowBmp) {
    std::vector<std::string> list;
    std::vector<int> seen;
    for (const PicFileExt* entry = PicFile_ExtFmt(); entry && entry->ext; ++entry) {
        if (std::find(seen.begin(), seen.end(), entry->formatId) != seen.end()) continue;
        // Recorded before the format is examined, so a format id is judged once and is represented
        // by the first extension the table gives for it.
        seen.push_back(entry->formatId);
        const PicFileFormatInfo* info = PicFile_GetFmtInfo(entry->formatId);
        if (!info || info->capability < 64 || !(info->flags & kPicFlagCapture)) continue;
        const std::string ext = Utf16ToUtf8(entry->ext);
        // BMP has its own switch below.
        if (ext == "bmp") continue;
        // The blank after the extension matters: NamingForm::Type cuts the entry there. A format
        // without a second name repeats its extension in the brackets.
        list.push_back(ext + " (" + (info->secondName ? Utf16ToUtf8(info->secondName) : ext) + ")");
    }
    if (astronomy)
        list.push_back("fit (FITS)");
    else if (allowBmp)
        list.push_back("bmp (BMP)");
    return list;
}

std::vector<std::string> RawCaptureFormatList() {
    return {"dng (DNG)", "raw (RAW)"};
}

// The empty result can go straight to NamingForm::ShowSample, which then blanks the sample.
std::string KnownCaptureExtension(const std::string& type, bool astronomy) {
    return CaptureFormatIdOf(type, astronomy) != 0 ? type : std::string();
}

// The form keeps plain pointers to controls owned by the page's windows, and its handlers capture
// `this`. It must therefore stay at one address for as long as those controls can send events. The
// sub-folder and name style lists get their entries here but no selection; Fill sets it.
NamingForm::NamingForm(wxWindow* page, wxSizer* column, bool astronomy, const std::string& target,
                       const std::vector<std::string>& types, const std::string& type, int counterSpin)
    : page_(page), astronomy_(astronomy), target_(target) {
    auto* folderBox = new wxStaticBoxSizer(wxVERTICAL, page, "Directory:");
    wxWindow* box = folderBox->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, 6, 6);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(box, wxID_ANY, "Base:"), 0, wxALIGN_CENTER_VERTICAL);
    folder_ = new wxTextCtrl(box, kFolderEdit);
    grid->Add(folder_, 1, wxEXPAND);
    auto* browse = new wxButton(box, kBrowseButton, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    grid->Add(browse);
    browse_ = browse;
    grid->Add(new wxStaticText(box, wxID_ANY, "Sub:"), 0, wxALIGN_CENTER_VERTICAL);
    subfolder_ = new wxChoice(box, kSubfolderList);
    for (const std::string& style : CaptureSubfolderStyles(astronomy))
        subfolder_->Append(wxString::FromUTF8(style));
    grid->Add(subfolder_, 1, wxEXPAND);
    // Fills the third column, which the browse button takes in the row above.
    grid->AddSpacer(0);
    folderBox->Add(grid, 0, wxALL | wxEXPAND, 6);
    column->Add(folderBox, 0, wxALL | wxEXPAND, 8);

    auto* fileBox = new wxStaticBoxSizer(wxVERTICAL, page, "File:");
    box = fileBox->GetStaticBox();
    grid = new wxFlexGridSizer(2, 6, 6);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(box, wxID_ANY, "Name Format:"), 0, wxALIGN_CENTER_VERTICAL);
    nameStyle_ = new wxChoice(box, kNameStyleList);
    for (const std::string& style : CaptureNameStyles())
        nameStyle_->Append(wxString::FromUTF8(style));
    grid->Add(nameStyle_, 1, wxEXPAND);
    grid->Add(new wxStaticText(box, wxID_ANY, "File Prefix:"), 0, wxALIGN_CENTER_VERTICAL);
    prefix_ = new wxTextCtrl(box, kPrefixEdit);
    grid->Add(prefix_, 1, wxEXPAND);
    grid->Add(new wxStaticText(box, wxID_ANY, "File Type:"), 0, wxALIGN_CENTER_VERTICAL);
    type_ = new wxChoice(box, kTypeList);
    // -1 leaves an empty list without a selection; otherwise the first entry is the fallback when
    // nothing matches.
    int selected = types.empty() ? -1 : 0;
    for (size_t i = 0; i < types.size(); ++i) {
        type_->Append(wxString::FromUTF8(types[i]));
        // Matching by beginning lets a stored "tif" find an entry such as "tiff (TIFF)". The empty
        // test is needed because an empty type would match every entry and select the last one.
        if (!type.empty() && types[i].rfind(type, 0) == 0) selected = int(i);
    }
    type_->SetSelection(selected);
    grid->Add(type_, 1, wxEXPAND);
    if (counterSpin != 0) {
        counter_ = new wxCheckBox(box, kCounterCheck, "The sequence begins with:");
        grid->Add(counter_, 0, wxALIGN_CENTER_VERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        counterStart_ =
            new wxTextCtrl(box, kCounterEdit, "1", wxDefaultPosition, wxSize(page->FromDIP(90), -1));
        row->Add(counterStart_, 0, wxALIGN_CENTER_VERTICAL);
        counterSpin_ = new wxSpinButton(box, counterSpin, wxDefaultPosition, wxDefaultSize,
                                        wxSP_VERTICAL | wxSP_ARROW_KEYS);
        // The up-down holds an int, while the text box beside it may carry a larger unsigned
        // number.
        counterSpin_->SetRange(0, 2147483647);
        row->Add(counterSpin_, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(row);
        counterSpin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) {
            // SetValue raises a text event, so a click on the arrows also reaches the callback
            // given to OnChange.
            counterStart_->SetValue(wxString::Format("%d", event.GetPosition()));
        });
    }
    grid->Add(new wxStaticText(box, wxID_ANY, "Sample:"), 0, wxALIGN_CENTER_VERTICAL);
    sample_ = new wxTextCtrl(box, kSample, wxEmptyString, wxDefaultPosition, wxSize(page->FromDIP(360), -1),
                             wxTE_READONLY);
    grid->Add(sample_, 1, wxEXPAND);
    fileBox->Add(grid, 0, wxALL | wxEXPAND, 6);
    column->Add(fileBox, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);

    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxDirDialog chooser(page_, wxDirSelectorPromptStr, folder_->GetValue(),
                            wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        // SetValue, unlike ChangeValue, sends wxEVT_TEXT, so a chosen folder refreshes the owner
        // like typed text. Cancelling leaves the field alone.
        if (chooser.ShowModal() == wxID_OK) folder_->SetValue(chooser.GetPath());
    });
}

// Every binding holds its own copy of the callback, and a second call adds handlers instead of
// replacing the first ones. The read-only sample is left out, since it is output.
void NamingForm::OnChange(std::function<void()> changed) {
    // counterStart_ is null in a form built without a counter.
    for (wxTextCtrl* edit : {folder_, prefix_, counterStart_})
        if (edit) edit->Bind(wxEVT_TEXT, [changed](wxCommandEvent&) { changed(); });
    for (wxChoice* list : {subfolder_, nameStyle_, type_})
        list->Bind(wxEVT_CHOICE, [changed](wxCommandEvent&) { changed(); });
    if (counter_) counter_->Bind(wxEVT_CHECKBOX, [changed](wxCommandEvent&) { changed(); });
}

void NamingForm::Enable(bool on) {
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{folder_, browse_, subfolder_, nameStyle_, prefix_, type_})
        control->Enable(on);
}

void NamingForm::EnableCounter(bool allowed) {
    if (!counter_) return;
    // Depends on the current name style, so the owner has to call this again after that style
    // changes as well as when `allowed` does.
    const bool on = allowed && NameStyle() == kCounterStyle;
    // The three controls are created together, so the test of counter_ covers the other two.
    for (wxWindow* control : std::initializer_list<wxWindow*>{counter_, counterStart_, counterSpin_})
        control->Enable(on);
}

void NamingForm::Fill(const std::string& folder, int subfolder, int nameStyle, const std::string& prefix) {
    // ChangeValue and SetSelection send no events, so filling does not run the change callback
    // half-way through, with some controls still holding old values.
    folder_->ChangeValue(wxString::FromUTF8(folder));
    // An index from the longer astronomy list is pulled into range: 7 becomes 2 in the three-entry
    // microscope list.
    subfolder_->SetSelection(std::clamp(subfolder, 0, int(subfolder_->GetCount()) - 1));
    nameStyle_->SetSelection(std::clamp(nameStyle, 0, kCounterStyle));
    prefix_->ChangeValue(wxString::FromUTF8(prefix));
}

void NamingForm::FillCounter(bool enabled, uint32_t start) {
    if (!counter_) return;
    counter_->SetValue(enabled);
    counterStart_->ChangeValue(wxString::Format("%u", start));
    // The text keeps the full number while the up-down stops at its limit. For 3000000000 a plain
    // conversion to int would give a negative position.
    counterSpin_->SetValue(int(std::min<uint32_t>(start, 2147483647u)));
}

// Has side effects despite being const: it may create the folder and move the focus. The absolute
// path is only returned; the field keeps what the user typed.
std::string NamingForm::CheckedFolder(wxWindow* page, const SettingsStore& settings) const {
    const std::string folder = QualifyNamingPath(folder_->GetValue().utf8_string(), settings, astronomy_);
    if (folder.empty()) {
        ShowNamingMessage(page, folder_, FileText("ids_invaliddir"), wxICON_WARNING);
        return {};
    }
    return EnsureWritableFolder(page, folder_, folder) ? folder : std::string();
}

bool NamingForm::CheckedPrefix(wxWindow* page, std::string& prefix) const {
    // Written before the check, so the caller's string is changed even when the prefix is refused.
    prefix = NamingFormTrim(prefix_->GetValue().utf8_string());
    if (IsValidFileNamePart(prefix)) return true;
    ShowNamingMessage(page, prefix_, FileText("ids_filenr"), wxICON_INFORMATION);
    return false;
}

int NamingForm::Subfolder() const {
    // No selection (-1) counts as the first entry, so callers can use the result as an index.
    return std::max(0, subfolder_->GetSelection());
}

int NamingForm::NameStyle() const {
    return std::max(0, nameStyle_->GetSelection());
}

std::string NamingForm::Type() const {
    const std::string text = type_->GetStringSelection().utf8_string();
    const size_t blank = text.find(' ');
    // "dng (DNG)" gives "dng"; text without a blank, including the empty text of no selection, is
    // returned whole.
    return blank == 0 || blank == std::string::npos ? text : text.substr(0, blank);
}

bool NamingForm::CounterEnabled() const {
    return counter_ && counter_->GetValue();
}

uint32_t NamingForm::CounterStart() const {
    // Without a counter, numbering starts at 1; an emptied counter box gives 0 instead.
    if (!counterStart_) return 1;
    return uint32_t(std::strtoul(counterStart_->GetValue().utf8_string().c_str(), nullptr, 10));
}

bool NamingForm::SampleFolder(std::string& folder, std::string& prefix) {
    prefix = NamingFormTrim(prefix_->GetValue().utf8_string());
    // Reads the list directly because NameStyle() would turn a missing selection into style 0.
    if (nameStyle_->GetSelection() < 0) {
        sample_->ChangeValue(wxString());
        return false;
    }
    if (!IsValidFileNamePart(prefix)) {
        sample_->ChangeValue(wxString());
        // A change that arrives while the message is up (a queued keystroke) opens no second one.
        if (!refusingPrefix_) {
            refusingPrefix_ = true;
            ShowNamingMessage(page_, prefix_, FileText("ids_filenr"), wxICON_INFORMATION);
            refusingPrefix_ = false;
        }
        return false;
    }
    // Only trimmed, not made absolute, so a relative folder appears in the sample as typed.
    folder = NamingFormTrim(folder_->GetValue().utf8_string());
    folder = astronomy_ ? AppendAstronomySubfolder(folder, Subfolder(), target_, CaptureLocalDate())
                        : AppendDateSubfolder(folder, Subfolder(), CaptureLocalDate());
    return true;
}

void NamingForm::ShowSample(const std::string& extension, const std::string& separator) {
    std::string folder, prefix;
    // Runs before the extension test, so a forbidden prefix is reported even when there is no
    // extension to show.
    if (!SampleFolder(folder, prefix)) return;
    if (extension.empty()) {
        sample_->ChangeValue(wxString());
        return;
    }
    const int style = NameStyle();
    std::string name;
    if (style == kCounterStyle) {
        char number[16];
        // Four digits are a minimum: 7 gives "0007" and 12345 stays "12345". The largest 32-bit
        // value has ten digits and fits the buffer.
        std::snprintf(number, sizeof number, "%04u", CounterEnabled() ? CounterStart() : 1u);
        // The separator appears only between a prefix and a number. Folder "/data", prefix "cell",
        // separator "_", counter 12 and extension "tif" show "/data/cell_0012.tif" when no
        // sub-folder is added.
        name = prefix.empty() ? number : prefix + separator + number;
    } else {
        // Time names follow the prefix directly; the separator is not used here.
        name = prefix + FormatTimeFileName(style, nullptr);
    }
    sample_->ChangeValue(wxString::FromUTF8(folder + "/" + name + "." + extension));
}

void NamingForm::ShowFolderSample() {
    std::string folder, prefix;
    // On false, SampleFolder has already cleared the sample, so no old path stays visible.
    if (SampleFolder(folder, prefix)) sample_->ChangeValue(wxString::FromUTF8(folder));
}
