// EdfAllocator.h - the allocator of the focus-stacking planes and pyramids: large blocks on huge pages,
// and cells left unset by resize, as every cell of a plane is written before it is read.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

// A job touches several hundred megabytes of fresh memory once; on small pages the kernel's faults took
// longer than the arithmetic. Blocks of a huge page or more are aligned to one and marked for them.
template <typename T>
class EdfAllocator {
  public:
    using value_type = T;

    EdfAllocator() = default;
    template <typename U>
    EdfAllocator(const EdfAllocator<U>&) {}

    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes < kHugePage) return static_cast<T*>(::operator new(bytes));
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* p = std::aligned_alloc(kHugePage, rounded);
        if (!p) throw std::bad_alloc();
        // Only advice: without huge pages the block works the same.
        madvise(p, rounded, MADV_HUGEPAGE);
        return static_cast<T*>(p);
    }

    void deallocate(T* p, size_t n) {
        if (n * sizeof(T) < kHugePage)
            ::operator delete(p);
        else
            std::free(p);
    }

    // Default construction leaves the cell unset; a value given is stored.
    template <typename U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const EdfAllocator<U>&) const {
        return true;
    }

  private:
    static constexpr size_t kHugePage = size_t(2) << 20;
};
