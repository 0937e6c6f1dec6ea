// ShapeMenuButtons.cpp - menus of the shape buttons, from their menu resources.
#include "app/chrome/ShapeMenuButtons.h"

#include <wx/menu.h>
#include <wx/utils.h>

#include "app/chrome/MenuResource.h"
#include "commands/CommandNames.h"
#include "view/CommandIds.h"

namespace {

// Turns the toolbar's drop-down shape buttons into menu openers. One table pairs a button's
// command with the number of a menu resource, and both the lookups by command and the attaching
// loop read it. Attaching loads and localises each resource, builds a menu from its first popup,
// hands it to the tool and binds the button's click to opening it. Buttons that are not on the
// bar, are not of the drop-down kind or have no loadable resource are passed over.
struct ShapeMenuEntry {
    int button;
    int menu;
};

constexpr ShapeMenuEntry kShapeMenus[] = {
    {kCmdCircleTool, 196},   {kCmdAnnulusTool, 1640},   {kCmdTwoCirclesTool, 383},
    {kCmdVerticalTool, 197}, {kCmdAngleTool, 475},      {kCmdCustomMeasureTool, 201},
    {kCmdEllipseTool, 1688}, {kCmdRectangleTool, 1692}, {kCmdParallelTool, 1709},
    {kCmdPolygonTool, 1712}, {kCmdCurveTool, 1534}};

// Copies separators and items; a node of any other kind leaves no entry. The menu is allocated
// here and SetDropdownMenu then takes it over.
wxMenu* BuildShapeMenu(const MenuNode& popup) {
    auto* menu = new wxMenu;
    for (const MenuNode& child : popup.children)
        if (child.kind == MenuNode::Kind::Separator)
            menu->AppendSeparator();
        else if (child.kind == MenuNode::Kind::Item)
            menu->AppendCheckItem(WxCommandId(child.command), wxString::FromUTF8(child.text));
    return menu;
}

}  // namespace

int ShapeMenuResource(int command) {
    for (const ShapeMenuEntry& entry : kShapeMenus)
        if (entry.button == command) return entry.menu;
    return 0;
}

bool IsShapeMenuButton(int command) {
    return ShapeMenuResource(command) != 0;
}

void DropToolMenu(wxToolBar* bar, int id) {
    wxToolBarToolBase* button = bar->FindById(id);
    if (!button || !button->GetDropdownMenu()) return;
    // The x comes from the mouse and the y from the bar's client height, which puts the menu at
    // the bar's lower edge.
    const wxPoint at = bar->ScreenToClient(wxGetMousePosition());
    bar->PopupMenu(button->GetDropdownMenu(), at.x, bar->GetClientSize().y);
}

void AttachShapeMenus(wxToolBar* bar, const std::string& resourceFolder) {
    for (const ShapeMenuEntry& entry : kShapeMenus) {
        wxToolBarToolBase* tool = bar->FindById(WxCommandId(entry.button));
        if (!tool || tool->GetKind() != wxITEM_DROPDOWN) continue;
        auto resource = LoadMenuResource(resourceFolder + "/menus", entry.menu);
        if (!resource || resource->popups.empty()) continue;
        LocalizeMenu(*resource);
        tool->SetDropdownMenu(BuildShapeMenu(resource->popups.front()));
        const int id = WxCommandId(entry.button);
        // The button itself has no command of its own: it opens its menu below itself.
        bar->Bind(
            wxEVT_TOOL, [bar, id](wxCommandEvent&) { DropToolMenu(bar, id); }, id);
        bar->Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, id);
    }
}
