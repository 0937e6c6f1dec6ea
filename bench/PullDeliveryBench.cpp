// Frames delivered through the pull calls of the driver library from a simulated ZG410 at its full
// resolution (3840 x 2160) as 24-bit RGB, at the shortest exposure and the highest speed, each case next to
// the memory ceiling of a pull on as many threads as the pipeline's: the raw frame read and the 24.9 MB RGB
// picture written, then that picture copied out, with no arithmetic (the bound no pull can pass): with the
// pipeline working alone and with its band workers, with the colour stages on (12-bit samples through the
// 16-bit pipeline, hue for the colour matrix, contrast for the tone table, together and each alone), and
// with the process narrowed to 1, 2, 4 and 8 of its processors; and the 12-bit pull with both colour stages
// against the 8-bit pull. A round of a pull case opens and starts the camera, pulls a few frames untimed,
// times the next few and stops; many short rounds alternate with those of the other side
// (bench/PairRounds.h), and each pair prints the median and the minimum, the processors each side kept busy
// and those other programs took of the allowed ones meanwhile (bench/OtherLoad.h). Then the processor time a
// pulled frame costs the whole process (grab, pipeline and pull threads) against that of the frame path
// alone (the pipeline linked in, its band workers on), and the same camera through the capture engine drawn
// as the live view draws each frame. The program runs itself again with the simulator switched on and the
// settings kept in a temporary folder, as the library reads both when it loads.
#include <sched.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "bench/OtherLoad.h"
#include "bench/PairRounds.h"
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
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr size_t kFrameBytes = size_t{kWidth} * 3 * kHeight;
// Frames timed in one round of a pull case (and copies in one round of the reference): short rounds, many
// of them, so that a change of the shared machine's load falls on both sides alike.
constexpr int kRoundFrames = 12;
// Rounds of each side of a pair whose ratio has a goal, and of the others (the narrowed runs, which show
// only how the rate rises with the processors); odd, so the median is a round's own.
constexpr int kPullRounds = 15;
constexpr int kShortPullRounds = 5;
// Frames pulled untimed at the start of a round: more than the driver's and the simulator's buffers hold.
constexpr int kSettleFrames = 6;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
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

// Threads of the pipeline as the driver starts them: the frame thread and one band worker for every other
// processor the process may use.
int PipelineThreads(bool workers) {
    return workers ? static_cast<int>(BandWorkers::CountFor(AllowedCpuCount())) + 1 : 1;
}

// The caller's buffer of the pulls, and the raw frame (two bytes a sample at most), picture and caller's
// buffer of the memory ceiling: each written once before timing, so no round pays for fresh pages.
struct Buffers {
    std::vector<uint8_t> pulled = std::vector<uint8_t>(kFrameBytes, 1);
    std::vector<uint8_t> raw = std::vector<uint8_t>(size_t{kWidth} * 2 * kHeight, 2);
    std::vector<uint8_t> picture = std::vector<uint8_t>(kFrameBytes, 3);
    std::vector<uint8_t> to = std::vector<uint8_t>(kFrameBytes, 4);
};

// One round of a pull case: the camera opened, set up and started, kSettleFrames pulled untimed (the first
// carries the start-up, the others drain frames made ahead meanwhile, which would make a short round look
// faster than the stream), then kRoundFrames timed; false when the camera failed. `cpuSeconds` gets the
// process's processor time of the timed part.
bool PullRound(PullCase which, Buffers& buffers, double& seconds, double& cpuSeconds, OtherLoad& load) {
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    if (Zenvoycam_EnumV2(list) == 0) return false;
    HZenvoycam h = Zenvoycam_Open(list[0].id);
    if (h == nullptr) return false;
    const bool workers = which != PullCase::PipelineAlone;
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
    ZenvoycamFrameInfoV4 info{};
    for (int frame = 0; hr >= 0 && frame < kSettleFrames; ++frame)
        hr = Zenvoycam_WaitImageV4(h, kWaitMs, buffers.pulled.data(), 0, 24, 0, &info);
    load.Begin();
    const double cpuStart = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; hr >= 0 && frame < kRoundFrames; ++frame) {
        hr = Zenvoycam_WaitImageV4(h, kWaitMs, buffers.pulled.data(), 0, 24, 0, &info);
        if (info.width != kWidth || info.height != kHeight) hr = -1;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpuSeconds = ProcessCpuSeconds() - cpuStart;
    load.End();
    Zenvoycam_Stop(h);
    Zenvoycam_Close(h);
    return hr >= 0;
}

