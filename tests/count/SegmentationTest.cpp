// SegmentationTest.cpp - the segmentation run on synthetic images: Otsu dark and bright, watershed,
// colour ranges and cubes, limits, bad blocks, the overlay, split strokes and the recorded steps.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <vector>

#include "count/CountCategory.h"
#include "platform/picfile/DibLayout.h"
#include "platform/pixwork/PixworkSegm.h"

namespace {

// The two greys are far apart and nothing lies between them, so the Otsu threshold separates
// objects and background exactly.
constexpr uint8_t kBackground = 40;
constexpr uint8_t kObject = 200;

// Eight separate rectangles of 100 to 10000 pixels and a 3 x 3 speck, grey 200 on 40.
cv::Mat BlobPicture(uint8_t object = kObject, uint8_t background = kBackground) {
    // The matrix takes rows before columns, so the picture is 800 wide and 600 high; the
    // rectangles below are x, y, width, height.
    cv::Mat picture(600, 800, CV_8UC3, cv::Scalar::all(background));
    const cv::Rect rects[] = {{10, 10, 10, 10},    {50, 10, 20, 15},    {100, 10, 40, 25},
                              {200, 20, 50, 40},   {300, 100, 60, 50},  {400, 200, 80, 60},
                              {550, 300, 100, 80}, {100, 400, 100, 100}};
    for (const cv::Rect& r : rects)
        picture(r).setTo(cv::Scalar::all(object));
    // The speck has 9 pixels, one less than the default minimum area of 10. It tells the counts
    // apart: 8 with the default limits, 9 without.
    picture(cv::Rect(700, 550, 3, 3)).setTo(cv::Scalar::all(object));
    return picture;
}

// A bottom-up packed image of a BGR picture (8 or 16 bits per sample).
DibBuffer DibOf(const cv::Mat& picture) {
    // Samples of 16 bits give a 48-bit image, everything else a 24-bit one; three channels are
    // assumed.
    const bool deep = picture.depth() == CV_16U;
    DibBuffer dib = AllocateDib(picture.cols, picture.rows, deep ? 48 : 24);
    const BitmapInfoHeader& h = *DibHeader(dib.get());
    // Row y of the picture goes to row rows - 1 - y of the image. Rows are copied one at a time
    // because the image's stride is padded to four bytes, while a row of the picture has only its
    // own pixels.
    for (int y = 0; y < picture.rows; ++y)
        std::memcpy(DibPixels(dib.get()) + DibStride(h) * size_t(picture.rows - 1 - y), picture.ptr(y),
                    picture.cols * picture.elemSize());
    return dib;
}

// Takes y from the top, as the pictures do, and flips it for the bottom-up rows. With three bytes
// to a pixel it reads 24-bit images only, and gives blue, green, red.
cv::Vec3b PixelOf(const uint8_t* dib, int x, int y) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    const uint8_t* p = DibPixels(dib) + DibStride(h) * size_t(int(DibHeight(h)) - 1 - y) + size_t(x) * 3;
    return {p[0], p[1], p[2]};
}

// Ties the run to a scope, so it is closed even when a failed ASSERT leaves the test early.
struct SegmRun {
    explicit SegmRun(const uint8_t* image, SegmGlobal settings = {0, 1, 0, 0})
        : context(pwx_segm_init(image, &settings)) {}
    ~SegmRun() { pwx_segm_fini(context); }
    PwxSegm context;
};

// The result call hands over a block from the C heap that the caller must free. The records are
// copied out first; with no objects or an error the pointer may still be null, which free accepts.
std::vector<CountObjectRecord> Results(PwxSegm context, double* total = nullptr) {
    CountObjectRecord* records = nullptr;
    const int32_t n = pwx_segm_result(context, total, &records);
    std::vector<CountObjectRecord> out;
    if (n > 0) out.assign(records, records + n);
    std::free(records);
    return out;
}

// The area limit is on by default with a minimum of 10, so switching it off is what lets single
// pixels count. The texts have to be applied afterwards for the numbers to follow.
CountOptions NoLimits() {
    CountOptions options;
    options.bEnableArea = 0;
    ApplyLimitTexts(options);
    return options;
}

// Methods and filters are parallel arrays, and an object's `cls` is its position in them. The
// filters use a scale of 1 at any depth, so the overlay colour is not stretched to 16 bits on deep
// images and is compared on 24-bit ones only. The result is the number of objects or a negative
// code.
int32_t Count(PwxSegm context, uint8_t* image, const std::vector<SegmentParams>& params,
              const CountOptions& options) {
    std::vector<SegmClassMethod> methods;
    std::vector<SegmClassFilter> filters;
    for (const SegmentParams& p : params) {
        methods.push_back(BuildSegmClassMethod(p));
        filters.push_back(BuildSegmClassFilter(0x0000FF, options, 1));
    }
    return pwx_segm_pro(context, image, int32_t(params.size()), methods.data(), filters.data());
}

SegmentParams Method(int method) {
    SegmentParams p;
    p.method = method;
    return p;
}

// Gives the areas in the order OpenCV labels the parts, corners counting as contact. Label 0 is
// the background, so the loop starts at 1.
std::vector<double> ReferenceAreas(const cv::Mat& mask, int minimum) {
    cv::Mat labels, stats, centroids;
    const int n = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
    std::vector<double> areas;
    for (int i = 1; i < n; ++i)
        if (stats.at<int32_t>(i, cv::CC_STAT_AREA) >= minimum)
            areas.push_back(stats.at<int32_t>(i, cv::CC_STAT_AREA));
    return areas;
}

// Keeps the order of the records, so comparing with the reference areas also checks the order of
// the objects.
std::vector<double> AreasOf(const std::vector<CountObjectRecord>& objects) {
    std::vector<double> areas;
    for (const auto& o : objects)
        areas.push_back(o.area);
    return areas;
}

}  // namespace

