// FrontBufferPool.cpp - front-buffer sizes and the pool's free and ready lists of raw frames.
#include "driver/api/camera/FrontBufferPool.h"

#include <algorithm>
#include <new>

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/device/PixelFormats.h"
#include "driver/pipeline/PixelKinds.h"

namespace {

// Sizes the raw frame buffers and moves them round a cycle of free list, device read, ready list
// and delivery. init_frontbuffer fills the free list, TakeFree takes an entry out, PushFront
// queues it as ready, PopReady or PopNewest hands it on, and ReleaseFront returns it. Between
// these calls an entry is on neither list and belongs to whoever took it. Both lists change only
// under poolMutex_, and the events are set after that mutex is released, so a woken thread does
// not run straight into it.
constexpr uint64_t kPackedTwoBytes = 0x2A000061800F000ULL;

bool NetworkModel(const ModelInfo& model) {
    return (model.flag & ModelFlag::kNonCamera) != 0;
}

}  // namespace

// The model's frameBytes describes a frame at resolution 0. Where it matches a known layout of
// pixels plus 8192 extra, the size is worked out again for the requested resolution; otherwise
// frameBytes is used as it is. For example, a packed two-byte model of 1000 x 800 has frameBytes
// 1616384, and 500 x 400 in a two-byte format needs (200000 + 8192) * 2 = 416384.
uint32_t FrontEntrySize(const ModelInfo& model, uint8_t resolution, uint8_t format) {
    // An index past the table falls back to the entry of resolution 0.
    const uint8_t slot = resolution < kModelMaxResolutions ? resolution : 0;
    const uint64_t w = model.res[slot].width;
    const uint64_t h = model.res[slot].height;
    const uint64_t w0 = model.res[0].width;
    const uint64_t h0 = model.res[0].height;
    const uint64_t bytes = PixelFormatBytes(format);
    const uint64_t frame = model.frameBytes;
    uint64_t size = frame;
    if (NetworkModel(model)) {
        size = (w * h + 8192) * bytes;
    } else if ((model.flag & ModelFlag::kTripleBuffer) != 0 && frame == 3 * w0 * h0 + 0x6000) {
        size = (w * h + 8192) * bytes;
    } else if ((model.flag & kPackedTwoBytes) != 0 && frame == 2 * w0 * h0 + 0x4000) {
        size = (w * h + 8192) * bytes;
    } else if (resolution != 0 && frame == w0 * h0 + 8192) {
        size = w * h + 8192;
    }
    // The sums run in 64 bits, so a large frame is capped here instead of wrapping to a small
    // size.
    return static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX));
}

FrontBufferImpl::FrontBufferImpl(const ModelInfo* model)
    : frontEnd(optFrontEnd), backEnd(optBackEnd), poolModel_(model), entries_(kMaxEntries) {
    bufferFreed.set();
}

FrontBufferImpl::~FrontBufferImpl() = default;

void FrontBufferImpl::init_frontbuffer(uint8_t resolution, uint8_t format, uint32_t extra, bool rawOutput) {
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: esize = %u, eformat = %hhu(%s), bin = %hhux%hhu, extra = %u", "init_frontbuffer",
                  resolution, format, PixelKindName(format), uint8_t{1}, uint8_t{1}, extra);
    const uint32_t size = poolModel_ != nullptr ? FrontEntrySize(*poolModel_, resolution, format) : 0;
    // Raw output lends front buffers to the back queue, so the pool grows by the back-buffer count; the
    // entry array bounds the sum.
    const uint64_t wanted = uint64_t{frontEnd} + extra + (rawOutput ? backEnd : 0);
    const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(wanted, kMaxEntries));
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: num = %d, size = %u", "init_frontbuffer", static_cast<int>(count), size);
    std::lock_guard<std::mutex> guard(poolMutex_);
    // Entries must be unlinked before they are pushed again below, because a push overwrites the
    // links. Their storage is not touched by this.
    ready_.Clear();
    free_.Clear();
    // `num` is the planned count, while freeCount grows only with buffers that were really
    // allocated. After a failed allocation the two differ even with every buffer free.
    num = static_cast<int32_t>(count);
    freeCount = 0;
    for (uint32_t i = 0; i < count; ++i) {
        FrontBuffer& entry = entries_[i];
        entry.pixelFormat = FrontBuffer::kNoFrame;
        try {
            // Storage kept from the last start serves again when the frame size is unchanged.
            if (entry.storage.size() != size || !entry.storage) entry.storage = AlignedBuffer(size, 256);
        } catch (const std::bad_alloc&) {
            if (LogOn(LOGMASK_ERROR))
                LogPrintf("%s: out of memory, i = %d, size = %u", "init_frontbuffer", static_cast<int>(i),
                          size);
            break;
        }
        entry.buffer = entry.data = entry.storage.data();
        entry.size = size;
        free_.PushBack(&entry);
        ++freeCount;
    }
    // A pool smaller than the last one gives the surplus memory back.
    for (size_t i = count; i < entries_.size(); ++i)
        entries_[i].storage = AlignedBuffer();
}

