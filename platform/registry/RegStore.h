// RegStore.h - one registry store file, shared by every key handle of the process that lives in it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/registry/RegNode.h"

namespace registry {

// One store file, shared by every key handle of the process that lives in it. Reads see the file's
// latest content; every change is written to a temporary file and renamed into place at once, unless a
// SaveHold is alive.
class RegStore : public std::enable_shared_from_this<RegStore> {
  public:
    // While one is alive, saves of every store made through shared pointers wait: a change goes to memory,
    // where reads see it, and each store changed is saved once when the last hold ends, its changes made
    // on what the file holds by then so that another writer's meanwhile stay. A program's first start
    // writes a score of settings in a row, and every save waits for the disk. Holds nest.
    class SaveHold {
      public:
        SaveHold();
        ~SaveHold();
        SaveHold(const SaveHold&) = delete;
        SaveHold& operator=(const SaveHold&) = delete;
    };

    // The process-wide store for `path` (created on first use).
    static std::shared_ptr<RegStore> ForPath(const std::string& path);

    explicit RegStore(std::string path);
    // Saves what changed while saves were held, should the store end first.
    ~RegStore();
    RegStore(const RegStore&) = delete;
    RegStore& operator=(const RegStore&) = delete;

    const std::string& Path() const { return path_; }

    // Runs `read` on the current root under the store's lock.
    void Read(const std::function<void(const RegNode&)>& read);
    // Runs `change` on the current root and saves when it returns true (or keeps it for the end of the
    // saves' hold); false when saving failed.
    bool Modify(const std::function<bool(RegNode&)>& change);

  private:
    struct FileStamp {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = -1;
        long long mtimeNs = 0;
        bool operator==(const FileStamp&) const = default;
    };

    void RefreshLocked();
    bool SaveLocked();
    FileStamp StampOf() const;
    // Saves what changed while saves were held.
    void SaveHeld();

    const std::string path_;
    std::mutex mutex_;
    RegNode root_;
    FileStamp loaded_;
    bool loadedOnce_ = false;
    bool corrupt_ = false;  // the file on disk did not parse; it is kept aside before the next save
    bool held_ = false;     // root_ holds changes kept for the end of the saves' hold
    RegNode base_;          // then: the root as read before them
};

// Where errors of the store are reported; standard error until the user of the store sets a sink.
void SetErrorSink(std::function<void(const std::string&)> sink);
void ReportError(const std::string& message);

}  // namespace registry
