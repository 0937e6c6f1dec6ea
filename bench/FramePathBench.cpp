// The frame path of a 3840 x 2160 12-bit Bayer frame to 24-bit RGB (bilinear demosaic, colour matrix with
// hue, tone table, reduction to 8 bits) on the frame thread alone and with the band workers, next to the
// same chain in OpenCV (Bayer conversion, 3 x 3 transform, scale to 8 bits, table) on one thread and on as
// many threads as ours; the colour matrix and the tone table alone next to cv::transform and cv::LUT on
// one thread; and the simulator's render of one frame. The SIMD flag is set as the driver sets it when
// it loads, every output is allocated and written once before timing, and the last lines print each
// ratio (ours / reference) with its thread counts and the processors the process may use. Also raw white
// balance and 2 x 2 binning of RGB24 on the band workers next to cv::multiply and cv::resize (INTER_AREA).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <vector>

#include "driver/core/CpuFeatures.h"
#include "driver/core/Log.h"
#include "driver/core/ModelTable.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/FramePaths.h"
#include "driver/pipeline/PixelKinds.h"
#include "driver/pipeline/SoftwareBin.h"
#include "driver/pipeline/tone/ColourMatrix.h"
#include "driver/pipeline/tone/HueSatTables.h"
#include "driver/pipeline/tone/ToneColour.h"
#include "driver/pipeline/tone/ToneTables.h"
#include "sim/SceneRenderer.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr uint8_t kRaw12 = 2;
constexpr int kHue = 20;

std::map<std::string, double> msPerFrame;
std::map<std::string, int> threadsOf;

// Wall time from its construction, for the time per frame of a whole timed loop.
struct BenchClock {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double Ms() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
};

// `timedMs`: the wall time of the timed part of all iterations.
void Record(benchmark::State& state, const std::string& name, int threads, double timedMs) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["threads"] = threads;
    msPerFrame[name] = timedMs / static_cast<double>(state.iterations());
    threadsOf[name] = threads;
}

// Threads of the pipeline with its band workers: the frame thread and one worker for every other processor
// the process may use.
int PoolThreads() {
    return static_cast<int>(BandWorkers::CountFor(AllowedCpuCount())) + 1;
}

// The driver's own start-up: processor features, and the SIMD and table-operation flags on.
void AsTheDriverLoads() {
    DetectCpuFeatures();
    PutPrivateFlag(USE_IPP | USE_SIMD, 0);
}

const std::vector<uint16_t>& RawFrame() {
    static const std::vector<uint16_t> raw = [] {
        std::vector<uint16_t> v(size_t{kWidth} * kHeight);
        std::mt19937 rng(1);
        for (auto& s : v)
            s = static_cast<uint16_t>(rng() & 4095);
        return v;
    }();
    return raw;
}

std::unique_ptr<Pipeline16> MakePipeline(bool workers) {
    static const ModelInfo model = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
    PipelineParams params;
    params.model = &model;
    params.width = kWidth;
    params.height = kHeight;
    params.pixelKind = kRaw12;
    params.outputFormat = kRgb24;
    params.bgr = true;
    params.multiThread = workers;
    params.bayerCode = model.bayerPattern;
    auto p = PL_New<uint16_t>(params);
    if (workers) PL_Start(*p, AllowedCpuCount());
    p->settings.contrast = 20;
    p->settings.gamma = 120;
    p->settings.hue = kHue;
    BuildHueSatTables(*p);
    PL_UpdateLut(*p);
    return p;
}

void FramePath(benchmark::State& state, bool workers) {
    AsTheDriverLoads();
    auto p = MakePipeline(workers);
    std::vector<uint8_t> out(zv::RowPitch8(kWidth, 3) * kHeight);
    std::vector<uint16_t> raw = RawFrame();
    PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, nullptr, 1, false, 0);
    double timedMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        raw = RawFrame();
        state.ResumeTiming();
        const BenchClock clock;
        PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, nullptr, 1, false, 0);
        timedMs += clock.Ms();
        benchmark::DoNotOptimize(out.data());
    }
    Record(state, workers ? "path banded" : "path", static_cast<int>(p->band.workerCount()) + 1, timedMs);
    PL_Stop(p.get());
}