void FrontBufferImpl::fini_frontbuffer() {
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: num = %d, free = %d", "fini_frontbuffer", num, static_cast<int>(freeCount));
    std::lock_guard<std::mutex> guard(poolMutex_);
    ready_.Clear();
    free_.Clear();
    // The storage stays for the next start; only the frames' records are cleared.
    for (FrontBuffer& entry : entries_) {
        // The cast limits the assignment to the base record, so the storage and the list links
        // survive. The buffer pointers are cleared with the record, and init_frontbuffer sets them
        // again.
        static_cast<FrameRecord&>(entry) = FrameRecord{};
        entry.size = 0;
    }
    num = 0;
    freeCount = 0;
}

FrontBuffer* FrontBufferImpl::TakeFree(FrontBuffer* entry) {
    std::lock_guard<std::mutex> guard(poolMutex_);
    if (entry != nullptr) {
        // A named entry that is queued as ready or already taken yields null, and the pool stays
        // as it was.
        if (!free_.Holds(entry)) return nullptr;
        free_.Remove(entry);
    } else {
        entry = free_.PopFront();
        if (entry == nullptr) return nullptr;
    }
    --freeCount;
    overflowReported = false;
    return entry;
}

// The caller holds poolMutex_, and the entry must already be off both lists, since it is not
// unlinked here.
void FrontBufferImpl::ReleaseLocked(FrontBuffer* entry, bool first) {
    if (first) {
        free_.PushFront(entry);
    } else {
        free_.PushBack(entry);
    }
    ++freeCount;
}

void FrontBufferImpl::ReleaseFront(FrontBuffer* entry) {
    {
        std::lock_guard<std::mutex> guard(poolMutex_);
        // The choice follows frontEnd alone, not the extra entries: with frontEnd 4 the buffer
        // goes to the tail, with 5 it goes to the head and is the next one taken.
        ReleaseLocked(entry, frontEnd > 4);
    }
    bufferFreed.set();
}

void FrontBufferImpl::ReleaseFrontFirst(FrontBuffer* entry) {
    {
        std::lock_guard<std::mutex> guard(poolMutex_);
        ReleaseLocked(entry, true);
    }
    bufferFreed.set();
}

// The entry joins the tail of the ready list, so PopReady hands out the oldest frame first. The
// limiter's lock and the pool mutex are taken one after the other, never nested, so no lock order
// arises between them.
void FrontBufferImpl::PushFront(FrontBuffer* entry, bool dropQueued) {
    {
        std::lock_guard<std::mutex> guard(lock);
        RecordOffered(MonotonicMs());
    }
    {
        std::lock_guard<std::mutex> guard(poolMutex_);
        if (dropQueued) {
            while (FrontBuffer* old = ready_.PopFront())
                ReleaseLocked(old, true);
        }
        ready_.PushBack(entry);
    }
    frameReady.set();
}

FrontBuffer* FrontBufferImpl::PopReady() {
    std::lock_guard<std::mutex> guard(poolMutex_);
    return ready_.PopFront();
}

// With A, B and C ready, C is returned and the free list then starts with B, A. An empty ready
// list gives null.
FrontBuffer* FrontBufferImpl::PopNewest() {
    std::lock_guard<std::mutex> guard(poolMutex_);
    FrontBuffer* newest = ready_.PopBack();
    while (FrontBuffer* old = ready_.PopFront())
        ReleaseLocked(old, true);
    return newest;
}

// The frame was counted when it was first pushed, so it is not recorded as offered again.
void FrontBufferImpl::RequeueReady(FrontBuffer* entry) {
    {
        std::lock_guard<std::mutex> guard(poolMutex_);
        ready_.PushFront(entry);
    }
    frameReady.set();
}

// The mutex is taken anew for each entry, so a frame queued while this runs is dropped too.
void FrontBufferImpl::DropReady() {
    while (FrontBuffer* entry = PopReady())
        ReleaseFront(entry);
}

uint32_t FrontBufferImpl::ReadyCount() const {
    std::lock_guard<std::mutex> guard(poolMutex_);
    return static_cast<uint32_t>(ready_.size());
}
