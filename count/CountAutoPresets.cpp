// CountAutoPresets.cpp - the automatic counting dialog's presets: the Preset menu, saving the view's
// categories under a name, loading them back and the preset manager.
#include <wx/button.h>

#include "commands/CommandNames.h"
#include "count/CountAutoDlg.h"
#include "count/CountAutoListCtrl.h"
#include "count/CountPresetManagerDlg.h"
#include "count/CountViewHost.h"
#include "platform/lingo/Lingo.h"
#include "platform/picfile/DibLayout.h"
#include "platform/registry/Utf16Text.h"

namespace {

// All presets live in one profile value that is read, changed and written back as a whole. The
// menu, saving, loading and the manager start from a fresh read, so no list is held between
// operations. A preset's place in the stored list is also its menu command, which ties
// BuildPresetMenu to OnPresetButton.
constexpr const char* kPresetSection = "CountAutoDlg";
constexpr const char* kPresetValue = "preset1";
constexpr const char* kPresetExtension = ".capst";

// Gives 0 when the view has no image; the result is stamped on a saved preset and later compared
// to decide whether the menu offers it.
int ImageBits(CountViewHost* view) {
    const uint8_t* image = view->CountImage();
    return image ? DibHeader(image)->biBitCount : 0;
}

// A preset name as a menu label: every "&" shown as itself.
wxString MenuLabel(const std::u16string& name) {
    wxString label = wxString::FromUTF8(registry::Utf16ToUtf8(name));
    label.Replace("&", "&&");
    return label;
}

}  // namespace

std::vector<CountAutoSave> CCountAutoDlg::StoredPresets() const {
    const std::optional<std::vector<uint8_t>> stored =
        view_->ReadCountProfileBytes(kPresetSection, kPresetValue);
    // A value no longer than the digest has no room for preset data and counts as an empty list.
    if (!stored || stored->size() <= kPresetDigestSize) return {};
    return ReadAutoPresetBlob(
        std::string_view(reinterpret_cast<const char*>(stored->data()), stored->size()));
}

void CCountAutoDlg::StorePresets(const std::vector<CountAutoSave>& presets) {
    const std::string blob = WriteAutoPresetBlob(presets);
    view_->WriteCountProfileBytes(kPresetSection, kPresetValue,
                                  std::vector<uint8_t>(blob.begin(), blob.end()));
}

std::unique_ptr<wxMenu> CCountAutoDlg::BuildPresetMenu() {
    auto menu = std::make_unique<wxMenu>();
    menu->Append(kCmdCountPresetSave, "&Save...");
    menu->Append(kCmdCountPresetManagement, "&Management...");
    menu->AppendSeparator();
    const std::vector<CountAutoSave> presets = StoredPresets();
    const int bits = ImageBits(view_);
    for (size_t i = 0; i < presets.size(); ++i) {
        // The command keeps the index in the full list, gaps included. With stored depths 24, 48
        // and 24 and a 24-bit image, the menu holds the first command plus 0 and plus 2.
        if (presets[i].bits == bits) menu->Append(kCmdFirstCountPreset + int(i), MenuLabel(presets[i].name));
    }
    return menu;
}

void CCountAutoDlg::OnPresetButton() {
    // Loading a preset replaces the whole category list, so the menu stays shut while a method
    // page is open on it.
    if (HasMethodDialog()) return;
    std::unique_ptr<wxMenu> menu = BuildPresetMenu();
    wxWindow* button = FindWindow(kPresetId);
    // Without the button the default position lets the menu open at the mouse pointer.
    const wxPoint below =
        button ? button->GetPosition() + wxPoint(0, button->GetSize().y) : wxDefaultPosition;
    // A menu closed without a choice returns a command that matches none of the branches.
    const int command = GetPopupMenuSelectionFromUser(*menu, below);
    if (command == kCmdCountPresetSave) {
        SavePreset();
    } else if (command == kCmdCountPresetManagement) {
        ManagePresets();
    } else if (command >= kCmdFirstCountPreset && command <= kCmdLastCountPreset) {
        const std::vector<CountAutoSave> presets = StoredPresets();
        const size_t index = size_t(command - kCmdFirstCountPreset);
        // The list was read again after the menu closed, so the index is checked against the new
        // size.
        if (index >= presets.size()) return;
        // The preset's categories replace the present ones and are not added to them. Reload must
        // follow, because the row count may have changed.
        view_->CountCategories() = presets[index].categories;
        list_->Reload();
        PostRecount();
    }
}

void CCountAutoDlg::SavePreset() {
    std::vector<CountAutoSave> presets = StoredPresets();
    // A full list ends the command before a name is asked for.
    if (presets.size() >= kMostCountPresets) return;
    std::vector<std::u16string> names;
    for (const CountAutoSave& preset : presets)
        names.push_back(preset.name);
    const std::optional<std::u16string> name = view_->AskCountPresetName(this, u"", names);
    if (!name) return;
    presets.push_back({*name, ImageBits(view_), view_->CountCategories()});
    StorePresets(presets);
}

void CCountAutoDlg::ManagePresets() {
    CCountPresetManager<CountAutoSave> manager(this, view_, kPresetExtension, StoredPresets(),
                                               WriteAutoPresetBlob, ReadAutoPresetBlob);
    // ShowModal returns into this method, which still needs the view, so its tool windows are kept
    // from closing until the manager is done.
    view_->SetToolWindowsClosable(false);
    const int answer = manager.ShowModal();
    view_->SetToolWindowsClosable(true);
    // Any answer but OK leaves the stored value as it was.
    if (answer == wxID_OK) StorePresets(manager.Presets());
}
