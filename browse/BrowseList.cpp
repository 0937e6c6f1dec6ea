// BrowseList.cpp - scanning, checking and sorting the browser's list, and its thumbnail loader threads.
#include "browse/BrowseList.h"

#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <unordered_set>

#include "imaging/ops/ImageBands.h"
#include "platform/lingo/Utf.h"
#include "platform/picfile/PicFile.h"

namespace {

// Returns the text after the last dot of the file name, without the dot. A dot before the last
// slash belongs to a folder, so "/a.b/c" has no extension.
std::string BrowseExtensionOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot + 1);
}

int CompareBrowsePaths(const std::string& a, const std::string& b) {
    // UTF-8 bytes order like the code points they encode.
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int CompareBrowseInts(int64_t a, int64_t b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

// Ranks by position in the PicFile_ExtFmt table, so sorting by type follows the table's order and
// not the alphabet. A link is ranked by its target. An extension that is missing or not in the
// table gives -1, which sorts first when ascending.
int FileTypeRank(const BrowseItem& item) {
    const std::string ext = BrowseExtensionOf(item.ImagePath());
    if (ext.empty()) return -1;
    const std::u16string wide = Utf8ToUtf16(ext);
    int index = 0;
    for (const PicFileExt* entry = PicFile_ExtFmt(); entry && entry->ext; ++entry, ++index) {
        const std::u16string known(entry->ext);
        if (known.size() == wide.size() &&
            std::equal(known.begin(), known.end(), wide.begin(), [](char16_t x, char16_t y) {
                // Folds ASCII letters only, so "PNG" matches "png" while other characters must be
                // identical.
                auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
                return lower(x) == lower(y);
            }))
            return index;
    }
    return -1;
}

// Compares by the chosen key, then by path. Items whose image size has not been read count as 0 x
// 0, so sorting by size, width or height is only final after loading and another Sort.
bool BrowseItemBefore(const BrowseItem& a, const BrowseItem& b, int key, bool descending) {
    int c = 0;
    switch (key) {
        case kSortByType:
            c = CompareBrowseInts(FileTypeRank(a), FileTypeRank(b));
            break;
        case kSortBySize:
            // 64-bit pixel counts: 60000 x 40000 does not fit 32 bits.
            c = CompareBrowseInts(int64_t(a.imageWidth) * a.imageHeight,
                                  int64_t(b.imageWidth) * b.imageHeight);
            // 200 x 300 and 300 x 200 have the same pixel count; the narrower one goes first.
            if (c == 0) c = CompareBrowseInts(a.imageWidth, b.imageWidth);
            break;
        case kSortByWidth:
            c = CompareBrowseInts(a.imageWidth, b.imageWidth);
            if (c == 0) c = CompareBrowseInts(a.imageHeight, b.imageHeight);
            break;
        case kSortByHeight:
            c = CompareBrowseInts(a.imageHeight, b.imageHeight);
            if (c == 0) c = CompareBrowseInts(a.imageWidth, b.imageWidth);
            break;
        default:
            break;
    }
    // The path decides ties and unknown keys, so the order does not depend on how the directory
    // was read. Descending reverses this step too.
    if (c == 0) c = CompareBrowsePaths(a.path, b.path);
    return descending ? c > 0 : c < 0;
}

// Returns 1 for an accepted file, -1 for a link to an accepted file and 0 for anything else. Only
// the extension is tested, not the content, and for a link it is the target's extension that
// counts. target is filled only for -1.
int ClassifyBrowseFile(const std::string& path, const BrowseFormatFilter& formats, std::string& target) {
    target.clear();
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        // canonical follows a whole chain of links to its end, and reports an error for a broken
        // or circular one.
        const std::filesystem::path resolved = std::filesystem::canonical(path, error);
        if (error || !std::filesystem::is_regular_file(resolved, error)) return 0;
        const std::string ext = BrowseExtensionOf(resolved.string());
        if (ext.empty() || !formats || !formats(ext)) return 0;
        target = resolved.string();
        return -1;
    }
    const std::string ext = BrowseExtensionOf(path);
    return !ext.empty() && formats && formats(ext) ? 1 : 0;
}

// Starts the loader threads, which live until the destructor. StartPass publishes a pass of jobs,
// the workers take jobs from it and append to results_, and ApplyLoaded moves those results into
// the items. lock_ guards the item list, passLock_ the current pass and resultsLock_ the results.
// The workers never take lock_, so a long scan or sort does not stop them.
BrowseList::BrowseList(BrowseListOptions options)
    : options_(std::move(options)),
      cache_(options_.cacheRoot, options_.geometry.largeBox, options_.geometry.smallBox) {
    int count = options_.loaderThreads;
    // Leaves one processor free for the user interface, but starts at least one worker.
    if (count <= 0) count = std::max(1, AllowedProcessorCount() - 1);
    for (int i = 0; i < count; ++i)
        threads_.emplace_back([this] { LoaderThread(); });
}

BrowseList::~BrowseList() {
    {
        // running_ must be false before WakeWorkers, or a woken worker could find it still true
        // and go back to sleep, and join would not return. A worker in the middle of a decode
        // finishes that item first.
        std::lock_guard<std::mutex> guard(passLock_);
        running_ = false;
        if (pass_) retired_.push_back(std::move(pass_));
    }
    WakeWorkers();
    for (std::thread& thread : threads_)
        thread.join();
    RemoveAll();
}

// Passes and results may still hold pointers to these items, so they can outlive the list; the
// cleared flag makes ApplyLoaded skip them.
void BrowseList::RemoveAll() {
    for (BrowseItemPtr& item : items_)
        item->listed = false;
    items_.clear();
}

void BrowseList::Clear() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    CancelPass();
    RemoveAll();
    allLoaded_ = false;
}

