// Bilinear demosaic of a 3840 x 2160 12-bit Bayer frame to 24-bit RGB: our kernel on one thread and in
// bands, and OpenCV's Bayer conversion, each reporting frames per second. The last line prints the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <vector>

#include "driver/core/CpuFeatures.h"
#include "driver/pipeline/BandWorkers.h"
#include "driver/pipeline/Demosaic.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/SimdKernels.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kDepth = 12;
constexpr uint8_t kPattern = 1;
constexpr uint8_t kBgrCodes[16] = {1, 0, 2, 1, 2, 1, 1, 0, 0, 1, 1, 2, 1, 2, 0, 1};

std::map<std::string, double> fps;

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

void Record(benchmark::State& state, const char* name) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    fps[name] = state.counters["fps"];
}

// Ours: 16-bit demosaic, then the rows narrowed to 8 bits; banded, the band workers share both steps.
void Ours(benchmark::State& state, bool banded) {
    DetectCpuFeatures();
    const auto& raw = RawFrame();
    std::vector<uint16_t> deep(zv::RowPitch16(kWidth, 3) * kHeight);
    std::vector<uint8_t> rgb24(zv::RowPitch8(kWidth, 3) * kHeight);
    BandWorkers workers;
    if (banded) workers.Start(BandWorkers::CountFor(processorCount));
    const int cells = zv::BilinearCellRows(kWidth, kHeight);
    const size_t pitch16 = zv::RowPitch16(kWidth, 3);
    const size_t pitch8 = zv::RowPitch8(kWidth, 3);
    const size_t cellPitch = 2 * pitch16 * sizeof(uint16_t);
    auto* base = reinterpret_cast<uint8_t*>(deep.data());
    for (auto _ : state) {
        zv::DemosaicBorder16(kPattern, kBgrCodes, raw.data(), deep.data(), kWidth, kHeight, 0, kDepth, 3,
                             false);
        if (banded && workers.hasWorkers()) {
            workers.Dispatch(base, cellPitch, cells, false, [&](uint8_t* start, uint32_t rows, uint32_t) {
                const int first = static_cast<int>((start - base) / cellPitch);
                zv::DemosaicBilinearCells<uint16_t>(true, kPattern, kWidth, kHeight, raw.data(), deep.data(),
                                                    3, false, first, first + static_cast<int>(rows), true);
            });
        } else {
            zv::DemosaicBilinearCells<uint16_t>(true, kPattern, kWidth, kHeight, raw.data(), deep.data(), 3,
                                                false, 0, cells, true);
        }
        if (banded && workers.hasWorkers()) {
            workers.Dispatch(rgb24.data(), pitch8, kHeight, false,
                             [&](uint8_t* start, uint32_t rows, uint32_t) {
                                 const size_t first = static_cast<size_t>(start - rgb24.data()) / pitch8;
                                 zv::Rows16To8(deep.data() + first * pitch16, start, kWidth,
                                               static_cast<int>(rows), 3, kDepth, true);
                             });
        } else {
            zv::Rows16To8(deep.data(), rgb24.data(), kWidth, kHeight, 3, kDepth, true);
        }
        benchmark::DoNotOptimize(rgb24.data());
        benchmark::ClobberMemory();
    }
    Record(state, banded ? "ours banded" : "ours");
}

void BM_OursSingleThread(benchmark::State& state) {
    Ours(state, false);
}

void BM_OursBanded(benchmark::State& state) {
    Ours(state, true);
}

// OpenCV: 16-bit Bayer to BGR, then scaled to 8 bits; on one thread and with its own thread pool.
void OpenCv(benchmark::State& state, bool pool) {
    const int threads = cv::getNumThreads();
    if (!pool) cv::setNumThreads(1);
    const cv::Mat raw(kHeight, kWidth, CV_16UC1, const_cast<uint16_t*>(RawFrame().data()));
    cv::Mat deep, rgb24;
    for (auto _ : state) {
        cv::cvtColor(raw, deep, cv::COLOR_BayerBG2BGR);
        deep.convertTo(rgb24, CV_8U, 1.0 / (1 << (kDepth - 8)));
        benchmark::DoNotOptimize(rgb24.data);
        benchmark::ClobberMemory();
    }
    cv::setNumThreads(threads);
    Record(state, pool ? "opencv pool" : "opencv");
}

void BM_OpenCvSingleThread(benchmark::State& state) {
    OpenCv(state, false);
}

void BM_OpenCvThreadPool(benchmark::State& state) {
    OpenCv(state, true);
}

BENCHMARK(BM_OursSingleThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OursBanded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvSingleThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvThreadPool)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (fps["opencv"] > 0 && fps["opencv pool"] > 0) {
        std::printf(
            "demosaic 3840x2160 12-bit to rgb24, ours / opencv: single thread %.2f, banded / pool %.2f\n",
            fps["ours"] / fps["opencv"], fps["ours banded"] / fps["opencv pool"]);
    }
    return 0;
}
