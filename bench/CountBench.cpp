// Counting a 3840 x 2160 picture of about 5,000 separate objects (24-bit and 48-bit) with two Otsu
// categories (bright objects, dark background) to objects with area, perimeter and label point, next
// to OpenCV's Otsu threshold, connected components with statistics and outer contours for the
// perimeters on the same picture; and a picture of 5,120 discs touching in pairs counted by the watershed
// method, next to OpenCV's chain for the same job (Otsu threshold, distance transform, its local maxima as
// seeds, watershed, components with statistics and contours). Rounds alternate, with OpenCV on
// BENCH_THREADS threads (our counting works through OpenCV too, so on as many); each line also gives both
// object counts, and the disc line the true number. Last, the largest picture counting opens (40 MP) with
// the most objects it counts (100,000 dots), by both methods, with the peak memory of our first count.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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
// Pairs of touching discs, one pair a cell, radii from kSmallestRadius on.
constexpr int kPairColumns = 64;
constexpr int kPairRows = 40;
constexpr int kSmallestRadius = 6;
constexpr int kRadii = 7;
// The window a seed of the OpenCV chain is the largest distance of.
constexpr int kPeakWindow = 7;
// The dot picture: kSegmMaxPixels pixels, a square dot every kDotStep pixels, kSegmMaxObjects in all.
constexpr int kDotWidth = 8000;
constexpr int kDotHeight = int(kSegmMaxPixels / kDotWidth);
constexpr int kDotStep = 20;
constexpr int kDotSide = 5;
static_assert((kDotWidth / kDotStep) * (kDotHeight / kDotStep) == kSegmMaxObjects);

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

// Two discs of random radii touching side by side in every cell, on the same ground as Picture.
cv::Mat TouchingDiscs() {
    cv::Mat picture(kHeight, kWidth, CV_8UC3, cv::Scalar::all(50));
    std::mt19937 random(11);
    const int cellX = kWidth / kPairColumns, cellY = kHeight / kPairRows;
    for (int r = 0; r < kPairRows; ++r)
        for (int c = 0; c < kPairColumns; ++c) {
            const int left = kSmallestRadius + int(random() % kRadii);
            const int right = kSmallestRadius + int(random() % kRadii);
            const cv::Point centre(c * cellX + cellX / 2, r * cellY + cellY / 2);
            cv::circle(picture, {centre.x - right, centre.y}, left, cv::Scalar::all(190), cv::FILLED);
            cv::circle(picture, {centre.x + left, centre.y}, right, cv::Scalar::all(190), cv::FILLED);
        }
    cv::Mat noise(picture.size(), CV_8UC3);
    cv::randu(noise, 0, kNoise);
    return picture + noise;
}

// Square dots on the same ground as Picture.
cv::Mat DotPicture() {
    cv::Mat picture(kDotHeight, kDotWidth, CV_8UC3, cv::Scalar::all(50));
    for (int y = 0; y < kDotHeight; y += kDotStep)
        for (int x = 0; x < kDotWidth; x += kDotStep)
            picture(cv::Rect(x, y, kDotSide, kDotSide)).setTo(cv::Scalar::all(190));
    cv::Mat noise(picture.size(), CV_8UC3);
    cv::randu(noise, 0, kNoise);
    return picture + noise;
}

// A size line of the process's status ("VmRSS", resident now; "VmHWM", the resident peak) in megabytes.
long StatusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10) / 1024;
    return -1;
}

// Lowers the resident peak to what is resident now.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

DibBuffer DibOf(const cv::Mat& picture) {
    DibBuffer dib = AllocateDib(picture.cols, picture.rows, picture.depth() == CV_16U ? 48 : 24);
    const BitmapInfoHeader& h = *DibHeader(dib.get());
    for (int y = 0; y < picture.rows; ++y)
        std::memcpy(DibPixels(dib.get()) + DibStride(h) * size_t(picture.rows - 1 - y), picture.ptr(y),
                    picture.cols * picture.elemSize());
    return dib;
}

// Ours: the categories of the counting page with the given methods on the picture; returns the objects
// found.
std::function<int32_t()> Ours(const DibBuffer& image, PwxSegm& run, const std::vector<int32_t>& kinds) {
    const SegmGlobal settings{0, 1, 0, 0};
    run = pwx_segm_init(image.get(), &settings);
    CountOptions options;
    options.bEnableArea = 0;
    ApplyLimitTexts(options);
    const int32_t scale = CountSampleScale(DibHeader(image.get())->biBitCount);
    std::vector<SegmClassMethod> methods;
    std::vector<SegmClassFilter> filters;
    for (const int32_t kind : kinds) {
        SegmentParams params;
        params.method = kind;
        // Red, green, blue for the categories in turn.
        filters.push_back(BuildSegmClassFilter(0xFFu << (8 * methods.size()), options, scale));
        methods.push_back(BuildSegmClassMethod(params));
    }
    return [&image, run, methods, filters] {
        pwx_segm_pro(run, image.get(), int32_t(methods.size()), methods.data(), filters.data());
        CountObjectRecord* records = nullptr;
        const int32_t objects = pwx_segm_result(run, nullptr, &records);
        std::free(records);
        return objects;
    };
}

