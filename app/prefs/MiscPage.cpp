// MiscPage.cpp - building the options tree of the Misc page and moving its options to the profile.
#include "app/prefs/MiscPage.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "app/AppState.h"
#include "app/FrameMessage.h"
#include "app/LibraryApi.h"
#include "app/MainFrame.h"
#include "app/Profile.h"
#include "app/chrome/InterfaceStyles.h"
#include "app/chrome/LookTexts.h"
#include "app/live/VideoFrame.h"
#include "camera/CameraGroupSwitches.h"
#include "camera/CameraPane.h"
#include "camera/ExposureGroup.h"
#include "controls/WindowMessages.h"
#include "imaging/multi/ModuleSiblingFile.h"
#include "measure/layers/LengthUnits.h"
#include "platform/framehub/ProgramModule.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

wxString MiscPair(const char* first, const char* second) {
    return LookText(first) + " (" + LookText(second) + ")";
}

namespace {

constexpr int kMiscTreeId = 1187;

wxString MiscRangeLabel(const char* key, const char* format, double low, double high, double def) {
    return LookText(key) + " (" + LookText("ids_range") + ":[" + wxString::Format(format, low) + ", " +
           wxString::Format(format, high) + "], " + LookText("ids_default") + ":" +
           wxString::Format(format, def) + ")";
}

// A whole integer: decimal, or hexadecimal after "0x"; false when anything follows the number.
bool ReadTreeInteger(const wxString& text, bool allowHex, long& value) {
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    const std::string digits = trimmed.utf8_string();
    if (digits.empty()) return false;
    size_t start = digits[0] == '-' || digits[0] == '+' ? 1 : 0;
    const bool hex = allowHex && digits.size() > start + 1 && digits[start] == '0' &&
                     (digits[start + 1] == 'x' || digits[start + 1] == 'X');
    char* end = nullptr;
    errno = 0;
    value = std::strtol(digits.c_str(), &end, hex ? 16 : 10);
    return end != digits.c_str() && *end == '\0' && errno == 0;
}

}  // namespace

CMiscPage::CMiscPage(wxWindow* parent, Profile& profile, AppState& state, SetRecentLimit setRecentLimit)
    : CPreferencePage(parent, "ids_misc"),
      profile_(profile),
      state_(state),
      setRecentLimit_(std::move(setRecentLimit)),
      astronomy_(state.astronomy()) {
    splashExists_ = FindModuleSiblingFile(ProgramFolder(), ProgramBaseName(), ".dis").has_value();
    focusNew_ = profile_.GetBool("Settings", "FousNew", true);
    remindSave_ = profile_.GetBool("Settings", "RemindSaveNotSft", true);
    splash_ = profile_.GetBool("Settings", "SplashWnd", true);
    screenSaver_ = profile_.GetBool("Settings", "ScreenSaver", true);
    fullScreenToolbar_ = profile_.GetBool("Settings", "FullScreenToolbar", true);
    fullScreenFit_ = profile_.GetBool("Settings", "FullScreenFitWindow", false);
    triggerSeqNew_ = profile_.GetBool("Settings", "TriggerSeqNew", false);
    clearRecent_ = profile_.GetBool("Settings", "ClearRecentFiles", false);
    saveCurrentDirectory_ = profile_.GetBool("Settings", "SaveCurrentDirectory", true);
    language_ = profile_.GetString("Settings", "LanguageName", "auto");
}

int CMiscPage::StoredGainDisplay() const {
    return profile_.GetClamped("Settings", "GainShow", GainDisplayDefault(), kGainDisplayPercent,
                               kGainDisplayDecibel);
}

void CMiscPage::BuildPage() {
    tree_ = new CTreeOptionsCtrl(this, kMiscTreeId);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(tree_, 1, wxEXPAND | wxALL, 4);
    SetSizer(column);
    Bind(EVT_TREE_OPTION_CHANGED, [this](wxCommandEvent& e) {
        if (e.GetId() == kMiscTreeId) SetModified();
    });
    BuildTree();
}

void CMiscPage::AddProfileCheck(const char* key, wxTreeItemId parent, const char* section, const char* name,
                                int def) {
    checks_.push_back(
        {tree_->InsertCheckItem(LookText(key), parent, profile_.GetInt(section, name, def) != 0), section,
         name});
}

