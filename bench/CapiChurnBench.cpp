// Memory of the driver library under concurrent use: N threads on N simulated cameras, each opening,
// starting, pulling, changing the ROI, the size and the bit depth, stopping and closing its camera in a loop
// for a given time, while the main thread prints the process's resident memory (VmRSS) and its peak (VmHWM)
// every few seconds. Arguments: seconds (20) and threads (6). The program runs itself again with the
// simulator switched on, that many cameras plugged and the settings kept in a temporary folder, as the
// library reads all three when it loads.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/include/zenvoycam.h"

namespace {

constexpr int kDefaultSeconds = 20;
constexpr int kDefaultThreads = 6;
constexpr int kPrintEverySeconds = 5;
constexpr uint32_t kWaitMs = 2000;
constexpr int kFramesPerCycle = 2;
constexpr int kBitsRgb24 = 24;
// The ROI is a multiple of this on each side, as every sensor of the simulator takes it.
constexpr uint32_t kRoiStep = 16;
constexpr const char* kFolderPrefix = "/tmp/zenvoycam-churn-";
constexpr const char* kCameraId = "14C8";

struct Counts {
    std::atomic<long> cycles{0};
    std::atomic<long> frames{0};
    std::atomic<long> failures{0};
};

// VmRSS and VmHWM of this process in MB, from /proc/self/status.
void ReadRss(double& rssMb, double& peakMb) {
    std::ifstream status("/proc/self/status");
    std::string key;
    long kb = 0;
    while (status >> key) {
        if (key == "VmRSS:" && status >> kb) rssMb = static_cast<double>(kb) / 1024;
        if (key == "VmHWM:" && status >> kb) peakMb = static_cast<double>(kb) / 1024;
    }
}

void Announced(uint32_t, void*) {}

// One open-to-close cycle on the camera of `id`: every second cycle at the second resolution, with the
// ROI and the bit depth changed while it streams.
void Cycle(const char16_t* id, long round, std::vector<uint8_t>& buffer, Counts& counts) {
    HZenvoycam h = Zenvoycam_Open(id);
    if (h == nullptr) {
        ++counts.failures;
        return;
    }
    int32_t width = 0, height = 0;
    const uint32_t resolutions = static_cast<uint32_t>(Zenvoycam_get_ResolutionNumber(h));
    const uint32_t size = resolutions > 1 ? static_cast<uint32_t>(round % 2) : 0;
    // The size changes only while the camera is stopped.
    int32_t hr = Zenvoycam_get_Resolution(h, size, &width, &height);
    if (hr >= 0) hr = Zenvoycam_put_Size(h, width, height);
    if (hr >= 0) hr = Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BITDEPTH, static_cast<int32_t>(round % 2));
    if (hr >= 0) hr = Zenvoycam_StartPullModeWithCallback(h, Announced, nullptr);
    ZenvoycamFrameInfoV4 info{};
    for (int frame = 0; hr >= 0 && frame < kFramesPerCycle; ++frame) {
        hr = Zenvoycam_WaitImageV4(h, kWaitMs, buffer.data(), 0, kBitsRgb24, 0, &info);
        if (hr >= 0) ++counts.frames;
    }
    const uint32_t roiWidth = static_cast<uint32_t>(width) / 2 / kRoiStep * kRoiStep;
    const uint32_t roiHeight = static_cast<uint32_t>(height) / 2 / kRoiStep * kRoiStep;
    if (hr >= 0) hr = Zenvoycam_put_Roi(h, kRoiStep, kRoiStep, roiWidth, roiHeight);
    if (hr >= 0) hr = Zenvoycam_WaitImageV4(h, kWaitMs, buffer.data(), 0, kBitsRgb24, 0, &info);
    if (hr >= 0)
        hr = Zenvoycam_put_Option(h, ZENVOYCAM_OPTION_BITDEPTH, static_cast<int32_t>((round + 1) % 2));
    if (hr < 0) ++counts.failures;
    Zenvoycam_Stop(h);
    Zenvoycam_Close(h);
    ++counts.cycles;
}

// Plugs `threads` simulated cameras, switches the simulator on and moves the settings stores into a fresh
// temporary folder, then runs the program again so the library sees them from its start.
void RerunWithSimulator(char** argv, int threads) {
    std::string pattern = std::string(kFolderPrefix) + "XXXXXX";
    char* folder = pattern.data();
    if (mkdtemp(folder) == nullptr) return;
    std::string devices = kCameraId;
    for (int i = 1; i < threads; ++i)
        devices += std::string(",") + kCameraId;
    setenv("ZENVOYCAM_SIM", "1", 1);
    setenv("ZENVOYCAM_SIM_DEVICES", devices.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder, 1);
    setenv("ZENVOYCAM_MACHINE_REGISTRY", (std::string(folder) + "/machine.reg").c_str(), 1);
    execv("/proc/self/exe", argv);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : kDefaultSeconds;
    const int threads = argc > 2 ? std::atoi(argv[2]) : kDefaultThreads;
    if (seconds <= 0 || threads <= 0 || threads > ZENVOYCAM_MAX) {
        std::fprintf(stderr, "usage: %s [seconds] [threads 1..%d]\n", argv[0], ZENVOYCAM_MAX);
        return 2;
    }
    const char* sim = std::getenv("ZENVOYCAM_SIM");
    if (sim == nullptr || std::strcmp(sim, "1") != 0) RerunWithSimulator(argv, threads);

    static ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    const uint32_t found = Zenvoycam_EnumV2(list);
    if (found < static_cast<uint32_t>(threads)) {
        std::fprintf(stderr, "%u cameras found, %d needed\n", found, threads);
        return 1;
    }
    double rss = 0, peak = 0;
    ReadRss(rss, peak);
    std::printf("%d threads on %d cameras for %d s; start: VmRSS %.0f MB, VmHWM %.0f MB\n", threads, threads,
                seconds, rss, peak);
    std::fflush(stdout);

    Counts counts;
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            // The largest frame of a 24-bit pull, at the camera's first resolution.
            std::vector<uint8_t> buffer(static_cast<size_t>(list[t].model->res[0].width) *
                                        list[t].model->res[0].height * 3);
            for (long round = 0; !stop.load(); ++round)
                Cycle(list[t].id, round, buffer, counts);
        });
    }
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    for (auto next = start + std::chrono::seconds(kPrintEverySeconds); next < end;
         next += std::chrono::seconds(kPrintEverySeconds)) {
        std::this_thread::sleep_until(next);
        ReadRss(rss, peak);
        const auto at = std::chrono::duration_cast<std::chrono::seconds>(next - start).count();
        std::printf("%4lld s: VmRSS %6.0f MB, VmHWM %6.0f MB, cycles %ld, frames %ld, failures %ld\n",
                    static_cast<long long>(at), rss, peak, counts.cycles.load(), counts.frames.load(),
                    counts.failures.load());
        std::fflush(stdout);
    }
    std::this_thread::sleep_until(end);
    stop = true;
    for (auto& worker : workers)
        worker.join();
    ReadRss(rss, peak);
    std::printf("end %d s: VmRSS %.0f MB, VmHWM %.0f MB, cycles %ld, frames %ld, failures %ld\n", seconds,
                rss, peak, counts.cycles.load(), counts.frames.load(), counts.failures.load());

    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && std::strncmp(config, kFolderPrefix, std::strlen(kFolderPrefix)) == 0)
        std::filesystem::remove_all(config);
    return counts.failures.load() == 0 ? 0 : 1;
}