// One round of the memory ceiling of a case's frames on the band workers (none for the frame thread
// alone): per frame, each raw row (one or two bytes a sample) read and its RGB row written from it by plain
// copies, then the whole picture copied to the caller's buffer, both split over the threads by rows.
void CeilingRound(Buffers& buffers, BandWorkers& band, size_t rawSampleBytes) {
    constexpr size_t rgbRow = size_t{kWidth} * 3;
    const size_t rawRow = size_t{kWidth} * rawSampleBytes;
    for (int frame = 0; frame < kRoundFrames; ++frame) {
        band.DispatchRange(kHeight, [&](uint32_t first, uint32_t n, uint32_t) {
            for (uint32_t y = first; y < first + n; ++y) {
                const uint8_t* from = buffers.raw.data() + rawRow * y;
                uint8_t* row = buffers.picture.data() + rgbRow * y;
                for (size_t done = 0; done < rgbRow; done += rawRow)
                    std::memcpy(row + done, from, std::min(rawRow, rgbRow - done));
            }
        });
        band.DispatchRange(kHeight, [&](uint32_t first, uint32_t n, uint32_t) {
            std::memcpy(buffers.to.data() + rgbRow * first, buffers.picture.data() + rgbRow * first,
                        rgbRow * n);
        });
        // The copies must not be dropped as stores nothing reads.
        asm volatile("" : : "r"(buffers.to.data()), "r"(buffers.picture.data()) : "memory");
    }
}

// Processor milliseconds per pulled frame of the last pair of each case, for the ratios at the end.
double pulledCpuMs[5] = {};

// A pull case against the memory ceiling in `rounds` alternating rounds, per frame; false when the camera
// failed. Besides the processors each side kept busy, prints those that other programs took of the allowed
// ones during each side's rounds: a ratio is trustworthy when both sides met about the same.
bool PullPair(const std::string& what, PullCase which, Buffers& buffers, const char* goal,
              int rounds = kPullRounds) {
    const int threads = PipelineThreads(which != PullCase::PipelineAlone);
    BandWorkers band;
    const int ceilingThreads = static_cast<int>(band.Start(static_cast<uint32_t>(threads - 1))) + 1;
    const size_t rawSampleBytes = TwelveBit(which) ? 2 : 1;
    std::vector<TimedRun> pulls, ceilings;
    std::vector<double> cpu;
    OtherLoad pullLoad, ceilingLoad;
    bool ok = true;
    const auto pull = [&] {
        double seconds = 0, cpuSeconds = 0;
        ok = PullRound(which, buffers, seconds, cpuSeconds, pullLoad) && ok;
        pulls.push_back({seconds / kRoundFrames, cpuSeconds / kRoundFrames});
        cpu.push_back(cpuSeconds / kRoundFrames);
    };
    const auto ceiling = [&] {
        ceilingLoad.Begin();
        const TimedRun run = TimedRunOf([&] { CeilingRound(buffers, band, rawSampleBytes); });
        ceilingLoad.End();
        ceilings.push_back({run.wall / kRoundFrames, run.processor / kRoundFrames});
    };
    CeilingRound(buffers, band, rawSampleBytes);
    for (int round = 0; round < rounds && ok; ++round) {
        if (round % 2 == 0) {
            pull();
            ceiling();
        } else {
            ceiling();
            pull();
        }
    }
    band.Stop();
    if (!ok) {
        std::printf("%s: the simulated camera failed\n", what.c_str());
        return false;
    }
    pulledCpuMs[static_cast<int>(which)] = MinAndMedian(cpu).median * 1e3;
    const PairTimes t{RoundsOf(pulls), RoundsOf(ceilings)};
    PrintPair(what, t, threads, ceilingThreads, goal);
    std::printf(
        "%-40s %7.1f fps pulled, %7.1f fps at the memory ceiling (medians): %.2f of it (minimums: %.2f); "
        "other programs took %.1f / %.1f of the %ld allowed CPUs during the rounds\n",
        "", 1 / t.ours.median, 1 / t.reference.median, t.reference.median / t.ours.median,
        t.reference.min / t.ours.min, pullLoad.Processors(), ceilingLoad.Processors(), AllowedCpus());
    return true;
}