// Clear and Scan take lock_ again while it is held here, which works only because the mutex is
// recursive.
void BrowseList::SetFolder(const std::string& folder) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    folder_ = folder;
    // Scan and CheckFolder build paths by appending the file name directly, so the folder must end
    // in a slash.
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    if (folder_.empty())
        Clear();
    else
        Scan();
}

// Leaves the items in directory order and starts no loading; Sort and Resume are separate calls.
void BrowseList::Scan() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    CancelPass();
    RemoveAll();
    allLoaded_ = false;
    if (folder_.empty()) return;
    std::error_code error;
    // With an error code, a folder that cannot be opened gives an empty range and so an empty
    // list.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        // is_directory follows links, so links to folders are left out as well.
        if (entry.is_directory(error)) continue;
        const std::string path = folder_ + entry.path().filename().string();
        std::string target;
        if (ClassifyBrowseFile(path, options_.formats, target) == 0) continue;
        auto item = std::make_shared<BrowseItem>();
        item->path = path;
        item->target = target;
        items_.push_back(std::move(item));
    }
}

bool BrowseList::DropDeletedSelection() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const size_t before = items_.size();
    std::erase_if(items_, [](const BrowseItemPtr& item) {
        std::error_code error;
        const bool gone =
            item->selected() && !std::filesystem::exists(std::filesystem::symlink_status(item->path, error));
        if (gone) item->listed = false;
        return gone;
    });
    return items_.size() != before;
}

// Works in two steps: known items are dropped or reset first, then new files are appended at the
// end, where they stay until the next Sort. Reset items are queued again by the next pass; after a
// finished load that takes Resume, since SetStartIndex starts nothing while allLoaded_ is set.
BrowseList::CheckResult BrowseList::CheckFolder() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    CheckResult result;
    std::vector<BrowseItemPtr> kept;
    kept.reserve(items_.size());
    for (BrowseItemPtr& item : items_) {
        bool gone = false;
        // 0 means that no write time is known, so there is nothing to compare and the item is
        // kept.
        if (item->writeTime != 0) {
            std::string target;
            int64_t time = 0;
            if (item->IsLink()) {
                std::error_code error;
                const std::filesystem::path resolved = std::filesystem::canonical(item->path, error);
                if (error) {
                    gone = true;
                } else if (resolved.string() != item->target) {
                    item->target = resolved.string();
                    item->ResetThumbnails();
                    // The old time belonged to the former target; 0 also skips the time check
                    // below.
                    item->writeTime = 0;
                    result.itemsChanged = true;
                }
            }
            if (!gone && item->writeTime != 0) {
                if (!FileWriteTime(item->ImagePath(), time)) {
                    // Reads the errno left by the failed call: only a missing file leaves the
                    // list, while one that is merely unreadable stays.
                    gone = errno == ENOENT;
                } else if (time != item->writeTime) {
                    item->ResetThumbnails();
                    item->writeTime = 0;
                    // The cached thumbnails show the old content, so their file goes too. For a
                    // link the cache is looked up by the target's path.
                    const std::string file = cache_.CacheFileOf(item->ImagePath());
                    std::error_code removeError;
                    if (!file.empty()) std::filesystem::remove(file, removeError);
                    result.itemsChanged = true;
                }
            }
        }
        if (gone) {
            item->listed = false;
            result.membershipChanged = true;
        } else {
            kept.push_back(std::move(item));
        }
    }
    items_ = std::move(kept);
    // A set of the known paths spares a search through the whole list for each directory entry.
    std::unordered_set<std::string> names;
    for (const BrowseItemPtr& item : items_)
        names.insert(item->path);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        if (folder_.empty() || entry.is_directory(error)) continue;
        const std::string path = folder_ + entry.path().filename().string();
        if (names.count(path)) continue;
        std::string target;
        if (ClassifyBrowseFile(path, options_.formats, target) == 0) continue;
        auto item = std::make_shared<BrowseItem>();
        item->path = path;
        item->target = target;
        items_.push_back(std::move(item));
        result.membershipChanged = true;
    }
    return result;
}

