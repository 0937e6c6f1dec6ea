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
#include <map>
#include <optional>

#include "platform/registry/ReadKeptFile.h"
#include "platform/registry/RegFileFormat.h"
#include "platform/registry/ReplaceFile.h"

namespace registry {

namespace {

// Far more settings than the program and the driver keep; a longer file is not read.
constexpr size_t kStoreMaxBytes = 64 * 1024 * 1024;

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

// The saves' holds alive and the stores changed under them.
struct Holds {
    std::mutex mutex;
    int count = 0;
    std::vector<std::weak_ptr<RegStore>> changed;
};

Holds& SaveHolds() {
    static Holds holds;
    return holds;
}

bool HoldAlive() {
    Holds& holds = SaveHolds();
    std::lock_guard lock(holds.mutex);
    return holds.count > 0;
}

// Adds a store to those saved at the end of the holds; false when no hold is alive.
bool JoinHold(std::weak_ptr<RegStore> store) {
    Holds& holds = SaveHolds();
    std::lock_guard lock(holds.mutex);
    if (holds.count == 0 || store.expired()) return false;
    holds.changed.push_back(std::move(store));
    return true;
}

RegNode Copy(const RegNode& node) {
    RegNode copy;
    copy.name = node.name;
    copy.values = node.values;
    for (const auto& key : node.keys)
        copy.keys.push_back(std::make_unique<RegNode>(Copy(*key)));
    return copy;
}

bool Same(const RegNode& a, const RegNode& b) {
    if (a.name != b.name || a.values != b.values || a.keys.size() != b.keys.size()) return false;
    for (size_t i = 0; i < a.keys.size(); ++i)
        if (!Same(*a.keys[i], *b.keys[i])) return false;
    return true;
}

// Makes in `theirs` the changes that turned `base` into `ours`: values set or removed, keys added, removed
// or changed within; what neither changed stays as `theirs` has it.
void MergeChanges(const RegNode& base, const RegNode& ours, RegNode& theirs) {
    for (const auto& [name, value] : ours.values)
        if (const RegValue* was = base.FindValue(name); !was || !(*was == value))
            theirs.SetValue(name, value);
    for (const auto& entry : base.values)
        if (!ours.FindValue(entry.first)) theirs.RemoveValue(entry.first);
    for (const auto& key : ours.keys) {
        const RegNode* was = base.FindKey(key->name);
        if (was && Same(*was, *key)) continue;
        static const RegNode kAdded;
        MergeChanges(was ? *was : kAdded, *key, *theirs.FindOrAddKey(key->name));
    }
    for (const auto& key : base.keys)
        if (!ours.FindKey(key->name)) theirs.RemoveKey(key->name);
}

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

RegStore::~RegStore() {
    SaveHeld();
}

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
    int cause = 0;
    const auto text = ReadKeptFile(path_, kStoreMaxBytes, &cause);
    std::string error = text ? std::string() : std::string(strerror(cause));
    if (!text || !StoreFromText(*text, root_, error)) {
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
    // Changes kept for the end of a hold are the store's content until then.
    if (!held_) RefreshLocked();
    read(root_);
}

bool RegStore::Modify(const std::function<bool(RegNode&)>& change) {
    std::lock_guard lock(mutex_);
    if (held_) {
        change(root_);
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(FolderOf(path_), ec);
    FolderLock folderLock(FolderOf(path_));
    RefreshLocked();
    std::optional<RegNode> before;
    if (HoldAlive()) before = Copy(root_);
    if (!change(root_)) return true;
    if (before && JoinHold(weak_from_this())) {
        held_ = true;
        base_ = std::move(*before);
        return true;
    }
    if (SaveLocked()) return true;
    // The change did not reach the file: forget it so memory matches the disk again.
    loadedOnce_ = false;
    return false;
}

void RegStore::SaveHeld() {
    std::lock_guard lock(mutex_);
    if (!held_) return;
    held_ = false;
    const RegNode base = std::move(base_);
    base_ = {};
    std::error_code ec;
    std::filesystem::create_directories(FolderOf(path_), ec);
    FolderLock folderLock(FolderOf(path_));
    if (StampOf() != loaded_) {
        // Another writer saved meanwhile: this store's changes go onto what it wrote.
        const RegNode ours = std::move(root_);
        loadedOnce_ = false;
        RefreshLocked();
        MergeChanges(base, ours, root_);
    }
    if (!SaveLocked()) loadedOnce_ = false;
}

RegStore::SaveHold::SaveHold() {
    Holds& holds = SaveHolds();
    std::lock_guard lock(holds.mutex);
    ++holds.count;
}

RegStore::SaveHold::~SaveHold() {
    std::vector<std::weak_ptr<RegStore>> changed;
    {
        Holds& holds = SaveHolds();
        std::lock_guard lock(holds.mutex);
        if (--holds.count > 0) return;
        changed.swap(holds.changed);
    }
    for (const auto& store : changed)
        if (const auto alive = store.lock()) alive->SaveHeld();
}

}  // namespace registry
