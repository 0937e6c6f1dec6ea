// Demosaic methods 0 to 3 against OpenCV's Bayer conversions on a 3840 x 2160 frame of the simulator's scene
// (noise off), 8-bit and 12-bit: time per frame on one thread and in bands (OpenCV also with its own
// threads) and PSNR against the simulator's ground truth, four pixels of border left out and the moving
// mark's rows too.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <thread>
#include <vector>

#include "driver/pipeline/BandWorkers.h"
#include "driver/pipeline/Demosaic.h"
#include "driver/pipeline/DemosaicMethods.h"
#include "driver/pipeline/FrameLayout.h"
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
                const double d = double{picture[y * pitch + 3 * size_t{static_cast<size_t>(x)} + c]} -
                                 f.truth[(size_t{static_cast<size_t>(y)} * kWidth + x) * 3 + c];
                sum += d * d;
                ++n;
            }
    }
    const double mse = sum / static_cast<double>(n);
    return mse == 0 ? 99.0 : 10 * std::log10(double{f.maxValue} * f.maxValue / mse);
}

// Best of three runs, in milliseconds.
double TimeMs(const std::function<void()>& run) {
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

struct Row {
    const char* name;
    double ms;
    double psnr;
};

void PrintRows(const char* title, const std::vector<Row>& rows) {
    std::printf("%s\n", title);
    for (const Row& r : rows)
        std::printf("  %-34s %9.1f ms  %6.2f dB\n", r.name, r.ms, r.psnr);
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

template <typename T>
void RunDepth(int bitDepth) {
    const BenchFrames<T> f = RenderFrames<T>((1 << bitDepth) - 1);
    const size_t pitch = zv::RowPitch<T>(kWidth, 3);
    std::vector<T> out(pitch * kHeight);
    zv::AhdWork<T> work;
    const auto ours = [&](const char* name, const std::function<void()>& run) {
        const double ms = TimeMs(run);
        return Row{name, ms, Psnr(f, out.data(), pitch)};
    };
    std::vector<Row> rows;
    const auto d = static_cast<uint8_t>(bitDepth);
    rows.push_back(ours("method 0 bilinear", [&] {
        if constexpr (sizeof(T) == 1) {
            zv::DemosaicBilinear8Bgr(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(), out.data(), d, 3,
                                     true);
        } else {
            zv::DemosaicBilinear16Bgr(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(), out.data(), d, 3,
                                      true);
        }
    }));
    rows.push_back(ours("method 1 gradients (VNG)", [&] {
        zv::DemosaicVng(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(), out.data(), d, 3, true);
    }));
    rows.push_back(ours("method 2 edge-directed", [&] {
        zv::DemosaicEdge(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(), out.data(), d, 3, true);
    }));
    rows.push_back(ours("method 3 homogeneity (AHD)", [&] {
        zv::DemosaicAhd(work, kPattern, kBgrCodes, 2, kWidth, kHeight, f.raw.data(), out.data(), d, 3, true);
    }));

    // The same kernels with the rows of each step spread over the band workers.
    BandWorkers band;
    band.Start(BandWorkers::CountFor(std::thread::hardware_concurrency()));
    const zv::RowSplit split = [&band](int count, const std::function<void(int, int)>& body) {
        band.DispatchRange(static_cast<uint32_t>(count), [&body](uint32_t first, uint32_t n, uint32_t) {
            body(static_cast<int>(first), static_cast<int>(first + n));
        });
    };
    const size_t firstBanded = rows.size();
    rows.push_back(ours("method 1 gradients (VNG), bands", [&] {
        zv::DemosaicVng(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(), out.data(), d, 3, true, split);
    }));
    rows.push_back(ours("method 2 edge-directed, bands", [&] {
        zv::DemosaicEdge(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(), out.data(), d, 3, true, split);
    }));
    rows.push_back(ours("method 3 homogeneity (AHD), bands", [&] {
        zv::DemosaicAhd(work, kPattern, kBgrCodes, 2, kWidth, kHeight, f.raw.data(), out.data(), d, 3, true,
                        split);
    }));
    band.Stop();

    const cv::Mat raw(kHeight, kWidth, sizeof(T) == 1 ? CV_8UC1 : CV_16UC1, const_cast<T*>(f.raw.data()));
    const int code = OpenCvCode(f, raw);
    const auto opencv = [&](const char* name, int variant, int threads) -> Row {
        cv::setNumThreads(threads);
        cv::Mat result;
        const double ms = TimeMs([&] { cv::cvtColor(raw, result, variant); });
        return Row{name, ms, Psnr(f, result.ptr<T>(), result.step1())};
    };
    const int threads = cv::getNumberOfCPUs();
    rows.push_back(opencv("OpenCV bilinear, 1 thread", code, 1));
    rows.push_back(opencv("OpenCV bilinear, all threads", code, threads));
    if constexpr (sizeof(T) == 1) {
        rows.push_back(
            opencv("OpenCV VNG, 1 thread", code + (cv::COLOR_BayerBG2BGR_VNG - cv::COLOR_BayerBG2BGR), 1));
        rows.push_back(opencv("OpenCV VNG, all threads",
                              code + (cv::COLOR_BayerBG2BGR_VNG - cv::COLOR_BayerBG2BGR), threads));
    }
    rows.push_back(
        opencv("OpenCV edge-aware, 1 thread", code + (cv::COLOR_BayerBG2BGR_EA - cv::COLOR_BayerBG2BGR), 1));
    rows.push_back(opencv("OpenCV edge-aware, all threads",
                          code + (cv::COLOR_BayerBG2BGR_EA - cv::COLOR_BayerBG2BGR), threads));
    char title[64];
    std::snprintf(title, sizeof title, "%d-bit samples, %d x %d", bitDepth, kWidth, kHeight);
    PrintRows(title, rows);
    std::printf("  PSNR gain over our bilinear: VNG %+.2f dB, edge %+.2f dB, AHD %+.2f dB\n",
                rows[1].psnr - rows[0].psnr, rows[2].psnr - rows[0].psnr, rows[3].psnr - rows[0].psnr);
    std::printf("  time ratio ours / OpenCV (1 thread): bilinear %.2f, edge %.2f\n",
                rows[0].ms / rows[firstBanded + 3].ms, rows[2].ms / rows[rows.size() - 2].ms);
    std::printf("  bands / one thread: VNG %.2f, edge %.2f, AHD %.2f\n", rows[firstBanded].ms / rows[1].ms,
                rows[firstBanded + 1].ms / rows[2].ms, rows[firstBanded + 2].ms / rows[3].ms);
}

}  // namespace

int main() {
    setenv("ZENVOYCAM_SIM_NOISE", "0", 1);
    RunDepth<uint8_t>(8);
    RunDepth<uint16_t>(12);
    return 0;
}
