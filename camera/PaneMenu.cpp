// PaneMenu.cpp - the camera pane's right-click menu: configuration export, temperature log, test pattern,
// collapsing and expanding all groups, and the preferences of the groups shown.
#include "camera/PaneMenu.h"

#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

// The generic box needs the message dialog declarations first.
#include <wx/generic/msgdlgg.h>

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>

#include "camera/CameraPane.h"
#include "camera/EntryInput.h"
#include "camera/GigeAddressDlg.h"
#include "capture/CaptureSubfolder.h"
#include "commands/CommandNames.h"
#include "driver/include/ModelFlags.h"
#include "platform/lingo/Lingo.h"
#include "view/NameDlg.h"

namespace {

constexpr int32_t kPaneMenuPatternValues[] = {0, 3, 5, 7, 9};
// Camera families that keep a name the user may change (bits 45 to 48, 51 and 52).
constexpr uint64_t kPaneMenuNamedFamilies = 0x19E00000000000ULL;
constexpr size_t kPaneMenuNameBytes = 256;
// The model flags of the GigE cameras.
constexpr uint64_t kPaneMenuGigeFamilies = 0x1E00000000000ULL;

wxString PaneMenuLingo(const char* key) {
    return wxString::FromUTF8(lingo_string_utf8(key));
}

PaneMenuFileChooser& PaneMenuChooser() {
    static PaneMenuFileChooser chooser;
    return chooser;
}

std::string PaneMenuSaveFile(wxWindow* parent, const char* filter, const char* extension) {
    if (PaneMenuChooser()) return PaneMenuChooser()(parent, filter, extension);
    wxFileDialog dialog(parent, wxString(), wxString(), wxString(),
                        wxString::Format("%s|%s|*.*", filter, PaneMenuLingo("ids_allfiles")),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return {};
    wxString path = dialog.GetPath();
    if (!path.AfterLast('/').Contains(".")) path += wxString(".") + extension;
    return path.utf8_string();
}

void PaneMenuWarn(wxWindow* parent, const wxString& text) {
    wxGenericMessageDialog box(wxGetTopLevelParent(parent), text,
                               wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_WARNING);
    box.ShowModal();
}

}  // namespace

void SetPaneMenuFileChooser(PaneMenuFileChooser chooser) {
    PaneMenuChooser() = std::move(chooser);
}

std::string TemperatureLogLine(int64_t seconds, int16_t tenths) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char line[64];
    std::snprintf(line, sizeof line, "\"%04d%02d%02dT%02d:%02d:%02d\", %.1f\r\n", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, tenths / 10.0);
    return line;
}

bool ParseEepromAddress(const std::string& text, uint32_t* address) {
    std::string trimmed = text;
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    const bool hex = trimmed.size() >= 2 && trimmed[0] == '0' && (trimmed[1] == 'x' || trimmed[1] == 'X');
    uint64_t value = 0;
    const EntryVerdict verdict = ParseUnsignedEntry(hex ? trimmed.substr(2) : trimmed, &value, hex ? 16 : 10);
    if (verdict == EntryVerdict::Invalid || value > UINT32_MAX) return false;
    *address = static_cast<uint32_t>(value);
    return true;
}

std::string EepromAddressText(uint32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", address);
    return text;
}

CAddressDlg::CAddressDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Address") {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxTextCtrl(this, kAddressEdit, "0x0", wxDefaultPosition, wxSize(200, -1)), 0,
                wxEXPAND | wxALL, 8);
    column->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    CentreOnParent();
    Bind(wxEVT_BUTTON, &CAddressDlg::OnOk, this, wxID_OK);
}

void CAddressDlg::OnOk(wxCommandEvent&) {
    auto* edit = static_cast<wxTextCtrl*>(FindWindow(kAddressEdit));
    if (!ParseEepromAddress(edit->GetValue().utf8_string(), &address_)) {
        PaneMenuWarn(this, PaneMenuLingo("ids_inputv"));
        return;
    }
    EndModal(wxID_OK);
}

