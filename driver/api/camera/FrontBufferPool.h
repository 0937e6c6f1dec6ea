// FrontBufferPool.h - a camera's pool of raw frame buffers between the device read and delivery.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "driver/api/camera/FrameRate.h"
#include "driver/api/camera/FrontBuffer.h"
#include "platform/usb/SyncEvent.h"

struct ModelInfo;

// Bytes of one front buffer for frames of preview resolution `resolution` in raw pixel format `format`.
uint32_t FrontEntrySize(const ModelInfo& model, uint8_t resolution, uint8_t format);

// The front-buffer pool of one camera: raw frames go from the free list to the device read, from there to
// the ready list (oldest first) and, once delivered, back to the free list. With it the delivered-frame
// counter and rate limiter. The pool mutex guards both lists and `freeCount`; the limiter has its own.
class FrontBufferImpl : public CFrameRate {
  public:
    static constexpr uint32_t kMaxEntries = 1024;

    explicit FrontBufferImpl(const ModelInfo* model = nullptr);
    ~FrontBufferImpl();
    FrontBufferImpl(const FrontBufferImpl&) = delete;
    FrontBufferImpl& operator=(const FrontBufferImpl&) = delete;

    // The model the entry sizes come from; set once the device is known.
    void SetPoolModel(const ModelInfo* model) { poolModel_ = model; }

    // Allocates frontEnd + extra entries (+ backEnd when raw output hands front buffers to the caller), at
    // most kMaxEntries. A failed allocation ends the pool early with an error line.
    void init_frontbuffer(uint8_t resolution, uint8_t format, uint32_t extra, bool rawOutput);
    void fini_frontbuffer();

    // The given entry out of the free list, or (null) the first free entry; null when none is free.
    FrontBuffer* TakeFree(FrontBuffer* entry = nullptr);
    // Back to the free list: first-in first-out for pools of up to 4 entries, last-in first-out above.
    void ReleaseFront(FrontBuffer* entry);
    void ReleaseFrontFirst(FrontBuffer* entry);
    // Counts the offered frame and queues it; dropQueued first gives every older ready frame back.
    void PushFront(FrontBuffer* entry, bool dropQueued);
    FrontBuffer* PopReady();
    // The newest ready frame; the older ones go back to the free list.
    FrontBuffer* PopNewest();
    // Puts an entry the pipeline could not place back at the head of the ready list.
    void RequeueReady(FrontBuffer* entry);
    // Every ready frame back to the free list (pause and dedicated still grab).
    void DropReady();

    uint32_t ReadyCount() const;

    uint32_t frontEnd;
    uint32_t backEnd;
    int32_t num = 0;
    uint32_t freeCount = 0;
    uint32_t frontOverflows = 0;
    bool overflowReported = false;
    // Manual-reset events used as auto-reset ones: a waiter resets the event it woke on. The buffer-freed
    // event starts signalled.
    usb::SyncEvent bufferFreed;
    usb::SyncEvent frameReady;

  private:
    void ReleaseLocked(FrontBuffer* entry, bool first);

    const ModelInfo* poolModel_ = nullptr;
    mutable std::mutex poolMutex_;
    std::vector<FrontBuffer> entries_;
    FrontList ready_;
    FrontList free_;
};
