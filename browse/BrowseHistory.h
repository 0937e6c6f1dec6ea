// BrowseHistory.h - the back and forward history of the folders the browser showed.
#pragma once

#include <deque>
#include <string>

// The back list ends with the current folder; the forward list ends with the next folder to go
// forward to. Choosing a folder directly does not clear the forward list.
class BrowseFolderHistory {
  public:
    // A folder was selected (by the user, Back or Forward); the same folder twice counts once.
    void Visited(const std::string& folder);
    bool CanGoBack() const { return back_.size() >= 2; }
    bool CanGoForward() const { return !forward_.empty(); }
    // The folder to select for Back or Forward; its selection is then reported to Visited.
    std::string GoBack();
    std::string GoForward();

  private:
    std::deque<std::string> back_;
    std::deque<std::string> forward_;
};
