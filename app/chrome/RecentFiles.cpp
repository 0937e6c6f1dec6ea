// The recent-file list and its menu texts.
#include "app/chrome/RecentFiles.h"

#include <wx/menu.h>

#include <algorithm>

#include "app/Profile.h"
#include "commands/CommandNames.h"
#include "view/CommandIds.h"

namespace {

const char* const kRecentSection = "Recent File List";

std::string RecentEntryName(int index) {
    return "File" + std::to_string(index + 1);
}

}  // namespace

void RecentFileList::Load(int limit) {
    for (int i = 0; i < kCapacity; ++i)
        entries_[i] = profile_.GetString(kRecentSection, RecentEntryName(i));
    // Gaps close up, so the newest entries come first.
    std::stable_partition(entries_.begin(), entries_.end(), [](const std::string& e) { return !e.empty(); });
    limit_ = -1;
    SetLimit(limit);
}

void RecentFileList::Add(const std::string& path) {
    if (limit_ <= 0 || path.empty()) return;
    auto it = std::find(entries_.begin(), entries_.end(), path);
    if (it == entries_.end()) it = entries_.end() - 1;
    std::rotate(entries_.begin(), it, it + 1);
    entries_.front() = path;
    if (limit_ < kCapacity) SetLimit(limit_);
    Save();
}

void RecentFileList::SetLimit(int limit) {
    limit = std::clamp(limit, 0, 16);
    if (limit < kCapacity)
        for (int i = limit; i < kCapacity; ++i)
            entries_[i].clear();
    limit_ = limit;
    Save();
}

std::vector<std::string> RecentFileList::Entries() const {
    std::vector<std::string> out;
    for (const std::string& e : entries_)
        if (!e.empty()) out.push_back(e);
    return out;
}

std::vector<std::string> RecentFileList::MenuLabels() const {
    std::vector<std::string> labels;
    int number = 1;
    for (const std::string& path : Entries()) {
        std::string name;
        for (char c :
             path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1)) {
            name += c;
            if (c == '&') name += '&';
        }
        const std::string prefix = number < 10    ? "&" + std::to_string(number) + " "
                                   : number == 10 ? "1&0 "
                                                  : std::to_string(number) + " ";
        labels.push_back(prefix + name);
        ++number;
    }
    return labels;
}

void RecentFileList::Save() const {
    for (int i = 0; i < kCapacity; ++i)
        profile_.WriteString(kRecentSection, RecentEntryName(i), entries_[i]);
}

void ShowRecentFilesInMenu(wxMenuBar* bar, const RecentFileList& list) {
    if (!bar || bar->GetMenuCount() == 0) return;
    wxMenu* file = bar->GetMenu(0);
    for (int i = 0; i < RecentFileList::kCapacity; ++i)
        if (wxMenuItem* old = file->FindItem(WxCommandId(kCmdFirstRecentFile + i))) file->Destroy(old);
    // The entries go above the separator before Exit.
    size_t position = file->GetMenuItemCount();
    for (size_t i = file->GetMenuItemCount(); i-- > 0;)
        if (file->FindItemByPosition(i)->IsSeparator()) {
            position = i;
            break;
        }
    const std::vector<std::string> labels = list.MenuLabels();
    for (size_t i = 0; i < labels.size(); ++i)
        file->Insert(position + i, WxCommandId(kCmdFirstRecentFile + int(i)), wxString::FromUTF8(labels[i]));
}