void BM_FramePathOneThread(benchmark::State& state) {
    FramePath(state, false);
}
void BM_FramePathBandWorkers(benchmark::State& state) {
    FramePath(state, true);
}

// The colour matrix of the pipeline (hue 20 on the identity) as OpenCV's transform takes it.
cv::Matx33f HueMatrix() {
    const zv::Matrix3 m = zv::HueSatMatrix(kHue, 128);
    // Our rows are red, green, blue; the pictures are BGR.
    const int order[3] = {2, 1, 0};
    cv::Matx33f bgr;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            bgr(r, c) = static_cast<float>(m[order[r] * 3 + order[c]]);
    return bgr;
}

// The same chain in OpenCV: Bayer to BGR, the matrix, the scale to 8 bits and the tone table.
void OpenCvPath(benchmark::State& state, bool pool) {
    const int saved = cv::getNumThreads();
    const int threads = pool ? PoolThreads() : 1;
    cv::setNumThreads(threads);
    const cv::Mat raw(kHeight, kWidth, CV_16UC1, const_cast<uint16_t*>(RawFrame().data()));
    const cv::Matx33f matrix = HueMatrix();
    cv::Mat lut(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i)
        lut.at<uint8_t>(i) = static_cast<uint8_t>(255 - i / 2);
    cv::Mat bgr16, mixed, bgr8, toned;
    const auto chain = [&] {
        cv::cvtColor(raw, bgr16, cv::COLOR_BayerRG2BGR);
        cv::transform(bgr16, mixed, matrix);
        mixed.convertTo(bgr8, CV_8U, 1.0 / 16);
        cv::LUT(bgr8, lut, toned);
    };
    chain();
    const BenchClock clock;
    for (auto _ : state) {
        chain();
        benchmark::DoNotOptimize(toned.data);
    }
    cv::setNumThreads(saved);
    Record(state, pool ? "opencv path pool" : "opencv path", threads, clock.Ms());
}

void BM_OpenCvPathOneThread(benchmark::State& state) {
    OpenCvPath(state, false);
}
void BM_OpenCvPathPool(benchmark::State& state) {
    OpenCvPath(state, true);
}

// An RGB picture of noise: the hardest case for table kernels.
template <typename T>
std::vector<T> NoisePicture(uint32_t max) {
    std::vector<T> v(zv::RowPitch<T>(kWidth, 3) * kHeight);
    std::mt19937 rng(2);
    for (auto& s : v)
        s = static_cast<T>(rng() % (max + 1));
    return v;
}