wxTreeItemId CMiscPage::AddRadioGroup(wxTreeItemId parent, const std::vector<wxString>& texts, int checked) {
    for (size_t i = 0; i < texts.size(); ++i)
        tree_->InsertRadioItem(texts[i], parent, int(i) == checked);
    return parent;
}

void CMiscPage::AddProfileRadio(wxTreeItemId parent, const std::vector<wxString>& texts, const char* section,
                                const char* name, int def, int low, int high, int offset, bool inverted) {
    const int stored = profile_.GetClamped(section, name, def, low, high);
    AddRadioGroup(parent, texts, inverted ? 1 - stored : stored - offset);
    radios_.push_back({parent, section, name, offset, inverted});
}

void CMiscPage::BuildTree() {
    const wxTreeItemId root = tree_->GetRootItem();
    const GeneralSettings& general = state_.general;
    if (splashExists_) splashItem_ = tree_->InsertCheckItem(LookText("ids_miscsplash"), root, splash_);
    screenSaverItem_ = tree_->InsertCheckItem(LookText("ids_miscscreensaver"), root, screenSaver_);
    triggerItem_ = tree_->InsertCheckItem(MiscPair("ids_triggerseqnew", "ids_miscte"), root, triggerSeqNew_);
    if (astronomy_) focusNewItem_ = tree_->InsertCheckItem(LookText("ids_fnew"), root, focusNew_);
    if (!astronomy_) {
        whiteBalance_ = tree_->InsertGroupItem(MiscPair("ids_whitebalance", "ids_miscte"), 0, root);
        AddRadioGroup(whiteBalance_, {LookText("ids_temptint"), LookText("ids_rgbgain")},
                      general.rgbGain ? 1 : 0);
        const wxTreeItemId colour =
            tree_->InsertGroupItem(MiscPair("ids_coloradjust", "ids_miscte"), 0, root);
        gamma_ =
            tree_->InsertEditItem(MiscRangeLabel("ids_maxgamma", "%.2f", 1.8, 4.0, 1.8), 0, colour, false);
        tree_->SetItemValueText(
            gamma_,
            wxString::Format("%.2f", profile_.GetClamped("Settings", "MaxGamma", 180, 180, 400) / 100.0));
        const wxTreeItemId cool = tree_->InsertGroupItem(LookText("ids_cool"), 0, root);
        tecMode_ = tree_->InsertGroupItem(LookText("ids_mintectarget"), 0, cool);
        AddRadioGroup(tecMode_, {LookText("ids_tecd"), LookText("ids_tech")},
                      profile_.GetClamped("Settings", "TEC", 0, 0, 1));
        tecMin_ =
            tree_->InsertSpinEditItem(MiscPair("ids_usrv", "ids_ucelsius"), 0, tecMode_, false, -100, 0);
        tree_->SetItemValueText(
            tecMin_, wxString::Format("%d", profile_.GetClamped("Settings", "TECMIN", -50, -100, 0)));
        tecFan_ = tree_->InsertGroupItem(MiscPair("ids_tecfan", "ids_tecam"), 0, cool);
        AddRadioGroup(tecFan_, {MiscPair("ids_yes", "ids_default"), LookText("ids_no")},
                      profile_.GetInt("Settings", "TecFan", 1) ? 0 : 1);
    }
    tempUnit_ = tree_->InsertGroupItem(LookText("ids_tempunit"), 0, root);
    AddRadioGroup(tempUnit_,
                  {MiscPair("ids_celsius", "ids_ucelsius"), MiscPair("ids_fahrenheit", "ids_ufahrenheit")},
                  general.centigrade ? 0 : 1);
    gainShow_ = tree_->InsertGroupItem(LookText("ids_gainshow"), 0, root);
    AddRadioGroup(gainShow_, {LookText("ids_gainpercent"), LookText("ids_gainmul"), LookText("ids_gaindb")},
                  StoredGainDisplay());
    aeSheet_ = tree_->InsertGroupItem(LookText("ids_aeo"), 0, root);
    AddRadioGroup(aeSheet_, {LookText("ids_basic"), LookText("ids_adv")},
                  profile_.GetClamped("Settings", "AeSheet", 1, 0, 1));
    const wxTreeItemId panes = tree_->InsertGroupItem(LookText("ids_miscsidebar"), 0, root);
    if (!astronomy_)
        measurePane_ =
            tree_->InsertCheckItem(LookText("ids_miscsidebarmeasurement"), panes, general.autoMeasurePane);
    foldersPane_ = tree_->InsertCheckItem(LookText("ids_miscsidebarfolders"), panes, general.autoFoldersPane);
    dblclickFolders_ =
        tree_->InsertCheckItem(LookText("ids_miscsidebarbrowse"), panes, general.dblclickFolders);
    cameraPaneStartup_ =
        tree_->InsertCheckItem(LookText("ids_miscsidebarcamerastartup"), panes, general.startupCameraPane);
    AddCameraGroupItems(root);
    const wxTreeItemId interp = tree_->InsertGroupItem(LookText("ids_interp"), 0, root);
    videoInterp_ = tree_->InsertGroupItem(LookText("ids_video"), 0, interp);
    AddRadioGroup(videoInterp_,
                  {MiscPair("ids_auto", "ids_default"), MiscPair("ids_interpnn", "ids_lowestcpu"),
                   MiscPair("ids_bilinear", "ids_highcpu"), MiscPair("ids_bicubic", "ids_highercpu"),
                   LookText("ids_interparea"), MiscPair("ids_interplanczos", "ids_highestcpu")},
                  std::clamp(general.videoInterp, -1, 4) + 1);
    imageInterp_ = tree_->InsertGroupItem(LookText("ids_imag"), 0, interp);
    AddRadioGroup(imageInterp_,
                  {MiscPair("ids_auto", "ids_default"), LookText("ids_interpnn"), LookText("ids_bilinear"),
                   LookText("ids_bicubic"), LookText("ids_interparea"), LookText("ids_interplanczos")},
                  std::clamp(general.imageInterp, -1, 4) + 1);
    const wxTreeItemId queue = tree_->InsertGroupItem(MiscPair("ids_deqdepth", "ids_tecam"), 0, root);
    frontEnd_ =
        tree_->InsertSpinEditItem(MiscRangeLabel("ids_fend", "%.0f", 2, 1024, 4), 0, queue, true, 2, 1024);
    tree_->SetItemValueText(frontEnd_, wxString::Format("%d", general.frontEnd));
    backEnd_ =
        tree_->InsertSpinEditItem(MiscRangeLabel("ids_bend", "%.0f", 2, 1024, 3), 0, queue, true, 2, 1024);
    tree_->SetItemValueText(backEnd_, wxString::Format("%d", general.backEnd));
    AddStitchItems(root);
    AddEdfItems(root);
    if (!astronomy_) {
        const wxTreeItemId exportGroup = tree_->InsertGroupItem(LookText("ids_exportmea"), 0, root);
        AddProfileCheck("ids_exportshowdlg", exportGroup, "ExportOptions", "ShowDlg", 1);
        const wxTreeItemId external = tree_->InsertGroupItem(LookText("ids_external"), 0, root);
        // Programs carry no extension here: the browse dialog lists every file.
        external_ =
            tree_->InsertFileEditItem(LookText("ids_exe"), 0, external, LookText("ids_allfiles") + "|*");
        tree_->SetItemValueText(external_, wxString::FromUTF8(general.external));
    }
    const wxTreeItemId grey = tree_->InsertGroupItem(LookText("ids_toolbargray"), 0, root);
    tree_->EnableCheckItem(tree_->InsertCheckItem(LookText("ids_mean"), grey, true), false);
    const int greyFlags = profile_.GetInt("Settings", "GreyCalibration", 0);
    greySum_ = tree_->InsertCheckItem(LookText("ids_sum"), grey, (greyFlags & 1) != 0);
    greyStdDev_ = tree_->InsertCheckItem(LookText("ids_starddev"), grey, (greyFlags & 2) != 0);
    const wxTreeItemId full = tree_->InsertGroupItem(LookText("ids_fscr"), 0, root);
    fullScreenToolbarItem_ = tree_->InsertCheckItem(LookText("ids_fstbar"), full, fullScreenToolbar_);
    fullScreenFitItem_ = tree_->InsertCheckItem(LookText("ids_fsamd"), full, fullScreenFit_);
    ctrlZoom_ = tree_->InsertGroupItem(LookText("ids_zoom"), 0, root);
    AddRadioGroup(ctrlZoom_, {LookText("ids_zoomnoctrl"), LookText("ids_zoomctrl")},
                  general.ctrlZoom ? 1 : 0);
    if (!astronomy_) {
        const wxTreeItemId tft = tree_->InsertGroupItem(LookText("ids_misctft"), 0, root);
        remindItem_ = tree_->InsertCheckItem(LookText("ids_misctftremind"), tft, remindSave_);
        // Quick Save and the capture forms read it each time they name a file.
        AddProfileCheck("ids_miscbmp", tft, "Auto", "BMP", 0);
        AddProfileCheck("ids_csvutf8", tft, "Settings", "CSVUTF8", 0);
    }
    const wxTreeItemId stamp = tree_->InsertGroupItem(LookText("ids_timestamp"), 0, root);
    AddProfileCheck("ids_timestamptxt", stamp, "Timestamp", "Txt", 0);
    if (!astronomy_) {
        const wxTreeItemId cursor = tree_->InsertGroupItem(LookText("ids_cursor"), 0, root);
        const wxTreeItemId cross = tree_->InsertGroupItem(LookText("ids_cursorcross"), 0, cursor);
        std::vector<wxString> sizes;
        for (const char* key : {"ids_none", "ids_crosssingle", "ids_cross1", "ids_cross3", "ids_cross5",
                                "ids_cross7", "ids_cross9"})
            sizes.push_back(LookText(key));
        AddProfileRadio(cross, sizes, "imgMouse", "hv", -1, -1, 5, -1);
        cursorType_ = tree_->InsertGroupItem(LookText("ids_type"), 0, cursor);
        AddRadioGroup(cursorType_,
                      {LookText("ids_cursorcross"), LookText("ids_cursorcrosshair"),
                       LookText("ids_cursorpoint"), LookText("ids_cursornull")},
                      std::clamp(ExchangeCursorStyle(nullptr), 0, 3));
    }
    uiStyle_ = tree_->InsertGroupItem(LookText("ids_miscuistyle"), 0, root);
    std::vector<wxString> styles;
    for (int code = 0; code < kUiStyleCount; ++code)
        styles.push_back(code == 0 ? wxString::Format(UiStyleDisplayName(0), LookText("ids_default"))
                                   : wxString(UiStyleDisplayName(code)));
    AddRadioGroup(uiStyle_, styles, CurrentUiStyle());
    language_Group_ = tree_->InsertGroupItem(MiscPair("ids_misclang", "ids_miscte"), 0, root);
    std::vector<wxString> languages = {LookText("ids_default")};
    int languageIndex = 0;
    int position = 0;
    for (const LingoLanguage* entry = lingo_list(); entry && entry->code; ++entry) {
        if (!entry->offered) continue;
        ++position;
        const std::string name = Utf16ToUtf8(entry->name);
        const std::string second = entry->name2 ? Utf16ToUtf8(entry->name2) : std::string();
        languages.push_back(wxString::FromUTF8(second.empty() ? name : name + " (" + second + ")"));
        if (languageIndex == 0 && language_ != "auto" && Utf16ToUtf8(entry->code) == language_)
            languageIndex = position;
    }
    AddRadioGroup(language_Group_, languages, languageIndex);
    AddOpenclItems(root);
    const wxTreeItemId privacy = tree_->InsertGroupItem(LookText("ids_miscprivacy"), 0, root);
    recentFiles_ = tree_->InsertSpinEditItem(LookText("ids_miscrecent"), 0, privacy, true, 0, 8);
    tree_->SetItemValueText(recentFiles_, wxString::Format("%d", state_.maxRecentFiles));
    clearRecentItem_ = tree_->InsertCheckItem(LookText("ids_miscclear"), privacy, clearRecent_);
    saveDirectoryItem_ = tree_->InsertCheckItem(LookText("ids_miscrestore"), privacy, saveCurrentDirectory_);
    tree_->ExpandAll();
    tree_->ScrollTo(tree_->GetFirstVisibleItem());
}