TEST(Segmentation, OtsuBrightCountsTheBlobsWithAreasOfConnectedComponents) {
    const cv::Mat picture = BlobPicture();
    DibBuffer image = DibOf(picture);
    SegmRun run(image.get());
    ASSERT_NE(run.context, nullptr);
    CountOptions limits;  // area from 10 on, as a new category starts
    ApplyLimitTexts(limits);
    EXPECT_EQ(Count(run.context, image.get(), {Method(kSegmOtsuBright)}, limits), 8);
    double total = 0;
    const std::vector<CountObjectRecord> objects = Results(run.context, &total);
    // The total is the size of the region looked at, 800 x 600 pixels, not the sum of the object
    // areas.
    EXPECT_EQ(total, 800.0 * 600.0);
    cv::Mat grey, mask;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    cv::threshold(grey, mask, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    EXPECT_EQ(AreasOf(objects), ReferenceAreas(mask, 10));
    // The largest rectangle: 100 x 100 pixels, outline 4 x 99 long, label at its middle.
    const CountObjectRecord& largest = objects.back();
    // The last record is the largest rectangle only because it starts lowest, at row 400; the
    // speck below it falls to the area limit.
    EXPECT_EQ(largest.area, 10000.0);
    EXPECT_DOUBLE_EQ(largest.perimeter, 396.0);
    // The pixels run from 100 to 199 across and from 400 to 499 down, so the middles are 149.5 and
    // 449.5.
    EXPECT_FLOAT_EQ(largest.x, 149.5f);
    EXPECT_FLOAT_EQ(largest.y, 449.5f);
    EXPECT_DOUBLE_EQ(largest.meanIntensity, kObject);
    // Filled overlay in the category's colour (red) over the objects only.
    EXPECT_EQ(PixelOf(image.get(), 150, 450), cv::Vec3b(0, 0, 255));
    EXPECT_EQ(PixelOf(image.get(), 5, 5), cv::Vec3b(kBackground, kBackground, kBackground));

    // The image already carries the overlay of the first count. The result is still that of the
    // plain picture, since the run counts from its own copy of the input.
    EXPECT_EQ(Count(run.context, image.get(), {Method(kSegmOtsuBright)}, NoLimits()), 9);
    EXPECT_EQ(AreasOf(Results(run.context)), ReferenceAreas(mask, 0));
}

TEST(Segmentation, MeasuresOfEveryObjectAreThoseOfTheComponentsWithStatistics) {
    // Noise blurred and thresholded: parts of every shape, rings and crescents among them, in a picture
    // large enough for the measuring to run in stripes.
    cv::Mat noise(900, 1200, CV_8U);
    // A fixed seed gives the same shapes on every run, so a failing part can be found again by its
    // number.
    cv::RNG(7).fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::GaussianBlur(noise, noise, cv::Size(), 3.0);
    cv::Mat picture;
    cv::cvtColor(noise, picture, cv::COLOR_GRAY2BGR);
    DibBuffer image = DibOf(picture);
    SegmRun run(image.get());
    const int32_t counted = Count(run.context, image.get(), {Method(kSegmOtsuBright)}, NoLimits());
    const std::vector<CountObjectRecord> objects = Results(run.context);

    cv::Mat grey, mask, labels, stats, centroids;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    std::vector<uint32_t> histogram(256, 0);
    for (int y = 0; y < grey.rows; ++y)
        for (int x = 0; x < grey.cols; ++x)
            ++histogram[grey.at<uint8_t>(y, x)];
    // An object pixel must lie above the threshold, not on it; with >= the reference would take in
    // one grey level more.
    cv::compare(grey, cv::Scalar(pwx_otsu_threshold(histogram.data(), 256)), mask, cv::CMP_GT);
    const int parts = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
    // Guards the premise: with only a few parts the loop below would prove little.
    ASSERT_GT(parts, 100);
    // The parts include the background, hence the minus one. This has to stop the test when it
    // fails, as the loop indexes the records by part.
    ASSERT_EQ(counted, parts - 1);
    // One sum for each label. The sums are whole numbers that a double holds exactly, so the means
    // can be compared without a tolerance.
    std::vector<double> greySum(size_t(parts), 0.0);
    for (int y = 0; y < grey.rows; ++y)
        for (int x = 0; x < grey.cols; ++x)
            greySum[size_t(labels.at<int32_t>(y, x))] += grey.at<uint8_t>(y, x);
    int centred = 0;
    for (int part = 1; part < parts; ++part) {
        // Both sides number the parts in the same order, and the records have no entry for the
        // background: part 1 is record 0.
        const CountObjectRecord& o = objects[size_t(part - 1)];
        SCOPED_TRACE(part);
        const double area = stats.at<int32_t>(part, cv::CC_STAT_AREA);
        EXPECT_EQ(o.area, area);
        EXPECT_EQ(o.meanIntensity, greySum[size_t(part)] / area);
        const cv::Point2d centre(centroids.at<double>(part, 0), centroids.at<double>(part, 1));
        // The centroid of a ring or crescent can lie outside the part. The label then has to sit
        // somewhere else, and there is no reference position to compare.
        if (labels.at<int32_t>(cv::Point(int(centre.x), int(centre.y))) != part) continue;
        ++centred;
        EXPECT_EQ(o.x, float(centre.x));
        EXPECT_EQ(o.y, float(centre.y));
    }
    // Without this the position check could pass by skipping nearly every part.
    EXPECT_GT(centred, parts / 2);
}

TEST(Segmentation, OtsuDarkOnTheInvertedImageCountsTheSame) {
    // The greys are exchanged: objects of 40 on a background of 200, so the dark method must find
    // what the bright one finds in the usual picture.
    DibBuffer image = DibOf(BlobPicture(kBackground, kObject));
    SegmRun run(image.get());
    CountOptions limits;
    ApplyLimitTexts(limits);
    EXPECT_EQ(Count(run.context, image.get(), {Method(kSegmOtsuDark)}, limits), 8);
    EXPECT_EQ(Count(run.context, image.get(), {Method(kSegmOtsuDark)}, NoLimits()), 9);
}

TEST(Segmentation, OtsuThresholdEqualsTheReferenceAndAPlainLoopOnDeepSamples) {
    const cv::Mat picture = BlobPicture();
    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    std::vector<uint32_t> histogram(256, 0);
    // The histogram is filled from the same grey picture that OpenCV thresholds, so both work on
    // identical numbers.
    for (int y = 0; y < grey.rows; ++y)
        for (int x = 0; x < grey.cols; ++x)
            ++histogram[grey.at<uint8_t>(y, x)];
    cv::Mat ignored;
    EXPECT_EQ(pwx_otsu_threshold(histogram.data(), 256),
              int32_t(cv::threshold(grey, ignored, 0, 255, cv::THRESH_OTSU)));

    // Noisy 16-bit samples: the threshold maximises the between-class variance.
    std::mt19937 random(7);
    // Two overlapping hills of very different width, with roughly three dark samples to each
    // bright one, so the best threshold is not simply the middle.
    std::normal_distribution<double> dark(9000, 2500), bright(41000, 6000);
    std::vector<uint32_t> deep(65536, 0);
    for (int i = 0; i < 20000; ++i) {
        // A normal distribution has no ends; the clamp keeps a rare far value from indexing
        // outside the histogram.
        ++deep[size_t(std::clamp(int(dark(random)), 0, 65535))];
        if (i % 3 == 0) ++deep[size_t(std::clamp(int(bright(random)), 0, 65535))];
    }
    // The count and the weighted sum of all samples are needed first: the upper class is then what
    // remains after the lower one is taken off.
    double total = 0, sum = 0;
    for (int i = 0; i < 65536; ++i) {
        total += deep[size_t(i)];
        sum += double(i) * deep[size_t(i)];
    }
    int best = 0;
    double bestVariance = -1, w0 = 0, s0 = 0;
    // Stops before 65535, where the upper class would have nothing in it.
    for (int t = 0; t < 65535; ++t) {
        w0 += deep[size_t(t)];
        s0 += double(t) * deep[size_t(t)];
        // With one class empty its mean would be a division by zero.
        if (w0 == 0 || w0 == total) continue;
        const double m0 = s0 / w0, m1 = (sum - s0) / (total - w0);
        // This is the between-class variance without the constant factor 1 / total², which does
        // not move the maximum.
        const double variance = w0 * (total - w0) * (m0 - m1) * (m0 - m1);
        // A strict comparison keeps the lowest of several equally good thresholds, as happens
        // across empty bins; the library has to settle ties the same way.
        if (variance > bestVariance) {
            bestVariance = variance;
            best = t;
        }
    }
    EXPECT_EQ(pwx_otsu_threshold(deep.data(), 65536), best);
}

TEST(Segmentation, DeepColourImageCountsLikeItsEightBitTwin) {
    cv::Mat deep;
    // Multiplying by 257 maps 8 bits onto the full 16: 255 becomes 65535, 40 becomes 10280 and 200
    // becomes 51400.
    BlobPicture().convertTo(deep, CV_16UC3, 257);
    DibBuffer image = DibOf(deep);
    SegmRun run(image.get());
    ASSERT_NE(run.context, nullptr);
    CountOptions limits;
    ApplyLimitTexts(limits);
    EXPECT_EQ(Count(run.context, image.get(), {Method(kSegmOtsuBright)}, limits), 8);
}

TEST(Segmentation, WatershedPartsTouchingObjectsAndKeepsEachWhole) {
    const cv::Scalar object = cv::Scalar::all(kObject);
    // Each case draws on a fresh picture. The first three need a split, the last two must stay in
    // one piece.
    const struct {
        const char* what;
        std::function<void(cv::Mat&)> draw;
        int objects;
    } cases[] = {
        {"equal discs",
         [&](cv::Mat& p) {
             // The centres are 70 apart and the radii add up to 80, so the discs overlap in a
             // neck.
             cv::circle(p, {100, 100}, 40, object, cv::FILLED);
             cv::circle(p, {170, 100}, 40, object, cv::FILLED);
         },
         2},
        // A small disc's centre is far below the large one's: it still gets a seed of its own.
        {"small disc on a large one",
         [&](cv::Mat& p) {
             // The centres are 45 + 12 = 57 apart: the discs just touch, and the small one is
             // easily taken for a bump of the large one.
             cv::circle(p, {100, 100}, 45, object, cv::FILLED);
             cv::circle(p, {157, 100}, 12, object, cv::FILLED);
         },
         2},
        {"chain of three",
         [&](cv::Mat& p) {
             // Radii 20, 30 and 20 with centres 50 apart, so each disc touches the next.
             for (const int x : {40, 90, 140})
                 cv::circle(p, {x, 100}, x == 90 ? 30 : 20, object, cv::FILLED);
         },
         3},
        {"rod",
         [&](cv::Mat& p) {
             // A long slanted shape has a ridge of nearly equal depth instead of one peak; small
             // unevenness along it must not become several seeds.
             cv::ellipse(p, {150, 100}, {90, 12}, 30, 0, 360, object, cv::FILLED);
         },
         1},
        {"square", [&](cv::Mat& p) { p(cv::Rect(100, 50, 91, 91)).setTo(object); }, 1},
    };
    for (const auto& c : cases) {
        cv::Mat picture(200, 300, CV_8UC3, cv::Scalar::all(kBackground));
        c.draw(picture);
        DibBuffer image = DibOf(picture);
        SegmRun run(image.get());
        EXPECT_EQ(Count(run.context, image.get(), {Method(kSegmWatershed)}, NoLimits()), c.objects) << c.what;
    }
}

TEST(Segmentation, WatershedCountsEveryDiscOfAFieldOfTouchingPairs) {
    // Diagonal steps of the boundary between two discs must not let them join as one object.
    constexpr int kCell = 60, kColumns = 8, kRows = 6;
    cv::Mat picture(kRows * kCell, kColumns * kCell, CV_8UC3, cv::Scalar::all(kBackground));
    std::mt19937 random(5);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Radii run from 6 to 12. Each disc is moved sideways by the other one's radius, so
            // the centres are left + right apart and the two touch. A pair reaches at most 24
            // pixels from the middle of its 60-pixel cell and never meets its neighbours.
            const int left = 6 + int(random() % 7), right = 6 + int(random() % 7);
            const cv::Point centre(c * kCell + kCell / 2, r * kCell + kCell / 2);
            cv::circle(picture, {centre.x - right, centre.y}, left, cv::Scalar::all(kObject), cv::FILLED);
            cv::circle(picture, {centre.x + left, centre.y}, right, cv::Scalar::all(kObject), cv::FILLED);
        }
    DibBuffer image = DibOf(picture);
    SegmRun run(image.get());
    // Plain thresholding sees 48 objects, which proves that every pair really touches; only then
    // does the 96 of the watershed mean that it split them.
    EXPECT_EQ(Count(run.context, image.get(), {Method(kSegmOtsuBright)}, NoLimits()), kColumns * kRows);
    EXPECT_EQ(Count(run.context, image.get(), {Method(kSegmWatershed)}, NoLimits()), 2 * kColumns * kRows);
}

