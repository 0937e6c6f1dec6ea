// MenuResource.h - menus from resources/menus tables as a model the window layer builds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ProductConfig.h"

// A menu loaded from its table (resources/menus/<number>.txt), edited and localised as a model
// before the window layer builds it.
struct MenuNode {
    enum class Kind { Popup, Item, Separator };
    Kind kind = Kind::Item;
    int command = 0;
    std::string text;
    std::vector<MenuNode> children;  // of a popup
};

struct MenuResource {
    int number = 0;
    std::vector<MenuNode> popups;  // the top-level entries
};

std::optional<MenuResource> ParseMenuResource(int number, const std::string& text);
std::optional<MenuResource> LoadMenuResource(const std::string& folder, int number);

// Replaces texts by the current language's: "IDM_<command>" for items, "IDM_<number>_<index>"
// for top-level menus; a key without text leaves the English text.
void LocalizeMenu(MenuResource& menu);

// Removes every item with the command from the popup (and its sub-menus); true when found.
bool RemoveMenuCommand(MenuNode& popup, int command);
const MenuNode* FindMenuCommand(const MenuNode& popup, int command);

// The main frame's fix-ups: without a help document Help Contents goes and the last menu takes
// the About text without trailing dots; extra programs join the Setup menu (microscope mode);
// the nosepiece switch removes Nosepieces from the third-last menu.
void ApplyMainMenuFixups(MenuResource& menu, const ProductConfig& config, bool helpExists,
                         const std::string& language);
