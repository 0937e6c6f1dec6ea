// Demosaic methods 0 to 3 against OpenCV's Bayer conversions on a 3840 x 2160 frame of the simulator's scene
// (noise off), 8-bit and 12-bit: each pair alternating on one thread and in bands on the workers the driver
// would start for BENCH_THREADS processors (OpenCV on as many threads), with the driver's switches set as it
// sets them when it loads, and PSNR against the simulator's ground truth, four pixels of border left out and
// the moving mark's rows too; beside them LibRaw's interpolations on one thread; then the colour PSNR of
// every method on photographs (DemosaicQuality.h).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "bench/DemosaicQuality.h"
#include "bench/LibRawDemosaic.h"
#include "bench/PairRounds.h"
#include "driver/core/CpuFeatures.h"
#include "driver/core/Log.h"
#include "driver/pipeline/BandWorkers.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/demosaic/Demosaic.h"
#include "driver/pipeline/demosaic/DemosaicMethods.h"
#include "sim/SimScene.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr uint8_t kPattern = 1;  // red green / green blue
constexpr uint8_t kBgrCodes[16] = {1, 0, 2, 1, 2, 1, 1, 0, 0, 1, 1, 2, 1, 2, 0, 1};
constexpr int kBorder = 4;

template <typename T>
struct BenchFrames {
    std::vector<T> raw;
    std::vector<T> truth;  // BGR, rows of exactly 3 x width samples
    int maxValue;
};

template <typename T>
BenchFrames<T> RenderFrames(int maxValue) {
    BenchFrames<T> f;
    f.maxValue = maxValue;
    f.raw.resize(size_t{kWidth} * kHeight);
    sim::SceneShot shot;
    shot.fullWidth = kWidth;
    shot.fullHeight = kHeight;
    shot.bayerCode = kPattern;
    shot.exposureMicros = sim::kSceneFullWellMicros;
    shot.maxValue = static_cast<uint32_t>(maxValue);
    shot.twoBytes = sizeof(T) == 2;
    sim::RenderScene(reinterpret_cast<uint8_t*>(f.raw.data()), kWidth, kHeight, shot);
    // The simulator's ground truth is red, green, blue; the pictures here are BGR.
    std::vector<uint16_t> truth(size_t{kWidth} * kHeight * 3);
    sim::RenderSceneTruth(truth.data(), kWidth, kHeight, shot);
    f.truth.resize(truth.size());
    for (size_t i = 0; i < truth.size(); i += 3)
        for (int c = 0; c < 3; ++c)
            f.truth[i + static_cast<size_t>(2 - c)] = static_cast<T>(truth[i + static_cast<size_t>(c)]);
    return f;
}

// PSNR of a BGR picture (rows `pitch` samples apart) against the truth.
template <typename T>
double Psnr(const BenchFrames<T>& f, const T* picture, size_t pitch) {
    const int markTop = kHeight / 100 * 81;
    const int markBottom = markTop + std::max(kWidth / 40, 2);
    double sum = 0;
    size_t n = 0;
    for (int y = kBorder; y < kHeight - kBorder; ++y) {
        if (y >= markTop && y < markBottom) continue;
        for (int x = kBorder; x < kWidth - kBorder; ++x)
            for (int c = 0; c < 3; ++c) {
                const double d =
                    static_cast<double>(picture[y * pitch + 3 * size_t{static_cast<size_t>(x)} + c]) -
                    f.truth[(size_t{static_cast<size_t>(y)} * kWidth + x) * 3 + c];
                sum += d * d;
                ++n;
            }
    }
    const double mse = sum / static_cast<double>(n);
    return mse == 0 ? 99.0 : 10 * std::log10(static_cast<double>(f.maxValue) * f.maxValue / mse);
}

