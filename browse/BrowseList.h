// BrowseList.h - the process-wide list of the folder browser: the items of the current folder, the
// scan and checks that keep it in step with the disk, the sort order and the thumbnail loader.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "browse/BrowseGeometry.h"
#include "browse/BrowseItem.h"
#include "browse/ThumbnailCache.h"

enum BrowseSortKey : int {
    kSortByName = 0,
    kSortByType = 1,
    kSortBySize = 2,
    kSortByWidth = 3,
    kSortByHeight = 4
};

using BrowseItemPtr = std::shared_ptr<BrowseItem>;

// Whether a file with this extension (without dot) is an image the program opens.
using BrowseFormatFilter = std::function<bool(const std::string& extension)>;

// Loader events for the view: an item got its thumbnails, or a pass over the whole list finished.
// Called on a loader thread with the list lock held; the receiver must only queue work.
struct BrowseLoaderListener {
    std::function<void(const BrowseCell& cell)> itemLoaded;
    std::function<void()> passFinished;
};

struct BrowseListOptions {
    BrowseGeometry geometry;
    bool astronomy = false;
    BrowseFormatFilter formats;
    std::string cacheRoot;  // empty: no cache
    int loaderThreads = 0;  // 0: cores - 1 (at least 1)
};

// The order of two items by key and direction; ties and the name key compare the paths.
bool BrowseItemBefore(const BrowseItem& a, const BrowseItem& b, int key, bool descending);
// The index of an extension in the picture reader's table, -1 when it has none or is unknown.
int FileTypeRank(const BrowseItem& item);
// 1 an image file, -1 a link to an image file (its target written), 0 anything else.
int ClassifyBrowseFile(const std::string& path, const BrowseFormatFilter& formats, std::string& target);

class BrowseList {
  public:
    explicit BrowseList(BrowseListOptions options);
    ~BrowseList();
    BrowseList(const BrowseList&) = delete;
    BrowseList& operator=(const BrowseList&) = delete;

    const BrowseGeometry& geometry() const { return options_.geometry; }
    const ThumbnailCache& cache() const { return cache_; }
    std::recursive_mutex& lock() { return lock_; }
    // The items; read and change them with the lock held.
    std::vector<BrowseItemPtr>& items() { return items_; }
    const std::string& folder() const { return folder_; }

    // Sets the folder (a trailing slash is added) and rescans it; an empty folder clears the list.
    void SetFolder(const std::string& folder);
    // Rebuilds the list from the current folder, in the order the folder lists its files.
    void Scan();
    void Clear();
    // Removes gone items and resets changed ones; appends new files. Reports what happened.
    struct CheckResult {
        bool membershipChanged = false;
        bool itemsChanged = false;
    };
    CheckResult CheckFolder();
    // Sorts by the current key and direction; true when the order changed.
    bool Sort();

    int sortKey = kSortByName;
    bool descending = false;
    bool largeMode = true;

    // Loader: starts decoding the unloaded items, visible ones (from `startIndex`) first.
    void Resume(int startIndex);
    // Moves the loader's starting point while it is working (scrolling).
    void SetStartIndex(int startIndex);
    bool allLoaded() const { return allLoaded_.load(); }
    void SetListener(BrowseLoaderListener listener);

  private:
    void LoaderThread();
    BrowseItemPtr ClaimNextItem();
    void LoadItem(const BrowseItemPtr& item, const std::string& imagePath);
    void RemoveAll();

    BrowseListOptions options_;
    ThumbnailCache cache_;
    std::recursive_mutex lock_;
    std::condition_variable_any wake_;
    std::vector<BrowseItemPtr> items_;
    std::string folder_;
    BrowseLoaderListener listener_;
    std::atomic<int> startIndex_{0};
    std::atomic<bool> allLoaded_{false};
    bool running_ = true;
    bool active_ = false;  // the loader has work to look for
    int busy_ = 0;         // loader threads decoding
    std::vector<std::thread> threads_;
};