TEST(Segmentation, WatershedCountsEachDotOfAPictureWiderThan4096Pixels) {
    // 220 columns of 20 pixels make the picture 4400 pixels wide, with 660 dots of one pixel each.
    constexpr int kStep = 20, kColumns = 220, kRows = 3;
    cv::Mat picture(kRows * kStep, kColumns * kStep, CV_8UC3, cv::Scalar::all(kBackground));
    for (int y = kStep / 2; y < picture.rows; y += kStep)
        for (int x = kStep / 2; x < picture.cols; x += kStep)
            picture.at<cv::Vec3b>(y, x) = cv::Vec3b::all(kObject);
    DibBuffer image = DibOf(picture);
    SegmRun run(image.get());
    EXPECT_EQ(Count(run.context, image.get(), {Method(kSegmWatershed)}, NoLimits()), kColumns * kRows);
}

TEST(Segmentation, WatershedObjectsAtTheEdgeKeepTheirEdgePixels) {
    cv::Mat picture(100, 150, CV_8UC3, cv::Scalar::all(kBackground));
    // This one starts in column 0; the next is the same size and stands clear of the edges.
    picture(cv::Rect(0, 20, 30, 40)).setTo(cv::Scalar::all(kObject));
    picture(cv::Rect(60, 20, 30, 40)).setTo(cv::Scalar::all(kObject));
    DibBuffer image = DibOf(picture);
    SegmRun run(image.get());
    ASSERT_EQ(Count(run.context, image.get(), {Method(kSegmWatershed)}, NoLimits()), 2);
    // Both must have the full 1200 pixels. Losing the border column would leave the first with 29
    // x 40 = 1160.
    for (const CountObjectRecord& o : Results(run.context))
        EXPECT_EQ(o.area, 30.0 * 40.0);
    // Clean borders drops the one at the edge.
    SegmRun clean(image.get(), {0, 1, 0, 1});
    // The last of the four settings is the clean-borders switch. It belongs to the run, so a
    // second run is opened on the same image.
    EXPECT_EQ(Count(clean.context, image.get(), {Method(kSegmWatershed)}, NoLimits()), 1);
}

