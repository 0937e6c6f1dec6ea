// RulerMenu.cpp - the rulers' context menu from resource 221 or 461 with the length units filled in.
#include "app/chrome/RulerMenu.h"

#include <memory>

#include "app/MainFrame.h"
#include "app/chrome/GridPresetMenu.h"
#include "app/chrome/MenuResource.h"
#include "app/chrome/ToolbarControls.h"
#include "commands/CommandNames.h"
#include "controls/UpdateUiTable.h"
#include "measure/layers/LengthUnits.h"
#include "measure/options/DefOptionSheet.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"
#include "view/CommandIds.h"
#include "view/ViewEnvironment.h"

namespace {

// Unit commands run up to the one before Customize...: higher ones are the zoom commands' numbers.
constexpr int kUnitMenuEntries = kCmdCustomizeUnits - kCmdFirstLengthUnit;

bool IsRulerCheckCommand(int command) {
    return command == kCmdNoGrids || command == kCmdAutoGrids || command == kCmdManualGrids ||
           command == kCmdDivide;
}

std::string DoubledAmpersands(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

wxMenu* BuildRulerPopup(const MenuNode& popup) {
    auto* menu = new wxMenu;
    for (const MenuNode& child : popup.children) {
        if (child.kind == MenuNode::Kind::Separator)
            menu->AppendSeparator();
        else if (child.kind == MenuNode::Kind::Popup)
            menu->AppendSubMenu(BuildRulerPopup(child), wxString::FromUTF8(child.text));
        else
            menu->Append(WxCommandId(child.command), wxString::FromUTF8(child.text), wxString(),
                         IsRulerCheckCommand(child.command) ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    return menu;
}

void ShowRulerMenu(CMainFrame& main, bool astronomy, const std::string& resourceFolder, wxPoint screen) {
    auto resource = LoadMenuResource(resourceFolder + "/menus", astronomy ? kAstronomyRulerMenu : kRulerMenu);
    if (!resource || resource->popups.empty()) return;
    LocalizeMenu(*resource);
    std::unique_ptr<wxMenu> menu(BuildRulerPopup(resource->popups.front()));
    FillGridPresetMenuIn(*menu);
    if (!astronomy && menu->GetMenuItemCount() > 0)
        if (wxMenu* units = menu->FindItemByPosition(0)->GetSubMenu()) BuildUnitMenu(*units);
    main.PopupMenu(menu.get(), main.ScreenToClient(screen));
}

}  // namespace

void BuildUnitMenu(wxMenu& popup) {
    while (popup.GetMenuItemCount() > 0)
        popup.Destroy(popup.FindItemByPosition(0));
    const auto& units = LengthUnits();
    const int current = CurrentLengthUnit();
    popup.AppendCheckItem(WxCommandId(kCmdFirstLengthUnit), wxString::FromUTF8(Utf16ToUtf8(units[0].name)))
        ->Check(current == 0);
    popup.AppendSeparator();
    for (int i = 1; i < kUnitMenuEntries && units[i].inUse; ++i) {
        const std::string text = Utf16ToUtf8(units[i].name) + " (" + Utf16ToUtf8(units[i].abbreviation) + ")";
        popup
            .AppendCheckItem(WxCommandId(kCmdFirstLengthUnit + i),
                             wxString::FromUTF8(DoubledAmpersands(text)))
            ->Check(current == i);
    }
    popup.AppendSeparator();
    popup.Append(WxCommandId(kCmdCustomizeUnits),
                 wxString::FromUTF8(lingo_string_utf8("ids_toolbarcustomize")));
    popup.AppendSeparator();
    popup.Append(WxCommandId(kCmdAngleUnit), wxString::FromUTF8(lingo_string_utf8("ids_angleunitmenu")));
}

void InstallRulerMenu(CMainFrame& main, bool astronomy, const std::string& resourceFolder) {
    GetViewEnvironment().showRulerMenu = [&main, astronomy, resourceFolder](wxWindow*, ViewPoint screen) {
        ShowRulerMenu(main, astronomy, resourceFolder, wxPoint(screen.x, screen.y));
    };
    main.Bind(wxEVT_DESTROY, [&main](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == &main) GetViewEnvironment().showRulerMenu = nullptr;
        event.Skip();
    });
    if (!astronomy) {
        main.Bind(
            wxEVT_MENU, [&main](wxCommandEvent&) { ShowMeasurementOptions(kOptionPageAngleUnit, &main); },
            WxCommandId(kCmdAngleUnit));
        main.Bind(
            wxEVT_MENU, [&main](wxCommandEvent&) { ShowMeasurementOptions(kOptionPageLengthUnit, &main); },
            WxCommandId(kCmdCustomizeUnits));
        for (int command : {kCmdAngleUnit, kCmdCustomizeUnits})
            BindUpdateUi(
                main, [](wxUpdateUIEvent& event) { event.Enable(true); }, WxCommandId(command));
    }
    for (int i = 0; i < kUnitMenuEntries; ++i) {
        main.Bind(
            wxEVT_MENU,
            [&main, i](wxCommandEvent&) {
                main.toolbarControls().ChooseUnit(i);
                main.toolbarControls().FillUnitCombo(false);
            },
            WxCommandId(kCmdFirstLengthUnit + i));
        BindUpdateUi(
            main,
            [i](wxUpdateUIEvent& event) {
                event.Enable(true);
                event.Check(CurrentLengthUnit() == i);
            },
            WxCommandId(kCmdFirstLengthUnit + i));
    }
}