// The 12-bit pull with hue and contrast against the 8-bit pull with band workers, in `rounds` alternating
// rounds of each; the goal is on frames a second, the inverse of the times printed.
bool ColourAgainstEightBit(Buffers& buffers, int rounds = kPullRounds) {
    std::vector<TimedRun> colour, eight;
    OtherLoad colourLoad, eightLoad;
    bool ok = true;
    const auto pull = [&](PullCase which, std::vector<TimedRun>& runs, OtherLoad& load) {
        double seconds = 0, cpuSeconds = 0;
        ok = PullRound(which, buffers, seconds, cpuSeconds, load) && ok;
        runs.push_back({seconds / kRoundFrames, cpuSeconds / kRoundFrames});
    };
    for (int round = 0; round < rounds && ok; ++round) {
        if (round % 2 == 0) {
            pull(PullCase::ColourStages, colour, colourLoad);
            pull(PullCase::BandWorkers, eight, eightLoad);
        } else {
            pull(PullCase::BandWorkers, eight, eightLoad);
            pull(PullCase::ColourStages, colour, colourLoad);
        }
    }
    if (!ok) {
        std::printf("12-bit against 8-bit pull: the simulated camera failed\n");
        return false;
    }
    const int threads = PipelineThreads(true);
    const PairTimes t{RoundsOf(colour), RoundsOf(eight)};
    PrintPair("pull 12-bit hue and contrast vs 8-bit", t, threads, threads, "<= 1.67 (fps >= 0.6 of 8-bit)");
    std::printf(
        "%-40s %7.1f fps 12-bit, %7.1f fps 8-bit (medians): %.2f of the 8-bit pull's frames a second "
        "(minimums: %.2f); other programs took %.1f / %.1f of the %ld allowed CPUs during the rounds\n",
        "", 1 / t.ours.median, 1 / t.reference.median, t.reference.median / t.ours.median,
        t.reference.min / t.ours.min, colourLoad.Processors(), eightLoad.Processors(), AllowedCpus());
    return true;
}

// The frame path alone on frames like the pulled ones, with band workers: 8-bit Bayer, or 12-bit samples
// through the 16-bit pipeline with the case's colour stages. Returns the process's processor milliseconds
// per frame (median of the rounds); the fresh copy of the raw frame each one starts from is not counted.
template <typename T>
double FramePathCpuMs(PullCase which) {
    constexpr uint8_t rawKind = sizeof(T) == 1 ? 0 : 2;
    static const ModelInfo model = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
    PipelineParams params;
    params.model = &model;
    params.width = kWidth;
    params.height = kHeight;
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
    std::vector<T> source(size_t{kWidth} * kHeight);
    std::mt19937 rng(1);
    for (auto& v : source)
        v = static_cast<T>(rng() & (sizeof(T) == 1 ? 255 : 4095));
    std::vector<T> raw = source;
    std::vector<uint8_t> out(zv::RowPitch8(kWidth, 3) * kHeight);
    const auto process = [&] {
        if constexpr (sizeof(T) == 1)
            PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, 1, false, 0);
        else
            PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, nullptr, 1, false, 0);
    };
    process();
    std::vector<double> cpu;
    for (int round = 0; round < kPullRounds; ++round) {
        double spent = 0;
        for (int frame = 0; frame < kRoundFrames / 4; ++frame) {
            raw = source;
            const double before = ProcessCpuSeconds();
            process();
            spent += ProcessCpuSeconds() - before;
        }
        cpu.push_back(spent / (kRoundFrames / 4));
    }
    PL_Stop(p.get());
    return MinAndMedian(cpu).median * 1e3;
}

void PrintCpuRatio(const char* what, PullCase which, double framePathMs) {
    const double pulled = pulledCpuMs[static_cast<int>(which)];
    if (pulled <= 0 || framePathMs <= 0) return;
    std::printf(
        "%-40s ours %9.2f ms  ref %9.2f ms  ratio %5.2f  threads %d / %d, allowed CPUs %ld, load %.1f, "
        "goal <= 1.5\n",
        what, pulled, framePathMs, pulled / framePathMs, PipelineThreads(true), PipelineThreads(true),
        AllowedCpus(), LoadAverage());
}

// The same camera through the capture engine: its thread keeps the latest frame and announces it, and
// each announced frame is drawn the way the live view draws it (scaled into a 1280 x 720 area).
std::mutex liveViewLock;
std::condition_variable liveViewAnnounced;
bool liveViewPending = false;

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