TEST(Segmentation, FirstMatchingCategoryWinsAndRangesAreInclusive) {
    cv::Mat picture(100, 100, CV_8UC3, cv::Scalar(0, 0, 0));
    // The two squares differ by one step of red, 100 and 101, right at the edge of the range used
    // below.
    picture(cv::Rect(10, 10, 20, 20)).setTo(cv::Scalar(10, 20, 100));  // B, G, R
    picture(cv::Rect(50, 50, 20, 20)).setTo(cv::Scalar(10, 20, 101));
    DibBuffer image = DibOf(picture);
    SegmRun run(image.get());
    SegmentParams rgb = Method(kSegmRgbHistogram);
    rgb.range = {90, 100, 20, 20, 10, 10};  // red 90..100, green 20, blue 10
    EXPECT_EQ(Count(run.context, image.get(), {rgb}, NoLimits()), 1);
    // Colour cube: including box minus excluding box.
    SegmentParams cube = Method(kSegmColorCube);
    // A box is the low and high bound of red, green and blue, then the flag that excludes. The
    // first box takes both squares, the second takes away exactly the colour with red 101.
    cube.ranges = {{90, 110, 0, 30, 0, 30, 0}, {101, 101, 20, 20, 10, 10, 1}};
    EXPECT_EQ(Count(run.context, image.get(), {cube}, NoLimits()), 1);
    // Without the excluding box the cube matches both squares, but the histogram category comes
    // first and has already claimed the one with red 100. That leaves one object for each.
    cube.ranges.pop_back();
    EXPECT_EQ(Count(run.context, image.get(), {rgb, cube}, NoLimits()), 2);
    const std::vector<CountObjectRecord> objects = Results(run.context);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].cls, 0);
    EXPECT_EQ(objects[1].cls, 1);
    // A switched-off category takes nothing, and the next one gets its pixels.
    rgb.enable = 0;
    EXPECT_EQ(Count(run.context, image.get(), {rgb, cube}, NoLimits()), 2);
    // The cube keeps number 1 even with category 0 switched off; the numbers are positions and do
    // not move up.
    EXPECT_EQ(Results(run.context)[0].cls, 1);
}