wxTreeItemId CMiscPage::FindItem(const wxString& labelPrefix) const {
    std::vector<wxTreeItemId> pending = {tree_->GetRootItem()};
    while (!pending.empty()) {
        const wxTreeItemId parent = pending.back();
        pending.pop_back();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree_->GetFirstChild(parent, cookie); child.IsOk();
             child = tree_->GetNextChild(parent, cookie)) {
            if (tree_->GetItemText(child).StartsWith(labelPrefix)) return child;
            pending.push_back(child);
        }
    }
    return wxTreeItemId();
}

bool CMiscPage::Checked(wxTreeItemId item) const {
    bool checked = false;
    return item.IsOk() && tree_->GetItemChecked(item, checked) && checked;
}

int CMiscPage::RadioIndex(wxTreeItemId parent) const {
    int index = 0;
    wxTreeItemId item;
    return tree_->GetSelectedRadio(parent, index, item) ? index : 0;
}

bool CMiscPage::Failed(wxTreeItemId item, const wxString& text, long icon) {
    tree_->SelectItem(item);
    wxMessageBox(text, wxTheApp->GetAppDisplayName(), wxOK | icon, this);
    return false;
}

bool CMiscPage::SaveCooling() {
    const int mode = RadioIndex(tecMode_);
    profile_.WriteInt("Settings", "TEC", mode);
    if (mode == 0 && g_zenvoycam.DllWritePtr)
        g_zenvoycam.DllWritePtr(nullptr, "mintectarget", -2733, nullptr);
    long value = 0;
    if (!ReadTreeInteger(tree_->GetItemValueText(tecMin_), true, value))
        return Failed(tecMin_, LookText("ids_inputv"), wxICON_INFORMATION);
    if (value < -100 || value > 0) return Failed(tecMin_, LookText("ids_outofrange"), wxICON_WARNING);
    profile_.WriteInt("Settings", "TECMIN", value);
    if (mode == 1 && g_zenvoycam.DllWritePtr)
        g_zenvoycam.DllWritePtr(nullptr, "mintectarget", int32_t(value * 10), nullptr);
    return true;
}

