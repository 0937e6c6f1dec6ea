// AlignedBuffer.h - an owned work area aligned for the vector kernels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

// A work area aligned for the vector kernels.
class AlignedBuffer {
  public:
    AlignedBuffer() = default;
    AlignedBuffer(size_t bytes, size_t alignment)
        : data_(static_cast<uint8_t*>(std::aligned_alloc(alignment, RoundUp(bytes, alignment)))),
          size_(bytes) {
        if (!data_) throw std::bad_alloc();
    }

    uint8_t* data() const { return data_.get(); }
    size_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }

  private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    static size_t RoundUp(size_t bytes, size_t alignment) {
        return (bytes + alignment - 1) / alignment * alignment;
    }

    std::unique_ptr<uint8_t, Free> data_;
    size_t size_ = 0;
};
