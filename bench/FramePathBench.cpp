// The frame path of a 3840 x 2160 12-bit Bayer frame to 24-bit RGB (bilinear demosaic, colour matrix with
// hue, tone table, reduction to 8 bits) on the frame thread alone and with the band workers, next to the
// same chain in OpenCV (Bayer conversion, 3 x 3 transform, scale to 8 bits, table) on as many threads; the
// colour matrix and the tone table alone next to cv::transform and cv::LUT on one thread, the matrix with
// the tone table written straight into 8 bits next to the same as two passes, and with a tone table that is a
// straight line (contrast at neutral gamma) next to the matrix alone; raw white balance
// of an 8-bit Bayer frame next to cv::multiply, on one thread and on the band workers; 2 x 2 binning of
// RGB24 on the band workers next to cv::resize (INTER_AREA) on as many threads; and the simulator's render
// of one frame. The SIMD flag is set as the driver sets it when it loads, and every output is allocated and
// written once before timing. Each pair runs in alternating rounds on the same data and thread count
// (bench/PairRounds.h) and prints ours, the reference and their ratio with the threads, the processors the
// process may use and the load average.
#include <cstdio>
#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <vector>

#include "bench/PairRounds.h"
#include "driver/core/CpuFeatures.h"
#include "driver/core/Log.h"
#include "driver/core/ModelTable.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/FramePaths.h"
#include "driver/pipeline/PixelKinds.h"
#include "driver/pipeline/SoftwareBin.h"
#include "driver/pipeline/kernels/SimdKernels.h"
#include "driver/pipeline/kernels/SimdScalar.h"
#include "driver/pipeline/tone/ColourMatrix.h"
#include "driver/pipeline/tone/HueSatTables.h"
#include "driver/pipeline/tone/ToneColour.h"
#include "driver/pipeline/tone/ToneCurve.h"
#include "driver/pipeline/tone/ToneLine.h"
#include "driver/pipeline/tone/ToneTables.h"
#include "sim/SceneRenderer.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr uint8_t kRaw12 = 2;
constexpr int kHue = 20;

// The driver's own start-up: processor features, and the SIMD and table-operation flags on.
void AsTheDriverLoads() {
    DetectCpuFeatures();
    PutPrivateFlag(USE_IPP | USE_SIMD, 0);
    std::printf("driver kernels' instruction set: %s\n", CpuKernelLevel() ? CpuKernelLevel() : "none");
}

