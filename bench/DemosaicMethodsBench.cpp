// Demosaic methods 0 to 3 against OpenCV's Bayer conversions on a 3840 x 2160 frame of the simulator's scene
// (noise off), 8-bit and 12-bit: time per frame on one thread and in bands on the workers the driver would
// start (OpenCV on as many threads), with the driver's switches set as it sets them when it loads, and PSNR
// against the simulator's ground truth, four pixels of border left out and the moving mark's rows too. The
// last lines give each ratio with its thread counts and the processors the process may use.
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

// One warm-up run (first touches of the output, OpenCV's first-call set-up), then three timed runs.
struct Timing {
    double minMs;
    double medianMs;
};

Timing TimeMs(const std::function<void()>& run) {
    run();
    double took[3];
    for (double& t : took) {
        const auto start = std::chrono::steady_clock::now();
        run();
        t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    std::sort(took, took + 3);
    return Timing{took[0], took[1]};
}

struct Row {
    std::string name;
    Timing time;
    int threads;
    double psnr;
};

void PrintRows(const char* title, const std::vector<Row>& rows) {
    std::printf("%s\n", title);
    for (const Row& r : rows)
        std::printf("  %-40s %9.1f ms (median %9.1f)  %2d threads  %6.2f dB\n", r.name.c_str(), r.time.minMs,
                    r.time.medianMs, r.threads, r.psnr);
}

const Row* Find(const std::vector<Row>& rows, const std::string& name) {
    for (const Row& r : rows)
        if (r.name == name) return &r;
    return nullptr;
}

// ours / reference on the minimum times, with both thread counts and the processors the process may use.
void PrintRatio(const std::vector<Row>& rows, const char* what, const std::string& ours,
                const std::string& reference, const char* goal) {
    const Row* a = Find(rows, ours);
    const Row* b = Find(rows, reference);
    if (!a || !b || b->time.minMs <= 0) return;
    std::printf("  %-44s %6.2f  (median %6.2f; threads %d / %d, allowed CPUs %u, goal %s)\n", what,
                a->time.minMs / b->time.minMs, a->time.medianMs / b->time.medianMs, a->threads, b->threads,
                AllowedCpuCount(), goal);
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
    std::vector<Row> rows;
    const auto d = static_cast<uint8_t>(bitDepth);

    // The band workers as the driver starts them for this process.
    BandWorkers band;
    band.Start(BandWorkers::CountFor(AllowedCpuCount()));
    const int bandThreads = static_cast<int>(band.workerCount()) + 1;
    const zv::RowSplit split = [&band](int count, const std::function<void(int, int)>& body) {
        band.DispatchRange(static_cast<uint32_t>(count), [&body](uint32_t first, uint32_t n, uint32_t) {
            body(static_cast<int>(first), static_cast<int>(first + n));
        });
    };
    for (const bool banded : {false, true}) {
        const zv::RowSplit none;
        const zv::RowSplit& rowSplit = banded ? split : none;
        const int threads = banded ? bandThreads : 1;
        const auto ours = [&](const char* name, const std::function<void()>& run) {
            const Timing t = TimeMs(run);
            rows.push_back(Row{name, t, threads, Psnr(f, out.data(), pitch)});
        };
        if (!banded) {
            ours("ours bilinear", [&] {
                if constexpr (sizeof(T) == 1) {
                    zv::DemosaicBilinear8Bgr(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(), out.data(),
                                             d, 3, true);
                } else {
                    zv::DemosaicBilinear16Bgr(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(), out.data(),
                                              d, 3, true);
                }
            });
        }
        // As the driver's demosaic stage runs them: the vector kernels while the vector-kernel switch is on.
        ours(banded ? "ours VNG, bands" : "ours VNG", [&] {
            if (LogOn(USE_SIMD)) {
                zv::DemosaicVngVector(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(), out.data(), d, 3,
                                      true, rowSplit);
            } else {
                zv::DemosaicVng(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(), out.data(), d, 3, true,
                                rowSplit);
            }
        });
        ours(banded ? "ours edge-directed, bands" : "ours edge-directed", [&] {
            if (LogOn(USE_SIMD)) {
                zv::DemosaicEdgeVector(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(), out.data(), d, 3,
                                       true, rowSplit);
            } else {
                zv::DemosaicEdge(kPattern, kBgrCodes, kWidth, kHeight, f.raw.data(), out.data(), d, 3, true,
                                 rowSplit);
            }
        });
        ours(banded ? "ours AHD, bands" : "ours AHD", [&] {
            if (LogOn(USE_SIMD)) {
                zv::DemosaicAhdVector(work, kPattern, kBgrCodes, 2, kWidth, kHeight, f.raw.data(), out.data(),
                                      d, 3, true, rowSplit);
            } else {
                zv::DemosaicAhd(work, kPattern, kBgrCodes, 2, kWidth, kHeight, f.raw.data(), out.data(), d, 3,
                                true, rowSplit);
            }
        });
    }
    band.Stop();

    const cv::Mat raw(kHeight, kWidth, sizeof(T) == 1 ? CV_8UC1 : CV_16UC1, const_cast<T*>(f.raw.data()));
    const int code = OpenCvCode(f, raw);
    const int saved = cv::getNumThreads();
    const auto opencv = [&](const std::string& name, int variant, int threads) {
        cv::setNumThreads(threads);
        cv::Mat result;
        const Timing t = TimeMs([&] { cv::cvtColor(raw, result, variant); });
        rows.push_back(Row{name, t, threads, Psnr(f, result.ptr<T>(), result.step1())});
    };
    const int vng = code + (cv::COLOR_BayerBG2BGR_VNG - cv::COLOR_BayerBG2BGR);
    const int ea = code + (cv::COLOR_BayerBG2BGR_EA - cv::COLOR_BayerBG2BGR);
    for (const int threads : {1, bandThreads}) {
        const std::string at = threads == 1 ? "" : ", bands";
        if (threads == 1) opencv("OpenCV bilinear", code, 1);
        // OpenCV's VNG takes 8-bit samples only.
        if constexpr (sizeof(T) == 1) opencv("OpenCV VNG" + at, vng, threads);
        opencv("OpenCV EA" + at, ea, threads);
    }
    cv::setNumThreads(saved);

    char title[64];
    std::snprintf(title, sizeof title, "%d-bit samples, %d x %d", bitDepth, kWidth, kHeight);
    PrintRows(title, rows);
    std::printf("  PSNR gain over our bilinear: VNG %+.2f dB, edge %+.2f dB, AHD %+.2f dB\n",
                Find(rows, "ours VNG")->psnr - rows[0].psnr,
                Find(rows, "ours edge-directed")->psnr - rows[0].psnr,
                Find(rows, "ours AHD")->psnr - rows[0].psnr);
    std::printf("  time ratio ours / OpenCV (minimum of 3 after a warm-up):\n");
    PrintRatio(rows, "bilinear vs OpenCV bilinear", "ours bilinear", "OpenCV bilinear", "<= 1.5");
    for (const char* at : {"", ", bands"}) {
        const std::string a = at;
        if constexpr (sizeof(T) == 1)
            PrintRatio(rows, ("VNG vs OpenCV VNG" + a).c_str(), "ours VNG" + a, "OpenCV VNG" + a, "<= 1.5");
        PrintRatio(rows, ("edge-directed vs OpenCV EA" + a).c_str(), "ours edge-directed" + a,
                   "OpenCV EA" + a, "<= 1.5");
        PrintRatio(rows, ("AHD vs OpenCV EA" + a).c_str(), "ours AHD" + a, "OpenCV EA" + a, "<= 3");
    }
}

}  // namespace

int main() {
    setenv("ZENVOYCAM_SIM_NOISE", "0", 1);
    // As the driver does when it loads: processor features, the vector-kernel and table switches on.
    DetectCpuFeatures();
    PutPrivateFlag(USE_IPP | USE_SIMD, 0);
    RunDepth<uint8_t>(8);
    RunDepth<uint16_t>(12);
    return 0;
}
