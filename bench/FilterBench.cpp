// The bitmap filters on 3840 x 2160 pictures (8-bit grey and 24-bit colour), each next to the OpenCV call
// that does the same work, both on BENCH_THREADS threads (ours through the image bands sized by the
// process's processors, OpenCV through its own pool): Gauss 5 x 5, median 3 x 3 and 5 x 5, erosion and
// dilation with the 5 x 5 disc, distance map, equalisation and Sobel, alternating rounds per pair.
#include <algorithm>
#include <cstdio>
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
#include "imaging/ops/ImageBands.h"
#include "imaging/ops/filters/BuiltinKernels.h"
#include "imaging/ops/filters/DibConvolve.h"
#include "imaging/ops/filters/DibEdge.h"
#include "imaging/ops/filters/DibEnhance.h"
#include "imaging/ops/filters/DibMorphGrey.h"
#include "imaging/ops/filters/DibMorphology.h"

namespace {

constexpr int kBenchWidth = 3840;
constexpr int kBenchHeight = 2160;
constexpr int kCircle5Shape = 4;
constexpr int kHalfThreshold = 50;

// A smooth picture with noise, so that medians and distances have work to do.
const DibBuffer& Source(int bits) {
    // Built once per bit depth and kept until exit. Adding another depth to a std::map does not
    // move the existing entries, so the returned references, and the Mats laid over their pixels,
    // stay valid.
    static std::map<int, DibBuffer> images;
    DibBuffer& image = images[bits];
    if (!image) {
        image = AllocateDib(kBenchWidth, kBenchHeight, uint16_t(bits));
        // The fixed seed gives the same noise on every run, so times from different runs are for
        // the same picture.
        std::mt19937 rng(7);
        const size_t stride = DibStride(*DibHeader(image.get()));
        // i counts bytes, not pixels, so in 24-bit pictures the ramp runs on through the channels.
        // % binds before ^, so the noise flips only the low four bits: byte 700 of row 50 is 100 +
        // 10 = 110, which ends up between 96 and 111.
        for (int y = 0; y < kBenchHeight; ++y)
            for (size_t i = 0; i < size_t(kBenchWidth) * size_t(bits / 8); ++i)
                DibPixels(image.get())[stride * size_t(y) + i] =
                    uint8_t((i / 7 + size_t(y) / 5) % 256 ^ (rng() & 15));
    }
    return image;
}

// A view of the cached picture, not a copy. The references must write to their own output, because
// this picture is also what the in-place filters are restored from.
cv::Mat SourceMat(int bits) {
    const DibBuffer& image = Source(bits);
    return cv::Mat(kBenchHeight, kBenchWidth, bits == 8 ? CV_8UC1 : CV_8UC3, DibPixels(image.get()),
                   DibStride(*DibHeader(image.get())));
}

// `ours` filters a whole DIB in place and returns false when it refuses; `reference` leaves `in`
// alone and fills `out`. Each entry in `depths` is timed separately.
struct Pair {
    std::string name;
    std::vector<int> depths;
    std::function<bool(uint8_t*)> ours;
    std::function<void(const cv::Mat& in, cv::Mat& out)> reference;
};

std::vector<Pair> Pairs() {
    // The weights add up to 52 (rows of 6, 10, 20, 10 and 6), so the division keeps the
    // brightness. The lambda's copy of the Mat shares the data and keeps it alive after this
    // function returns.
    const cv::Mat gauss =
        (cv::Mat_<float>(5, 5) << 1, 1, 2, 1, 1, 1, 2, 4, 2, 1, 2, 4, 8, 4, 2, 1, 2, 4, 2, 1, 1, 1, 2, 1, 1) /
        52.0f;
    const cv::Mat disc = cv::getStructuringElement(cv::MORPH_ELLIPSE, {5, 5});
    return {
        {"gauss5",
         {8, 24},
         [](uint8_t* i) { return DibConvolve(i, *BuiltinKernel(KernelFamily::Gauss, 1), 1, 10); },
         [gauss](const cv::Mat& in, cv::Mat& out) { cv::filter2D(in, out, -1, gauss); }},
        {"median3",
         {8, 24},
         [](uint8_t* i) { return DibRankFilter(i, 3, 1, 50); },
         [](const cv::Mat& in, cv::Mat& out) { cv::medianBlur(in, out, 3); }},
        {"median5",
         {8, 24},
         [](uint8_t* i) { return DibRankFilter(i, 5, 1, 50); },
         [](const cv::Mat& in, cv::Mat& out) { cv::medianBlur(in, out, 5); }},
        {"erode circle5",
         {8, 24},
         [](uint8_t* i) { return DibErode(i, *FlatElement(kCircle5Shape), 1); },
         [disc](const cv::Mat& in, cv::Mat& out) { cv::erode(in, out, disc); }},
        {"dilate circle5",
         {8, 24},
         [](uint8_t* i) { return DibDilate(i, *FlatElement(kCircle5Shape), 1); },
         [disc](const cv::Mat& in, cv::Mat& out) { cv::dilate(in, out, disc); }},
        {"distance",
         {8},
         [](uint8_t* i) { return DibDistanceMap(i, kHalfThreshold); },
         [](const cv::Mat& in, cv::Mat& out) {
             // Integer arithmetic gives 50 * 255 / 100 = 127, so samples from 128 up become 255
             // and the rest 0. distanceTransform then measures each object pixel's distance to the
             // nearest zero.
             cv::Mat objects = in > kHalfThreshold * 255 / 100;
             cv::distanceTransform(objects, out, cv::DIST_L2, cv::DIST_MASK_PRECISE);
         }},
        {"equalize",
         {8},
         [](uint8_t* i) { return DibEqualize(i); },
         [](const cv::Mat& in, cv::Mat& out) { cv::equalizeHist(in, out); }},
        {"sobel",
         {8, 24},
         [](uint8_t* i) { return DibSobel(i); },
         [](const cv::Mat& in, cv::Mat& out) {
             cv::Mat gx, gy;
             // Float output keeps the negative slopes, which an 8-bit result would clip to 0.
             cv::Sobel(in, gx, CV_32F, 1, 0);
             cv::Sobel(in, gy, CV_32F, 0, 1);
             // reshape(1) treats colour gradients as one channel, 11520 samples per row, without
             // copying them.
             cv::magnitude(gx.reshape(1), gy.reshape(1), out);
         }},
    };
}

}  // namespace