void CCameraPane::OnPaneMenu(wxContextMenuEvent&) {
    std::unique_ptr<wxMenu> menu = BuildPaneMenu();
    const int command = GetPopupMenuSelectionFromUser(*menu);
    if (command != wxID_NONE) RunPaneMenuCommand(command);
}

std::unique_ptr<wxMenu> CCameraPane::BuildPaneMenu() {
    ICam* camera =
        state_.kind == CameraDriver && state_.captureHandle ? static_cast<ICam*>(state_.camera) : nullptr;
    auto* cameraMenu = new wxMenu;
    if (camera) {
        cameraMenu->Append(kCmdCfgFile, PaneMenuLingo("ids_exsf"));
        auto* eeprom = new wxMenu;
        eeprom->Append(kCmdCfgEeprom, PaneMenuLingo("ids_exs0"));
        eeprom->Append(kCmdCfgAddress, PaneMenuLingo("ids_exsa"));
        const bool hasEeprom = camera->get_EEPROMSize() != 0;
        eeprom->Enable(kCmdCfgEeprom, hasEeprom);
        eeprom->Enable(kCmdCfgAddress, hasEeprom);
        cameraMenu->AppendSubMenu(eeprom, PaneMenuLingo("ids_exse"));
        if ((state_.model.flag & kPaneMenuNamedFamilies) ||
            (nameProbe_ && nameProbe_(state_.captureHandle))) {
            cameraMenu->AppendSeparator();
            cameraMenu->Append(kCmdPaneRename, "&Rename...");
        }
        if (state_.model.flag & kPaneMenuGigeFamilies) cameraMenu->Append(kCmdGigeAddress, "&IP Address...");
        cameraMenu->AppendSeparator();
        if (state_.model.flag & ModelFlag::kTemperature) {
            cameraMenu->Append(kCmdTemperatureLog, PaneMenuLingo("ids_extemp"));
            cameraMenu->Enable(kCmdTemperatureLog, !state_.temperatureLog.empty());
        }
        int32_t pattern = 0;
        if (camera->get_Option(ZENVOYCAM_OPTION_TESTPATTERN, &pattern) >= 0) {
            auto* patterns = new wxMenu;
            const char* texts[] = {nullptr, "Monochrome &Diagonal Stripes", "Monochrome &Vertical Stripes",
                                   "Monochrome &Horizontal Stripes", "&Chromatic Diagonal Stripes"};
            for (int i = 0; i < 5; ++i) {
                patterns->AppendCheckItem(kCmdFirstPattern + i,
                                          i == 0 ? PaneMenuLingo("ids_none") : wxString(texts[i]));
                patterns->Check(kCmdFirstPattern + i, pattern == kPaneMenuPatternValues[i]);
            }
            cameraMenu->AppendSeparator();
            cameraMenu->AppendSubMenu(patterns, "Test Pattern");
        }
    }
    auto menu = std::make_unique<wxMenu>();
    menu->AppendSubMenu(cameraMenu, "&Camera");
    // The preferences' Misc page chooses which groups the pane shows.
    menu->Append(kCmdPanePreferences, PaneMenuLingo("ids_shcsidebar") + "...");
    menu->AppendSeparator();
    menu->Append(kCmdPaneCollapseAll, PaneMenuLingo("ids_collapseall"));
    menu->Append(kCmdPaneExpandAll, PaneMenuLingo("ids_expandall"));
    return menu;
}

