// BrowseHistory.cpp - back and forward through the folders the browser showed.
#include "browse/BrowseHistory.h"

// Keeps the visited folders on two stacks; going back or forward only hands out a folder, which
// becomes current when the caller reports it to Visited.
void BrowseFolderHistory::Visited(const std::string& folder) {
    if (folder.empty() || (!back_.empty() && back_.back() == folder)) return;
    back_.push_back(folder);
}

std::string BrowseFolderHistory::GoBack() {
    if (!CanGoBack()) return {};
    // With A, B, C in back_, C moves to forward_ and B is returned, leaving A; Visited(B) then
    // restores A, B.
    forward_.push_back(back_.back());
    back_.pop_back();
    std::string previous = back_.back();
    back_.pop_back();
    return previous;
}

std::string BrowseFolderHistory::GoForward() {
    if (!CanGoForward()) return {};
    std::string next = forward_.back();
    forward_.pop_back();
    return next;
}
