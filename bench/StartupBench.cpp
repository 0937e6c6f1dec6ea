// StartupBench.cpp - the time from starting `vireon` to a usable main window, as a user starts it with
// `make run` (the simulated cameras), measured from the fork to the start agent's word that the main window
// is shown and idle: with an empty settings folder (a first start) and with the folder an earlier start
// left (every later start), the two taking turns; the processor time of each start is printed beside, as
// it varies less with the machine's load. Runs itself again under a virtual display when it has none.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/PairRounds.h"
#include "bench/ProgramRun.h"

namespace {

constexpr int kRuns = 5;
constexpr double kGoalSeconds = 0.5;
constexpr char kUsableLine[] = "start agent: usable main window";

struct StartTimes {
    std::vector<double> wall, processor;
};

// One start in `home` (a fresh folder when empty); false when the program ended without a usable window.
bool TimeOneStart(const ProgramFiles& files, const std::string& home, StartTimes& times) {
    const ProgramRunResult run = RunProgram(
        files, "startup", {{"FRAMEHUB_SIM_ENGINE_DEVICES", "1"}, {"ORIELNAM_SIM", "1"}}, kUsableLine, home);
    if (run.seconds < 0) {
        std::fprintf(stderr, "the program ended without a usable window:\n%s\n", run.output.c_str());
        return false;
    }
    times.wall.push_back(run.seconds);
    times.processor.push_back(run.processorSeconds);
    return true;
}

void Print(const char* what, const StartTimes& times) {
    const RoundTimes wall = MinAndMedian(times.wall), processor = MinAndMedian(times.processor);
    std::printf(
        "start-up to a usable main window, %-15s %5.2f s  (median %.2f s of %d; processor median %.2f s; "
        "allowed CPUs %ld, load %.1f, goal <= %.1f s)\n",
        what, wall.min, wall.median, kRuns, processor.median, AllowedCpus(), LoadAverage(), kGoalSeconds);
}

}  // namespace

int main(int, char** argv) {
    if (!EnsureDisplay(argv, "1600x1000x24")) return 1;
    const ProgramFiles files = FindProgramFiles();
    if (files.program.empty()) {
        std::printf("start-up: no program or start agent beside the benchmark, skipped\n");
        return 0;
    }
    char kept[] = "/tmp/vireon-bench-kept-XXXXXX";
    if (!::mkdtemp(kept)) return 1;
    // The first start reads the libraries from disk and leaves the settings of a first start behind.
    StartTimes warm, fresh, again;
    bool ok = TimeOneStart(files, kept, warm);
    for (int round = 0; ok && round < kRuns; ++round)
        ok = round % 2 == 0 ? TimeOneStart(files, {}, fresh) && TimeOneStart(files, kept, again)
                            : TimeOneStart(files, kept, again) && TimeOneStart(files, {}, fresh);
    std::filesystem::remove_all(kept);
    if (!ok) return 1;
    Print("first start", fresh);
    Print("later starts", again);
    return 0;
}