bool CMiscPage::SaveGamma() {
    wxString text = tree_->GetItemValueText(gamma_);
    text.Trim(true).Trim(false);
    const std::string digits = text.utf8_string();
    char* end = nullptr;
    const float number = std::strtof(digits.c_str(), &end);
    if (digits.empty() || *end != '\0') return Failed(gamma_, LookText("ids_inputv"), wxICON_INFORMATION);
    if (number < 1.8f || number > 4.0f) return Failed(gamma_, LookText("ids_outofrange"), wxICON_WARNING);
    profile_.WriteInt("Settings", "MaxGamma", int64_t(number * 100 + 1.1920928955078125e-07f));
    return true;
}

bool CMiscPage::SaveRangedInt(wxTreeItemId item, int min, int max, int& value) {
    long number = 0;
    if (!ReadTreeInteger(tree_->GetItemValueText(item), false, number) || number < min || number > max)
        return Failed(item, LookTextInts("ids_intminmax", min, max), wxICON_WARNING);
    value = int(number);
    return true;
}

bool CMiscPage::SaveExchange() {
    tree_->CommitAndCloseEditor();
    if (astronomy_)
        focusNew_ = Checked(focusNewItem_);
    else
        remindSave_ = Checked(remindItem_);
    if (splashItem_.IsOk()) splash_ = Checked(splashItem_);
    screenSaver_ = Checked(screenSaverItem_);
    triggerSeqNew_ = Checked(triggerItem_);
    fullScreenToolbar_ = Checked(fullScreenToolbarItem_);
    fullScreenFit_ = Checked(fullScreenFitItem_);
    if (!astronomy_ && (!SaveCooling() || !SaveGamma())) return false;
    GeneralSettings& general = state_.general;
    int frontEnd = 0;
    int backEnd = 0;
    int recent = 0;
    if (!SaveRangedInt(frontEnd_, 2, 1024, frontEnd) || !SaveRangedInt(backEnd_, 2, 1024, backEnd) ||
        !SaveRangedInt(recentFiles_, 0, 8, recent))
        return false;
    general.frontEnd = frontEnd;
    general.backEnd = backEnd;
    profile_.WriteInt("Settings", "MaxRecentFiles", recent);
    if (recent != state_.maxRecentFiles) {
        state_.maxRecentFiles = recent;
        if (setRecentLimit_) setRecentLimit_(recent);
    }
    clearRecent_ = Checked(clearRecentItem_);
    saveCurrentDirectory_ = Checked(saveDirectoryItem_);
    if (external_.IsOk())
        general.external = tree_->GetItemValueText(external_).Trim(true).Trim(false).utf8_string();
    general.dblclickFolders = Checked(dblclickFolders_);
    if (measurePane_.IsOk()) general.autoMeasurePane = Checked(measurePane_);
    general.autoFoldersPane = Checked(foldersPane_);
    general.startupCameraPane = Checked(cameraPaneStartup_);
    SaveOptions();
    return true;
}

