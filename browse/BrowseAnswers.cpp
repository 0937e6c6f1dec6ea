// BrowseAnswers.cpp - timing the browser window's answers to posted calls and scrolls while it loads.
#include "browse/BrowseAnswers.h"

#include <wx/app.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "browse/BrowseView.h"

namespace {

using AnswerClock = std::chrono::steady_clock;

// A scroll step of the bar's thumb, in pixels.
constexpr int kAnswerScrollStep = 40;

// The calling thread's processor time and its time spent waiting for a processor, in milliseconds.
struct AnswerThreadTimes {
    // Set as the object is made, so Now() stamps the clock before its slower reads of the
    // processor time and the scheduler's file.
    AnswerClock::time_point at = AnswerClock::now();
    double own = 0;
    double queued = 0;

    static AnswerThreadTimes Now() {
        AnswerThreadTimes now;
        timespec spent{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
        now.own = double(spent.tv_sec) * 1000.0 + double(spent.tv_nsec) / 1e6;
        // The scheduler's account of the thread: run time, run-queue wait, slices (nanoseconds).
        std::ifstream stat("/proc/thread-self/schedstat");
        double running = 0, waiting = 0;
        // When the kernel keeps no such account, queued stays 0 in both samples and the difference
        // reads as no waiting.
        if (stat >> running >> waiting) now.queued = waiting / 1e6;
        return now;
    }
    BrowseAnswer Since(const AnswerThreadTimes& from) const {
        return BrowseAnswer{std::chrono::duration<double, std::milli>(at - from.at).count(), own - from.own,
                            queued - from.queued};
    }
};

}  // namespace

// The limit is looked at only between rounds, so a slow round can run past it. With everything
// loaded at the call, both lists stay empty.
BrowseAnswerTimes MeasureBrowseAnswers(CBrowseView& view, wxEvtHandler& target,
                                       std::chrono::milliseconds limit) {
    BrowseAnswerTimes times;
    const auto start = AnswerClock::now();
    const auto deadline = start + limit;
    int direction = 1;
    while (!view.list().allLoaded() && AnswerClock::now() < deadline) {
        const AnswerThreadTimes posted = AnswerThreadTimes::Now();
        bool answered = false;
        // The closure holds references to locals of this round, so the round must not end before
        // it has run; the loop below sees to that. The end time is taken inside the call, which
        // leaves out the rest of the Yield.
        target.CallAfter([&] {
            answered = true;
            times.posted.push_back(AnswerThreadTimes::Now().Since(posted));
        });
        while (!answered)
            wxTheApp->Yield(true);

        // The grid's scroll bar is dragged a step, turning at either end.
        const int top = view.GetViewStart().y;
        const int bottom = std::max(0, view.GetVirtualSize().y - view.GetClientSize().y);
        // With bottom 100 and top 80 going down, the target 120 is clamped to 100; the next round
        // finds top at the end, turns, and aims at 60. When all fits, bottom is 0 and the target
        // stays 0.
        if ((direction > 0 && top >= bottom) || (direction < 0 && top <= 0)) direction = -direction;
        const int to = std::clamp(top + direction * kAnswerScrollStep, 0, bottom);
        const AnswerThreadTimes scrolled = AnswerThreadTimes::Now();
        wxScrollWinEvent drag(wxEVT_SCROLLWIN_THUMBTRACK, to, wxVERTICAL);
        drag.SetEventObject(&view);
        view.ProcessWindowEvent(drag);
        // Repaints now instead of at a later event, so that the painting falls inside the measured
        // time.
        view.Update();
        times.scrolled.push_back(AnswerThreadTimes::Now().Since(scrolled));
    }
    times.loaded = std::chrono::duration<double, std::milli>(AnswerClock::now() - start).count();
    // Asked afresh, as the last round before the deadline may have finished the loading.
    times.allLoaded = view.list().allLoaded();
    return times;
}

BrowseAnswer LongestBrowseAnswer(const std::vector<BrowseAnswer>& answers) {
    BrowseAnswer longest;
    for (const BrowseAnswer& answer : answers)
        if (answer.wait > longest.wait) longest = answer;
    return longest;
}

// This may come from another answer than the one with the longest wait, since a long wait can be
// mostly queueing.
double LongestBrowseAnswerOwn(const std::vector<BrowseAnswer>& answers) {
    double longest = 0;
    for (const BrowseAnswer& answer : answers)
        longest = std::max(longest, answer.own);
    return longest;
}

double BrowseAnswerPercentile(const std::vector<BrowseAnswer>& answers, double share) {
    if (answers.empty()) return 0.0;
    std::vector<double> waits;
    for (const BrowseAnswer& answer : answers)
        waits.push_back(answer.wait);
    std::sort(waits.begin(), waits.end());
    // Nearest rank, counted from 1: for 10 answers a share of 0.5 gives the 5th smallest wait and
    // 0.95 gives ceil(9.5), the 10th. The clamp turns the rank 0 of share 0 into the smallest
    // wait.
    const size_t rank = size_t(std::ceil(share * double(waits.size())));
    return waits[std::clamp(rank, size_t(1), waits.size()) - 1];
}
