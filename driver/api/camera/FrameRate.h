// FrameRate.h - counts offered and passed frames and lets at most a set rate through per second.
#pragma once

#include <cstdint>
#include <mutex>

// The counters of a stream of events since the last clear.
class CFrameCount {
  public:
    uint32_t firstTime = 0;  // ms of the first offered event; 0 = none yet
    int32_t offered = 0;
    uint32_t accepted = 0;
};

// Lets at most `rate` events per second through and counts offered and passed events. The history keeps
// the counts at most every 10 ms, so the test looks back over about two event intervals.
class CFrameRate : public CFrameCount {
  public:
    static constexpr uint32_t kHistory = 151;

    struct Record {
        uint32_t time;
        int32_t offered;
        uint32_t accepted;
    };

    void Clear();
    void SetLimit(uint32_t rate);

    // The caller holds `lock`.
    void RecordOffered(uint32_t now);
    void RecordAccepted(uint32_t now);
    bool WindowTest(bool force, uint32_t now) const;
    uint32_t HistorySize() const { return count_; }
    // Drops the history records older than `oldest` (ms). The caller holds `lock`.
    void DropHistoryBefore(uint32_t oldest);

    // Rate figures at `now` (ms): frames offered and passed over the time of the sample window, or since
    // the first event when the history is too short; rate = frames * 1000 / time. The caller holds `lock`.
    struct Stats {
        uint32_t frames, time, total, passed, totalPassed;
    };
    Stats RateStats(uint32_t now) const;

    // Takes the lock, offers one event now and accepts it when the window lets it through.
    bool Hit();

    mutable std::mutex lock;
    bool passAll = false;  // written without the lock, read under it
    uint32_t rate = 0;     // events per second; 0 = unlimited

  private:
    void Note(uint32_t now, bool offeredEvent);
    const Record& At(uint32_t i) const { return history_[(start_ + i) % kHistory]; }

    Record history_[kHistory] = {};
    uint32_t start_ = 0;  // index of the oldest record
    uint32_t count_ = 0;
};