// OpenCV's Bayer code for our pattern: the one whose bilinear result comes closest to the truth.
template <typename T>
int OpenCvCode(const BenchFrames<T>& f, const cv::Mat& raw) {
    const int codes[4] = {cv::COLOR_BayerBG2BGR, cv::COLOR_BayerGB2BGR, cv::COLOR_BayerRG2BGR,
                          cv::COLOR_BayerGR2BGR};
    int best = codes[0];
    double bestPsnr = -1;
    for (int code : codes) {
        cv::Mat out;
        cv::cvtColor(raw, out, code);
        const double p = Psnr(f, out.ptr<T>(), out.step1());
        if (p > bestPsnr) bestPsnr = p, best = code;
    }
    return best;
}

// Ours against LibRaw's interpolation of the same mosaic on one thread each, in alternating rounds: LibRaw's
// time is that of its interpolation step alone, taken inside its processing.
template <typename T>
void LibRawPair(const std::string& what, const BenchFrames<T>& f, int bitDepth, LibRawMethod method,
                const std::function<void()>& ours, const char* goal = nullptr) {
    const std::vector<uint16_t> raw(f.raw.begin(), f.raw.end());
    std::vector<TimedRun> a, b;
    bool ok = true;
    const auto reference = [&] {
        const LibRawResult r = LibRawDemosaic(raw.data(), kWidth, kHeight, bitDepth, method);
        ok = ok && r.ok;
        return TimedRun{r.interpolationSeconds, r.interpolationProcessorSeconds};
    };
    ours();
    for (int round = 0; round < kPairRounds; ++round) {
        if (round % 2 == 0) {
            a.push_back(TimedRunOf(ours));
            b.push_back(reference());
        } else {
            b.push_back(reference());
            a.push_back(TimedRunOf(ours));
        }
    }
    PrintPair(what, {RoundsOf(a), RoundsOf(b)}, 1, 1, goal, ok);
}

