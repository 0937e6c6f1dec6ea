// CountPagePresetMenu.h - the Preset menu of a counting method page: Save under a checked name,
// Management in the preset manager, and the stored presets offered for loading.
#pragma once

#include <wx/menu.h>
#include <wx/window.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands/CommandNames.h"
#include "count/CountPresetBlob.h"
#include "count/CountPresetManagerDlg.h"
#include "count/CountViewHost.h"
#include "platform/registry/Utf16Text.h"

// The presets of one kind, kept in the profile value `section`\`value` and in files tagged `extension`.
template <class Record>
class CountPagePresetMenu {
  public:
    using Writer = std::string (*)(const std::vector<Record>&);
    using Reader = std::vector<Record> (*)(std::string_view);

    CountPagePresetMenu(CountViewHost* view, std::string section, std::string value, const char* extension,
                        Writer write, Reader read)
        : view_(view),
          section_(std::move(section)),
          value_(std::move(value)),
          extension_(extension),
          write_(write),
          read_(read) {}

    // The stored list, read afresh; empty when absent or unreadable.
    std::vector<Record> Stored() const {
        const std::optional<std::vector<uint8_t>> stored = view_->ReadCountProfileBytes(section_, value_);
        if (!stored || stored->size() <= kPresetDigestSize) return {};
        return read_(std::string_view(reinterpret_cast<const char*>(stored->data()), stored->size()));
    }

    // Save, Management and the presets `offered` accepts, each under its index in the whole list.
    std::unique_ptr<wxMenu> Build(const std::function<bool(const Record&)>& offered) const {
        auto menu = std::make_unique<wxMenu>();
        menu->Append(kCmdCountPresetSave, "&Save...");
        menu->Append(kCmdCountPresetManagement, "&Management...");
        menu->AppendSeparator();
        const std::vector<Record> presets = Stored();
        for (size_t i = 0; i < presets.size() && i < kMostCountPresets; ++i) {
            if (!offered(presets[i])) continue;
            wxString label = wxString::FromUTF8(registry::Utf16ToUtf8(presets[i].name));
            label.Replace("&", "&&");
            menu->Append(kCmdFirstCountPreset + int(i), label);
        }
        return menu;
    }

    // Carries out `command` of the menu: Save asks for a name (starting at `initialName`) and stores
    // what `make` gives under it; a preset command hands the preset to `apply`.
    void Run(wxWindow* page, int command, const std::u16string& initialName,
             const std::function<Record(std::u16string)>& make,
             const std::function<void(const Record&)>& apply) {
        if (command == kCmdCountPresetSave) {
            std::vector<Record> presets = Stored();
            if (presets.size() >= kMostCountPresets) return;
            std::vector<std::u16string> names;
            for (const Record& preset : presets)
                names.push_back(preset.name);
            const std::optional<std::u16string> name = view_->AskCountPresetName(page, initialName, names);
            if (!name) return;
            presets.push_back(make(*name));
            Store(presets);
        } else if (command == kCmdCountPresetManagement) {
            CCountPresetManager<Record> manager(page, view_, extension_, Stored(), write_, read_);
            view_->SetToolWindowsClosable(false);
            const int answer = manager.ShowModal();
            view_->SetToolWindowsClosable(true);
            if (answer == wxID_OK) Store(manager.Presets());
        } else if (command >= kCmdFirstCountPreset && command <= kCmdLastCountPreset) {
            const std::vector<Record> presets = Stored();
            const size_t index = size_t(command - kCmdFirstCountPreset);
            if (index < presets.size()) apply(presets[index]);
        }
    }

  private:
    void Store(const std::vector<Record>& presets) {
        const std::string blob = write_(presets);
        if (!blob.empty())
            view_->WriteCountProfileBytes(section_, value_, std::vector<uint8_t>(blob.begin(), blob.end()));
    }

    CountViewHost* view_;
    std::string section_;
    std::string value_;
    const char* extension_;
    Writer write_;
    Reader read_;
};