// Both sides of a pair start from a frame just written: `prepare` runs untimed before every run of either,
// the side that goes first changing every round, as in TimeAlternating.
PairTimes TimeFromFreshCopies(const std::function<void()>& ours, const std::function<void()>& reference,
                              const std::function<void()>& prepare) {
    const auto prepared = [&](const std::function<void()>& work) {
        prepare();
        return SecondsOf(work);
    };
    prepared(ours);
    prepared(reference);
    std::vector<double> a, b;
    for (int round = 0; round < kPairRounds; ++round) {
        if (round % 2 == 0) {
            a.push_back(prepared(ours));
            b.push_back(prepared(reference));
        } else {
            b.push_back(prepared(reference));
            a.push_back(prepared(ours));
        }
    }
    return {MinAndMedian(a), MinAndMedian(b)};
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

// An RGB picture of noise: the hardest case for table kernels.
template <typename T>
std::vector<T> NoisePicture(uint32_t max) {
    std::vector<T> v(zv::RowPitch<T>(kWidth, 3) * kHeight);
    std::mt19937 rng(2);
    for (auto& s : v)
        s = static_cast<T>(rng() % (max + 1));
    return v;
}

const ModelInfo& Model() {
    static const ModelInfo model = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
    return model;
}

// A pipeline of the ZG410 at 4K with `threads` threads (the frame thread and band workers).
template <typename T>
std::unique_ptr<Pipeline<T>> MakePipeline(uint8_t pixelKind, int threads) {
    PipelineParams params;
    params.model = &Model();
    params.width = kWidth;
    params.height = kHeight;
    params.pixelKind = pixelKind;
    params.outputFormat = kRgb24;
    params.bgr = true;
    params.multiThread = threads > 1;
    params.bayerCode = Model().bayerPattern;
    auto p = PL_New<T>(params);
    if (threads > 1) PL_Start(*p, static_cast<uint32_t>(threads));
    return p;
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

cv::Mat ToneLut() {
    cv::Mat lut(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i)
        lut.at<uint8_t>(i) = static_cast<uint8_t>(255 - i / 2);
    return lut;
}

// The 16-bit frame path (matrix with hue, tone table, 8-bit output) next to the same chain in OpenCV:
// Bayer to BGR, the matrix, the scale to 8 bits and the tone table.
void FramePathPair(int threads) {
    auto p = MakePipeline<uint16_t>(kRaw12, threads);
    p->settings.contrast = 20;
    p->settings.gamma = 120;
    p->settings.hue = kHue;
    BuildHueSatTables(*p);
    PL_UpdateLut(*p);
    std::vector<uint8_t> out(zv::RowPitch8(kWidth, 3) * kHeight);
    std::vector<uint16_t> raw = RawFrame();
    cv::setNumThreads(threads);
    const cv::Mat source(kHeight, kWidth, CV_16UC1, raw.data());
    const cv::Matx33f matrix = HueMatrix();
    const cv::Mat lut = ToneLut();
    cv::Mat bgr16, mixed, bgr8, toned;
    const PairTimes t = TimeFromFreshCopies(
        [&] { PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, nullptr, 1, false, 0); },
        [&] {
            cv::cvtColor(source, bgr16, cv::COLOR_BayerRG2BGR);
            cv::transform(bgr16, mixed, matrix);
            mixed.convertTo(bgr8, CV_8U, 1.0 / 16);
            cv::LUT(bgr8, lut, toned);
        },
        [&] { raw = RawFrame(); });
    const int ours = static_cast<int>(p->band.workerCount()) + 1;
    PrintPair("16-bit path, matrix and tone", t, ours, threads, "<= 1.0");
    PL_Stop(p.get());
}

// The colour matrix of a picture of noise next to cv::transform, one thread.
template <typename T>
void MatrixPair(bool withTone) {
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
    cv::setNumThreads(1);
    const cv::Mat in(kHeight, kWidth, sizeof(T) == 1 ? CV_8UC3 : CV_16UC3, const_cast<T*>(source.data()),
                     zv::RowPitch<T>(kWidth, 3) * sizeof(T));
    const cv::Matx33f matrix = HueMatrix();
    cv::Mat mixed;
    const auto matrixAlone = [&] {
        if constexpr (sizeof(T) == 1) {
            zv::ToneColor8Bgr(true, tone.data(), tables.data(), kWidth, kHeight, picture.data(), 0, 100, 0,
                              128, 0, depth, 3);
        } else {
            zv::Matrix16Bgr(tables.data(), kWidth, kHeight, picture.data(), depth, 3);
        }
    };
    // With the tone table, the pair is the 16-bit matrix and tone against the matrix alone, as the pipeline
    // runs them with a tone curve and without; then the matrix and the tone table reduced to 8 bits written
    // straight into an 8-bit picture against the toned 16-bit picture and its reduction as two passes.
    if constexpr (sizeof(T) == 2) {
        if (withTone) {
            const PairTimes t = TimeFromFreshCopies(
                [&] {
                    zv::MatrixLut16Bgr(tone.data(), tables.data(), kWidth, kHeight, picture.data(), depth, 3);
                },
                matrixAlone, [&] { picture = source; });
            PrintPair("16-bit matrix and tone vs matrix alone", t, 1, 1, "<= 1.0");
            std::vector<uint8_t> tone8(tone.size());
            for (size_t v = 0; v < tone.size(); ++v)
                tone8[v] = static_cast<uint8_t>(tone[v] >> zv::Rows16To8Shift(depth));
            std::vector<uint8_t> out(zv::RowPitch8(kWidth, 3) * kHeight);
            const PairTimes to8 = TimeFromFreshCopies(
                [&] {
                    zv::MatrixTone16To8(true, tone8.data(), nullptr, tables.data(), kWidth, kHeight,
                                        picture.data(), out.data(), depth);
                },
                [&] {
                    zv::MatrixLut16Bgr(tone.data(), tables.data(), kWidth, kHeight, picture.data(), depth, 3);
                    zv::Rows16To8(picture.data(), out.data(), kWidth, kHeight, 3, depth, true);
                },
                [&] { picture = source; });
            PrintPair("16-bit matrix and tone into 8 bits vs two passes", to8, 1, 1, "<= 1.0");
            // The tone table of contrast 20 at neutral gamma is a straight line, which the vector code
            // computes instead of reading; against the matrix alone, the tone's own cost.
            std::vector<uint16_t> contrast(tone.size());
            zv::CalcLut(contrast.data(), depth, 0, 20, 0, 100, static_cast<const uint16_t*>(nullptr));
            for (size_t v = 0; v < tone.size(); ++v)
                tone8[v] = static_cast<uint8_t>(contrast[v] >> zv::Rows16To8Shift(depth));
            const zv::ToneLine line = zv::FitToneLine(tone8.data(), zv::MaxSample<uint16_t>(depth));
            const PairTimes byLine = TimeFromFreshCopies(
                [&] {
                    zv::MatrixTone16To8(true, tone8.data(), &line, tables.data(), kWidth, kHeight,
                                        picture.data(), out.data(), depth);
                },
                matrixAlone, [&] { picture = source; });
            PrintPair(line.exact ? "16-bit matrix and tone line into 8 bits vs matrix alone"
                                 : "16-bit matrix and tone (no line) into 8 bits vs matrix alone",
                      byLine, 1, 1, "<= 1.2");
            return;
        }
    }
    const PairTimes t = TimeFromFreshCopies(
        matrixAlone, [&] { cv::transform(in, mixed, matrix); }, [&] { picture = source; });
    PrintPair(
        sizeof(T) == 1 ? "colour matrix 8-bit vs cv::transform" : "colour matrix 16-bit vs cv::transform", t,
        1, 1, "<= 1.2");
}

void TonePair() {
    std::vector<uint8_t> tone(256);
    for (int i = 0; i < 256; ++i)
        tone[i] = static_cast<uint8_t>(255 - i / 2);
    const std::vector<uint8_t> source = NoisePicture<uint8_t>(255);
    std::vector<uint8_t> picture = source;
    cv::setNumThreads(1);
    const cv::Mat in(kHeight, kWidth, CV_8UC3, const_cast<uint8_t*>(source.data()), zv::RowPitch8(kWidth, 3));
    const cv::Mat lut = ToneLut();
    cv::Mat toned;
    const PairTimes t =
        TimeFromFreshCopies([&] { zv::ToneOnly(tone.data(), kWidth, kHeight, picture.data(), 8, 3); },
                            [&] { cv::LUT(in, lut, toned); }, [&] { picture = source; });
    PrintPair("tone 8-bit vs cv::LUT", t, 1, 1, "<= 1.0");
}

// Raw white balance of an 8-bit Bayer frame: the pipeline's raw stages alone (no output picture asked for),
// gains unequal so the colour tables apply, next to one multiplication by a 2 x 2 gain pattern repeated
// over the frame.
void RawWhiteBalancePair(int threads) {
    auto p = MakePipeline<uint8_t>(0, threads);
    p->wbGain[0] += 40;
    p->wbGain[2] -= 30;
    PL_UpdateWbLut(*p);
    const std::vector<uint8_t> source = [] {
        std::vector<uint8_t> v = NoisePicture<uint8_t>(255);
        v.resize(size_t{kWidth} * kHeight);
        return v;
    }();
    std::vector<uint8_t> raw = source;
    cv::setNumThreads(threads);
    const cv::Mat in(kHeight, kWidth, CV_8UC1, raw.data());
    cv::Mat gains(kHeight, kWidth, CV_8UC1);
    const uint8_t cell[2][2] = {{80, 64}, {64, 52}};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            gains.at<uint8_t>(y, x) = cell[y & 1][x & 1];
    cv::Mat balanced;
    const PairTimes t =
        TimeFromFreshCopies([&] { PL_ProcessFrame(*p, raw.data(), nullptr, nullptr, 1, false, 0); },
                            [&] { cv::multiply(in, gains, balanced, 1.0 / 64); }, [&] { raw = source; });
    const int ours = static_cast<int>(p->band.workerCount()) + 1;
    PrintPair("raw white balance 8-bit vs cv::multiply", t, ours, threads, "<= 1.2");
    PL_Stop(p.get());
}

// 2 x 2 software binning of an RGB24 frame in place, averaging, on the band workers as the driver hands them
// to it, next to cv::resize (INTER_AREA) on as many threads.
void BinPair(int threads) {
    BandWorkers band;
    band.Start(BandWorkers::CountFor(static_cast<uint32_t>(threads)));
    const zv::RowSplit split = [&band](int rows, const std::function<void(int, int)>& body) {
        band.DispatchRange(static_cast<uint32_t>(rows), [&body](uint32_t first, uint32_t n, uint32_t) {
            body(static_cast<int>(first), static_cast<int>(first + n));
        });
    };
    const std::vector<uint8_t> source = NoisePicture<uint8_t>(255);
    std::vector<uint8_t> frame = source;
    cv::setNumThreads(threads);
    const cv::Mat picture(kHeight, kWidth, CV_8UC3, frame.data(), zv::RowPitch8(kWidth, 3));
    cv::Mat half;
    const PairTimes t = TimeFromFreshCopies(
        [&] { SoftwareBinRgb888(frame.data(), kWidth, kHeight, 2, SOFTBIN_AVERAGE, split, LogOn(USE_SIMD)); },
        [&] { cv::resize(picture, half, cv::Size(kWidth / 2, kHeight / 2), 0, 0, cv::INTER_AREA); },
        [&] { frame = source; });
    PrintPair("2 x 2 binning RGB24 vs cv::resize INTER_AREA", t, static_cast<int>(band.workerCount()) + 1,
              threads, "<= 1.2");
    band.Stop();
}

// The simulator's ZG410 frame: 12-bit samples of the scene with noise, the scene's planes kept; no reference.
void SimulatorRender() {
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
    std::vector<double> seconds;
    for (int round = 0; round < kPairRounds; ++round)
        seconds.push_back(SecondsOf([&] {
            ++shot.sequence;
            renderer.Render(frame.data(), kWidth, kHeight, shot);
        }));
    const RoundTimes t = MinAndMedian(seconds);
    std::printf("%-40s %9.2f ms (min %9.2f)  threads %u, allowed CPUs %ld, load %.1f, goal <= 5 ms\n",
                "simulator render of one frame", t.median * 1e3, t.min * 1e3,
                sim::SceneRenderer::ShadeBands(size_t{kWidth} * kHeight), AllowedCpus(), LoadAverage());
}

}  // namespace

int main() {
    const int threads = BenchThreads();
    AsTheDriverLoads();
    std::printf("time per frame, %d alternating rounds after one untimed run each, ours / reference:\n",
                kPairRounds);
    FramePathPair(1);
    if (threads > 1) FramePathPair(threads);
    MatrixPair<uint8_t>(false);
    MatrixPair<uint16_t>(false);
    MatrixPair<uint16_t>(true);
    TonePair();
    RawWhiteBalancePair(1);
    if (threads > 1) RawWhiteBalancePair(threads);
    BinPair(threads);
    SimulatorRender();
    return 0;
}
