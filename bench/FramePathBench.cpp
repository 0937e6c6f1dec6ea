// The whole frame path of a 3840 x 2160 12-bit Bayer frame to 24-bit RGB (demosaic, colour stage, tone
// curve, reduction to 8 bits): the pipeline on its frame thread alone and with three band workers, and
// OpenCV's Bayer conversion with a scale to 8 bits as the reference.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <vector>

#include "driver/core/ModelTable.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/FramePaths.h"
#include "driver/pipeline/PixelKinds.h"
#include "driver/pipeline/ToneTables.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr uint8_t kRaw12 = 2;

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
    if (workers) PL_Start(*p, 8);
    p->settings.contrast = 20;
    p->settings.gamma = 120;
    PL_UpdateLut(*p);
    return p;
}

void FramePath(benchmark::State& state, bool workers) {
    auto p = MakePipeline(workers);
    std::vector<uint8_t> out(zv::RowPitch8(kWidth, 3) * kHeight);
    std::vector<uint16_t> raw;
    for (auto _ : state) {
        state.PauseTiming();
        raw = RawFrame();
        state.ResumeTiming();
        PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, nullptr, 1, false, 0);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    PL_Stop(p.get());
}

void BM_FramePathOneThread(benchmark::State& state) {
    FramePath(state, false);
}
void BM_FramePathBandWorkers(benchmark::State& state) {
    FramePath(state, true);
}

void BM_OpenCvBayerToBgr8(benchmark::State& state) {
    const cv::Mat raw(kHeight, kWidth, CV_16UC1, const_cast<uint16_t*>(RawFrame().data()));
    cv::Mat bgr16;
    cv::Mat bgr8;
    for (auto _ : state) {
        cv::cvtColor(raw, bgr16, cv::COLOR_BayerRG2BGR);
        bgr16.convertTo(bgr8, CV_8U, 1.0 / 16);
        benchmark::DoNotOptimize(bgr8.data);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FramePathOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FramePathBandWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenCvBayerToBgr8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