int main() {
    // Comes before any filter runs, since the image bands follow the processors the process is
    // allowed.
    const int threads = BenchThreads();
    cv::setNumThreads(threads);
    std::printf(
        "time per picture, %d alternating rounds after one untimed run each (goals: <= 2, median and "
        "distance map <= 3)\n",
        kPairRounds);
    for (const Pair& pair : Pairs())
        for (int bits : pair.depths) {
            const uint8_t* source = Source(bits).get();
            // The copy takes the header along with the pixels, because our filters are handed the
            // whole DIB block.
            std::vector<uint8_t> copy(source, source + DibBlockSize(*DibHeader(source)));
            bool done = true;
            const cv::Mat in = SourceMat(bits);
            cv::Mat out;
            // The filter call stands before `&& done`, so it still runs after a refusal, and one
            // refusal in any round keeps `done` false. The last callback restores the copy;
            // without it a round would filter the previous round's result.
            const PairTimes t = TimeAlternating([&] { done = pair.ours(copy.data()) && done; },
                                                [&] { pair.reference(in, out); }, kPairRounds,
                                                [&] { std::memcpy(copy.data(), source, copy.size()); });
            if (!done) {
                std::printf("%s %d: refused\n", pair.name.c_str(), bits);
                continue;
            }
            // Both counts are read back here, so the line reports the settings in force rather
            // than the number requested.
            PrintPair(pair.name + " " + std::to_string(bits) + "-bit", t, ImageBandCount(),
                      cv::getNumThreads());
        }
    return 0;
}
