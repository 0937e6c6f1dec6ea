// AlignedBuffer.h - an owned work area aligned for the vector kernels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "driver/core/LargeBlock.h"

// Frees a block of AllocateBlock of the size it keeps.
struct AlignedBlockFree {
    size_t bytes = 0;
    void operator()(uint8_t* p) const { FreeBlock(p, bytes); }
};

// A work area aligned for the vector kernels; frame-sized ones are mapped blocks (LargeBlock.h).
class AlignedBuffer {
  public:
    AlignedBuffer() = default;
    AlignedBuffer(size_t bytes, size_t alignment)
        : data_(static_cast<uint8_t*>(AllocateBlock(RoundUp(bytes, alignment), alignment)),
                AlignedBlockFree{RoundUp(bytes, alignment)}),
          size_(bytes) {
        if (!data_) throw std::bad_alloc();
    }

    uint8_t* data() const { return data_.get(); }
    size_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }

  private:
    static size_t RoundUp(size_t bytes, size_t alignment) {
        return (bytes + alignment - 1) / alignment * alignment;
    }

    std::unique_ptr<uint8_t, AlignedBlockFree> data_;
    size_t size_ = 0;
};