template <typename T>
void OurMatrix(benchmark::State& state, bool withTone = false) {
    AsTheDriverLoads();
    constexpr uint8_t depth = sizeof(T) == 1 ? 8 : 12;
    const zv::MatrixCoef k =
        zv::CombineColourMatrix(zv::HueSatMatrix(kHue, 128), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    std::vector<int32_t> tables(9 * zv::MatrixTableStride<T>);
    zv::FillMatrixTables(k, depth, tables.data(), zv::MatrixTableStride<T>);
    // A tone curve that moves every level (a table of one value would let gathers skip their reads).
    std::vector<T> tone(size_t{1} << depth);
    for (size_t v = 0; v < tone.size(); ++v)
        tone[v] = static_cast<T>(tone.size() - 1 - v / 2);
    const std::vector<T> source = NoisePicture<T>(zv::MaxSample<T>(depth));
    std::vector<T> picture = source;
    double timedMs = 0;
    for (auto _ : state) {
        // Every round starts from the same noise, not from the last round's output.
        state.PauseTiming();
        picture = source;
        state.ResumeTiming();
        const BenchClock clock;
        if constexpr (sizeof(T) == 1) {
            zv::ToneColor8Bgr(true, tone.data(), tables.data(), kWidth, kHeight, picture.data(), 0, 100, 0,
                              128, 0, depth, 3);
        } else if (withTone) {
            zv::MatrixLut16Bgr(tone.data(), tables.data(), kWidth, kHeight, picture.data(), depth, 3);
        } else {
            zv::Matrix16Bgr(tables.data(), kWidth, kHeight, picture.data(), depth, 3);
        }
        timedMs += clock.Ms();
        benchmark::DoNotOptimize(picture.data());
    }
    Record(state, sizeof(T) == 1 ? "matrix 8" : (withTone ? "matrix and tone 16" : "matrix 16"), 1, timedMs);
}

template <typename T>
void OpenCvMatrix(benchmark::State& state) {
    const int saved = cv::getNumThreads();
    cv::setNumThreads(1);
    std::vector<T> source = NoisePicture<T>(sizeof(T) == 1 ? 255 : 4095);
    const cv::Mat picture(kHeight, kWidth, sizeof(T) == 1 ? CV_8UC3 : CV_16UC3, source.data(),
                          zv::RowPitch<T>(kWidth, 3) * sizeof(T));
    const cv::Matx33f matrix = HueMatrix();
    cv::Mat mixed;
    cv::transform(picture, mixed, matrix);
    const BenchClock clock;
    for (auto _ : state) {
        cv::transform(picture, mixed, matrix);
        benchmark::DoNotOptimize(mixed.data);
    }
    cv::setNumThreads(saved);
    Record(state, sizeof(T) == 1 ? "opencv matrix 8" : "opencv matrix 16", 1, clock.Ms());
}

void BM_MatrixOurs8(benchmark::State& state) {
    OurMatrix<uint8_t>(state);
}
void BM_MatrixOpenCv8(benchmark::State& state) {
    OpenCvMatrix<uint8_t>(state);
}
void BM_MatrixOurs16(benchmark::State& state) {
    OurMatrix<uint16_t>(state);
}
// The 16-bit matrix followed by the tone table, as the pipeline runs them with a tone curve.
void BM_MatrixToneOurs16(benchmark::State& state) {
    OurMatrix<uint16_t>(state, true);
}
void BM_MatrixOpenCv16(benchmark::State& state) {
    OpenCvMatrix<uint16_t>(state);
}

void BM_ToneOurs8(benchmark::State& state) {
    std::vector<uint8_t> tone(256);
    for (int i = 0; i < 256; ++i)
        tone[i] = static_cast<uint8_t>(255 - i / 2);
    std::vector<uint8_t> picture = NoisePicture<uint8_t>(255);
    const BenchClock clock;
    for (auto _ : state) {
        zv::ToneOnly(tone.data(), kWidth, kHeight, picture.data(), 8, 3);
        benchmark::DoNotOptimize(picture.data());
    }
    Record(state, "tone 8", 1, clock.Ms());
}

void BM_ToneOpenCv8(benchmark::State& state) {
    const int saved = cv::getNumThreads();
    cv::setNumThreads(1);
    cv::Mat lut(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i)
        lut.at<uint8_t>(i) = static_cast<uint8_t>(255 - i / 2);
    std::vector<uint8_t> source = NoisePicture<uint8_t>(255);
    const cv::Mat picture(kHeight, kWidth, CV_8UC3, source.data(), zv::RowPitch8(kWidth, 3));
    cv::Mat toned;
    cv::LUT(picture, lut, toned);
    const BenchClock clock;
    for (auto _ : state) {
        cv::LUT(picture, lut, toned);
        benchmark::DoNotOptimize(toned.data);
    }
    cv::setNumThreads(saved);
    Record(state, "opencv tone 8", 1, clock.Ms());
}

// Raw white balance of an 8-bit Bayer frame: the pipeline's raw stages alone (no output picture asked for),
// gains unequal so the colour tables apply, with the band workers as the driver starts them.
void BM_RawWhiteBalanceOurs8(benchmark::State& state) {
    AsTheDriverLoads();
    static const ModelInfo model = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
    PipelineParams params;
    params.model = &model;
    params.width = kWidth;
    params.height = kHeight;
    params.outputFormat = kRgb24;
    params.multiThread = true;
    params.bayerCode = model.bayerPattern;
    auto p = PL_New<uint8_t>(params);
    PL_Start(*p, AllowedCpuCount());
    p->wbGain[0] += 40;
    p->wbGain[2] -= 30;
    PL_UpdateWbLut(*p);
    std::vector<uint8_t> raw = NoisePicture<uint8_t>(255);
    raw.resize(size_t{kWidth} * kHeight);
    PL_ProcessFrame(*p, raw.data(), nullptr, nullptr, 1, false, 0);
    const BenchClock clock;
    for (auto _ : state) {
        PL_ProcessFrame(*p, raw.data(), nullptr, nullptr, 1, false, 0);
        benchmark::DoNotOptimize(raw.data());
    }
    Record(state, "raw white balance 8", static_cast<int>(p->band.workerCount()) + 1, clock.Ms());
    PL_Stop(p.get());
}

// The same gains as one multiplication by a 2 x 2 gain pattern repeated over the frame.
void BM_RawWhiteBalanceOpenCv8(benchmark::State& state) {
    const int saved = cv::getNumThreads();
    const int threads = PoolThreads();
    cv::setNumThreads(threads);
    std::vector<uint8_t> source = NoisePicture<uint8_t>(255);
    const cv::Mat raw(kHeight, kWidth, CV_8UC1, source.data());
    cv::Mat gains(kHeight, kWidth, CV_8UC1);
    const uint8_t cell[2][2] = {{80, 64}, {64, 52}};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            gains.at<uint8_t>(y, x) = cell[y & 1][x & 1];
    cv::Mat balanced;
    cv::multiply(raw, gains, balanced, 1.0 / 64);
    const BenchClock clock;
    for (auto _ : state) {
        cv::multiply(raw, gains, balanced, 1.0 / 64);
        benchmark::DoNotOptimize(balanced.data);
    }
    cv::setNumThreads(saved);
    Record(state, "opencv raw white balance 8", threads, clock.Ms());
}

// 2 x 2 software binning of an RGB24 frame in place, averaging, on the band workers as the driver hands
// them to it; every round starts from a fresh copy, which is not timed.
void BM_Bin2x2OursRgb24(benchmark::State& state) {
    AsTheDriverLoads();
    BandWorkers band;
    band.Start(BandWorkers::CountFor(AllowedCpuCount()));
    const zv::RowSplit split = [&band](int rows, const std::function<void(int, int)>& body) {
        band.DispatchRange(static_cast<uint32_t>(rows), [&body](uint32_t first, uint32_t n, uint32_t) {
            body(static_cast<int>(first), static_cast<int>(first + n));
        });
    };
    const std::vector<uint8_t> source = NoisePicture<uint8_t>(255);
    std::vector<uint8_t> frame = source;
    SoftwareBinRgb888(frame.data(), kWidth, kHeight, 2, SOFTBIN_AVERAGE, split, LogOn(USE_SIMD));
    double timedMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frame = source;
        state.ResumeTiming();
        const BenchClock clock;
        SoftwareBinRgb888(frame.data(), kWidth, kHeight, 2, SOFTBIN_AVERAGE, split, LogOn(USE_SIMD));
        timedMs += clock.Ms();
        benchmark::DoNotOptimize(frame.data());
    }
    Record(state, "bin 2x2 rgb24", static_cast<int>(band.workerCount()) + 1, timedMs);
    band.Stop();
}

