// LiveTexturePool.cpp - the ring of live result pictures: upload on the arriving thread, pump and draw on
// the drawing thread.
#include "imaging/multi/stacking/LiveTexturePool.h"

#include <chrono>
#include <cstring>

#include "imaging/multi/stacking/DebugTrace.h"

namespace {

constexpr int kPixelBytes = 4;
constexpr uint32_t kSparseTraceEvery = 100;
constexpr int kTraceEveryUpload = 2, kTraceSparse = 1;

uint64_t NowMilliseconds() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

}  // namespace

void LiveTexturePool::Map(Entry& entry) {
    entry.mapped = entry.staging.data();
    entry.pitch = width_ * kPixelBytes;
}

void LiveTexturePool::Create(int width, int height) {
    width_ = width;
    height_ = height;
    free_.Clear();
    filled_.Clear();
    ready_.Clear();
    retired_.Clear();
    for (Entry& entry : entries_) {
        entry.staging.assign(size_t(width) * size_t(height) * kPixelBytes, 0);
        entry.picture = wxImage(width, height, false);
        entry.bitmap = wxGraphicsBitmap();
        entry.useCount = 0;
        Map(entry);
        free_.PushBack(&entry);
    }
}

void LiveTexturePool::Upload(const uint8_t* pixels) {
    Entry* entry = nullptr;
    {
        std::lock_guard guard(lock_);
        if (free_.Empty()) return;
        entry = free_.Front();
    }
    // Only this thread takes entries off the free queue, so the front stays this one while it is filled.
    if (!entry->mapped) return;
    const uint64_t start = NowMilliseconds();
    const size_t row = size_t(width_) * kPixelBytes;
    for (int i = 0; i < height_; ++i)
        std::memcpy(entry->mapped + size_t(i) * size_t(entry->pitch), pixels + size_t(height_ - 1 - i) * row,
                    row);
    uploadMilliseconds_ += NowMilliseconds() - start;
    const uint32_t count = ++uploadCount_;
    if (logLevel_ == kTraceEveryUpload || (logLevel_ == kTraceSparse && count % kSparseTraceEvery == 0))
        DebugTrace("%s: %.1f, total = %u\n", "upload", double(uploadMilliseconds_) / count, count);
    entry->mapped = nullptr;
    entry->pitch = 0;
    std::lock_guard guard(lock_);
    filled_.PushBack(entry);
    free_.PopFront();
}

void LiveTexturePool::Pump() {
    // Drawing here is done when the draw call returns, so an entry drawn and superseded is free again.
    while (!retired_.Empty()) {
        Entry* entry = retired_.PopFront();
        entry->useCount = 0;
        Map(*entry);
        std::lock_guard guard(lock_);
        free_.PushBack(entry);
    }
    std::unique_lock guard(lock_);
    while (!filled_.Empty()) {
        Entry* entry = filled_.PopFront();
        guard.unlock();
        // The drawn picture takes the uploaded rows; a bitmap made from the old picture goes.
        unsigned char* rgb = entry->picture.GetData();
        const uint8_t* bgra = entry->staging.data();
        for (size_t i = 0, n = size_t(width_) * size_t(height_); i < n; ++i) {
            rgb[3 * i] = bgra[kPixelBytes * i + 2];
            rgb[3 * i + 1] = bgra[kPixelBytes * i + 1];
            rgb[3 * i + 2] = bgra[kPixelBytes * i];
        }
        entry->bitmap = wxGraphicsBitmap();
        ready_.PushBack(entry);
        guard.lock();
    }
    guard.unlock();
    if (ready_.count > 1) retired_.PushBack(ready_.PopFront());
}

LiveTexturePool::Entry* LiveTexturePool::Front() {
    return ready_.Empty() ? nullptr : ready_.Front();
}

void LiveTexturePool::Destroy() {
    std::lock_guard guard(lock_);
    for (Entry& entry : entries_) {
        entry.bitmap = wxGraphicsBitmap();
        entry.picture = wxImage();
        entry.staging.clear();
        entry.staging.shrink_to_fit();
        entry.mapped = nullptr;
    }
    free_.Clear();
    filled_.Clear();
    ready_.Clear();
    retired_.Clear();
}
