// OtherLoad.h - the processor time other programs took on the processors a benchmark may use, while it ran.
#pragma once

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "bench/PairRounds.h"

// Busy time (all but idle and waiting for input) of the processors the calling thread may run on, in
// seconds, from /proc/stat; -1 when it cannot be read. Counted in the kernel's clock ticks, 10 ms apart.
inline double AllowedBusySeconds() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) != 0) return -1;
    std::FILE* stat = std::fopen("/proc/stat", "r");
    if (stat == nullptr) return -1;
    char line[512];
    unsigned long long busy = 0;
    while (std::fgets(line, sizeof line, stat) != nullptr) {
        int cpu = 0;
        unsigned long long v[8] = {};
        // The first line sums every processor ("cpu "); only the numbered ones count here.
        if (std::strncmp(line, "cpu", 3) != 0 || line[3] == ' ') continue;
        if (std::sscanf(line + 3, "%d %llu %llu %llu %llu %llu %llu %llu %llu", &cpu, &v[0], &v[1], &v[2],
                        &v[3], &v[4], &v[5], &v[6], &v[7]) != 9)
            continue;
        if (cpu < 0 || cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &mask)) continue;
        // user, nice, system, irq, softirq, steal; not idle (3) or input wait (4).
        busy += v[0] + v[1] + v[2] + v[5] + v[6] + v[7];
    }
    std::fclose(stat);
    return static_cast<double>(busy) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Adds up, over the rounds of one side of a pair, the wall time and the busy time of the allowed processors
// that this process did not spend: what other programs took of them meanwhile.
class OtherLoad {
  public:
    void Begin() {
        busy_ = AllowedBusySeconds();
        own_ = ProcessorSeconds();
        start_ = std::chrono::steady_clock::now();
    }
    void End() {
        const double busy = AllowedBusySeconds();
        if (busy < 0 || busy_ < 0) return;
        wall_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        others_ += (busy - busy_) - (ProcessorSeconds() - own_);
    }
    // Processors other programs kept busy on average (never below 0: the two clocks tick apart).
    double Processors() const { return wall_ > 0 && others_ > 0 ? others_ / wall_ : 0; }

  private:
    double busy_ = -1, own_ = 0, wall_ = 0, others_ = 0;
    std::chrono::steady_clock::time_point start_;
};
