// LargeBlock.cpp - the pool of mapped blocks for frame-sized buffers, the ordinary allocator for the rest.
#include "driver/core/LargeBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Serves large buffers from page mappings and small ones from the C allocator, with the requested
// size alone deciding which. AllocateBlock and FreeBlock each repeat that decision, so a block
// must be freed with the byte count it was asked for. Freed mappings go to one process-wide pool,
// whose list and byte total change together under its mutex.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// Integer division drops the remainder, so adding step - 1 first rounds up: 4194305 bytes in steps
// of 4096 give 1025 * 4096 = 4198400.
size_t RoundUp(size_t bytes, size_t step) {
    return (bytes + step - 1) / step * step;
}

size_t MappedBytes(size_t bytes) {
    return RoundUp(bytes, static_cast<size_t>(sysconf(_SC_PAGESIZE)));
}

bool Mapped(size_t bytes) {
    return !kAddressSanitizer && bytes >= kLargeBlockBytes;
}

// Never destroyed: a camera closed while the process ends may still give its blocks back.
MappedBlockPool& ProcessPool() {
    static MappedBlockPool* const pool = new MappedBlockPool(kKeptBlockBytes);
    return *pool;
}

}  // namespace

MappedBlockPool::~MappedBlockPool() {
    for (const Kept& kept : kept_)
        munmap(kept.block, kept.bytes);
}

void* MappedBlockPool::Take(size_t bytes) {
    const size_t mapped = MappedBytes(bytes);
    {
        std::lock_guard<std::mutex> hold(lock_);
        // The search runs from the newest block to the oldest and needs an exact match of mapped
        // sizes. A reused block still holds its old contents, unlike a new mapping, which is
        // zero-filled.
        const auto same = std::find_if(kept_.rbegin(), kept_.rend(),
                                       [mapped](const Kept& kept) { return kept.bytes == mapped; });
        if (same != kept_.rend()) {
            void* block = same->block;
            keptBytes_ -= mapped;
            // A reverse iterator's base lies one element further on, so stepping once before
            // base() names the matched element itself.
            kept_.erase(std::next(same).base());
            return block;
        }
    }
    void* block = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void MappedBlockPool::Give(void* block, size_t bytes) {
    if (block == nullptr) return;
    const size_t mapped = MappedBytes(bytes);
    std::vector<Kept> dropped;
    {
        std::lock_guard<std::mutex> hold(lock_);
        kept_.push_back({block, mapped});
        keptBytes_ += mapped;
        // The new block is already counted, so with a 256 MB bound, 200 MB kept and 80 MB given
        // back, the oldest go until the total fits. A block larger than the bound drops
        // everything, itself included.
        size_t oldest = 0;
        while (keptBytes_ > limit_) {
            keptBytes_ -= kept_[oldest].bytes;
            dropped.push_back(kept_[oldest++]);
        }
        kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(oldest));
    }
    // Unmapping happens after the lock is released, so other threads need not wait for the system
    // calls.
    for (const Kept& kept : dropped)
        munmap(kept.block, kept.bytes);
}

size_t MappedBlockPool::KeptBytes() const {
    std::lock_guard<std::mutex> hold(lock_);
    return keptBytes_;
}

void* AllocateBlock(size_t bytes, size_t alignment) {
    if (Mapped(bytes)) return ProcessPool().Take(bytes);
    alignment = std::max(alignment, alignof(std::max_align_t));
    // aligned_alloc wants a size that is a multiple of the alignment; a request for 0 bytes counts
    // as 1 and so still gets a block.
    return std::aligned_alloc(alignment, RoundUp(std::max<size_t>(bytes, 1), alignment));
}

void FreeBlock(void* block, size_t bytes) {
    if (Mapped(bytes))
        ProcessPool().Give(block, bytes);
    else
        std::free(block);
}
