// RegStore.h - one registry store file, shared by every key handle of the process that lives in it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/registry/RegNode.h"

namespace registry {

// One store file, shared by every key handle of the process that lives in it. Reads see the file's
// latest content; every change is written to a temporary file and renamed into place at once.
class RegStore {
  public:
    // The process-wide store for `path` (created on first use).
    static std::shared_ptr<RegStore> ForPath(const std::string& path);

    explicit RegStore(std::string path);

    const std::string& Path() const { return path_; }

    // Runs `read` on the current root under the store's lock.
    void Read(const std::function<void(const RegNode&)>& read);
    // Runs `change` on the current root and saves when it returns true; false when saving failed.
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

    const std::string path_;
    std::mutex mutex_;
    RegNode root_;
    FileStamp loaded_;
    bool loadedOnce_ = false;
    bool corrupt_ = false;  // the file on disk did not parse; it is kept aside before the next save
};

// Where errors of the store are reported; standard error until the user of the store sets a sink.
void SetErrorSink(std::function<void(const std::string&)> sink);
void ReportError(const std::string& message);

}  // namespace registry
