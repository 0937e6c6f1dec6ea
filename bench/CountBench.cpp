// Counting a 3840 x 2160 picture of about 5,000 separate objects (24-bit and 48-bit) with two Otsu
// categories (bright objects, dark background) to objects with area, perimeter and label point, next
// to OpenCV's Otsu threshold, connected components with statistics and outer contours for the
// perimeters on the same picture. The last lines print our time over OpenCV's.
#include <benchmark/benchmark.h>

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
#include "count/CountCategory.h"
#include "platform/picfile/DibLayout.h"
#include "platform/pixwork/PixworkSegm.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kColumns = 100;
constexpr int kRows = 50;
constexpr int kNoise = 12;

std::map<std::string, double> seconds;

// Squares and discs of varied size on a darker noisy ground, BGR, top-down.
cv::Mat Picture(int depth) {
    cv::Mat picture(kHeight, kWidth, CV_8UC3, cv::Scalar::all(50));
    std::mt19937 random(11);
    const int cellX = kWidth / kColumns, cellY = kHeight / kRows;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const int size = 8 + int(random() % 18);
            const cv::Point centre(c * cellX + cellX / 2, r * cellY + cellY / 2);
            if ((r + c) % 2)
                cv::circle(picture, centre, size / 2, cv::Scalar::all(190), cv::FILLED);
            else
                picture(cv::Rect(centre.x - size / 2, centre.y - size / 2, size, size))
                    .setTo(cv::Scalar::all(190));
        }
    cv::Mat noise(picture.size(), CV_8UC3);
    cv::randu(noise, 0, kNoise);
    picture += noise;
    if (depth == 8) return picture;
    cv::Mat deep;
    picture.convertTo(deep, CV_16UC3, 257);
    return deep;
}

DibBuffer DibOf(const cv::Mat& picture) {
    DibBuffer dib = AllocateDib(picture.cols, picture.rows, picture.depth() == CV_16U ? 48 : 24);
    const BitmapInfoHeader& h = *DibHeader(dib.get());
    for (int y = 0; y < picture.rows; ++y)
        std::memcpy(DibPixels(dib.get()) + DibStride(h) * size_t(picture.rows - 1 - y), picture.ptr(y),
                    picture.cols * picture.elemSize());
    return dib;
}

void Ours(benchmark::State& state, int depth, const std::string& name) {
    const DibBuffer image = DibOf(Picture(depth));
    const SegmGlobal settings{0, 1, 0, 0};
    PwxSegm run = pwx_segm_init(image.get(), &settings);
    CountOptions options;
    options.bEnableArea = 0;
    ApplyLimitTexts(options);
    SegmentParams bright, dark;
    bright.method = kSegmOtsuBright;
    dark.method = kSegmOtsuDark;
    const int32_t scale = CountSampleScale(DibHeader(image.get())->biBitCount);
    const SegmClassMethod methods[] = {BuildSegmClassMethod(bright), BuildSegmClassMethod(dark)};
    const SegmClassFilter filters[] = {BuildSegmClassFilter(0xFF, options, scale),
                                       BuildSegmClassFilter(0xFF00, options, scale)};
    double total = 0;
    int32_t objects = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pwx_segm_pro(run, image.get(), 2, methods, filters);
        CountObjectRecord* records = nullptr;
        objects = pwx_segm_result(run, nullptr, &records);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::free(records);
    }
    pwx_segm_fini(run);
    state.counters["objects"] = objects;
    seconds[name] = total / double(std::max<int64_t>(1, state.iterations()));
}

void Reference(benchmark::State& state, int depth, const std::string& name) {
    const cv::Mat picture = Picture(depth);
    double total = 0;
    int objects = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        cv::Mat grey, grey8, bright;
        cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
        if (grey.depth() == CV_16U)
            grey.convertTo(grey8, CV_8U, 1.0 / 257);
        else
            grey8 = grey;
        cv::threshold(grey8, bright, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
        objects = 0;
        for (const cv::Mat& mask : {bright, cv::Mat(~bright)}) {
            cv::Mat labels, stats, centroids;
            objects += cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S) - 1;
            std::vector<std::vector<cv::Point>> contours;
            cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
            double length = 0;
            for (const auto& contour : contours)
                length += cv::arcLength(contour, true);
            benchmark::DoNotOptimize(length);
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["objects"] = objects;
    seconds[name] = total / double(std::max<int64_t>(1, state.iterations()));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (int depth : {8, 16}) {
        const std::string ours = "count_ours_" + std::to_string(depth * 3);
        const std::string theirs = "count_opencv_" + std::to_string(depth * 3);
        benchmark::RegisterBenchmark(ours.c_str(), [depth, ours](benchmark::State& s) {
            Ours(s, depth, ours);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(theirs.c_str(), [depth, theirs](benchmark::State& s) {
            Reference(s, depth, theirs);
        })->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("time ratios, ours / opencv (goal: <= 2):\n");
    for (int bits : {24, 48}) {
        const std::string ours = "count_ours_" + std::to_string(bits);
        const std::string theirs = "count_opencv_" + std::to_string(bits);
        if (seconds[theirs] > 0)
            std::printf("%-16s / %-18s %.2f  (threads 1 / %d, allowed CPUs %ld)\n", ours.c_str(),
                        theirs.c_str(), seconds[ours] / seconds[theirs], cv::getNumThreads(), AllowedCpus());
    }
    return 0;
}