void CMiscPage::SaveOptions() {
    GeneralSettings& general = state_.general;
    profile_.WriteInt("Settings", "FrontEnd", general.frontEnd);
    profile_.WriteInt("Settings", "BackEnd", general.backEnd);
    const int grey = (Checked(greySum_) ? 1 : 0) + (Checked(greyStdDev_) ? 2 : 0);
    if (grey != profile_.GetInt("Settings", "GreyCalibration", 0))
        profile_.WriteInt("Settings", "GreyCalibration", grey);
    general.greyCalibration = grey != 0;
    for (const ProfileCheck& check : checks_)
        profile_.WriteInt(check.section, check.name, Checked(check.item) ? 1 : 0);
    for (const ProfileRadio& radio : radios_) {
        const int index = RadioIndex(radio.parent);
        profile_.WriteInt(radio.section, radio.name, radio.inverted ? 1 - index : index + radio.offset);
    }
    SaveLiveOptions();
    const int imageInterp = RadioIndex(imageInterp_) - 1;
    if (imageInterp != general.imageInterp) {
        general.imageInterp = imageInterp;
        profile_.WriteInt("Settings", "imageInterp", imageInterp);
    }
    const int videoInterp = RadioIndex(videoInterp_) - 1;
    if (videoInterp != general.videoInterp) {
        general.videoInterp = videoInterp;
        profile_.WriteInt("Settings", "videoInterp", videoInterp);
        SetVideoInterpolation(videoInterp);
    }
    const bool centigrade = RadioIndex(tempUnit_) == 0;
    if (centigrade != general.centigrade) {
        general.centigrade = centigrade;
        profile_.WriteInt("Settings", "Centigrade", centigrade ? 1 : 0);
        // The live temperature and the cooler's target show in the new unit at once.
        if (CVideoFrame* live = ActiveVideoFrame()) live->UpdateTemperaturePane();
        if (g_mainFrame && g_mainFrame->cameraPane()) g_mainFrame->cameraPane()->RefreshTemperatureUnit();
    }
    if (const int gainShow = RadioIndex(gainShow_); gainShow >= 0 && gainShow != StoredGainDisplay()) {
        profile_.WriteInt("Settings", "GainShow", gainShow);
        // The gains shown in the camera pane take the new form at once.
        if (g_mainFrame && g_mainFrame->cameraPane()) g_mainFrame->cameraPane()->RefreshGainDisplay();
    }
    if (!astronomy_) {
        general.rgbGain = RadioIndex(whiteBalance_) == 1;
        profile_.WriteInt("Settings", "RGBGain", general.rgbGain ? 1 : 0);
        const int fan = RadioIndex(tecFan_) == 0 ? 1 : 0;
        profile_.WriteInt("Settings", "TecFan", fan);
        if (g_zenvoycam.DllWritePtr) g_zenvoycam.DllWritePtr(nullptr, "tecfan", fan, nullptr);
    }
    profile_.WriteInt("Settings", "AeSheet", RadioIndex(aeSheet_));
    general.ctrlZoom = RadioIndex(ctrlZoom_) == 1;
    if (cursorType_.IsOk()) {
        const int style = RadioIndex(cursorType_);
        if (style >= 0) ExchangeCursorStyle(&style);
    }
    profile_.WriteInt("Settings", "CtrlZoom", general.ctrlZoom ? 1 : 0);
    const int style = RadioIndex(uiStyle_);
    if (style != CurrentUiStyle()) {
        state_.uiStyle = style;
        ApplyUiStyle(profile_, style);
    }
    const int language = RadioIndex(language_Group_);
    language_ = "auto";
    int position = 0;
    for (const LingoLanguage* entry = lingo_list(); language > 0 && entry && entry->code; ++entry)
        if (entry->offered && ++position == language) language_ = Utf16ToUtf8(entry->code);
}