// Rounds of kRoundFrames drawn frames; no reference, the time per drawn frame printed with the threads.
void LiveViewFrames() {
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
        std::printf("live view: the start failed\n");
        framehub_free(live);
        framehub_fini();
        return;
    }
    wxBitmap bitmap(1280, 720);
    wxMemoryDC view(bitmap);
    // The first frame carries the start-up; it is not measured.
    WaitLiveViewNotice();
    framehub_draw_gdi(live, view, 0, 0, 1280, 720);
    std::vector<double> perFrame;
    bool ok = true;
    for (int round = 0; round < kPullRounds && ok; ++round) {
        FramehubInfo before{};
        framehub_info(live, &before);
        const double seconds = SecondsOf([&] {
            for (int frame = 0; frame < kRoundFrames && ok; ++frame)
                ok = WaitLiveViewNotice() && framehub_draw_gdi(live, view, 0, 0, 1280, 720);
        });
        FramehubInfo after{};
        framehub_info(live, &after);
        if (after.framesDrawn > before.framesDrawn)
            perFrame.push_back(seconds / static_cast<double>(after.framesDrawn - before.framesDrawn));
    }
    view.SelectObject(wxNullBitmap);
    framehub_free(live);
    framehub_fini();
    if (!ok || perFrame.empty()) {
        std::printf("live view: no frame\n");
        return;
    }
    const RoundTimes t = MinAndMedian(perFrame);
    std::printf("%-40s %9.2f ms (min %9.2f), %.1f fps  pipeline threads %d, allowed CPUs %ld, load %.1f\n",
                "live view drawn, per frame", t.median * 1e3, t.min * 1e3, 1 / t.median,
                PipelineThreads(true), AllowedCpus(), LoadAverage());
}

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

// The process narrowed to its first `cpus` allowed processors (as `taskset` does; the library's threads
// start after the narrowing and inherit it); false, changing nothing, when fewer are allowed.
bool NarrowTo(const cpu_set_t& allowed, int cpus) {
    if (CPU_COUNT(&allowed) < cpus) return false;
    cpu_set_t narrow;
    CPU_ZERO(&narrow);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cpus; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &narrow), ++taken;
    return sched_setaffinity(0, sizeof narrow, &narrow) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* sim = std::getenv("ZENVOYCAM_SIM");
    if (sim == nullptr || std::strcmp(sim, "1") != 0) RerunWithSimulator(argv);
    DetectCpuFeatures();
    PutPrivateFlag(USE_IPP | USE_SIMD, 0);
    // The live view's drawing needs the window system; without a display that case is left out.
    wxApp::SetInstance(new wxApp);
    const bool display = wxEntryStart(argc, argv);
    Buffers buffers;
    std::printf(
        "time per frame pulled, ours / the memory ceiling (raw in, RGB out, copy out) on as many threads, %d "
        "alternating rounds of %d frames:\n",
        kPullRounds, kRoundFrames);
    PullPair("pull 4K RGB24, 8-bit, frame thread alone", PullCase::PipelineAlone, buffers, "none");
    PullPair("pull 4K RGB24, 8-bit, band workers", PullCase::BandWorkers, buffers,
             "<= 1.18 (fps >= 0.85 of the ceiling's)");
    ColourAgainstEightBit(buffers);
    PullPair("pull 4K RGB24, 12-bit, hue and contrast", PullCase::ColourStages, buffers, "none",
             kShortPullRounds);
    PullPair("pull 4K RGB24, 12-bit, hue alone", PullCase::MatrixStage, buffers, "none", kShortPullRounds);
    PullPair("pull 4K RGB24, 12-bit, contrast alone", PullCase::ToneStage, buffers, "none", kShortPullRounds);
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        for (int cpus : {1, 2, 4, 8})
            if (NarrowTo(allowed, cpus))
                PullPair("pull 4K RGB24, 8-bit, at " + std::to_string(cpus) + " CPUs", PullCase::BandWorkers,
                         buffers, "rises with the CPUs", kShortPullRounds);
        sched_setaffinity(0, sizeof allowed, &allowed);
    }
    std::printf("processor time per frame, pull / frame path alone (medians of %d rounds):\n", kPullRounds);
    PrintCpuRatio("pull 4K RGB24 with band workers", PullCase::BandWorkers,
                  FramePathCpuMs<uint8_t>(PullCase::BandWorkers));
    PrintCpuRatio("pull 4K RGB24 with colour stages", PullCase::ColourStages,
                  FramePathCpuMs<uint16_t>(PullCase::ColourStages));
    if (display) {
        LiveViewFrames();
        wxEntryCleanup();
    } else {
        std::printf("live view: needs a display, run under xvfb-run\n");
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && std::strncmp(config, kFolderPrefix, std::strlen(kFolderPrefix)) == 0)
        std::filesystem::remove_all(config);
    return 0;
}
