// LargeBlock.h - memory for frame-sized buffers: mapped blocks, a bounded few kept for reuse, the rest
// given back to the system when freed.
#pragma once

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

// Blocks from this size on are mapped on their own. The C library keeps such a block, once freed, in the
// arena of the thread that freed it; with cameras opened and closed on many threads those arenas grow the
// process by gigabytes.
constexpr size_t kLargeBlockBytes = size_t{4} << 20;
// Freed mapped blocks kept in all for the next camera started. A mapping new to the process costs a page
// fault and a page cleared per 4 KB on its first use (some 20 ms for a 4K frame), which the first frames
// after a start would pay; a camera's frame buffers, queues and pipeline scratch at 4K come to some 150 MB.
constexpr size_t kKeptBlockBytes = size_t{256} << 20;

// Mapped blocks, those freed kept for reuse by blocks of the same size up to a bound; past it the oldest
// are unmapped. Safe to use from any thread.
class MappedBlockPool {
  public:
    explicit MappedBlockPool(size_t keptBytes) : limit_(keptBytes) {}
    ~MappedBlockPool();
    MappedBlockPool(const MappedBlockPool&) = delete;
    MappedBlockPool& operator=(const MappedBlockPool&) = delete;

    // A page-aligned block of at least `bytes`: a kept one of that size, else a new mapping; null when the
    // system refuses one.
    void* Take(size_t bytes);
    // Takes back a block of Take with the same `bytes`.
    void Give(void* block, size_t bytes);
    size_t KeptBytes() const;

  private:
    struct Kept {
        void* block;
        size_t bytes;  // as mapped
    };
    const size_t limit_;
    mutable std::mutex lock_;
    std::vector<Kept> kept_;  // oldest first
    size_t keptBytes_ = 0;
};

// At least `bytes` aligned to `alignment` (a power of two no larger than a page), null when there is no
// memory for it. Large blocks come from the process's pool of mapped blocks; smaller ones, and all of them
// in a build with the address sanitizer (whose own allocator keeps no such arenas, and whose bounds checks a
// plain mapping would hide), from the ordinary allocator.
void* AllocateBlock(size_t bytes, size_t alignment);
// Frees a block of AllocateBlock; `bytes` as it was asked for.
void FreeBlock(void* block, size_t bytes);

// The allocator of vectors that hold frames or frame-sized scratch.
template <class T>
struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) {}

    T* allocate(size_t count) {
        if (count > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        void* block = AllocateBlock(count * sizeof(T), alignof(T));
        if (block == nullptr) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t count) { FreeBlock(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const LargeBlockAllocator<U>&) const {
        return true;
    }
};

template <class T>
using LargeVector = std::vector<T, LargeBlockAllocator<T>>;
