// MenuResource.cpp - parsing, editing and localising the menus loaded from their tables.
#include "app/chrome/MenuResource.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "commands/CommandNames.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 't') {
            out += '\t';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void LocalizeText(std::string& text, const std::string& key) {
    const std::string& local = lingo_string_utf8(key.c_str());
    if (!local.empty()) text = local;
}

void LocalizeItems(MenuNode& node) {
    for (auto& child : node.children) {
        if (child.kind == MenuNode::Kind::Item)
            LocalizeText(child.text, "IDM_" + std::to_string(child.command));
        if (child.kind == MenuNode::Kind::Popup) LocalizeItems(child);
    }
}

std::string ExtraTitle(const ExtraEntry& extra, const std::string& language) {
    auto it = extra.titles.find(language);
    if (it == extra.titles.end()) it = extra.titles.find("en");
    return it == extra.titles.end() ? std::string() : Utf16ToUtf8(it->second);
}

}  // namespace

std::optional<MenuResource> ParseMenuResource(int number, const std::string& text) {
    MenuResource menu{number, {}};
    std::vector<MenuNode*> open;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';') continue;
        const std::string word = line.substr(0, line.find(' '));
        const std::string rest = Trim(line.substr(word.size()));
        if (word == "popup") {
            MenuNode popup{MenuNode::Kind::Popup, 0, Unescape(rest), {}};
            auto& list = open.empty() ? menu.popups : open.back()->children;
            list.push_back(std::move(popup));
            open.push_back(&list.back());
        } else if (word == "end") {
            if (open.empty()) return std::nullopt;
            open.pop_back();
        } else if (word == "separator" && !open.empty()) {
            open.back()->children.push_back({MenuNode::Kind::Separator, 0, {}, {}});
        } else if (word == "item" && !open.empty()) {
            const auto space = rest.find(' ');
            if (space == std::string::npos) return std::nullopt;
            const int command = std::atoi(rest.substr(0, space).c_str());
            if (command <= 0) return std::nullopt;
            open.back()->children.push_back(
                {MenuNode::Kind::Item, command, Unescape(Trim(rest.substr(space))), {}});
        } else {
            return std::nullopt;
        }
    }
    if (!open.empty() || menu.popups.empty()) return std::nullopt;
    return menu;
}

std::optional<MenuResource> LoadMenuResource(const std::string& folder, int number) {
    std::ifstream in(folder + "/" + std::to_string(number) + ".txt");
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return ParseMenuResource(number, text.str());
}

void LocalizeMenu(MenuResource& menu) {
    for (size_t i = 0; i < menu.popups.size(); ++i) {
        LocalizeText(menu.popups[i].text, "IDM_" + std::to_string(menu.number) + "_" + std::to_string(i));
        LocalizeItems(menu.popups[i]);
    }
}

bool RemoveMenuCommand(MenuNode& popup, int command) {
    bool found = false;
    auto& items = popup.children;
    for (auto it = items.begin(); it != items.end();) {
        if (it->kind == MenuNode::Kind::Item && it->command == command) {
            it = items.erase(it);
            found = true;
            continue;
        }
        if (it->kind == MenuNode::Kind::Popup) found |= RemoveMenuCommand(*it, command);
        ++it;
    }
    return found;
}

const MenuNode* FindMenuCommand(const MenuNode& popup, int command) {
    for (const auto& child : popup.children) {
        if (child.kind == MenuNode::Kind::Item && child.command == command) return &child;
        if (child.kind == MenuNode::Kind::Popup)
            if (const MenuNode* found = FindMenuCommand(child, command)) return found;
    }
    return nullptr;
}

void ApplyMainMenuFixups(MenuResource& menu, const ProductConfig& config, bool helpExists,
                         const std::string& language) {
    auto& popups = menu.popups;
    if (!helpExists && !popups.empty()) {
        MenuNode& help = popups.back();
        RemoveMenuCommand(help, kCmdHelpContents);
        if (const MenuNode* about = FindMenuCommand(help, kCmdAboutVireon)) {
            std::string text = about->text;
            while (!text.empty() && text.back() == '.')
                text.pop_back();
            help.text = text;  // the entry keeps its popup so its other items stay reachable
        }
        // A separator left first by the removal has nothing to separate.
        if (!help.children.empty() && help.children.front().kind == MenuNode::Kind::Separator)
            help.children.erase(help.children.begin());
    }
    // The Setup menu, found by its Preferences item: the Process menu came in before it.
    const auto setupMenu = std::find_if(popups.begin(), popups.end(), [](const MenuNode& popup) {
        return std::any_of(popup.children.begin(), popup.children.end(),
                           [](const MenuNode& item) { return item.command == kCmdPreferences; });
    });
    if (!config.astronomy && !config.extras.empty() && setupMenu != popups.end()) {
        MenuNode& setup = *setupMenu;
        setup.children.push_back({MenuNode::Kind::Separator, 0, {}, {}});
        for (size_t i = 0; i < config.extras.size(); ++i)
            setup.children.push_back({MenuNode::Kind::Item,
                                      kCmdFirstExtraProgram + static_cast<int>(i),
                                      ExtraTitle(config.extras[i], language),
                                      {}});
    }
    if (config.nose && popups.size() >= 3) RemoveMenuCommand(popups[popups.size() - 3], kCmdNosepieces);
}
