// KeyboardShortcuts.cpp - the commands' keyboard shortcuts: defaults from the menus, user changes kept.
#include "app/chrome/KeyboardShortcuts.h"

#include <wx/menu.h>

#include <algorithm>
#include <charconv>
#include <sstream>

#include "app/Profile.h"
#include "view/CommandIds.h"

namespace {

const char* const kKeyboardSection = "Keyboard";
const char* const kKeyboardValue = "Shortcuts";

// Every plain command item of a menu and its submenus.
void CollectMenuItems(wxMenu* menu, std::vector<wxMenuItem*>& items) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->GetSubMenu())
            CollectMenuItems(item->GetSubMenu(), items);
        else if (!item->IsSeparator())
            items.push_back(item);
    }
}

std::vector<wxMenuItem*> AllMenuItems(wxMenuBar& menus) {
    std::vector<wxMenuItem*> items;
    for (size_t i = 0; i < menus.GetMenuCount(); ++i)
        CollectMenuItems(menus.GetMenu(i), items);
    return items;
}

}  // namespace

wxString ShortcutText(int modifiers, int keyCode) {
    switch (keyCode) {
        case WXK_NONE:
        case WXK_SHIFT:
        case WXK_CONTROL:
        case WXK_ALT:
        case WXK_WINDOWS_LEFT:
        case WXK_WINDOWS_RIGHT:
        case WXK_CAPITAL:
        case WXK_NUMLOCK:
        case WXK_SCROLL:
            return {};
        default:
            break;
    }
    if (keyCode >= 'a' && keyCode <= 'z') keyCode -= 'a' - 'A';
    wxAcceleratorEntry entry(modifiers, keyCode);
    // A letter or digit alone would take the key from every edit field.
    const bool plainPrintable = keyCode < 128 && keyCode > ' ' && (modifiers & ~wxACCEL_SHIFT) == 0;
    if (plainPrintable || keyCode == ' ') return {};
    return entry.ToString();
}

void ShortcutTable::SetDefaults(std::map<int, Keys> defaults) {
    defaults_ = std::move(defaults);
    current_ = defaults_;
}

const ShortcutTable::Keys& ShortcutTable::KeysOf(int command) const {
    static const Keys kNoKeys;
    auto it = current_.find(command);
    return it == current_.end() ? kNoKeys : it->second;
}

int ShortcutTable::CommandOfKey(const wxString& key) const {
    for (const auto& [command, keys] : current_)
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return command;
    return 0;
}

void ShortcutTable::Assign(int command, const wxString& key) {
    if (key.empty()) return;
    for (auto& [other, keys] : current_)
        keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
    current_[command].push_back(key);
}

void ShortcutTable::Remove(int command, const wxString& key) {
    auto it = current_.find(command);
    if (it == current_.end()) return;
    it->second.erase(std::remove(it->second.begin(), it->second.end(), key), it->second.end());
}

void ShortcutTable::ResetAll() {
    current_ = defaults_;
}

std::string ShortcutTable::Changes() const {
    std::ostringstream out;
    std::vector<int> commands;
    for (const auto& [command, keys] : current_)
        commands.push_back(command);
    for (const auto& [command, keys] : defaults_)
        if (!current_.count(command)) commands.push_back(command);
    for (int command : commands) {
        const Keys& now = KeysOf(command);
        auto def = defaults_.find(command);
        const Keys noKeys;
        if (now == (def == defaults_.end() ? noKeys : def->second)) continue;
        out << command << '=';
        for (size_t i = 0; i < now.size(); ++i)
            out << (i ? "\t" : "") << now[i].utf8_string();
        out << '\n';
    }
    return out.str();
}

void ShortcutTable::ApplyChanges(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) continue;
        int command = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + equals, command);
        if (error != std::errc() || end != line.data() + equals || command <= 0) continue;
        Keys keys;
        std::istringstream keyText(line.substr(equals + 1));
        for (std::string key; std::getline(keyText, key, '\t');) {
            wxAcceleratorEntry entry;
            if (!key.empty() && entry.FromString(wxString::FromUTF8(key))) keys.push_back(entry.ToString());
        }
        current_[command].clear();
        for (const wxString& key : keys)
            Assign(command, key);
    }
}

KeyboardShortcuts::KeyboardShortcuts(wxMenuBar& menus, Profile& profile,
                                     std::function<void(std::vector<wxAcceleratorEntry>)> setAccelerators)
    : menus_(menus), profile_(profile), setAccelerators_(std::move(setAccelerators)) {
    std::map<int, ShortcutTable::Keys> defaults;
    for (wxMenuItem* item : AllMenuItems(menus_)) {
        wxAcceleratorEntry entry;
        const wxString key = item->GetItemLabel().AfterFirst('\t');
        if (!key.empty() && entry.FromString(key))
            defaults[CommandOfWxId(item->GetId())].push_back(entry.ToString());
    }
    table_.SetDefaults(std::move(defaults));
    table_.ApplyChanges(profile_.GetString(kKeyboardSection, kKeyboardValue));
    Apply();
}

void KeyboardShortcuts::Assign(int command, const wxString& key) {
    table_.Assign(command, key);
    Apply();
}

void KeyboardShortcuts::Remove(int command, const wxString& key) {
    table_.Remove(command, key);
    Apply();
}

void KeyboardShortcuts::ResetAll() {
    table_.ResetAll();
    Apply();
}

void KeyboardShortcuts::Apply() {
    std::vector<wxAcceleratorEntry> extra;
    for (wxMenuItem* item : AllMenuItems(menus_)) {
        const ShortcutTable::Keys& keys = table_.KeysOf(CommandOfWxId(item->GetId()));
        const wxString text = item->GetItemLabel().BeforeFirst('\t');
        const wxString wanted = keys.empty() ? text : text + "\t" + keys.front();
        if (item->GetItemLabel() != wanted) item->SetItemLabel(wanted);
        for (size_t i = 1; i < keys.size(); ++i) {
            wxAcceleratorEntry entry;
            if (entry.FromString(keys[i]))
                extra.emplace_back(entry.GetFlags(), entry.GetKeyCode(), item->GetId());
        }
    }
    if (setAccelerators_) setAccelerators_(std::move(extra));
    profile_.WriteString(kKeyboardSection, kKeyboardValue, table_.Changes());
}
