// Frames delivered through the pull calls of the driver library from a simulated ZG410 at its full
// resolution (3840 x 2160) as 24-bit RGB, at the shortest exposure and the highest speed: frames per second,
// processor time and fresh pages per frame of the whole process (grab, pipeline and pull threads together),
// with the pipeline working alone and with its band workers, with the colour stages on (12-bit samples
// through the 16-bit pipeline, hue for the colour matrix, contrast for the tone table, together and each
// alone), and through the capture engine drawn as the live view draws each frame. The program runs itself
// again with the simulator switched on and the settings kept in a temporary folder, as the library reads both
// when it loads. The frame path of the same frames alone (the pipeline linked in, its band workers on) gives
// the processor time each pull case is held against. The band-worker case runs again with the process
// narrowed to 1, 2, 4 and 8 of its processors. The last lines print the rates and ratios with the thread
// counts and the processors the process may use.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <map>
#include <memory>
#include <random>

#include "driver/core/CpuFeatures.h"
#include "driver/core/Log.h"
#include "driver/core/ModelTable.h"
#include "driver/include/zenvoycam.h"
#include "driver/pipeline/BandWorkers.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/FramePaths.h"
#include "driver/pipeline/PixelKinds.h"
#include "driver/pipeline/tone/HueSatTables.h"
#include "driver/pipeline/tone/ToneTables.h"
#include "platform/framehub/FramehubDraw.h"

namespace {

constexpr uint32_t kWaitMs = 5000;
constexpr const char* kFolderPrefix = "/tmp/zenvoycam-bench-";

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Pages the process has touched for the first time (fresh allocations) since it started.
long MinorPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void Announced(uint32_t, void*) {}

// The colour-stage cases pull 12-bit samples through the 16-bit pipeline with hue and contrast, hue alone
// (the colour matrix) or contrast alone (the tone table).
enum class PullCase { PipelineAlone, BandWorkers, ColourStages, MatrixStage, ToneStage };

bool TwelveBit(PullCase which) {
    return which == PullCase::ColourStages || which == PullCase::MatrixStage || which == PullCase::ToneStage;
}
bool WithHue(PullCase which) {
    return which == PullCase::ColourStages || which == PullCase::MatrixStage;
}
bool WithContrast(PullCase which) {
    return which == PullCase::ColourStages || which == PullCase::ToneStage;
}

// Processor milliseconds per frame of each case, for the ratios printed at the end.
std::map<PullCase, double> pullCpuMs;
std::map<PullCase, double> framePathCpuMs;
// Frames per second of each case, and of the band-worker case at each count of allowed processors.
std::map<PullCase, double> pullFps;
std::map<int, double> pullFpsAtCpus;

// Threads of the pipeline as the driver starts them: the frame thread and one band worker for every other
// processor the process may use.
uint32_t PipelineThreads(bool workers) {
    return workers ? BandWorkers::CountFor(AllowedCpuCount()) + 1 : 1;
}

void PullFrames(benchmark::State& state, PullCase which) {
    const bool workers = which != PullCase::PipelineAlone;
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
    int32_t hr = Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_MULTITHREAD, workers ? 1 : 0);
    // The shortest exposure at the highest speed, so that the sensor's frame time does not set the rate.
    uint32_t shortest = 0, longest = 0, usual = 0;
    if (hr >= 0) hr = Zenvoycam_put_AutoExpoEnable(h, 0);
    if (hr >= 0) hr = Zenvoycam_get_ExpTimeRange(h, &shortest, &longest, &usual);
    if (hr >= 0) hr = Zenvoycam_put_ExpoTime(h, shortest);
    if (hr >= 0) hr = Zenvoycam_put_Speed(h, static_cast<uint16_t>(Zenvoycam_get_MaxSpeed(h)));
    if (hr >= 0 && TwelveBit(which)) hr = Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BITDEPTH, 1);
    if (hr >= 0 && WithHue(which)) hr = Zenvoycam_put_Hue(h, 20);
    if (hr >= 0 && WithContrast(which)) hr = Zenvoycam_put_Contrast(h, 20);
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
    uint64_t gaps = 0;
    uint32_t lastSeq = info.seq;
    const double cpuStart = ProcessCpuSeconds();
    const long faultsStart = MinorPageFaults();
    const auto wallStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        hr = Zenvoycam_WaitImageV4(h, kWaitMs, frame.data(), 0, 24, 0, &info);
        if (hr < 0 || info.width != 3840 || info.height != 2160) {
            state.SkipWithError(("pull failed: " + std::to_string(hr)).c_str());
            break;
        }
        // Frames the sensor sent that never reached this caller.
        gaps += info.seq - lastSeq - 1;
        lastSeq = info.seq;
        ++frames;
    }
    const double cpu = ProcessCpuSeconds() - cpuStart;
    const long faults = MinorPageFaults() - faultsStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (frames != 0 && wall > 0) pullFps[which] = static_cast<double>(frames) / wall;
    Zenvoycam_Stop(h);
    Zenvoycam_Close(h);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    if (frames != 0) {
        state.counters["cpu_ms_per_frame"] = cpu * 1e3 / static_cast<double>(frames);
        pullCpuMs[which] = cpu * 1e3 / static_cast<double>(frames);
        // Frame buffers allocated afresh would show here as thousands of pages a frame.
        state.counters["page_faults_per_frame"] = static_cast<double>(faults) / static_cast<double>(frames);
    }
    state.counters["sequence_gaps"] = static_cast<double>(gaps);
    state.counters["pipeline_threads"] = PipelineThreads(workers);
    state.counters["allowed_cpus"] = AllowedCpuCount();
}

