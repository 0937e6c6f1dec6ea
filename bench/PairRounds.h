// PairRounds.h - ours and a reference timed in alternating rounds on the same thread count, with the
// processors allowed and the load average printed beside each ratio, so that a busy moment of a shared
// machine falls on both sides alike.
#pragma once

#include <sched.h>
#include <stdlib.h>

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

// One untimed run of each side (first touches, first-call set-up), then `rounds` rounds of one run each,
// the side that goes first changing every round. `prepareOurs`, when given, runs untimed before each run of
// ours (a fresh copy of a picture that ours changes in place).
inline PairTimes TimeAlternating(const std::function<void()>& ours, const std::function<void()>& reference,
                                 int rounds = kPairRounds, const std::function<void()>& prepareOurs = {}) {
    const auto timedOurs = [&] {
        if (prepareOurs) prepareOurs();
        return SecondsOf(ours);
    };
    timedOurs();
    reference();
    std::vector<double> a, b;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            a.push_back(timedOurs());
            b.push_back(SecondsOf(reference));
        } else {
            b.push_back(SecondsOf(reference));
            a.push_back(timedOurs());
        }
    }
    return {MinAndMedian(a), MinAndMedian(b)};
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

// One line: ours, the reference, the ratio of the medians (of the minimums beside it), the thread counts,
// the processors allowed and the load average.
inline void PrintPair(const std::string& what, const PairTimes& t, int oursThreads, int referenceThreads,
                      const char* goal = nullptr) {
    std::printf(
        "%-40s ours %9.2f ms (min %9.2f)  ref %9.2f ms (min %9.2f)  ratio %5.2f (min %5.2f)  threads "
        "%d / %d, allowed CPUs %ld, load %.1f%s%s\n",
        what.c_str(), t.ours.median * 1e3, t.ours.min * 1e3, t.reference.median * 1e3, t.reference.min * 1e3,
        t.ours.median / t.reference.median, t.ours.min / t.reference.min, oursThreads, referenceThreads,
        AllowedCpus(), LoadAverage(), goal ? ", goal " : "", goal ? goal : "");
}
