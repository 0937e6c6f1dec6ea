// BrowseList.h - the process-wide list of the folder browser: the items of the current folder, the
// scan and checks that keep it in step with the disk, the sort order and the thumbnail loader.
#pragma once

#include <atomic>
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

struct BrowseListOptions {
    BrowseGeometry geometry;
    bool astronomy = false;
    BrowseFormatFilter formats;
    std::string cacheRoot;  // empty: no cache
    int loaderThreads = 0;  // 0: the processors the process may use - 1 (at least 1)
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
    // Astronomy mode: its context menu lacks the commands of microscope work.
    bool astronomy() const { return options_.astronomy; }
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
    // Removes the selected items whose files are gone (after a delete); true when any was removed.
    bool DropDeletedSelection();
    // Sorts by the current key and direction; true when the order changed.
    bool Sort();

    int sortKey = kSortByName;
    bool descending = false;
    bool largeMode = true;

    // Loader: decodes the unloaded items on the worker threads, visible ones (from `startIndex`) first.
    // The workers never take the list lock and post nothing; their results wait until the
    // user-interface thread collects them with `ApplyLoaded`.
    void Resume(int startIndex);
    // Moves the loader's starting point while it is working (scrolling). False, changing nothing,
    // while a worker holds the loader's state: the caller tries again a moment later.
    bool SetStartIndex(int startIndex);
    // Moves waiting results into their items (those still listed); returns the cells that changed
    // and sets `finished` when with this call every listed item is loaded. Sets `busy`, taking
    // nothing, while a worker holds the results: the caller tries again a moment later.
    std::vector<BrowseCell> ApplyLoaded(bool& finished, bool& busy);
    bool allLoaded() const { return allLoaded_.load(); }

  private:
    struct LoaderJob {
        BrowseItemPtr item;
        std::string imagePath;
    };
    struct LoaderPass {
        // Passes of one listing share it; a cancel (folder change, exit) starts a new one.
        uint64_t generation = 0;
        std::vector<LoaderJob> jobs;
        std::atomic<size_t> next{0};
    };
    // A decoded item. It names its job instead of copying the path: memory a worker allocates and
    // the user-interface thread frees (or the other way round) makes the two share the allocator's
    // locks, and a worker at idle priority may hold one for long on a busy machine.
    struct LoaderResult {
        std::shared_ptr<LoaderPass> pass;
        size_t job = 0;
        int64_t writeTime = 0;
        bool fromCache = false;
        ThumbnailCacheRecord record;
    };
    void LoaderThread();
    void LoadItem(LoaderResult& result) const;
    void WakeWorkers();
    // Frees the passes no worker and no result holds any more; user-interface thread only.
    void DropRetiredPasses();
    void RemoveAll();
    // Without `wait` the pass is only started when no worker holds the loader's state.
    bool StartPass(int startIndex, bool wait = true);
    void CancelPass();

    BrowseListOptions options_;
    ThumbnailCache cache_;
    std::recursive_mutex lock_;
    std::vector<BrowseItemPtr> items_;
    std::string folder_;
    std::atomic<bool> allLoaded_{false};

    // The workers' side: the current pass, its results and the wake-up, each held only for a moment.
    std::mutex passLock_;
    // Counts wake-ups; waking never waits for a worker (a condition variable's broadcast can).
    std::atomic<int> wakeups_{0};
    std::shared_ptr<LoaderPass> pass_;
    // Passes replaced while workers or results still held them, kept so that the user-interface
    // thread, which made them, also frees them.
    std::vector<std::shared_ptr<LoaderPass>> retired_;
    bool running_ = true;
    std::mutex resultsLock_;
    // Both made large enough by the user-interface thread, so workers add results without allocating.
    std::vector<LoaderResult> results_;
    std::vector<LoaderResult> applied_;
    uint64_t generation_ = 0;
    std::vector<std::thread> threads_;
};
