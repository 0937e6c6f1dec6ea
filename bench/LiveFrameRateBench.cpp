// LiveFrameRateBench.cpp - the frame rate the program's status bar shows for 4K live video of the simulated
// colour camera with each demosaic the camera pane lists picked in turn, the sensor running free (up to a
// bound) so that the host's frame path sets the rate; the methods take turns run by run, and each
// prints the median and the lowest of its runs, and for each run where the time went (frames delivered and
// painted, processors busy, each thread's processor time a frame). Runs itself again under a virtual display
// when it has none.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "bench/PairRounds.h"
#include "bench/ProgramRun.h"

namespace {

constexpr char kRateLine[] = "start agent: frame rate ";
constexpr char kTimeLine[] = "start agent: time: ";
// The camera pane's demosaic entries, as it lists them, and the frame rate each must keep: every method at
// video rates, the two finest at twice that.
constexpr const char* kPaneMethods[] = {"Bilinear", "Edge Aware", "VNG", "AHD"};
constexpr double kVideoFps = 30;
constexpr double kFineFps = 60;
constexpr double kGoalFps[] = {kVideoFps, kVideoFps, kFineFps, kFineFps};
static_assert(std::size(kGoalFps) == std::size(kPaneMethods));
// The shortest gap between the simulated camera's frames, in ms: 100 frames a second, twice what its sensor
// gives at 4K and the default exposure. Unbounded, the simulator renders and the driver reads some 300
// frames a second in the program's own process, nearly all dropped by the live view, and that work takes
// the processors from the frame path being measured.
constexpr char kCameraFrameMs[] = "10";

// The rate the status bar counted in one run, or a negative value when the program gave none.
double OneRun(const ProgramFiles& files, const char* method) {
    const ProgramRunResult run = RunProgram(files, "framerate",
                                            {{"ZENVOYCAM_SIM_DEVICES", "14C8"},
                                             {"ZENVOYCAM_SIM_FREE_RUN", "1"},
                                             {"ZENVOYCAM_SIM_FRAME_MS", kCameraFrameMs},
                                             {"START_AGENT_DEMOSAIC", method}},
                                            kRateLine);
    const size_t at = run.output.find(kRateLine);
    if (at == std::string::npos) {
        std::fprintf(stderr, "the program ended without a frame rate:\n%s\n", run.output.c_str());
        return -1;
    }
    const std::string said = run.output.substr(at, run.output.find('\n', at) - at);
    std::fprintf(stderr, "%s: %s\n", method, said.c_str());
    // Where the run's time went, as the agent read it over the same span.
    if (const size_t time = run.output.find(kTimeLine); time != std::string::npos)
        std::printf("  %-10s %s\n", method,
                    run.output
                        .substr(time + sizeof kTimeLine - 1,
                                run.output.find('\n', time) - time - sizeof kTimeLine + 1)
                        .c_str());
    return std::strtod(run.output.c_str() + at + sizeof kRateLine - 1, nullptr);
}

}  // namespace

int main(int, char** argv) {
    if (!EnsureDisplay(argv, "1920x1200x24")) return 1;
    const ProgramFiles files = FindProgramFiles();
    if (files.program.empty()) {
        std::printf("live frame rate: no program or start agent beside the benchmark, skipped\n");
        return 0;
    }
    const int threads = BenchThreads();
    std::vector<std::vector<double>> rates(std::size(kPaneMethods));
    for (int round = 0; round < kPairRounds; ++round)
        for (size_t m = 0; m < std::size(kPaneMethods); ++m) {
            const double fps = OneRun(files, kPaneMethods[m]);
            if (fps < 0) return 1;
            rates[m].push_back(fps);
        }
    for (size_t m = 0; m < std::size(kPaneMethods); ++m) {
        const RoundTimes r = MinAndMedian(rates[m]);
        std::printf(
            "4K live video, %-12s median %6.1f fps (lowest %6.1f of %d runs; threads %d, allowed CPUs "
            "%ld, load %.1f, camera at most one frame in %s ms, goal >= %.0f)\n",
            kPaneMethods[m], r.median, r.min, kPairRounds, threads, AllowedCpus(), LoadAverage(),
            kCameraFrameMs, kGoalFps[m]);
    }
    return 0;
}