// The band-worker case with the process narrowed to its first `cpus` allowed processors (as `taskset` does;
// the library's threads start after the narrowing and inherit it). Skipped when fewer are allowed.
void PullAtCpus(benchmark::State& state, int cpus) {
    cpu_set_t saved;
    CPU_ZERO(&saved);
    if (sched_getaffinity(0, sizeof saved, &saved) != 0 || CPU_COUNT(&saved) < cpus) {
        state.SkipWithError("fewer processors allowed");
        return;
    }
    cpu_set_t narrow;
    CPU_ZERO(&narrow);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cpus; ++cpu)
        if (CPU_ISSET(cpu, &saved)) CPU_SET(cpu, &narrow), ++taken;
    sched_setaffinity(0, sizeof narrow, &narrow);
    // The band-worker case's own rate stays as that case measured it.
    const double unnarrowed = pullFps[PullCase::BandWorkers];
    PullFrames(state, PullCase::BandWorkers);
    pullFpsAtCpus[cpus] = pullFps[PullCase::BandWorkers];
    pullFps[PullCase::BandWorkers] = unnarrowed;
    sched_setaffinity(0, sizeof saved, &saved);
}

BENCHMARK_CAPTURE(PullFrames, pipeline_alone, PullCase::PipelineAlone)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);
BENCHMARK_CAPTURE(PullFrames, band_workers, PullCase::BandWorkers)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);
BENCHMARK_CAPTURE(PullFrames, band_workers_colour_stages, PullCase::ColourStages)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);
BENCHMARK_CAPTURE(PullFrames, band_workers_hue_alone, PullCase::MatrixStage)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);
BENCHMARK_CAPTURE(PullFrames, band_workers_contrast_alone, PullCase::ToneStage)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);
BENCHMARK_CAPTURE(PullAtCpus, cpus_1, 1)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(PullAtCpus, cpus_2, 2)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(PullAtCpus, cpus_4, 4)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(PullAtCpus, cpus_8, 8)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// The frame path alone on frames like the pulled ones, with band workers: 8-bit Bayer by default, or 12-bit
// samples through the 16-bit pipeline with hue and contrast. Only the processing itself is timed (wall and
// process processor time), not the fresh copy of the raw frame each one starts from.
template <typename T>
void FramePathAlone(benchmark::State& state, PullCase which) {
    constexpr int width = 3840, height = 2160;
    constexpr uint8_t rawKind = sizeof(T) == 1 ? 0 : 2;
    DetectCpuFeatures();
    PutPrivateFlag(USE_IPP | USE_SIMD, 0);
    static const ModelInfo model = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
    PipelineParams params;
    params.model = &model;
    params.width = width;
    params.height = height;
    params.pixelKind = rawKind;
    params.outputFormat = kRgb24;
    params.bgr = true;
    params.multiThread = true;
    params.bayerCode = model.bayerPattern;
    auto p = PL_New<T>(params);
    PL_Start(*p, AllowedCpuCount());
    if (WithHue(which)) p->settings.hue = 20;
    if (WithContrast(which)) p->settings.contrast = 20;
    BuildHueSatTables(*p);
    PL_UpdateLut(*p);
    std::vector<T> source(size_t{width} * height);
    std::mt19937 rng(1);
    for (auto& v : source)
        v = static_cast<T>(rng() & (sizeof(T) == 1 ? 255 : 4095));
    std::vector<T> raw = source;
    std::vector<uint8_t> out(zv::RowPitch8(width, 3) * height);
    const auto process = [&] {
        if constexpr (sizeof(T) == 1)
            PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, 1, false, 0);
        else
            PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, nullptr, 1, false, 0);
    };
    process();
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        raw = source;
        state.ResumeTiming();
        const double before = ProcessCpuSeconds();
        process();
        cpu += ProcessCpuSeconds() - before;
        benchmark::DoNotOptimize(out.data());
    }
    const auto threads = static_cast<double>(p->band.workerCount() + 1);
    PL_Stop(p.get());
    const double perFrame = cpu * 1e3 / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_frame"] = perFrame;
    state.counters["pipeline_threads"] = threads;
    framePathCpuMs[which] = perFrame;
}

