// FrameRate.cpp - the frame-rate limiter and counters over a short history of counts.
#include "driver/api/camera/FrameRate.h"

#include "driver/core/Log.h"

// Counts offered and accepted events and decides whether one more may pass, judged against a ring
// of up to 151 earlier counter snapshots. Hit is the whole path: it takes the lock, notes the
// offer, tests the window and notes the acceptance only when the test lets the event through.
// Times are 32-bit milliseconds, and differences are taken modulo 2^32, so the clock may wrap
// between two snapshots.
void CFrameRate::Clear() {
    std::lock_guard<std::mutex> guard(lock);
    firstTime = 0;
    offered = 0;
    accepted = 0;
    start_ = 0;
    count_ = 0;
}

// The history is kept, so a new limit is at first judged against snapshots taken under the old
// one.
void CFrameRate::SetLimit(uint32_t value) {
    std::lock_guard<std::mutex> guard(lock);
    rate = value;
}

void CFrameRate::RecordOffered(uint32_t now) {
    Note(now, true);
}

void CFrameRate::RecordAccepted(uint32_t now) {
    Note(now, false);
}

void CFrameRate::Note(uint32_t now, bool offeredEvent) {
    if (offeredEvent) {
        if (firstTime == 0) {
            firstTime = now;
        }
        ++offered;
    } else {
        ++accepted;
    }
    // The counters above still advance when no snapshot is stored. In Hit the acceptance follows
    // the offer at the same `now`, so it is not stored by itself: a snapshot made by the offer
    // holds the accepted count from before its own event.
    if (count_ != 0 && now - At(count_ - 1).time < 10) {
        return;
    }
    const Record record{now, offered, accepted};
    if (count_ < kHistory) {
        history_[(start_ + count_) % kHistory] = record;
        ++count_;
    } else {
        // The full ring overwrites its oldest record. With at least 10 ms between records, 151 of
        // them span 1500 ms or more.
        history_[start_] = record;
        start_ = (start_ + 1) % kHistory;
    }
}

void CFrameRate::DropHistoryBefore(uint32_t oldest) {
    while (count_ != 0 && static_cast<int32_t>(At(0).time - oldest) < 0) {
        start_ = (start_ + 1) % kHistory;
        --count_;
    }
}

bool CFrameRate::WindowTest(bool force, uint32_t now) const {
    if (force || passAll || rate == 0 || count_ == 0) {
        return true;
    }
    // At a rate of 10 the window is 200 ms. With one event accepted at 0, an offer at 90 is
    // refused (1 * 1000 > 90 * 10) and one at 100 passes (1000 <= 1000). If no record lies inside
    // the window, the newest one is the reference.
    const uint32_t since = now - 2000 / rate;
    const Record* reference = &At(count_ - 1);
    for (uint32_t i = 0; i < count_; ++i) {
        // "Later than now - window", taken modulo 2^32 like every time difference.
        if (static_cast<int32_t>(At(i).time - since) > 0) {
            reference = &At(i);
            break;
        }
    }
    return (accepted - reference->accepted) * 1000u <= (now - reference->time) * rate;
}

CFrameRate::Stats CFrameRate::RateStats(uint32_t now) const {
    Stats out{static_cast<uint32_t>(offered), 0, static_cast<uint32_t>(offered), accepted, accepted};
    bool windowed = false;
    if (count_ != 0) {
        // The newest sample more than 1.5 s old, else the oldest one.
        const Record* reference = &At(0);
        for (uint32_t i = count_; i-- > 0;) {
            if (now - At(i).time > 1500) {
                reference = &At(i);
                break;
            }
        }
        // A shorter span gives no steady figure, so the totals since the first event stand
        // instead.
        if (now - reference->time > 1000) {
            out.frames = static_cast<uint32_t>(offered - reference->offered);
            out.time = now - reference->time;
            out.passed = accepted - reference->accepted;
            // Above three frames a second the window also counts the frame that opened it.
            if (uint64_t{out.frames} * 1000 > uint64_t{3} * out.time) ++out.frames;
            windowed = true;
        }
    }
    if (!windowed) out.time = firstTime == 0 || firstTime == now ? 1 : now - firstTime;
    // Callers divide by this time, so it must not be 0.
    if (out.time == 0) out.time = 1;
    return out;
}

bool CFrameRate::Hit() {
    const uint32_t now = MonotonicMs();
    std::lock_guard<std::mutex> guard(lock);
    RecordOffered(now);
    const bool pass = WindowTest(false, now);
    if (pass) {
        RecordAccepted(now);
    }
    return pass;
}