void BM_Bin2x2OpenCvRgb24(benchmark::State& state) {
    const int saved = cv::getNumThreads();
    const int threads = PoolThreads();
    cv::setNumThreads(threads);
    const std::vector<uint8_t> source = NoisePicture<uint8_t>(255);
    std::vector<uint8_t> frame = source;
    const cv::Mat picture(kHeight, kWidth, CV_8UC3, frame.data(), zv::RowPitch8(kWidth, 3));
    cv::Mat half;
    cv::resize(picture, half, cv::Size(kWidth / 2, kHeight / 2), 0, 0, cv::INTER_AREA);
    double timedMs = 0;
    for (auto _ : state) {
        // The same fresh copy as ours reads, so both start from a frame just written.
        state.PauseTiming();
        frame = source;
        state.ResumeTiming();
        const BenchClock clock;
        cv::resize(picture, half, cv::Size(kWidth / 2, kHeight / 2), 0, 0, cv::INTER_AREA);
        timedMs += clock.Ms();
        benchmark::DoNotOptimize(half.data);
    }
    cv::setNumThreads(saved);
    Record(state, "opencv bin 2x2 rgb24", threads, timedMs);
}

// The simulator's ZG410 frame: 12-bit samples of the scene with noise, the scene's planes kept.
void BM_SimulatorRender(benchmark::State& state) {
    sim::SceneRenderer renderer;
    sim::SceneShot shot;
    shot.fullWidth = kWidth;
    shot.fullHeight = kHeight;
    shot.bayerCode = 3;
    shot.exposureMicros = 20000;
    shot.maxValue = 4095;
    shot.twoBytes = true;
    std::vector<uint8_t> frame(size_t{kWidth} * kHeight * 2);
    renderer.Render(frame.data(), kWidth, kHeight, shot);
    const BenchClock clock;
    for (auto _ : state) {
        ++shot.sequence;
        renderer.Render(frame.data(), kWidth, kHeight, shot);
        benchmark::DoNotOptimize(frame.data());
    }
    Record(state, "simulator", static_cast<int>(sim::SceneRenderer::ShadeBands(size_t{kWidth} * kHeight)),
           clock.Ms());
}

