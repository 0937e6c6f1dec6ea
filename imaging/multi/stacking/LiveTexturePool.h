// LiveTexturePool.h - a ring of picture buffers carrying live results from the thread they arrive on to the
// drawing thread without either waiting for the other.
#pragma once

#include <wx/graphics.h>
#include <wx/image.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// Four entries, made once, cycle free -> filled (Upload, on the arriving thread) -> ready (Pump, on the
// drawing thread) -> retired (Pump, once a newer one is ready) -> free (Pump, once drawn). The front of the
// ready queue is the picture to draw; the newest ready entry is never retired, so the last picture stays.
// A result that finds no free entry is dropped rather than waited for.
class LiveTexturePool {
  public:
    static constexpr int kEntries = 4;

    struct Entry {
        std::vector<uint8_t> staging;  // top-down rows of blue, green, red and an unused byte
        uint8_t* mapped = nullptr;     // where the arriving thread may write; null while it may not
        int pitch = 0;                 // bytes of a staging row
        wxImage picture;               // what is drawn, filled from the staging rows by Pump
        wxGraphicsBitmap bitmap;       // made by the drawing view from the picture when first drawn
        int useCount = 0;              // draws since the entry was last recycled
    };

    // Makes the four entries for pictures of width x height.
    void Create(int width, int height);
    // A 32-bit bottom-up picture of the pool's size, turned upright into a free entry. Arriving thread.
    void Upload(const uint8_t* pixels);
    // Recycles drawn entries, commits the filled ones and retires the oldest ready one. Drawing thread,
    // right before each draw.
    void Pump();
    // The picture to draw now, or null.
    Entry* Front();
    // The front entry was drawn.
    void Drawn(Entry& entry) { ++entry.useCount; }
    // Releases every entry.
    void Destroy();

    size_t ReadyCount() const { return ready_.count; }
    uint32_t UploadCount() const { return uploadCount_.load(); }
    // 2 traces every upload, 1 every hundredth, 0 none.
    void SetLogLevel(int level) { logLevel_ = level; }

  private:
    // A queue of entries with room for all four: nothing is allocated once the pool is made.
    struct Queue {
        std::array<Entry*, kEntries> slots{};
        size_t first = 0, count = 0;
        bool Empty() const { return count == 0; }
        Entry* Front() const { return slots[first]; }
        void PushBack(Entry* e) { slots[(first + count++) % kEntries] = e; }
        Entry* PopFront() {
            Entry* e = slots[first];
            first = (first + 1) % kEntries;
            --count;
            return e;
        }
        void Clear() { first = count = 0; }
    };

    void Map(Entry& entry);

    int width_ = 0, height_ = 0;
    std::mutex lock_;  // guards free_ and filled_
    Queue free_, filled_, ready_, retired_;
    std::array<Entry, kEntries> entries_;
    std::atomic<uint32_t> uploadCount_{0};
    uint64_t uploadMilliseconds_ = 0;
    int logLevel_ = 0;
};
