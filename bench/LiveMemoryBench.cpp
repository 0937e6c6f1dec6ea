// LiveMemoryBench.cpp - the resident memory of the program while it shows 4K live video of the simulated
// colour camera, the sensor running free, sampled every half minute for a given number of minutes (30
// unless the first argument says otherwise); prints the table and minute 1 against the last sample, which
// should stay within a few percent once the first minute has filled the program's pools. Runs itself
// again under a virtual display when it has none.
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/PairRounds.h"
#include "bench/ProgramRun.h"

namespace {

constexpr int kDefaultMinutes = 30;
constexpr auto kSampleSpan = std::chrono::seconds(30);
constexpr int kSamplesPerMinute = 2;
constexpr long kSecondsPerMinute = 60;
constexpr double kGoalPercent = 5;
constexpr double kKibPerMib = 1024;
constexpr char kLiveLine[] = "start agent: live video runs";
constexpr char kFramesLine[] = "start agent: frames ";
// What is kept of the program's output for a failure message.
constexpr size_t kKeptOutput = 16384;

// The resident set of a process in MiB, negative when it is gone.
double ResidentMib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / kKibPerMib;
    return -1;
}

// Reads what the program says until `until`, keeping the last frame count it gave; false when its output
// ended.
bool Listen(const RunningProgram& program, std::chrono::steady_clock::time_point until, std::string& output,
            long& frames) {
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
        pollfd wait{program.output, POLLIN, 0};
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        if (::poll(&wait, 1, int(ms) + 1) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(program.output, buffer, sizeof buffer);
        if (n <= 0) return false;
        output.append(buffer, size_t(n));
        const size_t at = output.rfind(kFramesLine);
        if (at != std::string::npos && output.find('\n', at) != std::string::npos)
            frames = std::strtol(output.c_str() + at + sizeof kFramesLine - 1, nullptr, 10);
        if (output.size() > 2 * kKeptOutput) output.erase(0, output.size() - kKeptOutput);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!EnsureDisplay(argv, "1920x1200x24")) return 1;
    const int minutes = argc > 1 ? std::atoi(argv[1]) : kDefaultMinutes;
    if (minutes < 1) {
        std::fprintf(stderr, "usage: %s [minutes >= 1]\n", argv[0]);
        return 2;
    }
    const ProgramFiles files = FindProgramFiles();
    if (files.program.empty()) {
        std::printf("live memory: no program or start agent beside the benchmark, skipped\n");
        return 0;
    }
    RunningProgram program =
        StartProgram(files, "live", {{"ZENVOYCAM_SIM_DEVICES", "14C8"}, {"ZENVOYCAM_SIM_FREE_RUN", "1"}});
    std::string output;
    if (program.pid < 0 || !ReadUntil(program, kLiveLine, output)) {
        std::fprintf(stderr, "the program ended before live video ran:\n%s\n", output.c_str());
        EndProgram(program, true);
        return 1;
    }
    const auto liveFrom = std::chrono::steady_clock::now();
    std::printf("4K live video, resident memory of the program (allowed CPUs %ld)\n", AllowedCpus());
    std::printf("  time    RSS MiB   frames\n");
    long frames = 0;
    std::vector<double> rss;
    for (int sample = 0; sample <= minutes * kSamplesPerMinute; ++sample) {
        if (!Listen(program, liveFrom + sample * kSampleSpan, output, frames)) {
            std::fprintf(stderr, "the program ended during live video:\n%s\n", output.c_str());
            EndProgram(program, false);
            return 1;
        }
        rss.push_back(ResidentMib(program.pid));
        const long seconds = long(sample * kSampleSpan.count());
        std::printf("  %2ld:%02ld  %8.1f  %7ld\n", seconds / kSecondsPerMinute, seconds % kSecondsPerMinute,
                    rss.back(), frames);
        std::fflush(stdout);
    }
    EndProgram(program, true);
    const double first = rss[kSamplesPerMinute], last = rss.back();
    const double change = 100 * (last - first) / first;
    std::printf("RSS minute 1 %.1f MiB, minute %d %.1f MiB: %+.1f %% (load %.1f, goal within +-%.0f %%)\n",
                first, minutes, last, change, LoadAverage(), kGoalPercent);
    return 0;
}