// Returns whether any item changed its place, by comparing the item pointers before and after.
bool BrowseList::Sort() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const std::vector<BrowseItemPtr> before = items_;
    // One copy of key and direction serves the whole sort, because std::stable_sort needs an
    // ordering that stays the same throughout.
    const int key = sortKey;
    const bool down = descending;
    std::stable_sort(items_.begin(), items_.end(),
                     [key, down](const BrowseItemPtr& a, const BrowseItemPtr& b) {
                         return BrowseItemBefore(*a, *b, key, down);
                     });
    return before != items_;
}

// The counter changes before the notification, so a worker about to wait on the old value returns
// at once and no wakeup is lost.
void BrowseList::WakeWorkers() {
    wakeups_.fetch_add(1);
    wakeups_.notify_all();
}

void BrowseList::DropRetiredPasses() {
    // Only this thread can still reach a retired pass, so a single owner means nobody else holds it.
    std::erase_if(retired_, [](const std::shared_ptr<LoaderPass>& pass) { return pass.use_count() == 1; });
}

// Holding both locks keeps a worker from adding a result between the clearing and the new
// generation. Decodes still running finish, but their results no longer match and are dropped in
// LoaderThread. resultsLock_ is taken before passLock_, as the workers do.
void BrowseList::CancelPass() {
    std::lock_guard<std::mutex> results(resultsLock_);
    std::lock_guard<std::mutex> current(passLock_);
    if (pass_) retired_.push_back(std::move(pass_));
    results_.clear();
    ++generation_;
}

// Queues the items that are neither loaded nor claimed and replaces the current pass. Without wait
// it returns false when a lock is busy, and the old pass carries on unchanged.
bool BrowseList::StartPass(int startIndex, bool wait) {
    auto pass = std::make_shared<LoaderPass>();
    size_t listed = 0;
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        listed = items_.size();
        // Clamped to the list; the jobs then wrap around, so 5 items from index 3 are queued as 3,
        // 4, 0, 1, 2.
        const size_t start = std::min(size_t(std::max(0, startIndex)), listed);
        for (size_t k = 0; k < listed; ++k) {
            const BrowseItemPtr& item = items_[(start + k) % listed];
            // An item a worker already took is decoding or waiting in the results.
            if (!item->loaded() && !item->claimed) pass->jobs.push_back(LoaderJob{item, item->ImagePath()});
        }
    }
    {
        // In the workers' order, so that no result of the old pass ends the new one. The workers run
        // at idle priority: one holding a lock may not run again for a long time on a busy machine,
        // so the user-interface thread does not wait for it unless it must.
        std::unique_lock<std::mutex> results(resultsLock_, std::defer_lock);
        std::unique_lock<std::mutex> current(passLock_, std::defer_lock);
        if (wait) {
            std::lock(results, current);
        } else if (std::try_lock(results, current) != -1) {
            // std::try_lock returns -1 only when it got both locks; otherwise it has released what
            // it took, and the jobs built above are discarded.
            return false;
        }
        // Room for a result of every listed item in both result lists.
        results_.reserve(results_.size() + listed);
        // ApplyLoaded swaps the two vectors, so both need the capacity for workers to append
        // without allocating under the lock.
        applied_.reserve(results_.capacity());
        // Only CancelPass raises the generation, so results from a pass replaced by scrolling
        // still match this one and are kept.
        pass->generation = generation_;
        // Retired instead of released, so that a worker letting go of its pointer is not the one
        // to destroy the pass and its items.
        if (pass_) retired_.push_back(std::move(pass_));
        pass_ = pass;
    }
    DropRetiredPasses();
    WakeWorkers();
    return true;
}

// Clearing allLoaded_ lets ApplyLoaded report the end of loading once more and SetStartIndex start
// passes again.
void BrowseList::Resume(int startIndex) {
    allLoaded_ = false;
    StartPass(startIndex);
}

// True when nothing is left to load or the new pass has started; false asks the caller to try
// again later.
bool BrowseList::SetStartIndex(int startIndex) {
    return allLoaded_ || StartPass(startIndex, false);
}

