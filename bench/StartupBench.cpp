// StartupBench.cpp - the time from starting `vireon` to a usable main window, as a user starts it with
// `make run` (the simulated cameras, an empty settings folder), measured from the fork to the start agent's
// word that the main window is shown and idle; runs itself again under a virtual display when it has none.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/AllowedCpus.h"
#include "bench/ProgramRun.h"

namespace {

constexpr int kRuns = 5;
constexpr double kGoalSeconds = 0.8;
constexpr char kUsableLine[] = "start agent: usable main window";

// Seconds to a usable window, or a negative value when the program ended without it.
double TimeOneStart(const ProgramFiles& files) {
    const ProgramRunResult run = RunProgram(
        files, "startup", {{"FRAMEHUB_SIM_ENGINE_DEVICES", "1"}, {"ORIELNAM_SIM", "1"}}, kUsableLine);
    if (run.seconds < 0)
        std::fprintf(stderr, "the program ended without a usable window:\n%s\n", run.output.c_str());
    return run.seconds;
}

}  // namespace

int main(int, char** argv) {
    if (!EnsureDisplay(argv, "1600x1000x24")) return 1;
    const ProgramFiles files = FindProgramFiles();
    if (files.program.empty()) {
        std::printf("start-up: no program or start agent beside the benchmark, skipped\n");
        return 0;
    }
    TimeOneStart(files);  // the first start reads the libraries from disk
    std::vector<double> took;
    for (int i = 0; i < kRuns; ++i) {
        const double seconds = TimeOneStart(files);
        if (seconds < 0) return 1;
        took.push_back(seconds);
    }
    std::sort(took.begin(), took.end());
    std::printf(
        "start-up to a usable main window           %5.2f s  (median %.2f s of %d, allowed CPUs %ld, goal <= "
        "%.1f s)\n",
        took.front(), took[took.size() / 2], kRuns, AllowedCpus(), kGoalSeconds);
    return 0;
}