void CCameraPane::RunPaneMenuCommand(int command) {
    if (command == kCmdPanePreferences) {
        // The main frame opens the preferences.
        wxCommandEvent event(wxEVT_MENU, command);
        event.SetEventObject(this);
        if (wxWindow* top = wxGetTopLevelParent(this)) wxPostEvent(top, event);
        return;
    }
    if (command == kCmdPaneCollapseAll || command == kCmdPaneExpandAll) {
        CollapseAllGroups(command == kCmdPaneCollapseAll);
        return;
    }
    ICam* camera =
        state_.kind == CameraDriver && state_.captureHandle ? static_cast<ICam*>(state_.camera) : nullptr;
    if (!camera) return;
    if (command >= kCmdFirstPattern && command < kCmdFirstPattern + 5) {
        camera->put_Option(ZENVOYCAM_OPTION_TESTPATTERN, kPaneMenuPatternValues[command - kCmdFirstPattern]);
    } else if (command == kCmdTemperatureLog && !state_.temperatureLog.empty()) {
        const std::string path = PaneMenuSaveFile(this, "Csv Files|*.csv", "csv");
        std::ofstream out(path, std::ios::binary);
        for (const TemperatureSample& sample : state_.temperatureLog)
            out << TemperatureLogLine(sample.time, sample.temperature);
    } else if (command == kCmdCfgFile) {
        const std::string path = PaneMenuSaveFile(this, "Ini Files|*.ini|JSON Files|*.json", "ini");
        if (!path.empty()) camera->export_Cfg(path.c_str());
    } else if (command == kCmdPaneRename) {
        RenameCamera(camera);
    } else if (command == kCmdGigeAddress) {
        EditGigeAddress(camera);
    } else if (command == kCmdCfgEeprom || command == kCmdCfgAddress) {
        std::string where = "*";
        if (command == kCmdCfgAddress) {
            CAddressDlg dialog(this);
            if (dialog.ShowModal() != wxID_OK) return;
            where = EepromAddressText(dialog.Address());
        }
        const int32_t result = camera->export_Cfg(where.c_str());
        if (result < 0)
            PaneMenuWarn(this, wxString::Format("%s (0x%08x)", PaneMenuLingo("ids_dfcexportfail"),
                                                static_cast<uint32_t>(result)));
    }
}

void CCameraPane::EditGigeAddress(ICam* camera) {
    if (!gige_.read || !gige_.write) return;
    GigeAddressRecord record{};
    int32_t result = gige_.read(camera, "ip", sizeof record, &record);
    if (result < 0) {
        PaneMenuWarn(this, wxString::Format("Error 0x%08x", static_cast<uint32_t>(result)));
        return;
    }
    const GigeAddressRecord before = record;
    CGigenetDlg dialog(this, record);
    if (dialog.ShowModal() != wxID_OK) return;
    record = dialog.Record();
    if (std::memcmp(&record, &before, sizeof record) == 0) return;
    result = gige_.write(camera, "ip", sizeof record, &record);
    if (result < 0) {
        PaneMenuWarn(this, wxString::Format("Error 0x%08x", static_cast<uint32_t>(result)));
        return;
    }
    wxGenericMessageDialog box(this, PaneMenuLingo("ids_updategige"),
                               wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                               wxOK | wxICON_INFORMATION);
    box.ShowModal();
}

void CCameraPane::RenameCamera(ICam* camera) {
    // The camera keeps its name in the ANSI code page of the program's peers.
    wxCSConv ansi("CP1252");
    char stored[kPaneMenuNameBytes] = {};
    if (camera->ReadPtr("name", stored, sizeof stored) < 0) stored[0] = 0;
    stored[sizeof stored - 1] = 0;
    CNameDlg dialog(
        this, wxString(stored, ansi), static_cast<int>(kPaneMenuNameBytes), false,
        [](const wxString& name) { return name.empty() || IsValidFileNamePart(name.utf8_string()); });
    dialog.SetTitle("Rename");
    if (dialog.ShowModal() != wxID_OK) return;
    const wxCharBuffer converted = dialog.Name().mb_str(ansi);
    char name[kPaneMenuNameBytes] = {};
    // A name the code page cannot hold is refused rather than written half.
    if (!converted.data() || (converted.length() == 0 && !dialog.Name().empty())) {
        PaneMenuWarn(this, PaneMenuLingo("ids_inputv"));
        return;
    }
    std::snprintf(name, sizeof name, "%s", converted.data());
    const int32_t result = camera->WritePtr("name", name, 0);
    if (result < 0) {
        PaneMenuWarn(this, wxString::Format("Error 0x%08x", static_cast<uint32_t>(result)));
        return;
    }
    if (onCamerasRenamed_) onCamerasRenamed_();
}