// Area, outer contour length and label point of each part of an 8-bit mask, as counting measures them;
// the number of parts.
int Measure(const cv::Mat& mask, double& length) {
    cv::Mat labels, stats, centroids;
    const int parts = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S) - 1;
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    for (const auto& contour : contours)
        length += cv::arcLength(contour, true);
    return parts;
}

// The same job in OpenCV: Otsu threshold, components with statistics and outer contours of both masks, or
// of the bright one alone.
int Reference(const cv::Mat& picture, bool dark = true) {
    cv::Mat grey, grey8, bright;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    if (grey.depth() == CV_16U)
        grey.convertTo(grey8, CV_8U, 1.0 / 257);
    else
        grey8 = grey;
    cv::threshold(grey8, bright, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    int objects = 0;
    double length = 0;
    objects += Measure(bright, length);
    if (dark) objects += Measure(~bright, length);
    return length > 0 ? objects : -1;
}

// The watershed job in OpenCV: Otsu threshold, the local maxima of the distance to the background as
// seeds, the flood over the picture, and the objects apart from its boundaries measured.
int ReferenceWatershed(const cv::Mat& picture) {
    cv::Mat grey, foreground, distance, peaks, markers;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    cv::threshold(grey, foreground, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    cv::distanceTransform(foreground, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);
    cv::dilate(distance, peaks, cv::getStructuringElement(cv::MORPH_ELLIPSE, {kPeakWindow, kPeakWindow}));
    const cv::Mat seeds = (distance >= peaks) & foreground;
    const int background = cv::connectedComponents(seeds, markers, 8, CV_32S);
    markers.setTo(cv::Scalar(background), foreground == 0);
    cv::watershed(picture, markers);
    cv::Mat boundaries;
    cv::dilate(markers == -1, boundaries, cv::Mat());
    const cv::Mat objects = (markers > 0) & (markers != background) & ~boundaries;
    double length = 0;
    const int parts = Measure(objects, length);
    return length > 0 ? parts : -1;
}

}  // namespace

int main() {
    const int threads = BenchThreads();
    cv::setNumThreads(threads);
    for (int depth : {8, 16}) {
        const cv::Mat picture = Picture(depth);
        const DibBuffer image = DibOf(picture);
        PwxSegm run = nullptr;
        const std::function<int32_t()> ours = Ours(image, run, {kSegmOtsuBright, kSegmOtsuDark});
        int32_t oursObjects = 0;
        int referenceObjects = 0;
        const PairTimes t =
            TimeAlternating([&] { oursObjects = ours(); }, [&] { referenceObjects = Reference(picture); });
        pwx_segm_fini(run);
        PrintPair("count " + std::to_string(depth * 3) + "-bit", t, threads, threads, "<= 2",
                  referenceObjects >= 0);
        std::printf("%40s objects: ours %d, OpenCV %d\n", "", oursObjects, referenceObjects);
    }
    const cv::Mat discs = TouchingDiscs();
    const DibBuffer image = DibOf(discs);
    PwxSegm run = nullptr;
    const std::function<int32_t()> ours = Ours(image, run, {kSegmWatershed});
    int32_t oursObjects = 0;
    int referenceObjects = 0;
    const PairTimes t =
        TimeAlternating([&] { oursObjects = ours(); }, [&] { referenceObjects = ReferenceWatershed(discs); });
    pwx_segm_fini(run);
    PrintPair("count touching discs (watershed)", t, threads, threads, "<= 2", referenceObjects >= 0);
    std::printf("%40s objects: ours %d, OpenCV %d, true %d\n", "", oursObjects, referenceObjects,
                2 * kPairColumns * kPairRows);

    const cv::Mat dots = DotPicture();
    const DibBuffer dotImage = DibOf(dots);
    for (const int32_t kind : {kSegmOtsuBright, kSegmWatershed}) {
        const bool watershed = kind == kSegmWatershed;
        ResetPeak();
        const long before = StatusMegabytes("VmRSS");
        const std::function<int32_t()> count = Ours(dotImage, run, {kind});
        oursObjects = count();
        const long peak = StatusMegabytes("VmHWM") - before;
        const PairTimes d = TimeAlternating(
            [&] { oursObjects = count(); },
            [&] { referenceObjects = watershed ? ReferenceWatershed(dots) : Reference(dots, false); });
        pwx_segm_fini(run);
        PrintPair(std::string("count 40 MP of dots") + (watershed ? " (watershed)" : ""), d, threads, threads,
                  "<= 10 s", referenceObjects >= 0);
        std::printf(
            "%40s objects: ours %d, OpenCV %d, true %d; our first count's peak %ld MB above what was "
            "resident (goal <= 1024)\n",
            "", oursObjects, referenceObjects, kSegmMaxObjects, peak);
    }
    return 0;
}
