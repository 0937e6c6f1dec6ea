// Recording the simulated ZG410 at its full resolution (3840 x 2160) through the capture engine into SER,
// AVI and MP4 files: frames written per second, beside the references a recording cannot beat — the plain
// write of the same bytes for SER and the bare encode loop of the same frames for AVI and MP4. The
// program runs itself again with the simulator switched on and its settings in a temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "capture/SerRecordSink.h"
#include "driver/include/zenvoycam.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/FramehubRecorder.h"
#include "platform/framehub/FramehubVideoEncoder.h"

namespace {

constexpr int kRecordWidth = 3840;
constexpr int kRecordHeight = 2160;
constexpr uint32_t kFramesPerRecording = 30;
constexpr const char* kRecordFolderPrefix = "/tmp/vireon-record-bench-";

std::string RecordBenchFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    return config ? config : "/tmp";
}

void NoPost(void*, uint32_t, intptr_t, intptr_t) {}

// The engine's live session of the simulated camera, started at full size.
FramehubHandle OpenLiveCamera() {
    static CaptureEngineInit record{};
    record.company = u"Calvexa";
    record.application = u"Vireon";
    record.driverLibrary = u"zenvoycam.dll";
    record.msgFrameEvent = 2124;
    record.msgRecordState = 1126;
    framehub_init(&record);
    framehub_put_post(NoPost);
    framehub_put_ser_writer(&MakeSerRecordSink);
    ZenvoycamDeviceV2 list[ZENVOYCAM_MAX];
    if (Zenvoycam_EnumV2(list) == 0) return nullptr;
    const FramehubSource source{list[0].id, list[0].displayname, 1, 0, nullptr};
    FramehubHandle live = framehub_device(nullptr, nullptr, -1, &source);
    if (!live || framehub_start(live, 2, 2, 0) < 0) {
        framehub_free(live);
        return nullptr;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!framehub_can_grab(live, 0) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return live;
}

void RecordLive(benchmark::State& state, const char* ext) {
    FramehubHandle live = OpenLiveCamera();
    if (!live) {
        state.SkipWithError("live start failed");
        framehub_fini();
        return;
    }
    const std::string path = RecordBenchFolder() + "/bench." + ext;
    std::u16string wide(path.begin(), path.end());
    uint64_t written = 0, dropped = 0;
    for (auto _ : state) {
        if (framehub_record_astro(live, wide.c_str(), 0, kFramesPerRecording) < 0) {
            state.SkipWithError("record failed");
            break;
        }
        while (framehub_frecording(live))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        written += framehub_get_framecount(live);
        dropped += framehub_get_dropped(live);
    }
    framehub_free(live);
    framehub_fini();
    std::filesystem::remove(path);
    state.counters["fps"] = benchmark::Counter(double(written), benchmark::Counter::kIsRate);
    state.counters["dropped"] = double(dropped);
}

// One full-size frame of the kind the engine keeps (24-bit BGR, top row first).
const std::vector<uint8_t>& BenchFrame() {
    static const std::vector<uint8_t> frame = [] {
        std::vector<uint8_t> v(size_t(kRecordWidth) * 3 * kRecordHeight);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = uint8_t((i * 7 + i / 11520) & 0xFF);
        return v;
    }();
    return frame;
}

// The SER reference: the 8-bit mosaic bytes of each frame written to a file.
void PlainWrite(benchmark::State& state) {
    const std::string path = RecordBenchFolder() + "/plain.raw";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::vector<uint8_t> raw(size_t(kRecordWidth) * kRecordHeight, 0x5A);
    uint64_t frames = 0;
    for (auto _ : state) {
        if (frames % kFramesPerRecording == 0) std::rewind(file);
        std::fwrite(raw.data(), 1, raw.size(), file);
        ++frames;
    }
    std::fclose(file);
    std::filesystem::remove(path);
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

// The AVI and MP4 reference: the encoder alone on the same frames.
void BareEncode(benchmark::State& state, bool mp4) {
    const std::string path = RecordBenchFolder() + (mp4 ? "/bare.mp4" : "/bare.avi");
    FramehubVideoEncoder encoder;
    uint64_t frames = 0;
    for (auto _ : state) {
        if (frames % kFramesPerRecording == 0) {
            if (encoder.IsOpen()) encoder.Close(25);
            encoder.Open(path, mp4, kRecordWidth, kRecordHeight);
        }
        encoder.Write(BenchFrame().data(), kRecordWidth * 3, int64_t(frames * 40));
        ++frames;
    }
    encoder.Close(25);
    std::filesystem::remove(path);
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(RecordLive, ser, "ser")->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(PlainWrite)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(RecordLive, avi, "avi")->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_CAPTURE(BareEncode, avi, false)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(RecordLive, mp4, "mp4")->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_CAPTURE(BareEncode, mp4, true)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void RerunRecordingWithSimulator(char** argv) {
    std::string pattern = std::string(kRecordFolderPrefix) + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    setenv("ZENVOYCAM_SIM", "1", 1);
    setenv("ZENVOYCAM_SIM_DEVICES", "14C8", 1);
    setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    setenv("ZENVOYCAM_MACHINE_REGISTRY", (pattern + "/machine.reg").c_str(), 1);
    execv("/proc/self/exe", argv);
}

}  // namespace

int main(int argc, char** argv) {
    const char* sim = std::getenv("ZENVOYCAM_SIM");
    if (sim == nullptr || std::strcmp(sim, "1") != 0) RerunRecordingWithSimulator(argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && std::strncmp(config, kRecordFolderPrefix, std::strlen(kRecordFolderPrefix)) == 0)
        std::filesystem::remove_all(config);
    return 0;
}
