// Image operations on 3840 x 2160 pictures (24-bit, 48-bit colour, 16-bit grey): rotation by 30 degrees,
// quarter turns, scaling of grey pictures to 1920 x 1080 and 1600 x 900 (colour ones are scaled by OpenCV
// itself), the luminance histogram, and histogram with automatic levels, each next to the OpenCV call that
// does the same work on as many threads as ours shares the picture's rows with (the processors the process
// may use), both warmed by one untimed call. The last lines print our time over OpenCV's per pair.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <vector>

#include "bench/AllowedCpus.h"
#include "imaging/ops/DibAccess.h"
#include "imaging/ops/DibGeometry.h"
#include "imaging/ops/DibTone.h"
#include "imaging/ops/ImageBands.h"

namespace {

constexpr int kBenchWidth = 3840;
constexpr int kBenchHeight = 2160;

// Grey pictures are scaled by half, where every position lands on a source pixel, and by a factor that
// lands between them.
struct BenchScale {
    const char* name;
    int width, height;
};
constexpr std::array<BenchScale, 2> kScales = {{{"scale", 1920, 1080}, {"scale 2.4", 1600, 900}}};

std::map<std::string, double> seconds;

struct BenchFormat {
    const char* name;
    int bits;
    int cvType;
};

constexpr BenchFormat kFormats[] = {
    {"rgb24", 24, CV_8UC3}, {"rgb48", 48, CV_16UC3}, {"grey16", 16, CV_16UC1}};

// A noisy picture of the format, kept for the whole run.
const DibBuffer& Source(const BenchFormat& format) {
    static std::map<int, DibBuffer> images;
    DibBuffer& image = images[format.bits];
    if (!image) {
        image = AllocateDib(kBenchWidth, kBenchHeight, uint16_t(format.bits));
        std::mt19937 rng(7);
        uint8_t* pixels = DibPixels(image.get());
        const size_t bytes = DibStride(*DibHeader(image.get())) * kBenchHeight;
        for (size_t i = 0; i < bytes; ++i)
            pixels[i] = uint8_t(rng());
    }
    return image;
}

cv::Mat SourceMat(const BenchFormat& format) {
    const DibBuffer& image = Source(format);
    return cv::Mat(kBenchHeight, kBenchWidth, format.cvType, DibPixels(image.get()),
                   DibStride(*DibHeader(image.get())));
}

void Record(benchmark::State& state, const std::string& name) {
    seconds[name] = state.iterations() ? state.counters["t"].value : 0;
}

// A fresh copy of the source, which a replace operation may free.
uint8_t* SourceCopy(const BenchFormat& format) {
    const uint8_t* source = Source(format).get();
    const size_t size = DibBlockSize(*DibHeader(source));
    auto* copy = static_cast<uint8_t*>(std::malloc(size));
    std::memcpy(copy, source, size);
    return copy;
}

// Ours on a fresh copy each round (the copy is not timed), after one untimed warm-up round.
template <class Op>
void RunOurs(benchmark::State& state, const BenchFormat& format, const std::string& name, Op op) {
    uint8_t* warm = SourceCopy(format);
    op(&warm);
    std::free(warm);
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        uint8_t* copy = SourceCopy(format);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const bool done = op(&copy);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(done);
        state.PauseTiming();
        std::free(copy);
        state.ResumeTiming();
        if (!done) state.SkipWithError("operation refused");
    }
    state.counters["t"] = total / double(std::max<int64_t>(1, state.iterations()));
    Record(state, name);
}

// OpenCV on as many threads as ours; its first call (which sets up its tables and threads) is not timed.
template <class Op>
void RunOpenCv(benchmark::State& state, const std::string& name, Op op) {
    cv::setNumThreads(ImageBandCount());
    op();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        op();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["t"] = total / double(std::max<int64_t>(1, state.iterations()));
    Record(state, name);
}

