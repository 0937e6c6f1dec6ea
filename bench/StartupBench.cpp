// StartupBench.cpp - the time from starting `vireon` (microscope) and `astryn` (astronomy) to a usable main
// window, as a user starts them with `make run` (the simulated cameras), measured from the fork to the start
// agent's word that the main window is shown and idle: with an empty settings folder (a first start) and with
// the folder an earlier start left (every later start), the products and the two kinds of start taking
// turns; the processor time of each start is printed beside, as it varies less with the machine's load.
// Runs itself again under a virtual display when it has none.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/PairRounds.h"
#include "bench/ProgramRun.h"

namespace {

constexpr int kRuns = 5;
constexpr double kGoalSeconds = 0.4;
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

void Print(const char* product, const char* what, const StartTimes& times) {
    const RoundTimes wall = MinAndMedian(times.wall), processor = MinAndMedian(times.processor);
    std::printf(
        "start-up to a usable main window, %-7s %-13s %5.2f s  (median %.2f s of %d; processor median "
        "%.2f s; allowed CPUs %ld, load %.1f, goal <= %.1f s)\n",
        product, what, wall.min, wall.median, kRuns, processor.median, AllowedCpus(), LoadAverage(),
        kGoalSeconds);
}

// One product's starts: the program under its name, its settings folder kept between later starts.
struct ProductStarts {
    const char* name;
    ProgramFiles files;
    std::string kept;
    StartTimes fresh, again;
};

}  // namespace

int main(int, char** argv) {
    if (!EnsureDisplay(argv, "1600x1000x24")) return 1;
    const ProgramFiles files = FindProgramFiles();
    if (files.program.empty()) {
        std::printf("start-up: no program or start agent beside the benchmark, skipped\n");
        return 0;
    }
    std::vector<ProductStarts> products;
    for (const char* name : {"vireon", "astryn"}) {
        char kept[] = "/tmp/vireon-bench-kept-XXXXXX";
        if (!::mkdtemp(kept)) return 1;
        ProgramFiles named = files;
        named.program.replace_filename(name);
        products.push_back({name, named, kept, {}, {}});
    }
    // The first start of each reads the libraries from disk and leaves the settings of a first start behind.
    bool ok = true;
    for (ProductStarts& product : products) {
        StartTimes warm;
        ok = ok && TimeOneStart(product.files, product.kept, warm);
    }
    for (int round = 0; ok && round < kRuns; ++round)
        for (ProductStarts& p : products)
            ok = ok && (round % 2 == 0
                            ? TimeOneStart(p.files, {}, p.fresh) && TimeOneStart(p.files, p.kept, p.again)
                            : TimeOneStart(p.files, p.kept, p.again) && TimeOneStart(p.files, {}, p.fresh));
    for (const ProductStarts& product : products)
        std::filesystem::remove_all(product.kept);
    if (!ok) return 1;
    for (const ProductStarts& product : products) {
        Print(product.name, "first start", product.fresh);
        Print(product.name, "later starts", product.again);
    }
    return 0;
}