bool CMiscPage::OnKillActive() {
    return !tree_ || SaveExchange();
}

void CMiscPage::AddCameraGroupItems(wxTreeItemId root) {
    const wxTreeItemId pane = tree_->InsertGroupItem(
        astronomy_ ? MiscPair("ids_shcsidebar", "ids_tecam") : LookText("ids_camsidebar"), 0, root);
    if (!astronomy_) {
        const auto both = [](const char* first, const char* second) {
            return LookText(first) + " + " + LookText(second);
        };
        const wxTreeItemId buttons =
            tree_->InsertGroupItem(MiscPair("ids_camsidebarbtn", "ids_miscte"), 0, pane);
        AddProfileRadio(buttons,
                        {both("ids_snap", "ids_record"), both("ids_snap", "ids_quicksave"),
                         both("ids_quicksave", "ids_record")},
                        "CameraSidebar", "button", state_.general.cameraSidebarButton, 0, 2, 0);
    }
    const wxTreeItemId groups =
        astronomy_ ? pane : tree_->InsertGroupItem(MiscPair("ids_shsidebar", "ids_tecam"), 0, pane);
    const int hiddenMode = astronomy_ ? 1 : 2;
    for (const CameraGroupSwitchItem& entry : CameraGroupSwitchItems()) {
        if (entry.mode == hiddenMode) continue;
        wxString text = LookText(entry.caption);
        text.Replace("&&", "\x01");
        text.Replace("&", "");
        text.Replace("\x01", "&");
        if (entry.number < 0) {
            tree_->EnableCheckItem(tree_->InsertCheckItem(text, groups, true), false);
            continue;
        }
        const bool shown = profile_.GetInt("CameraSidebar", CameraGroupSwitchName(entry.number),
                                           CameraGroupDefaultSwitch(entry.number)) != 0;
        cameraGroups_.push_back({tree_->InsertCheckItem(text, groups, shown), entry.number, shown});
    }
}

