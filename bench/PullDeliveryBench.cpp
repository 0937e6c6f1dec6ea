// Frames delivered through the pull calls of the driver library from a simulated ZG410 at its full
// resolution (3840 x 2160) as 24-bit RGB: frames per second and processor time per frame of the whole
// process (grab, pipeline and pull threads together), with the pipeline working alone and with its band
// workers. The program runs itself again with the simulator switched on and the settings kept in a
// temporary folder, as the library reads both when it loads.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/api/zenvoycam.h"

namespace {

constexpr uint32_t kOptionMultithread = 22;
constexpr uint32_t kWaitMs = 5000;
constexpr const char* kFolderPrefix = "/tmp/zenvoycam-bench-";

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Announced(uint32_t, void*) {}

void PullFrames(benchmark::State& state, bool workers) {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    if (Zenvoycam_EnumV2(list) == 0) {
        state.SkipWithError("no simulated camera");
        return;
    }
    HZenvoycam h = Zenvoycam_Open(list[0].id);
    if (h == nullptr) {
        state.SkipWithError("open failed");
        return;
    }
    // Resolution 0 is the full frame and the default; the pulled size is checked below.
    Zenvoycam_put_eSize(h, 0);
    int32_t hr = Zenvoycam_put_Option(h, kOptionMultithread, workers ? 1 : 0);
    if (hr >= 0) hr = Zenvoycam_StartPullModeWithCallback(h, Announced, nullptr);
    std::vector<uint8_t> frame(size_t{3840} * 3 * 2160);
    ZenvoycamFrameInfoV4 info{};
    // The first frame carries the start-up; it is not measured.
    if (hr >= 0) hr = Zenvoycam_WaitImageV4(h, kWaitMs, frame.data(), 0, 24, 0, &info);
    if (hr < 0) {
        state.SkipWithError(("start failed: " + std::to_string(hr)).c_str());
        Zenvoycam_Close(h);
        return;
    }
    uint64_t frames = 0;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        hr = Zenvoycam_WaitImageV4(h, kWaitMs, frame.data(), 0, 24, 0, &info);
        if (hr < 0 || info.width != 3840 || info.height != 2160) {
            state.SkipWithError(("pull failed: " + std::to_string(hr)).c_str());
            break;
        }
        ++frames;
    }
    const double cpu = ProcessCpuSeconds() - cpuStart;
    Zenvoycam_Stop(h);
    Zenvoycam_Close(h);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    if (frames != 0) state.counters["cpu_ms_per_frame"] = cpu * 1e3 / static_cast<double>(frames);
}

BENCHMARK_CAPTURE(PullFrames, pipeline_alone, false)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);
BENCHMARK_CAPTURE(PullFrames, band_workers, true)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// Switches the simulator on and moves the settings stores into a fresh temporary folder, then runs the
// program again so the library sees them from its start.
void RerunWithSimulator(char** argv) {
    std::string pattern = std::string(kFolderPrefix) + "XXXXXX";
    char* folder = pattern.data();
    if (mkdtemp(folder) == nullptr) return;
    setenv("ZENVOYCAM_SIM", "1", 1);
    setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 1);
    setenv("XDG_CONFIG_HOME", folder, 1);
    setenv("ZENVOYCAM_MACHINE_REGISTRY", (std::string(folder) + "/machine.reg").c_str(), 1);
    execv("/proc/self/exe", argv);
}

}  // namespace

int main(int argc, char** argv) {
    const char* sim = std::getenv("ZENVOYCAM_SIM");
    if (sim == nullptr || std::strcmp(sim, "1") != 0) RerunWithSimulator(argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && std::strncmp(config, kFolderPrefix, std::strlen(kFolderPrefix)) == 0)
        std::filesystem::remove_all(config);
    return 0;
}
