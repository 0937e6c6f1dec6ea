// GridPresetMenu.cpp - the grid presets in the Preset submenus and the preset manager command.
#include "app/chrome/GridPresetMenu.h"

#include <wx/menu.h>

#include <algorithm>

#include "app/MainFrame.h"
#include "commands/CommandNames.h"
#include "controls/UpdateUiTable.h"
#include "measure/layers/GridPresets.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "view/CommandIds.h"
#include "view/GridPresetDialogs.h"
#include "view/ViewEnvironment.h"

namespace {

// Save..., Management... and the separator stay; the presets follow them.
constexpr size_t kGridPresetMenuFixedItems = 3;

// The labels the submenu should show after its fixed items.
std::vector<wxString> GridPresetLabels() {
    std::vector<wxString> labels;
    const std::vector<GridPreset>& presets = GridPresetList();
    const size_t shown = std::min(presets.size(), size_t(kGridPresetMenuLimit));
    for (size_t i = 0; i < shown; ++i) {
        wxString label = wxString::FromUTF8(Utf16ToUtf8(presets[i].name));
        label.Replace("&", "&&");
        labels.push_back(label);
    }
    return labels;
}

// Labels of the items after the fixed ones: the presets, or the greyed "None".
std::vector<wxString> GridPresetItemLabels() {
    std::vector<wxString> labels = GridPresetLabels();
    if (labels.empty()) labels.push_back(wxString::FromUTF8(lingo_string_utf8("ids_none")));
    return labels;
}

bool GridPresetMenuShows(const wxMenu& menu, const std::vector<wxString>& labels) {
    if (menu.GetMenuItemCount() != kGridPresetMenuFixedItems + labels.size()) return false;
    for (size_t i = 0; i < labels.size(); ++i) {
        const wxMenuItem* item = menu.FindItemByPosition(kGridPresetMenuFixedItems + i);
        if (item->GetId() != kCmdFirstGridPreset + int(i) || item->GetItemLabel() != labels[i]) return false;
    }
    return true;
}

}  // namespace

void FillGridPresetMenu(wxMenu& presetMenu) {
    const std::vector<wxString> labels = GridPresetItemLabels();
    // Rebuilt only when it differs: the submenu may be open while this runs.
    if (GridPresetMenuShows(presetMenu, labels)) return;
    while (presetMenu.GetMenuItemCount() > kGridPresetMenuFixedItems)
        presetMenu.Destroy(presetMenu.FindItemByPosition(kGridPresetMenuFixedItems));
    for (size_t i = 0; i < labels.size(); ++i)
        presetMenu.Append(WxCommandId(kCmdFirstGridPreset + int(i)), labels[i]);
    // With no presets the one item says so and stays greyed.
    if (GridPresetList().empty()) presetMenu.Enable(WxCommandId(kCmdFirstGridPreset), false);
}

void FillGridPresetMenuIn(wxMenu& menu) {
    wxMenu* owner = nullptr;
    if (menu.FindItem(WxCommandId(kCmdSaveGridPreset), &owner) && owner) FillGridPresetMenu(*owner);
}

void FillGridPresetMenuIn(wxMenuBar& bar) {
    wxMenu* owner = nullptr;
    if (bar.FindItem(WxCommandId(kCmdSaveGridPreset), &owner) && owner) FillGridPresetMenu(*owner);
}

void InstallGridPresetMenus(CMainFrame& main) {
    auto refill = [&main] {
        if (wxMenuBar* bar = main.GetMenuBar()) FillGridPresetMenuIn(*bar);
    };
    refill();
    GetViewEnvironment().gridPresetsChanged = refill;
    main.Bind(wxEVT_MENU_OPEN, [refill](wxMenuEvent& event) {
        refill();
        event.Skip();
    });
    main.Bind(wxEVT_DESTROY, [&main](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == &main) GetViewEnvironment().gridPresetsChanged = nullptr;
        event.Skip();
    });
    main.Bind(
        wxEVT_MENU, [&main](wxCommandEvent&) { RunGridPresetManager(&main); },
        WxCommandId(kCmdGridPresetManagement));
    BindUpdateUi(
        main, [](wxUpdateUIEvent& event) { event.Enable(true); }, WxCommandId(kCmdGridPresetManagement));
}
