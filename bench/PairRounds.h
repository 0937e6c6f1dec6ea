// PairRounds.h - ours and a reference timed in alternating rounds on the same thread count, with the
// processors allowed and the load average printed beside each ratio, so that a busy moment of a shared
// machine falls on both sides alike.
#pragma once

#include <sched.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/AllowedCpus.h"

// Rounds of a pair when a program asks for no more.
constexpr int kPairRounds = 3;

struct RoundTimes {
    double min = 0;
    double median = 0;
    // The processors a side kept busy, on average over its median round (processor time / wall time of
    // the whole process); 0 where it was not measured.
    double busy = 0;
};

struct PairTimes {
    RoundTimes ours, reference;
};

inline double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline RoundTimes MinAndMedian(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return {seconds.front(), seconds[seconds.size() / 2]};
}

// User and system time of the whole process, every thread counted, in seconds.
inline double ProcessorSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// One run's wall time, with the processor time the process spent during it.
struct TimedRun {
    double wall = 0;
    double processor = 0;
};

inline TimedRun TimedRunOf(const std::function<void()>& work) {
    const double before = ProcessorSeconds();
    const double wall = SecondsOf(work);
    return {wall, ProcessorSeconds() - before};
}

// The minimum and the median round, and the processors the median round kept busy.
inline RoundTimes RoundsOf(std::vector<TimedRun> runs) {
    std::sort(runs.begin(), runs.end(), [](const TimedRun& a, const TimedRun& b) { return a.wall < b.wall; });
    const TimedRun& median = runs[runs.size() / 2];
    return {runs.front().wall, median.wall, median.wall > 0 ? median.processor / median.wall : 0};
}

// One untimed run of each side (first touches, first-call set-up), then `rounds` rounds of one run each,
// the side that goes first changing every round. `prepareOurs`, when given, runs untimed before each run of
// ours (a fresh copy of a picture that ours changes in place).
inline PairTimes TimeAlternating(const std::function<void()>& ours, const std::function<void()>& reference,
                                 int rounds = kPairRounds, const std::function<void()>& prepareOurs = {}) {
    const auto timedOurs = [&] {
        if (prepareOurs) prepareOurs();
        return TimedRunOf(ours);
    };
    timedOurs();
    reference();
    std::vector<TimedRun> a, b;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            a.push_back(timedOurs());
            b.push_back(TimedRunOf(reference));
        } else {
            b.push_back(TimedRunOf(reference));
            a.push_back(timedOurs());
        }
    }
    return {RoundsOf(a), RoundsOf(b)};
}

// The one-minute load average of the machine, or -1 when it cannot be read.
inline double LoadAverage() {
    double load[1];
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The threads both sides of a pair use: BENCH_THREADS when set (at most the allowed processors), else every
// allowed processor. The process is narrowed to that many of its processors, so that pools sized by the
// affinity mask start that many threads too.
inline int BenchThreads() {
    const long allowed = AllowedCpus();
    const char* asked = std::getenv("BENCH_THREADS");
    const long wanted = asked ? std::strtol(asked, nullptr, 10) : allowed;
    const int threads = int(std::clamp(wanted, 1L, allowed));
    cpu_set_t mask, narrowed;
    CPU_ZERO(&narrowed);
    if (threads < allowed && sched_getaffinity(0, sizeof mask, &mask) == 0) {
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < threads; ++cpu)
            if (CPU_ISSET(cpu, &mask)) {
                CPU_SET(cpu, &narrowed);
                ++taken;
            }
        sched_setaffinity(0, sizeof narrowed, &narrowed);
    }
    return threads;
}

// One line: ours, the reference, the ratio of the medians (of the minimums beside it; none when the
// reference failed, as its time then measures nothing comparable), the thread counts each side was given
// and the processors each kept busy, the processors allowed and the load average.
inline void PrintPair(const std::string& what, const PairTimes& t, int oursThreads, int referenceThreads,
                      const char* goal = nullptr, bool referenceSucceeded = true) {
    char ratio[64] = "no ratio: the reference failed";
    if (referenceSucceeded)
        std::snprintf(ratio, sizeof ratio, "ratio %5.2f (min %5.2f)", t.ours.median / t.reference.median,
                      t.ours.min / t.reference.min);
    char busy[64] = "";
    if (t.ours.busy > 0 && t.reference.busy > 0)
        std::snprintf(busy, sizeof busy, " (busy %.1f / %.1f)", t.ours.busy, t.reference.busy);
    std::printf(
        "%-40s ours %9.2f ms (min %9.2f)  ref %9.2f ms (min %9.2f)  %s  threads %d / %d%s, allowed CPUs %ld, "
        "load %.1f%s%s\n",
        what.c_str(), t.ours.median * 1e3, t.ours.min * 1e3, t.reference.median * 1e3, t.reference.min * 1e3,
        ratio, oursThreads, referenceThreads, busy, AllowedCpus(), LoadAverage(), goal ? ", goal " : "",
        goal ? goal : "");
}