TEST(Segmentation, BadBlocksSegmentNothingAndReadNothingOutside) {
    DibBuffer image = DibOf(BlobPicture());
    SegmRun run(image.get());
    const SegmClassMethod method = BuildSegmClassMethod(Method(kSegmOtsuBright));
    const SegmClassFilter filter = BuildSegmClassFilter(0xFF, NoLimits(), 1);
    // A negative count or missing methods fail the call as a whole, with a negative code and no
    // objects left behind.
    EXPECT_LT(pwx_segm_pro(run.context, image.get(), -1, &method, &filter), 0);
    EXPECT_LT(pwx_segm_pro(run.context, image.get(), 1, nullptr, &filter), 0);
    EXPECT_EQ(Results(run.context).size(), 0u);
    SegmClassMethod cube = BuildSegmClassMethod(Method(kSegmColorCube));
    // A bad range list fails differently: the call goes through and the category just finds
    // nothing. The count of 3 is plausible in itself, but its pointer is null.
    for (int32_t count : {-1, 3, kSegmMaxRanges + 1}) {
        cube.rangeCount = count;
        cube.ranges = nullptr;
        EXPECT_EQ(pwx_segm_pro(run.context, image.get(), 1, &cube, &filter), 0) << count;
    }
    SegmClassMethod unknown = method;
    // A method number that stands for no method also gives zero objects, not an error.
    unknown.method = 9;
    EXPECT_EQ(pwx_segm_pro(run.context, image.get(), 1, &unknown, &filter), 0);
    // Other images are refused, and no run opens on grey ones.
    DibBuffer other = AllocateDib(10, 10, 24);
    // The run was opened on an 800 x 600 image, so a 10 x 10 one must not be read or painted with
    // its sizes.
    EXPECT_LT(pwx_segm_pro(run.context, other.get(), 1, &method, &filter), 0);
    DibBuffer grey = AllocateDib(10, 10, 8);
    EXPECT_EQ(pwx_segm_init(grey.get(), nullptr), nullptr);
    EXPECT_EQ(pwx_segm_result(nullptr, nullptr, nullptr), 0);
}

TEST(Segmentation, RecordedStartStepKeepsTheCountAndTheInputComesBack) {
    const cv::Mat picture = BlobPicture();
    DibBuffer image = DibOf(picture);
    // A second image from the same picture serves as the untouched copy. Its rows are 800 x 3 =
    // 2400 bytes, a multiple of four, so they have no padding that could differ in the comparison.
    const DibBuffer original = DibOf(picture);
    const size_t size = DibBlockSize(*DibHeader(image.get()));
    SegmRun run(image.get());
    // No points and a count of 0 record a step without a cut; 41 is the number it is found by
    // later.
    ASSERT_EQ(pwx_segm_split_add(run.context, image.get(), nullptr, 0, 41), 0);
    EXPECT_EQ(Count(run.context, image.get(), {Method(kSegmOtsuBright)}, NoLimits()), 9);
    // Shows that the overlay was really drawn; otherwise getting the input back below would prove
    // nothing.
    EXPECT_NE(std::memcmp(image.get(), original.get(), size), 0);
    // The start has no cuts: going back to it counts the same objects again.
    EXPECT_EQ(pwx_segm_split_uid(run.context, image.get(), 41), 0);
    EXPECT_EQ(Results(run.context).size(), 9u);
    // Puts the stored input over the overlay, byte for byte.
    pwx_segm_inimg(run.context, image.get());
    EXPECT_EQ(std::memcmp(image.get(), original.get(), size), 0);
    // A step that was never recorded is answered with an error.
    EXPECT_NE(pwx_segm_split_uid(run.context, image.get(), 42), 0);
    // Deleting the only category leaves no objects; the input shows again.
    EXPECT_EQ(Count(run.context, image.get(), {Method(kSegmOtsuBright)}, NoLimits()), 9);
    pwx_segm_del(run.context, image.get(), 0);
    EXPECT_EQ(Results(run.context).size(), 0u);
    EXPECT_EQ(std::memcmp(image.get(), original.get(), size), 0);
}

TEST(Segmentation, RegionAndPickPointsAreClippedToTheImage) {
    DibBuffer image = DibOf(BlobPicture());
    SegmRun run(image.get());
    EXPECT_EQ(Count(run.context, image.get(), {Method(kSegmOtsuBright)}, NoLimits()), 9);
    // Rows from the bottom: the top 200 rows hold five whole rectangles.
    EXPECT_NE(pwx_segm_roi(run.context, image.get(), -50, 400, 5000, 900), 0);
    double total = 0;
    // The corner at y = 900 is pulled back to the top edge, leaving rows 0 to 199 of the picture.
    // The fifth rectangle ends at row 149 and the sixth starts at row 200, just outside.
    EXPECT_EQ(Results(run.context, &total).size(), 5u);
    EXPECT_EQ(total, 800.0 * 200.0);
    // The -1 marks show whether the pick wrote anything at all.
    int32_t r = -1, g = -1, b = -1;
    // Column 800 is one past the last; such a pick leaves the results as they were.
    pwx_segm_pos(run.context, 1, 800, 0, 1, &r, &g, &b);
    EXPECT_EQ(r, -1);
    // Column 799 is the last one. The averaging square reaches over the corner here and must use
    // only the pixels that exist.
    pwx_segm_pos(run.context, 1, 799, 0, 2, &r, &g, &b);
    EXPECT_EQ(r, kBackground);
    // Rows are counted from the top for a pick, unlike for the region: (15, 15) lies in the first
    // rectangle, while the same row from the bottom would be background.
    pwx_segm_pos(run.context, 1, 15, 15, 0, &r, &g, &b);
    EXPECT_EQ(r, kObject);
}

