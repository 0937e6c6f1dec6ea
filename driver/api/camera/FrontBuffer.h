// FrontBuffer.h - one raw frame buffer of the front pool and the intrusive list it sits on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/device/FrameRecord.h"
#include "driver/pipeline/kernels/AlignedBuffer.h"

class FrontList;

// One raw frame buffer of the front pool: the frame record the device read fills (format, region,
// captured rectangle, trailer, frame information), the buffer it owns and its place in the ready or the
// free list.
struct FrontBuffer : FrameRecord {
    static constexpr uint8_t kNoFrame = 20;  // format of an entry that holds no frame

    FrontBuffer* prev = nullptr;
    FrontBuffer* next = nullptr;
    FrontList* list = nullptr;  // the list the entry is on, or null
    uint32_t size = 0;          // bytes of the buffer
    AlignedBuffer storage;
};

// A list of front buffers linked through the entries themselves, so an entry can leave it from any place.
class FrontList {
  public:
    FrontBuffer* front() const { return head_; }
    FrontBuffer* back() const { return tail_; }
    bool empty() const { return head_ == nullptr; }
    size_t size() const { return count_; }
    bool Holds(const FrontBuffer* entry) const { return entry != nullptr && entry->list == this; }

    void PushBack(FrontBuffer* entry);
    void PushFront(FrontBuffer* entry);
    // The entry must be on this list.
    void Remove(FrontBuffer* entry);
    FrontBuffer* PopFront();
    FrontBuffer* PopBack();
    void Clear();

  private:
    FrontBuffer* head_ = nullptr;
    FrontBuffer* tail_ = nullptr;
    size_t count_ = 0;
};