void RegisterPairs() {
    for (const BenchFormat& format : kFormats) {
        const std::string f = format.name;
        for (int quality : {0, 1}) {
            const std::string kind = quality ? "bicubic" : "bilinear";
            benchmark::RegisterBenchmark(("rotate30 " + kind + " ours " + f).c_str(), [=](benchmark::State&
                                                                                              s) {
                RunOurs(s, format, "rotate30 " + kind + " ours " + f,
                        [quality](uint8_t** image) { return DibRotate(image, 30.0f, quality); });
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("rotate30 " + kind + " opencv " + f).c_str(), [=](benchmark::State&
                                                                                                s) {
                const cv::Mat in = SourceMat(format);
                const cv::Mat m =
                    cv::getRotationMatrix2D(cv::Point2f(kBenchWidth / 2.0f, kBenchHeight / 2.0f), -30, 1);
                cv::Mat out;
                RunOpenCv(s, "rotate30 " + kind + " opencv " + f, [&] {
                    cv::warpAffine(in, out, m, cv::Size(4406, 3790),
                                   quality ? cv::INTER_CUBIC : cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                                   cv::Scalar::all(255));
                });
            })->Unit(benchmark::kMillisecond);
        }
        // 24- and 48-bit pictures are scaled by cv::resize itself, so only grey pictures make a pair.
        if (format.bits != 16) continue;
        for (const BenchScale& scale : kScales) {
            const std::string name = std::string(scale.name);
            benchmark::RegisterBenchmark((name + " ours " + f).c_str(), [=](benchmark::State& s) {
                RunOurs(s, format, name + " ours " + f,
                        [=](uint8_t** image) { return DibScale(image, scale.width, scale.height, 2); });
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((name + " opencv " + f).c_str(), [=](benchmark::State& s) {
                const cv::Mat in = SourceMat(format);
                cv::Mat out;
                RunOpenCv(s, name + " opencv " + f, [&] {
                    cv::resize(in, out, cv::Size(scale.width, scale.height), 0, 0, cv::INTER_CUBIC);
                });
            })->Unit(benchmark::kMillisecond);
        }
    }
    // Quarter turns and the tone tables take 24-bit pictures (and palette ones).
    const BenchFormat& rgb24 = kFormats[0];
    benchmark::RegisterBenchmark("rotate90 ours rgb24", [=](benchmark::State& s) {
        RunOurs(s, rgb24, "rotate90 ours rgb24", [](uint8_t** image) { return DibRotate90(image); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("rotate90 opencv rgb24", [=](benchmark::State& s) {
        const cv::Mat in = SourceMat(rgb24);
        cv::Mat out;
        RunOpenCv(s, "rotate90 opencv rgb24", [&] { cv::rotate(in, out, cv::ROTATE_90_CLOCKWISE); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("histogram ours rgb24", [=](benchmark::State& s) {
        RunOurs(s, rgb24, "histogram ours rgb24", [](uint8_t** image) {
            uint32_t counts[256];
            return DibHistogram(*image, counts, 4);
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("histogram opencv rgb24", [=](benchmark::State& s) {
        const cv::Mat in = SourceMat(rgb24);
        cv::Mat grey, hist;
        RunOpenCv(s, "histogram opencv rgb24", [&] {
            const int channels[] = {0};
            const int size[] = {256};
            float range[] = {0, 256};
            const float* ranges[] = {range};
            cv::cvtColor(in, grey, cv::COLOR_BGR2GRAY);
            cv::calcHist(&grey, 1, channels, cv::Mat(), hist, 1, size, ranges);
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("levels ours rgb24", [=](benchmark::State& s) {
        RunOurs(s, rgb24, "levels ours rgb24", [](uint8_t** image) {
            uint32_t counts[256];
            return DibHistogram(*image, counts, 4) && DibAutoLevel(*image, 0.005, 0.995);
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("levels opencv rgb24", [=](benchmark::State& s) {
        const cv::Mat in = SourceMat(rgb24);
        cv::Mat out, hist, grey;
        cv::Mat lut(1, 256, CV_8UC3);
        for (int v = 0; v < 256; ++v)
            lut.at<cv::Vec3b>(0, v) = cv::Vec3b(uint8_t(v), uint8_t(v), uint8_t(v));
        RunOpenCv(s, "levels opencv rgb24", [&] {
            const int channels[] = {0};
            const int size[] = {256};
            float range[] = {0, 256};
            const float* ranges[] = {range};
            cv::cvtColor(in, grey, cv::COLOR_BGR2GRAY);
            cv::calcHist(&grey, 1, channels, cv::Mat(), hist, 1, size, ranges);
            for (int c = 0; c < 3; ++c)
                cv::calcHist(&in, 1, std::array<int, 1>{c}.data(), cv::Mat(), hist, 1, size, ranges);
            cv::LUT(in, lut, out);
        });
    })->Unit(benchmark::kMillisecond);
}

void PrintRatio(const std::string& ours, const std::string& reference) {
    if (seconds[reference] > 0 && seconds[ours] > 0)
        std::printf("%-32s / %-34s %.2f  (threads %d / %d, allowed CPUs %ld)\n", ours.c_str(),
                    reference.c_str(), seconds[ours] / seconds[reference], ImageBandCount(), ImageBandCount(),
                    AllowedCpus());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterPairs();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("time ratios, ours / opencv (goals: geometry <= 2, tables <= 1.5):\n");
    for (const BenchFormat& format : kFormats) {
        const std::string f = format.name;
        for (const char* kind : {"bilinear", "bicubic"})
            PrintRatio(std::string("rotate30 ") + kind + " ours " + f,
                       std::string("rotate30 ") + kind + " opencv " + f);
        if (format.bits == 16)
            for (const BenchScale& scale : kScales)
                PrintRatio(std::string(scale.name) + " ours " + f, std::string(scale.name) + " opencv " + f);
    }
    PrintRatio("rotate90 ours rgb24", "rotate90 opencv rgb24");
    PrintRatio("histogram ours rgb24", "histogram opencv rgb24");
    PrintRatio("levels ours rgb24", "levels opencv rgb24");
    return 0;
}