bool CMiscPage::SaveCameraGroupSwitches() {
    bool changed = false;
    for (CameraGroupSwitch& entry : cameraGroups_) {
        const bool shown = Checked(entry.item);
        profile_.WriteInt("CameraSidebar", CameraGroupSwitchName(entry.number), shown ? 1 : 0);
        changed |= shown != entry.shown;
        entry.shown = shown;
    }
    return changed;
}

bool CMiscPage::OnApply() {
    if (!tree_) return true;
    if (!SaveExchange()) return false;
    // The camera pane lays out its groups anew at the next camera it attaches.
    if (SaveCameraGroupSwitches() && g_mainFrame && g_mainFrame->cameraPane())
        SendFrameMessage(g_mainFrame->cameraPane(), kMsgRebuildAtNextAttach, 0, 0);
    const GeneralSettings& general = state_.general;
    profile_.WriteInt("Settings", "DblclickFolders", general.dblclickFolders);
    if (!astronomy_) profile_.WriteInt("Settings", "AutoMeasurePane", general.autoMeasurePane);
    profile_.WriteInt("Settings", "AutoFoldersPane", general.autoFoldersPane);
    profile_.WriteInt("Settings", "StartupCameraPane", general.startupCameraPane);
    profile_.WriteString("Settings", "LanguageName", language_);
    if (!astronomy_) profile_.WriteString("Settings", "External", general.external);
    if (astronomy_)
        profile_.WriteInt("Settings", "FousNew", focusNew_);
    else
        profile_.WriteInt("Settings", "RemindSaveNotSft", remindSave_);
    if (splashExists_) profile_.WriteInt("Settings", "SplashWnd", splash_);
    profile_.WriteInt("Settings", "ScreenSaver", screenSaver_);
    profile_.WriteInt("Settings", "FullScreenToolbar", fullScreenToolbar_);
    profile_.WriteInt("Settings", "FullScreenFitWindow", fullScreenFit_);
    profile_.WriteInt("Settings", "TriggerSeqNew", triggerSeqNew_);
    profile_.WriteInt("Settings", "ClearRecentFiles", clearRecent_);
    profile_.WriteInt("Settings", "SaveCurrentDirectory", saveCurrentDirectory_);
    if (!saveCurrentDirectory_) profile_.WriteBinary("titleext", "bdir", {});
    NotifyLiveEdf();
    SetModified(false);
    return true;
}
