// Bilinear demosaic of a 3840 x 2160 12-bit and 8-bit Bayer frame to 24-bit RGB: our kernel on one thread and
// in bands, and OpenCV's Bayer conversion on one thread and on as many threads as ours, each reporting frames
// per second, with the driver's switches set as it sets them when it loads and the band workers it would
// start for this process. Outputs are allocated and written once before timing; the last lines print the
// ratios with the thread counts and the processors the process may use.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <vector>

#include "driver/core/CpuFeatures.h"
#include "driver/core/Log.h"
#include "driver/pipeline/BandWorkers.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/demosaic/Demosaic.h"
#include "driver/pipeline/kernels/SimdKernels.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kDepth = 12;
constexpr uint8_t kPattern = 1;
constexpr uint8_t kBgrCodes[16] = {1, 0, 2, 1, 2, 1, 1, 0, 0, 1, 1, 2, 1, 2, 0, 1};

std::map<std::string, double> msPerFrame;
std::map<std::string, int> threadsOf;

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

// Wall time from its construction, for the time per frame of a whole timed loop.
struct BenchClock {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    double Ms() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
};

void Record(benchmark::State& state, const char* name, int threads, double timedMs) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["threads"] = threads;
    msPerFrame[name] = timedMs / static_cast<double>(state.iterations());
    threadsOf[name] = threads;
}

const std::vector<uint8_t>& RawFrame8() {
    static const std::vector<uint8_t> raw = [] {
        std::vector<uint8_t> v(size_t{kWidth} * kHeight);
        std::mt19937 rng(3);
        for (auto& s : v)
            s = static_cast<uint8_t>(rng());
        return v;
    }();
    return raw;
}

// Ours, 12-bit: 16-bit demosaic, then the rows narrowed to 8 bits; 8-bit: the demosaic straight into the
// picture. Banded, the band workers share every step but the border's full rows, which the frame thread does
// meanwhile.
template <typename T>
void Ours(benchmark::State& state, bool banded) {
    std::vector<T> deep(zv::RowPitch<T>(kWidth, 3) * kHeight);
    std::vector<uint8_t> rgb24(zv::RowPitch8(kWidth, 3) * kHeight);
    BandWorkers workers;
    if (banded) workers.Start(BandWorkers::CountFor(AllowedCpuCount()));
    const bool simd = LogOn(USE_SIMD);
    const auto cells = static_cast<uint32_t>(zv::BilinearCellRows(kWidth, kHeight));
    const size_t pitch16 = zv::RowPitch16(kWidth, 3);
    const size_t pitch8 = zv::RowPitch8(kWidth, 3);
    // As the pipeline does it on a frame of even size: each thread does the border pixels at the ends of
    // its cell rows, the frame thread the border's four full rows beside the banded interior.
    const auto interior = [&](uint32_t first, uint32_t n, uint32_t) {
        const auto from = static_cast<int>(first), to = static_cast<int>(first + n);
        if constexpr (sizeof(T) == 2) {
            zv::DemosaicBorderRowEnds<uint16_t>(kPattern, kBgrCodes, RawFrame().data(), deep.data(), kWidth,
                                                kHeight, kDepth, 3, false, from, to);
            zv::DemosaicBilinearCells<uint16_t>(true, kPattern, kWidth, kHeight, RawFrame().data(),
                                                deep.data(), 3, false, from, to, simd);
        } else {
            zv::DemosaicBorderRowEnds<uint8_t>(kPattern, kBgrCodes, RawFrame8().data(), rgb24.data(), kWidth,
                                               kHeight, 8, 3, false, from, to);
            zv::DemosaicBilinearCells<uint8_t>(true, kPattern, kWidth, kHeight, RawFrame8().data(),
                                               rgb24.data(), 3, false, from, to, simd);
        }
    };
    const auto narrow = [&](uint32_t first, uint32_t n, uint32_t) {
        if constexpr (sizeof(T) == 2)
            zv::Rows16To8(deep.data() + first * pitch16, rgb24.data() + first * pitch8, kWidth,
                          static_cast<int>(n), 3, kDepth, simd);
    };
    const auto border = [&] {
        if constexpr (sizeof(T) == 2) {
            zv::DemosaicBorderEdgeRows<uint16_t>(kPattern, kBgrCodes, RawFrame().data(), deep.data(), kWidth,
                                                 kHeight, kDepth, 3, false);
        } else {
            zv::DemosaicBorderEdgeRows<uint8_t>(kPattern, kBgrCodes, RawFrame8().data(), rgb24.data(), kWidth,
                                                kHeight, 8, 3, false);
        }
    };
    // One thread takes the cell rows a few at a time, as the whole-frame kernel does.
    const auto frame = [&] {
        if (workers.hasWorkers()) {
            workers.DispatchRange(cells, interior, border);
            if (sizeof(T) == 2) workers.DispatchRange(kHeight, narrow);
        } else {
            border();
            for (uint32_t first = 0; first < cells; first += 8)
                interior(first, std::min(8u, cells - first), 0);
            narrow(0, kHeight, 0);
        }
    };
    // Once before timing: the raw frame is made and every output page written.
    frame();
    const BenchClock clock;
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(rgb24.data());
        benchmark::ClobberMemory();
    }
    const std::string name = std::string(sizeof(T) == 2 ? "ours 12" : "ours 8") + (banded ? " banded" : "");
    Record(state, name.c_str(), static_cast<int>(workers.workerCount()) + 1, clock.Ms());
}