BENCHMARK(BM_FramePathOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FramePathBandWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvPathOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvPathPool)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MatrixOurs8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MatrixOpenCv8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MatrixOurs16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MatrixToneOurs16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MatrixOpenCv16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToneOurs8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToneOpenCv8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawWhiteBalanceOurs8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawWhiteBalanceOpenCv8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Bin2x2OursRgb24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Bin2x2OpenCvRgb24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SimulatorRender)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatio(const char* what, const std::string& ours, const std::string& reference, const char* goal) {
    if (msPerFrame[ours] <= 0 || msPerFrame[reference] <= 0) return;
    std::printf("%-44s %5.2f  (%.2f / %.2f ms, threads %d / %d, allowed CPUs %u, goal %s)\n", what,
                msPerFrame[ours] / msPerFrame[reference], msPerFrame[ours], msPerFrame[reference],
                threadsOf[ours], threadsOf[reference], AllowedCpuCount(), goal);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("time per frame, ours / reference:\n");
    PrintRatio("16-bit path with matrix and tone, one thread", "path", "opencv path", "<= 1.0");
    PrintRatio("16-bit path with matrix and tone, banded", "path banded", "opencv path pool", "<= 1.0");
    PrintRatio("colour matrix 8-bit vs cv::transform", "matrix 8", "opencv matrix 8", "<= 1.2");
    PrintRatio("colour matrix 16-bit vs cv::transform", "matrix 16", "opencv matrix 16", "<= 1.2");
    PrintRatio("16-bit matrix and tone vs matrix alone", "matrix and tone 16", "matrix 16", "<= 1.0");
    PrintRatio("tone 8-bit vs cv::LUT", "tone 8", "opencv tone 8", "<= 1.0");
    PrintRatio("raw white balance 8-bit vs cv::multiply", "raw white balance 8", "opencv raw white balance 8",
               "<= 1.2");
    PrintRatio("2 x 2 binning RGB24 vs cv::resize INTER_AREA", "bin 2x2 rgb24", "opencv bin 2x2 rgb24",
               "<= 1.2");
    if (msPerFrame["simulator"] > 0)
        std::printf("%-44s %5.2f ms  (threads %d, allowed CPUs %u, goal <= 5 ms)\n",
                    "simulator render of one frame", msPerFrame["simulator"],
                    static_cast<int>(sim::SceneRenderer::ShadeBands(size_t{kWidth} * kHeight)),
                    AllowedCpuCount());
    return 0;
}