TEST(Segmentation, HistogramsCountEachChannelAndStartAtTheirOtsuValues) {
    cv::Mat picture = BlobPicture();
    // The patch covers plain background only. It has 50 x 50 = 2500 pixels and is alone in having
    // red 255, green 0 and blue 0.
    picture(cv::Rect(0, 300, 50, 50)).setTo(cv::Scalar(0, 0, 255));  // a red patch
    DibBuffer image = DibOf(picture);
    SegmRun run(image.get());
    // One buffer holds three blocks of 256 counts, one after the other.
    std::vector<uint32_t> counts(3 * 256);
    int32_t starts[3] = {-1, -1, -1};
    ASSERT_EQ(pwx_segm_histogram_rgb(run.context, counts.data(), starts), 0);
    // Blocks: red, green, blue.
    EXPECT_EQ(counts[255], 2500u);
    // Bin 0 of the second block: no other pixel has a green of 0.
    EXPECT_EQ(counts[256 + 0], 2500u);
    std::vector<cv::Mat> planes;
    cv::split(picture, planes);
    cv::Mat ignored;
    // OpenCV splits into blue, green, red, while the starts are in the order red, green, blue; so
    // start 0 belongs to plane 2.
    EXPECT_EQ(starts[0], int32_t(cv::threshold(planes[2], ignored, 0, 255, cv::THRESH_OTSU)));
    EXPECT_EQ(starts[2], int32_t(cv::threshold(planes[0], ignored, 0, 255, cv::THRESH_OTSU)));
    ASSERT_EQ(pwx_segm_histogram_hsv(run.context, counts.data(), starts), 0);
    // Value block first: the red patch has value 255, the grey objects 200.
    EXPECT_EQ(counts[255], 2500u);
    // Without a run the histogram call reports -1 and does not touch the buffers.
    EXPECT_EQ(pwx_segm_histogram_rgb(nullptr, counts.data(), starts), -1);
}

TEST(Segmentation, SplitStrokeCutsTheObjectsItCrossesForEveryLaterCountOfItsStep) {
    const cv::Mat picture = BlobPicture();
    const int rows = picture.rows;
    // The same strokes are made on 24-bit and 48-bit images, since cutting must not depend on the
    // size of a sample.
    for (const bool deep : {false, true}) {
        cv::Mat source = picture;
        if (deep) picture.convertTo(source, CV_16UC3, 257);
        DibBuffer image = DibOf(source);
        SegmRun run(image.get());
        const auto count = [&] {
            return Count(run.context, image.get(), {Method(kSegmOtsuBright)}, NoLimits());
        };
        // A step without points comes first, so there is a state without cuts to go back to.
        ASSERT_EQ(pwx_segm_split_add(run.context, image.get(), nullptr, 0, 1), 0);
        ASSERT_EQ(count(), 9);
        // Diagonally across the 100 x 100 square at (100, 400), rows from the bottom: a diagonal cut must
        // still part what an 8-connected object would join across it.
        const int32_t diagonal[] = {95, rows - 1 - 395, 150, rows - 1 - 450, 205, rows - 1 - 505};
        // Adding a step brings the objects up to date at once; they are read on the next line
        // without another count.
        ASSERT_EQ(pwx_segm_split_add(run.context, image.get(), diagonal, 3, 2), 0);
        const std::vector<double> areas = AreasOf(Results(run.context));
        // The square falls into two parts, so nine objects become ten, and none of them has the
        // full 10000 pixels any more.
        ASSERT_EQ(areas.size(), 10u);
        EXPECT_EQ(std::count(areas.begin(), areas.end(), 10000.0), 0);
        // The cut shows: its pixels are the input again, the halves keep the overlay.
        if (!deep) {
            EXPECT_EQ(PixelOf(image.get(), 150, 450), cv::Vec3b::all(kObject));
            EXPECT_EQ(PixelOf(image.get(), 120, 470), cv::Vec3b(0, 0, 255));
        }
        // A stroke that ends inside an object leaves it whole; one down through the 80 x 60 rectangle at
        // (400, 200) parts it. A recount keeps the cuts.
        const int32_t inside[] = {440, rows - 1 - 190, 440, rows - 1 - 230};
        // The rectangle covers rows 200 to 259 and the stroke ends at row 230, so both sides still
        // hang together below it.
        ASSERT_EQ(pwx_segm_split_add(run.context, image.get(), inside, 2, 3), 0);
        EXPECT_EQ(Results(run.context).size(), 10u);
        // The same column, but from row 190 to row 270: above the rectangle and out again below
        // it.
        const int32_t across[] = {440, rows - 1 - 190, 440, rows - 1 - 270};
        ASSERT_EQ(pwx_segm_split_add(run.context, image.get(), across, 2, 4), 0);
        EXPECT_EQ(count(), 11);
        // Each step shows its own cuts and those before it.
        ASSERT_EQ(pwx_segm_split_uid(run.context, image.get(), 1), 0);
        EXPECT_EQ(Results(run.context).size(), 9u);
        ASSERT_EQ(pwx_segm_split_uid(run.context, image.get(), 2), 0);
        EXPECT_EQ(Results(run.context).size(), 10u);
        ASSERT_EQ(pwx_segm_split_uid(run.context, image.get(), 4), 0);
        EXPECT_EQ(Results(run.context).size(), 11u);
        // Removing a step takes its cut from the steps after it.
        pwx_segm_split_del(run.context, image.get(), 2);
        // The current step is still 4. Its own cut stays and the diagonal one of step 2 is gone:
        // 11 - 1 = 10.
        EXPECT_EQ(Results(run.context).size(), 10u);
        EXPECT_NE(pwx_segm_split_uid(run.context, image.get(), 2), 0);
        // Back at the start a new step replaces those after it: the removed cuts do not come back.
        ASSERT_EQ(pwx_segm_split_uid(run.context, image.get(), 1), 0);
        // Only the first point of the stroke is passed. It lies outside the square at (95, 395),
        // so step 5 cuts nothing and nine objects remain.
        ASSERT_EQ(pwx_segm_split_add(run.context, image.get(), diagonal, 1, 5), 0);
        EXPECT_EQ(Results(run.context).size(), 9u);
        // Step 4 came after the point that was returned to, so adding step 5 removed it.
        EXPECT_NE(pwx_segm_split_uid(run.context, image.get(), 4), 0);
        // Deleting a number that is not recorded changes nothing.
        pwx_segm_split_del(run.context, image.get(), 77);
        EXPECT_EQ(Results(run.context).size(), 9u);
    }
}