template <typename T>
void RunDepth(int bitDepth, int threads) {
    const BenchFrames<T> f = RenderFrames<T>((1 << bitDepth) - 1);
    const size_t pitch = zv::RowPitch<T>(kWidth, 3);
    std::vector<T> out(pitch * kHeight);
    zv::AhdWork<T> work;
    const auto d = static_cast<uint8_t>(bitDepth);
    const cv::Mat raw(kHeight, kWidth, sizeof(T) == 1 ? CV_8UC1 : CV_16UC1, const_cast<T*>(f.raw.data()));
    const int code = OpenCvCode(f, raw);
    const int vng = code + (cv::COLOR_BayerBG2BGR_VNG - cv::COLOR_BayerBG2BGR);
    const int ea = code + (cv::COLOR_BayerBG2BGR_EA - cv::COLOR_BayerBG2BGR);

    // The band workers as the driver starts them for `threads` processors, the caller's thread among them.
    BandWorkers band;
    band.Start(BandWorkers::CountFor(static_cast<uint32_t>(threads)));
    const int bandThreads = static_cast<int>(band.workerCount()) + 1;
    const zv::RowSplit split = [&band](int count, const std::function<void(int, int)>& body) {
        band.DispatchRange(static_cast<uint32_t>(count), [&body](uint32_t first, uint32_t n, uint32_t) {
            body(static_cast<int>(first), static_cast<int>(first + n));
        });
    };
    std::printf("%d-bit samples, %d x %d; time per frame, %d alternating rounds after one untimed run each\n",
                bitDepth, kWidth, kHeight, kPairRounds);
    double bilinearPsnr = 0;
    const int saved = cv::getNumThreads();
    for (const bool banded : {false, true}) {
        const zv::RowSplit none;
        const zv::RowSplit& rowSplit = banded ? split : none;
        const int n = banded ? bandThreads : 1;
        const std::string at = banded ? ", bands" : "";
        cv::setNumThreads(n);
        cv::Mat result;
        // One pair: our kernel as the driver's demosaic stage runs it against an OpenCV conversion, both on
        // `n` threads, with the PSNR of each picture.
        const auto pair = [&](const std::string& what, const std::function<void()>& ours, int variant,
                              const char* goal) {
            const PairTimes t = TimeAlternating(ours, [&] { cv::cvtColor(raw, result, variant); });
            const double oursPsnr = Psnr(f, out.data(), pitch);
            PrintPair(what + at, t, n, n, goal);
            std::printf("%40s PSNR ours %6.2f dB, OpenCV %6.2f dB\n", "", oursPsnr,
                        Psnr(f, result.ptr<T>(), result.step1()));
            return oursPsnr;
        };
        if (!banded) {
            bilinearPsnr = pair(
                "bilinear vs OpenCV bilinear",
                [&] {
                    if constexpr (sizeof(T) == 1) {
                        zv::DemosaicBilinear8Bgr(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(),
                                                 out.data(), d, 3, true);
                    } else {
                        zv::DemosaicBilinear16Bgr(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(),
                                                  out.data(), d, 3, true);
                    }
                },
                code, "<= 1.5");
        }
        // As the driver's demosaic stage runs them: the vector kernels while the vector-kernel switch is on.
        const auto runVng = [&] {
            if (LogOn(USE_SIMD)) {
                zv::DemosaicVngVector(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(), out.data(), d, 3,
                                      true, rowSplit);
            } else {
                zv::DemosaicVng(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(), out.data(), d, 3, true,
                                rowSplit);
            }
        };
        const auto runEdge = [&] {
            if (LogOn(USE_SIMD)) {
                zv::DemosaicEdgeVector(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(), out.data(), d, 3,
                                       true, rowSplit);
            } else {
                zv::DemosaicEdge(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(), out.data(), d, 3, true,
                                 rowSplit);
            }
        };
        const auto runAhd = [&] {
            if (LogOn(USE_SIMD)) {
                zv::DemosaicAhdVector(work, kPattern, kBgrCodes, 2, kWidth, kHeight, f.raw.data(), out.data(),
                                      d, 3, true, rowSplit);
            } else {
                zv::DemosaicAhd(work, kPattern, kBgrCodes, 2, kWidth, kHeight, f.raw.data(), out.data(), d, 3,
                                true, rowSplit);
            }
        };
        // OpenCV's VNG takes 8-bit samples only.
        if constexpr (sizeof(T) == 1) pair("VNG vs OpenCV VNG", runVng, vng, "<= 1.5");
        const double edgePsnr = pair("edge-directed vs OpenCV EA", runEdge, ea, "<= 1.2");
        const double ahdPsnr = pair("AHD vs OpenCV EA", runAhd, ea, "<= 3");
        if (!banded) {
            // The 8-bit AHD is held to a tenth of the reference's interpolation time.
            LibRawPair("AHD vs LibRaw AHD", f, bitDepth, LibRawMethod::kAhd, runAhd,
                       sizeof(T) == 1 ? "<= 0.1" : nullptr);
            LibRawPair("VNG vs LibRaw VNG", f, bitDepth, LibRawMethod::kVng, runVng);
            LibRawPair("edge-directed vs LibRaw PPG", f, bitDepth, LibRawMethod::kPpg, runEdge);
        }
        if (!banded)
            std::printf("  PSNR gain over our bilinear: edge %+.2f dB, AHD %+.2f dB\n",
                        edgePsnr - bilinearPsnr, ahdPsnr - bilinearPsnr);
    }
    cv::setNumThreads(saved);
    band.Stop();
}

}  // namespace

int main() {
    setenv("ZENVOYCAM_SIM_NOISE", "0", 1);
    // As the driver does when it loads: processor features, the vector-kernel and table switches on.
    DetectCpuFeatures();
    PutPrivateFlag(USE_IPP | USE_SIMD, 0);
    std::printf("driver kernels' instruction set: %s\n", CpuKernelLevel() ? CpuKernelLevel() : "none");
    const int threads = BenchThreads();
    RunDepth<uint8_t>(8, threads);
    RunDepth<uint16_t>(12, threads);
    PrintDemosaicQuality();
    return 0;
}