void BrowseList::LoaderThread() {
    // Idle work: decoding must never slow the user interface. The workers take no lock the user
    // interface waits on for long, so their low priority cannot hold it up.
    setpriority(PRIO_PROCESS, 0, 19);
    for (;;) {
        // Read before looking for work: if a pass is published after the look, the counter has
        // moved on and wait returns immediately.
        const int seen = wakeups_.load();
        std::shared_ptr<LoaderPass> pass;
        size_t index = 0;
        {
            std::lock_guard<std::mutex> guard(passLock_);
            if (!running_) return;
            if (pass_ && pass_->next.load() < pass_->jobs.size()) {
                pass = pass_;
                // The increment gives each worker its own index within a pass.
                index = pass->next.fetch_add(1);
            }
        }
        if (!pass) {
            wakeups_.wait(seen);
            continue;
        }
        // The same item can be queued in an old pass and in its replacement; exchange lets only
        // the first worker decode it.
        if (index >= pass->jobs.size() || pass->jobs[index].item->claimed.exchange(true)) continue;
        LoaderResult result;
        result.pass = pass;
        result.job = index;
        // Decoding runs with no lock held, so the list can change or be cancelled meanwhile; the
        // generation check below and the checks in ApplyLoaded deal with that.
        LoadItem(result);
        std::lock_guard<std::mutex> guard(resultsLock_);
        {
            std::lock_guard<std::mutex> passes(passLock_);
            // A cancelled listing drops the result; a pass restarted by scrolling keeps it, as the
            // window applies a result only while its item is listed and not yet loaded.
            if (!pass_ || pass_->generation != pass->generation) continue;
        }
        results_.push_back(std::move(result));
    }
}

// Tries the cache with the file's current write time and decodes only when that fails. It reads
// the path stored in the job and not the item, since items change under lock_, which workers do
// not hold.
void BrowseList::LoadItem(LoaderResult& result) const {
    const BrowseGeometry& g = options_.geometry;
    const std::string& imagePath = result.pass->jobs[result.job].imagePath;
    if (FileWriteTime(imagePath, result.writeTime))
        result.fromCache = cache_.Read(imagePath, result.writeTime, result.record);
    if (!result.fromCache) {
        ThumbnailSource source = LoadThumbnailSource(imagePath, options_.astronomy, g.largeBox, g.smallBox);
        ThumbnailCacheRecord& record = result.record;
        record.imageWidth = source.imageWidth;
        record.imageHeight = source.imageHeight;
        record.bitCount = uint32_t(source.bitCount);
        record.kind = source.kind;
        record.large = std::move(source.large);
        record.small = std::move(source.small);
        cache_.Write(imagePath, record);
    }
}

// Returns the cells to repaint, in the current mode. busy means nothing was taken and the call
// should be repeated. finished is true in only one call per load, the first that finds all items
// loaded, which an empty list satisfies at once.
std::vector<BrowseCell> BrowseList::ApplyLoaded(bool& finished, bool& busy) {
    finished = false;
    {
        // A worker at idle priority holding the results may not run again soon: try later instead.
        std::unique_lock<std::mutex> guard(resultsLock_, std::try_to_lock);
        busy = !guard;
        if (busy) return {};
        // The swap keeps the lock short; the results are applied after it is released, and workers
        // go on with the emptied vector.
        applied_.swap(results_);
    }
    std::vector<BrowseCell> cells;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    for (LoaderResult& result : applied_) {
        const LoaderJob& job = result.pass->jobs[result.job];
        BrowseItem& item = *job.item;
        // The list changed while decoding: the item is gone, loaded or its file was replaced.
        if (!item.listed || item.loaded() || item.ImagePath() != job.imagePath) continue;
        ThumbnailCacheRecord& record = result.record;
        item.writeTime = result.writeTime;
        item.imageWidth = record.imageWidth;
        item.imageHeight = record.imageHeight;
        item.bitCount = int(record.bitCount);
        // A stored kind of exactly 1 says nothing about the image.
        if (!result.fromCache || record.kind != 1) item.kind = uint16_t(record.kind & ~1u);
        item.large = std::move(record.large);
        item.small = std::move(record.small);
        // Set even when both thumbnails are empty, so a file that gives no picture is not queued
        // again and does not keep the load from finishing.
        item.flags |= kBrowseLoaded;
        if (!item.large.empty() || !item.small.empty())
            cells.push_back(largeMode ? item.largeCell : item.smallCell);
    }
    // The results hold pointers to their passes, so they must go before DropRetiredPasses counts
    // the owners.
    applied_.clear();
    DropRetiredPasses();
    const bool everyItem =
        std::all_of(items_.begin(), items_.end(), [](const BrowseItemPtr& item) { return item->loaded(); });
    finished = everyItem && !allLoaded_;
    if (finished) allLoaded_ = true;
    return cells;
}