// OpenCV: Bayer to BGR (the 12-bit frame then scaled to 8 bits); on one thread and on as many as ours.
template <typename T>
void OpenCv(benchmark::State& state, bool pool) {
    const int saved = cv::getNumThreads();
    const int threads = pool ? static_cast<int>(BandWorkers::CountFor(AllowedCpuCount())) + 1 : 1;
    cv::setNumThreads(threads);
    const cv::Mat raw = sizeof(T) == 2
                            ? cv::Mat(kHeight, kWidth, CV_16UC1, const_cast<uint16_t*>(RawFrame().data()))
                            : cv::Mat(kHeight, kWidth, CV_8UC1, const_cast<uint8_t*>(RawFrame8().data()));
    cv::Mat deep, rgb24;
    const auto convert = [&] {
        if (sizeof(T) == 1) return cv::cvtColor(raw, rgb24, cv::COLOR_BayerBG2BGR);
        cv::cvtColor(raw, deep, cv::COLOR_BayerBG2BGR);
        deep.convertTo(rgb24, CV_8U, 1.0 / (1 << (kDepth - 8)));
    };
    convert();
    const BenchClock clock;
    for (auto _ : state) {
        convert();
        benchmark::DoNotOptimize(rgb24.data);
        benchmark::ClobberMemory();
    }
    cv::setNumThreads(saved);
    const std::string name = std::string(sizeof(T) == 2 ? "opencv 12" : "opencv 8") + (pool ? " pool" : "");
    Record(state, name.c_str(), threads, clock.Ms());
}

void BM_Ours12SingleThread(benchmark::State& state) {
    Ours<uint16_t>(state, false);
}
void BM_Ours12Banded(benchmark::State& state) {
    Ours<uint16_t>(state, true);
}
void BM_OpenCv12SingleThread(benchmark::State& state) {
    OpenCv<uint16_t>(state, false);
}
void BM_OpenCv12ThreadPool(benchmark::State& state) {
    OpenCv<uint16_t>(state, true);
}
void BM_Ours8SingleThread(benchmark::State& state) {
    Ours<uint8_t>(state, false);
}
void BM_Ours8Banded(benchmark::State& state) {
    Ours<uint8_t>(state, true);
}
void BM_OpenCv8SingleThread(benchmark::State& state) {
    OpenCv<uint8_t>(state, false);
}
void BM_OpenCv8ThreadPool(benchmark::State& state) {
    OpenCv<uint8_t>(state, true);
}

BENCHMARK(BM_Ours12SingleThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ours12Banded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCv12SingleThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCv12ThreadPool)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ours8SingleThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ours8Banded)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCv8SingleThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCv8ThreadPool)->Unit(benchmark::kMillisecond)->UseRealTime();

void PrintRatio(const char* what, const std::string& ours, const std::string& reference) {
    if (msPerFrame[ours] <= 0 || msPerFrame[reference] <= 0) return;
    std::printf("%-40s %5.2f  (threads %d / %d, allowed CPUs %u, goal <= 1.0)\n", what,
                msPerFrame[ours] / msPerFrame[reference], threadsOf[ours], threadsOf[reference],
                AllowedCpuCount());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // As the driver does when it loads: processor features, the vector-kernel and table switches on.
    DetectCpuFeatures();
    PutPrivateFlag(USE_IPP | USE_SIMD, 0);
    std::printf("driver kernels' instruction set: %s\n", CpuKernelLevel() ? CpuKernelLevel() : "none");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("bilinear demosaic 3840x2160 to rgb24, time ours / opencv:\n");
    PrintRatio("12-bit, one thread", "ours 12", "opencv 12");
    PrintRatio("12-bit, banded / pool", "ours 12 banded", "opencv 12 pool");
    PrintRatio("8-bit, one thread", "ours 8", "opencv 8");
    PrintRatio("8-bit, banded / pool", "ours 8 banded", "opencv 8 pool");
    return 0;
}
