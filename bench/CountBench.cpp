// Counting a 3840 x 2160 picture of about 5,000 separate objects (24-bit and 48-bit) with two Otsu
// categories (bright objects, dark background) to objects with area, perimeter and label point, next
// to OpenCV's Otsu threshold, connected components with statistics and outer contours for the
// perimeters on the same picture, in alternating rounds with OpenCV on BENCH_THREADS threads (our counting
// works through OpenCV too, so on as many); each line also gives both object counts.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <vector>

#include "bench/PairRounds.h"
#include "count/CountCategory.h"
#include "platform/picfile/DibLayout.h"
#include "platform/pixwork/PixworkSegm.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;
constexpr int kColumns = 100;
constexpr int kRows = 50;
constexpr int kNoise = 12;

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

// Ours: the two Otsu categories of the counting page on the picture; returns the objects found.
std::function<int32_t()> Ours(const DibBuffer& image, PwxSegm& run) {
    const SegmGlobal settings{0, 1, 0, 0};
    run = pwx_segm_init(image.get(), &settings);
    CountOptions options;
    options.bEnableArea = 0;
    ApplyLimitTexts(options);
    SegmentParams bright, dark;
    bright.method = kSegmOtsuBright;
    dark.method = kSegmOtsuDark;
    const int32_t scale = CountSampleScale(DibHeader(image.get())->biBitCount);
    const std::vector<SegmClassMethod> methods{BuildSegmClassMethod(bright), BuildSegmClassMethod(dark)};
    const std::vector<SegmClassFilter> filters{BuildSegmClassFilter(0xFF, options, scale),
                                               BuildSegmClassFilter(0xFF00, options, scale)};
    return [&image, run, methods, filters] {
        pwx_segm_pro(run, image.get(), 2, methods.data(), filters.data());
        CountObjectRecord* records = nullptr;
        const int32_t objects = pwx_segm_result(run, nullptr, &records);
        std::free(records);
        return objects;
    };
}

// The same job in OpenCV: Otsu threshold, components with statistics and outer contours of both masks.
int Reference(const cv::Mat& picture) {
    cv::Mat grey, grey8, bright;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    if (grey.depth() == CV_16U)
        grey.convertTo(grey8, CV_8U, 1.0 / 257);
    else
        grey8 = grey;
    cv::threshold(grey8, bright, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    int objects = 0;
    double length = 0;
    for (const cv::Mat& mask : {bright, cv::Mat(~bright)}) {
        cv::Mat labels, stats, centroids;
        objects += cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S) - 1;
        std::vector<std::vector<cv::Point>> contours;
        cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
        for (const auto& contour : contours)
            length += cv::arcLength(contour, true);
    }
    return length > 0 ? objects : -1;
}

}  // namespace

int main() {
    const int threads = BenchThreads();
    cv::setNumThreads(threads);
    for (int depth : {8, 16}) {
        const cv::Mat picture = Picture(depth);
        const DibBuffer image = DibOf(picture);
        PwxSegm run = nullptr;
        const std::function<int32_t()> ours = Ours(image, run);
        int32_t oursObjects = 0;
        int referenceObjects = 0;
        const PairTimes t =
            TimeAlternating([&] { oursObjects = ours(); }, [&] { referenceObjects = Reference(picture); });
        pwx_segm_fini(run);
        PrintPair("count " + std::to_string(depth * 3) + "-bit", t, threads, threads, "<= 2");
        std::printf("%40s objects: ours %d, OpenCV %d\n", "", oursObjects, referenceObjects);
    }
    return 0;
}
