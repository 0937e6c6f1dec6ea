// RegStore.cpp - rereads a registry store file when it changed and writes every change through a rename.
#include "platform/registry/RegStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/registry/RegFileFormat.h"
#include "platform/registry/ReplaceFile.h"

namespace registry {

namespace {

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

// Holds an advisory lock on the store's folder so two processes do not interleave their saves.
class FolderLock {
  public:
    explicit FolderLock(const std::string& folder)
        : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    ~FolderLock() {
        if (fd_ >= 0) close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int fd_;
};

std::string FolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

void SetErrorSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}

void ReportError(const std::string& message) {
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(message);
        return;
    }
    fprintf(stderr, "registry: %s\n", message.c_str());
}

std::shared_ptr<RegStore> RegStore::ForPath(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<RegStore>> stores;
    std::lock_guard lock(mutex);
    auto& store = stores[path];
    if (!store) store = std::make_shared<RegStore>(path);
    return store;
}

RegStore::RegStore(std::string path) : path_(std::move(path)) {}

RegStore::FileStamp RegStore::StampOf() const {
    struct stat st {};
    if (stat(path_.c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino, st.st_size,
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

void RegStore::RefreshLocked() {
    const FileStamp stamp = StampOf();
    if (loadedOnce_ && stamp == loaded_) return;
    loadedOnce_ = true;
    loaded_ = stamp;
    corrupt_ = false;
    root_ = RegNode{};
    if (stamp.size < 0) return;
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!in || !StoreFromText(text.str(), root_, error)) {
        corrupt_ = true;
        ReportError("store " + path_ + " is unreadable and reads as empty: " + error);
    }
}

bool RegStore::SaveLocked() {
    const std::string folder = FolderOf(path_);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (corrupt_) {
        // Keep the unreadable file for inspection instead of overwriting it.
        std::filesystem::rename(path_, path_ + ".bad", ec);
        corrupt_ = false;
    }
    int error = 0;
    if (!ReplaceFileBytes(path_, StoreToText(root_), &error)) {
        ReportError("cannot save " + path_ + ": " + strerror(error));
        return false;
    }
    loaded_ = StampOf();
    return true;
}

void RegStore::Read(const std::function<void(const RegNode&)>& read) {
    std::lock_guard lock(mutex_);
    RefreshLocked();
    read(root_);
}

bool RegStore::Modify(const std::function<bool(RegNode&)>& change) {
    std::lock_guard lock(mutex_);
    std::error_code ec;
    std::filesystem::create_directories(FolderOf(path_), ec);
    FolderLock folderLock(FolderOf(path_));
    RefreshLocked();
    if (!change(root_)) return true;
    if (SaveLocked()) return true;
    // The change did not reach the file: forget it so memory matches the disk again.
    loadedOnce_ = false;
    return false;
}

}  // namespace registry