TEST(Segmentation, LineIsDrawnInTheSamplesOfTheImageRowsCountedFromTheBottom) {
    cv::Mat picture(40, 60, CV_8UC3, cv::Scalar::all(kObject));
    DibBuffer image = DibOf(picture);
    // Row 19 from the bottom is row 20 from the top in a picture 40 high. The blue value of 300 is
    // clamped to 255; cut to a byte it would be 44.
    pwx_line(image.get(), 5, 39 - 20, 50, 39 - 20, 0, 0, 300);
    EXPECT_EQ(PixelOf(image.get(), 30, 20), cv::Vec3b(255, 0, 0));
    // The row below and the column before the start are untouched: the line is one pixel wide and
    // starts exactly at x = 5.
    EXPECT_EQ(PixelOf(image.get(), 30, 21), cv::Vec3b::all(kObject));
    EXPECT_EQ(PixelOf(image.get(), 4, 20), cv::Vec3b::all(kObject));
    // Far outside and on images of other kinds nothing is written out of bounds.
    pwx_line(image.get(), -2147483647 - 1, 0, 2147483647, 2147483647, 0, 0, 0);
    DibBuffer grey = AllocateDib(10, 10, 8);
    pwx_line(grey.get(), 0, 0, 9, 9, 0, 0, 0);
    pwx_line(nullptr, 0, 0, 9, 9, 0, 0, 0);
}

// Isolated specks, one every other pixel in both directions: `columns` x `rows` of them.
cv::Mat SpeckPicture(int columns, int rows) {
    // Between two specks there is always one background pixel, so they do not touch even at the
    // corners, and the count is columns x rows.
    cv::Mat picture(2 * rows, 2 * columns, CV_8UC3, cv::Scalar::all(kBackground));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            picture.at<cv::Vec3b>(2 * y, 2 * x) = cv::Vec3b::all(kObject);
    return picture;
}

TEST(Segmentation, SpecksBeyondTheMostObjectsCountNothingAndSaySo) {
    // Exactly the most objects are counted; one row more is refused before any is measured.
    constexpr int kColumns = 400;
    // If the limit were no multiple of the columns, the division below would round down and the
    // full picture would stay under the limit instead of meeting it.
    static_assert(kSegmMaxObjects % kColumns == 0);
    constexpr int kRows = kSegmMaxObjects / kColumns;
    DibBuffer full = DibOf(SpeckPicture(kColumns, kRows));
    SegmRun fullRun(full.get());
    EXPECT_EQ(Count(fullRun.context, full.get(), {Method(kSegmOtsuBright)}, NoLimits()), kSegmMaxObjects);

    // One more row of specks puts the picture 400 objects over the limit.
    const cv::Mat picture = SpeckPicture(kColumns, kRows + 1);
    DibBuffer image = DibOf(picture);
    const DibBuffer original = DibOf(picture);
    SegmRun run(image.get());
    // The refusal has a code of its own, so callers can tell it from an empty result.
    EXPECT_EQ(Count(run.context, image.get(), {Method(kSegmOtsuBright)}, NoLimits()), kSegmTooManyObjects);
    EXPECT_TRUE(Results(run.context).empty());
    // Nothing is drawn over the input, and the preview of one category says the same.
    EXPECT_EQ(std::memcmp(image.get(), original.get(), DibBlockSize(*DibHeader(image.get()))), 0);
    const SegmClassMethod method = BuildSegmClassMethod(Method(kSegmOtsuBright));
    const SegmClassFilter filter = BuildSegmClassFilter(0xFF, NoLimits(), 1);
    EXPECT_EQ(pwx_segm_render(run.context, image.get(), &method, &filter), kSegmTooManyObjects);
    // Parts of several categories add up.
    SegmentParams darkRows = Method(kSegmRgbHistogram);
    // The range takes the background, which hangs together through the empty rows and columns as
    // one part. With the full number of specks in the first category, the sum is one over the
    // limit, though neither category is over it alone.
    darkRows.range = {0, kBackground, 0, kBackground, 0, kBackground};
    EXPECT_EQ(Count(fullRun.context, full.get(), {Method(kSegmOtsuBright), darkRows}, NoLimits()),
              kSegmTooManyObjects);
}

