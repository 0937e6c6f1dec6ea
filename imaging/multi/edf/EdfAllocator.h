// EdfAllocator.h - the allocator of the focus-stacking planes and pyramids: large blocks on huge pages and
// zeroed by the kernel, and cells left unset by resize, as every cell of a plane is written before it is
// read.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

// A job touches several hundred megabytes of fresh memory once; on small pages the kernel's faults took
// longer than the arithmetic. Blocks of a huge page or more are mapped on their own, aligned to a huge
// page and marked for them; the kernel hands their pages over zeroed on first touch.
template <typename T>
class EdfAllocator {
  public:
    using value_type = T;
    static constexpr size_t kHugePage = size_t(2) << 20;

    EdfAllocator() = default;
    template <typename U>
    EdfAllocator(const EdfAllocator<U>&) {}

    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes < kHugePage) return static_cast<T*>(::operator new(bytes));
        const size_t rounded = Rounded(bytes);
        // A huge page more than asked for, then the unaligned ends given back.
        void* mapped =
            mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        const auto start = reinterpret_cast<uintptr_t>(mapped);
        const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
        if (aligned > start) munmap(mapped, aligned - start);
        if (const size_t tail = start + kHugePage - aligned)
            munmap(reinterpret_cast<void*>(aligned + rounded), tail);
        void* p = reinterpret_cast<void*>(aligned);
        // Only advice: without huge pages the block works the same.
        madvise(p, rounded, MADV_HUGEPAGE);
        return static_cast<T*>(p);
    }

    void deallocate(T* p, size_t n) {
        if (n * sizeof(T) < kHugePage)
            ::operator delete(p);
        else
            munmap(p, Rounded(n * sizeof(T)));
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
    static size_t Rounded(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
};

// Makes `v` a fresh vector of n zero cells. A large block comes zeroed from the kernel, so its cells are
// not written here: each page is first touched by the worker that uses it.
template <typename T>
void AssignEdfZeroed(std::vector<T, EdfAllocator<T>>& v, size_t n) {
    v = {};
    if (n * sizeof(T) >= EdfAllocator<T>::kHugePage)
        v.resize(n);
    else
        v.assign(n, T(0));
}
