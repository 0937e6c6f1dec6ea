// Image operations on 3840 x 2160 pictures (24-bit, 48-bit colour, 16-bit grey): rotation by 30 degrees,
// quarter turns, scaling of grey pictures to 1920 x 1080 and 1600 x 900 (colour ones are scaled by OpenCV
// itself), the luminance histogram, and histogram with automatic levels, each next to the OpenCV call that
// does the same work, both on BENCH_THREADS threads (ours through the image bands, which follow the
// processors the process may use), in alternating rounds.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <vector>

#include "bench/PairRounds.h"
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

// A fresh copy of the source, which a replace operation may free.
uint8_t* SourceCopy(const BenchFormat& format) {
    const uint8_t* source = Source(format).get();
    const size_t size = DibBlockSize(*DibHeader(source));
    auto* copy = static_cast<uint8_t*>(std::malloc(size));
    std::memcpy(copy, source, size);
    return copy;
}

// One pair: ours on a fresh copy of the source each round (the copy is not timed), the reference on the
// source.
void RunPair(const std::string& name, const BenchFormat& format, const std::function<bool(uint8_t**)>& ours,
             const std::function<void()>& reference) {
    uint8_t* copy = nullptr;
    bool done = true;
    const PairTimes t = TimeAlternating([&] { done = ours(&copy) && done; }, reference, kPairRounds,
                                        [&] {
                                            std::free(copy);
                                            copy = SourceCopy(format);
                                        });
    std::free(copy);
    if (!done) {
        std::printf("%s: refused\n", name.c_str());
        return;
    }
    PrintPair(name, t, ImageBandCount(), cv::getNumThreads());
}

}  // namespace

int main() {
    cv::setNumThreads(BenchThreads());
    std::printf("time per picture (goals: geometry <= 2, tables <= 1.5, histogram <= 1.2)\n");
    for (const BenchFormat& format : kFormats) {
        const std::string f = format.name;
        const cv::Mat in = SourceMat(format);
        cv::Mat out;
        for (int quality : {0, 1}) {
            const cv::Mat m =
                cv::getRotationMatrix2D(cv::Point2f(kBenchWidth / 2.0f, kBenchHeight / 2.0f), -30, 1);
            RunPair(
                std::string("rotate30 ") + (quality ? "bicubic " : "bilinear ") + f, format,
                [quality](uint8_t** image) { return DibRotate(image, 30.0f, quality); },
                [&] {
                    cv::warpAffine(in, out, m, cv::Size(4406, 3790),
                                   quality ? cv::INTER_CUBIC : cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                                   cv::Scalar::all(255));
                });
        }
        // 24- and 48-bit pictures are scaled by cv::resize itself, so only grey pictures make a pair.
        if (format.bits != 16) continue;
        for (const BenchScale& scale : kScales)
            RunPair(
                std::string(scale.name) + " " + f, format,
                [=](uint8_t** image) { return DibScale(image, scale.width, scale.height, 2); },
                [&] { cv::resize(in, out, cv::Size(scale.width, scale.height), 0, 0, cv::INTER_CUBIC); });
    }
    // Quarter turns and the tone tables take 24-bit pictures (and palette ones).
    const BenchFormat& rgb24 = kFormats[0];
    const cv::Mat in = SourceMat(rgb24);
    cv::Mat out, grey, hist;
    RunPair(
        "rotate90 rgb24", rgb24, [](uint8_t** image) { return DibRotate90(image); },
        [&] { cv::rotate(in, out, cv::ROTATE_90_CLOCKWISE); });
    const int channels[] = {0};
    const int size[] = {256};
    float range[] = {0, 256};
    const float* ranges[] = {range};
    const auto greyHistogram = [&] {
        cv::cvtColor(in, grey, cv::COLOR_BGR2GRAY);
        cv::calcHist(&grey, 1, channels, cv::Mat(), hist, 1, size, ranges);
    };
    RunPair(
        "histogram rgb24", rgb24,
        [](uint8_t** image) {
            uint32_t counts[256];
            return DibHistogram(*image, counts, 4);
        },
        greyHistogram);
    cv::Mat lut(1, 256, CV_8UC3);
    for (int v = 0; v < 256; ++v)
        lut.at<cv::Vec3b>(0, v) = cv::Vec3b(uint8_t(v), uint8_t(v), uint8_t(v));
    RunPair(
        "levels rgb24", rgb24,
        [](uint8_t** image) {
            uint32_t counts[256];
            return DibHistogram(*image, counts, 4) && DibAutoLevel(*image, 0.005, 0.995);
        },
        [&] {
            greyHistogram();
            for (int c = 0; c < 3; ++c)
                cv::calcHist(&in, 1, std::array<int, 1>{c}.data(), cv::Mat(), hist, 1, size, ranges);
            cv::LUT(in, lut, out);
        });
    return 0;
}