TEST(Segmentation, ExtremeRegionCornersAndAveragingStayWithinTheImage) {
    DibBuffer image = DibOf(BlobPicture());
    SegmRun run(image.get());
    EXPECT_EQ(Count(run.context, image.get(), {Method(kSegmOtsuBright)}, NoLimits()), 9);
    // The span between these two does not fit 32 signed bits, so the corners have to be clamped
    // before any width or height is taken from them.
    constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();
    // Corners may come in either order and give the same region. When both lie beyond the same
    // side, nothing of the image is left and the area is 0.
    const struct {
        int32_t x0, y0, x1, y1;
        double area;
    } corners[] = {
        {kLow, kLow, kHigh, kHigh, 800.0 * 600.0},
        {kHigh, kHigh, kLow, kLow, 800.0 * 600.0},
        {kLow, kLow, kLow, kLow, 0.0},
        {kHigh, kHigh, kHigh, kHigh, 0.0},
        {kLow, 400, kHigh, kHigh, 800.0 * 200.0},
    };
    for (const auto& c : corners) {
        pwx_segm_roi(run.context, image.get(), c.x0, c.y0, c.x1, c.y1);
        // Starts at a value that no region can have, so a total that was never written would be
        // noticed.
        double total = -1;
        Results(run.context, &total);
        EXPECT_EQ(total, c.area) << c.x0 << " " << c.y0 << " " << c.x1 << " " << c.y1;
    }
    int32_t r = -1, g = -1, b = -1;
    // The averaging reach is as large as its type allows: adding it to the position would
    // overflow, and the square has to be cut to the image.
    pwx_segm_pos(run.context, 1, 0, 0, kHigh, &r, &g, &b);
    // Any mean of the picture's pixels lies between its two greys; a sum that overflowed would
    // fall outside.
    EXPECT_GE(r, kBackground);
    EXPECT_LE(r, kObject);
}

namespace {

// A picture of 4000 x 3000 pixels with a dot every `step` pixels in both directions.
cv::Mat DotPicture(int step) {
    cv::Mat picture(3000, 4000, CV_8UC3, cv::Scalar::all(kBackground));
    for (int y = 0; y < picture.rows; y += step)
        for (int x = 0; x < picture.cols; x += step)
            picture.at<cv::Vec3b>(y, x) = cv::Vec3b::all(kObject);
    return picture;
}

// On Linux the value is in kilobytes. It is the highest use since the process began and never goes
// down, so it is only meaningful in a process that has done nothing large before.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// In a process of its own: counts 12 MP pictures of isolated dots, one of three million (refused as too
// many) and one of a few tens of thousands (counted, with the default area limit and without); the exit
// code says whether each outcome was right and the peak memory grew by less than 1 GB.
[[noreturn]] void CountDotsWithinTheBudget() {
    constexpr long kBudgetKilobytes = 1024 * 1024;
    // Separate codes tell a wrong count from too much memory when the death test prints how the
    // child ended.
    constexpr int kWrongCount = 2, kOverBudget = 3;
    // Taken first, so that the program itself and its libraries do not count against the budget.
    const long before = PeakKilobytes();
    {
        // A dot every two pixels makes 1500 x 2000 = 3,000,000 of them. The braces free this
        // picture and its run before the next one is built.
        DibBuffer image = DibOf(DotPicture(2));
        SegmRun run(image.get());
        if (Count(run.context, image.get(), {Method(kSegmOtsuBright)}, NoLimits()) != kSegmTooManyObjects)
            _exit(kWrongCount);
    }
    {
        constexpr int kStep = 20;
        DibBuffer image = DibOf(DotPicture(kStep));
        SegmRun run(image.get());
        // 150 x 200 = 30,000 dots, few enough to be counted.
        const int32_t dots = (3000 / kStep) * (4000 / kStep);
        CountOptions defaults;
        ApplyLimitTexts(defaults);
        // Each dot is one pixel, so the default minimum area of 10 leaves none, while without
        // limits both thresholding and the watershed must find them all.
        if (Count(run.context, image.get(), {Method(kSegmOtsuBright)}, NoLimits()) != dots ||
            Count(run.context, image.get(), {Method(kSegmOtsuBright)}, defaults) != 0 ||
            Count(run.context, image.get(), {Method(kSegmWatershed)}, NoLimits()) != dots)
            _exit(kWrongCount);
    }
    // Ends the child at once, without handing control back to the test framework, whose own
    // results would otherwise be reported twice.
    _exit(PeakKilobytes() - before < kBudgetKilobytes ? 0 : kOverBudget);
}

}  // namespace

TEST(Segmentation, CountingTwelveMegapixelsOfDotsStaysWithinAGigabyte) {
    // In this style the child starts the test program afresh instead of carrying on from a fork,
    // so the memory used by earlier tests is not in its peak.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CountDotsWithinTheBudget(), ::testing::ExitedWithCode(0), "");
}

TEST(Segmentation, PicturesBeyondTheMostPixelsAreRefusedBeforeAnyPixelIsRead) {
    // A header alone: a run that read the pixels would read outside it.
    BitmapInfoHeader header{};
    header.biSize = sizeof(header);
    header.biWidth = 8000;
    // The division gives the last height that fits the pixel limit at this width; one row more is
    // just beyond it.
    header.biHeight = int32_t(kSegmMaxPixels / header.biWidth) + 1;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = kBiRgb;
    const SegmGlobal settings{0, 1, 0, 0};
    EXPECT_EQ(pwx_segm_init(reinterpret_cast<const uint8_t*>(&header), &settings), nullptr);
    // A negative height marks a top-down image. The size must be judged without the sign, or a
    // picture this large would pass as a small one.
    header.biHeight = -header.biHeight;
    EXPECT_EQ(pwx_segm_init(reinterpret_cast<const uint8_t*>(&header), &settings), nullptr);
}