void FramePathAlone8(benchmark::State& state, PullCase which) {
    FramePathAlone<uint8_t>(state, which);
}
void FramePathAlone16(benchmark::State& state, PullCase which) {
    FramePathAlone<uint16_t>(state, which);
}

BENCHMARK_CAPTURE(FramePathAlone8, band_workers, PullCase::BandWorkers)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FramePathAlone16, band_workers_colour_stages, PullCase::ColourStages)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FramePathAlone16, band_workers_hue_alone, PullCase::MatrixStage)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FramePathAlone16, band_workers_contrast_alone, PullCase::ToneStage)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void PrintCpuRatio(const char* what, PullCase which) {
    if (pullCpuMs[which] <= 0 || framePathCpuMs[which] <= 0) return;
    std::printf("%-44s %5.2f  (%.2f / %.2f ms, threads %u / %u, allowed CPUs %u, goal <= 1.5)\n", what,
                pullCpuMs[which] / framePathCpuMs[which], pullCpuMs[which], framePathCpuMs[which],
                PipelineThreads(true), PipelineThreads(true), AllowedCpuCount());
}

void PrintFps(const char* what, PullCase which, const char* goal) {
    if (pullFps[which] <= 0) return;
    std::printf("%-44s %7.1f fps  (pipeline threads %u, allowed CPUs %u, goal %s)\n", what, pullFps[which],
                PipelineThreads(which != PullCase::PipelineAlone), AllowedCpuCount(), goal);
}

// The time a frame of the tone table alone against that of the colour matrix alone, pulled and on the frame
// path alone (processor time).
void PrintToneAgainstMatrix() {
    const double tone = pullFps[PullCase::ToneStage], matrix = pullFps[PullCase::MatrixStage];
    if (tone > 0 && matrix > 0)
        std::printf("%-44s %5.2f  (%.1f / %.1f fps, pipeline threads %u, allowed CPUs %u, goal <= 1.0)\n",
                    "12-bit tone path vs matrix path, pull", matrix / tone, tone, matrix,
                    PipelineThreads(true), AllowedCpuCount());
    const double toneCpu = framePathCpuMs[PullCase::ToneStage],
                 matrixCpu = framePathCpuMs[PullCase::MatrixStage];
    if (toneCpu > 0 && matrixCpu > 0)
        std::printf("%-44s %5.2f  (%.2f / %.2f ms, threads %u, allowed CPUs %u, goal <= 1.0)\n",
                    "12-bit tone path vs matrix path, frame path", toneCpu / matrixCpu, toneCpu, matrixCpu,
                    PipelineThreads(true), AllowedCpuCount());
}

// The same camera through the capture engine: its thread keeps the latest frame and announces it, and
// each announced frame is drawn the way the live view draws it (scaled into a 1280 x 720 area).
std::mutex liveViewLock;
std::condition_variable liveViewAnnounced;
bool liveViewPending = false;
bool liveViewDisplay = false;

void LiveViewNotice(void*, uint32_t, intptr_t, intptr_t) {
    std::lock_guard lock(liveViewLock);
    liveViewPending = true;
    liveViewAnnounced.notify_one();
}

bool WaitLiveViewNotice() {
    std::unique_lock lock(liveViewLock);
    const bool got =
        liveViewAnnounced.wait_for(lock, std::chrono::milliseconds(kWaitMs), [] { return liveViewPending; });
    liveViewPending = false;
    return got;
}

