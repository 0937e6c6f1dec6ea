// KeyboardShortcuts.h - the commands' keyboard shortcuts: defaults from the menus, user changes kept.
#pragma once

#include <wx/accel.h>
#include <wx/string.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class Profile;
class wxMenuBar;

// The keys of every command. The defaults are the shortcuts the menus were built with; what the
// user assigns or removes differs from them and is kept in the profile, so a reset can drop it.
class ShortcutTable {
  public:
    using Keys = std::vector<wxString>;

    void SetDefaults(std::map<int, Keys> defaults);
    const Keys& KeysOf(int command) const;
    // The command that holds the key, or 0.
    int CommandOfKey(const wxString& key) const;
    // Gives the key to the command, taking it from any other command that held it.
    void Assign(int command, const wxString& key);
    void Remove(int command, const wxString& key);
    void ResetAll();
    const std::map<int, Keys>& Current() const { return current_; }

    // The commands whose keys differ from their defaults: "command=key\tkey" lines.
    std::string Changes() const;
    // Applies stored changes; lines that do not parse are skipped.
    void ApplyChanges(const std::string& text);

  private:
    std::map<int, Keys> defaults_;
    std::map<int, Keys> current_;
};

// Normalised text of a key ("Ctrl+Shift+K"); empty when it is no usable shortcut.
wxString ShortcutText(int modifiers, int keyCode);

// Keeps the menu bar's shortcut texts and the frame's extra accelerators in step with the table;
// changes are written to the profile's "Keyboard" section at once.
class KeyboardShortcuts {
  public:
    // `setAccelerators` installs the keys beyond each command's first (the menu shows the first).
    KeyboardShortcuts(wxMenuBar& menus, Profile& profile,
                      std::function<void(std::vector<wxAcceleratorEntry>)> setAccelerators);

    const ShortcutTable& Table() const { return table_; }
    void Assign(int command, const wxString& key);
    void Remove(int command, const wxString& key);
    void ResetAll();

  private:
    void Apply();

    wxMenuBar& menus_;
    Profile& profile_;
    std::function<void(std::vector<wxAcceleratorEntry>)> setAccelerators_;
    ShortcutTable table_;
};
