// RecentFiles.h - the recent-file list kept in the profile.
#pragma once
// The recent-file list: up to eight paths kept in the profile section "Recent File List" as
// "File1".."File8", of which only the user's limit (Settings\MaxRecentFiles) are kept.

#include <string>
#include <vector>

class Profile;

class RecentFileList {
  public:
    static constexpr int kCapacity = 8;

    explicit RecentFileList(Profile& profile) : profile_(profile) {}

    // Reads the stored entries and applies the limit (0..16).
    void Load(int limit);
    // Moves the path to the top (no duplicates) and trims to the limit; nothing with limit 0.
    void Add(const std::string& path);
    void SetLimit(int limit);
    int Limit() const { return limit_; }
    // The non-empty entries, newest first.
    std::vector<std::string> Entries() const;
    // Menu texts: "&1 name" .. "&9 name", "1&0 name", with every "&" of the name doubled.
    std::vector<std::string> MenuLabels() const;

  private:
    void Save() const;

    Profile& profile_;
    std::vector<std::string> entries_ = std::vector<std::string>(kCapacity);
    int limit_ = 4;
};

class wxMenuBar;

// Shows the list in the File menu above its last separator, under the commands from kCmdFirstRecentFile on.
void ShowRecentFilesInMenu(wxMenuBar* bar, const RecentFileList& list);
