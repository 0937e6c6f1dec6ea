// LiveFrameRateBench.cpp - the frame rate the program's status bar shows for 4K live video of the simulated
// colour camera with the edge-directed demosaic picked in the camera pane, the sensor running free so that
// the host's frame path sets the rate; runs itself again under a virtual display when it has none.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/AllowedCpus.h"
#include "bench/ProgramRun.h"

namespace {

constexpr int kRuns = 3;
constexpr double kGoalFps = 30;
constexpr char kRateLine[] = "start agent: frame rate ";

// The rate the status bar counted in one run, or a negative value when the program gave none.
double OneRun(const ProgramFiles& files) {
    const ProgramRunResult run = RunProgram(
        files, "framerate", {{"ZENVOYCAM_SIM_DEVICES", "14C8"}, {"ZENVOYCAM_SIM_FREE_RUN", "1"}}, kRateLine);
    const size_t at = run.output.find(kRateLine);
    if (at == std::string::npos) {
        std::fprintf(stderr, "the program ended without a frame rate:\n%s\n", run.output.c_str());
        return -1;
    }
    const std::string said = run.output.substr(at, run.output.find('\n', at) - at);
    std::fprintf(stderr, "%s\n", said.c_str());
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
    std::vector<double> rates;
    for (int i = 0; i < kRuns; ++i) {
        const double fps = OneRun(files);
        if (fps < 0) return 1;
        rates.push_back(fps);
    }
    std::sort(rates.begin(), rates.end());
    std::printf(
        "4K live video, edge-directed demosaic      %5.1f fps  (median %.1f of %d, allowed CPUs %ld, goal >= "
        "%.0f)\n",
        rates.back(), rates[rates.size() / 2], kRuns, AllowedCpus(), kGoalFps);
    return 0;
}