void LiveViewFrames(benchmark::State& state) {
    if (!liveViewDisplay) {
        state.SkipWithError("needs a display: run under xvfb-run");
        return;
    }
    CaptureEngineInit record{};
    record.company = u"Calvexa";
    record.application = u"Vireon";
    record.driverLibrary = u"zenvoycam.dll";
    record.msgFrameEvent = 2124;
    framehub_init(&record);
    framehub_put_post(LiveViewNotice);
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    const FramehubSource source{list[0].id, list[0].displayname, 1, 0, nullptr};
    FramehubHandle live = Zenvoycam_EnumV2(list) ? framehub_device(nullptr, nullptr, -1, &source) : nullptr;
    if (!live || framehub_start(live, 2, 2, 0) < 0) {
        state.SkipWithError("live start failed");
        framehub_free(live);
        framehub_fini();
        return;
    }
    wxBitmap bitmap(1280, 720);
    wxMemoryDC view(bitmap);
    // The first frame carries the start-up; it is not measured.
    WaitLiveViewNotice();
    framehub_draw_gdi(live, view, 0, 0, 1280, 720);
    FramehubInfo before{};
    framehub_info(live, &before);
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        if (!WaitLiveViewNotice() || !framehub_draw_gdi(live, view, 0, 0, 1280, 720)) {
            state.SkipWithError("no frame");
            break;
        }
    }
    const double cpu = ProcessCpuSeconds() - cpuStart;
    FramehubInfo after{};
    framehub_info(live, &after);
    view.SelectObject(wxNullBitmap);
    framehub_free(live);
    framehub_fini();
    const auto frames = static_cast<double>(after.framesDrawn - before.framesDrawn);
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    if (frames > 0) state.counters["cpu_ms_per_frame"] = cpu * 1e3 / frames;
}

BENCHMARK(LiveViewFrames)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// Switches the simulator on and moves the settings stores into a fresh temporary folder, then runs the
// program again so the library sees them from its start.
void RerunWithSimulator(char** argv) {
    std::string pattern = std::string(kFolderPrefix) + "XXXXXX";
    char* folder = pattern.data();
    if (mkdtemp(folder) == nullptr) return;
    setenv("ZENVOYCAM_SIM", "1", 1);
    setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 1);
    // The sensor's own frame time (22 ms at 4K) would set the rate, not the host's frame path.
    setenv("ZENVOYCAM_SIM_FREE_RUN", "1", 1);
    setenv("XDG_CONFIG_HOME", folder, 1);
    setenv("ZENVOYCAM_MACHINE_REGISTRY", (std::string(folder) + "/machine.reg").c_str(), 1);
    execv("/proc/self/exe", argv);
}

}  // namespace

int main(int argc, char** argv) {
    const char* sim = std::getenv("ZENVOYCAM_SIM");
    if (sim == nullptr || std::strcmp(sim, "1") != 0) RerunWithSimulator(argv);
    // The live view's drawing needs the window system; without a display that case is skipped.
    wxApp::SetInstance(new wxApp);
    liveViewDisplay = wxEntryStart(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("frames per second pulled:\n");
    PrintFps("pull 4K RGB24, 8-bit source, band workers", PullCase::BandWorkers, ">= 450");
    PrintFps("pull 4K RGB24, 12-bit source, hue and contrast", PullCase::ColourStages, ">= 200");
    PrintFps("pull 4K RGB24, 12-bit source, hue alone", PullCase::MatrixStage, "none");
    PrintFps("pull 4K RGB24, 12-bit source, contrast alone", PullCase::ToneStage, "none");
    for (const auto& [cpus, fps] : pullFpsAtCpus)
        std::printf(
            "pull 4K RGB24 at %d allowed CPUs%*s %7.1f fps  (pipeline threads %u, goal: rises with the "
            "CPUs)\n",
            cpus, cpus < 10 ? 14 : 13, "", fps, BandWorkers::CountFor(static_cast<uint32_t>(cpus)) + 1);
    std::printf("processor time per frame, pull / frame path alone:\n");
    PrintCpuRatio("pull 4K RGB24 with band workers", PullCase::BandWorkers);
    PrintCpuRatio("pull 4K RGB24 with colour stages", PullCase::ColourStages);
    PrintToneAgainstMatrix();
    if (liveViewDisplay) wxEntryCleanup();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && std::strncmp(config, kFolderPrefix, std::strlen(kFolderPrefix)) == 0)
        std::filesystem::remove_all(config);
    return 0;
}
