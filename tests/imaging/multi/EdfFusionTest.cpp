// EdfFusionTest.cpp - tests that every focus-stacking method makes a focus series sharp everywhere,
// with the runner's progress, errors, cancellation, padded sizes and registration.
#include <fftw3.h>
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "imaging/multi/edf/EdfAlignment.h"
#include "imaging/multi/edf/EdfFft.h"
#include "imaging/multi/edf/EdfFftRows.h"
#include "imaging/multi/edf/EdfJobRunner.h"
#include "imaging/multi/edf/EdfPhaseMatch.h"
#include "imaging/multi/edf/EdfPyramid.h"
#include "imaging/multi/edf/EdfPyramidFusion.h"
#include "imaging/multi/edf/EdfSmoothing.h"
#include "imaging/multi/edf/EdfWorkerPool.h"
#include "imaging/multi/edf/FftFriendlySize.h"
#include "imaging/ops/ImageBands.h"
#include "platform/pixwork/Pixwork.h"
#include "tests/imaging/multi/FocusSeries.h"

namespace {

using namespace focus_series;

// What one job reported through its callback.
struct JobLog {
    std::vector<int32_t> progress;
    std::vector<int32_t> finals;  // 0 with a result, or the negative codes
    std::vector<intptr_t> values;
    size_t cancelAfter = 0;  // progress reports after which the job's run flag is cleared (0: never)
    std::atomic<int32_t>* run = nullptr;
};

void* Record(intptr_t value, uint32_t, uint32_t, uint64_t context, int32_t code) {
    auto& log = *reinterpret_cast<JobLog*>(context);
    if (code == kEdfImageLoaded) return nullptr;
    if (code < 0 || (code == 0 && value != 0)) {
        log.finals.push_back(code);
        log.values.push_back(value);
    } else if (code <= kEdfDone) {
        log.progress.push_back(code);
        if (log.progress.size() == log.cancelAfter) *log.run = 0;
    }
    return nullptr;
}

EdfParams Params(int32_t brightness, int32_t foreground, int32_t background) {
    return EdfParams{{brightness, foreground, background, 0, 0, 10}};
}

cv::Mat Fuse(const std::vector<cv::Mat>& slices, int32_t method, const EdfParams& params, JobLog& log) {
    std::vector<const void*> images;
    for (const cv::Mat& s : slices)
        images.push_back(s.data);
    cv::Mat result(slices[0].size(), CV_8UC3, cv::Scalar::all(0));
    std::atomic<int32_t> run{1};
    log.run = &run;
    RunEdfImageJob(images.data(), images.size(), slices[0].cols, slices[0].rows, result.data, method, params,
                   Record, uint64_t(&log), run);
    return result;
}

TEST(EdfFusion, EveryMethodMakesEveryBandOfAFocusSeriesSharp) {
    const cv::Mat sharp = TexturedPicture(1024, 768);
    const auto slices = Slices(sharp);
    const cv::Mat reference = LaplacianMaxFusion(slices);
    struct Case {
        int32_t method;
        double closeness;  // mean grey levels from the picture; 0: not compared (method 2 sharpens)
    };
    // Method 1 averages coefficients rounded to 8-bit units at every level, which costs it about
    // one grey level more than method 0.
    for (const Case c :
         {Case{kEdfMethodMaxFocus, 4.0}, Case{kEdfMethodWeighted, 5.0}, Case{kEdfMethodFft, 0}}) {
        SCOPED_TRACE(c.method);
        JobLog log;
        const cv::Mat fused = Fuse(slices, c.method, Params(100, 100, 100), log);
        ASSERT_EQ(log.finals, std::vector<int32_t>{0});
        EXPECT_GE(WorstBandSharpness(fused, sharp), 0.8);
        if (c.closeness == 0) continue;
        EXPECT_LE(MeanDifferenceAwayFromEdges(fused, sharp), c.closeness);
        EXPECT_LE(MeanDifferenceAwayFromEdges(fused, reference), c.closeness);
    }
}

TEST(EdfFusion, FftMethodKeepsTheDarkSideOfAStepBlack) {
    cv::Mat step(128, 128, CV_8UC3, cv::Scalar::all(0));
    step.colRange(64, 128).setTo(cv::Scalar::all(200));
    JobLog log;
    const cv::Mat fused = Fuse({step, step.clone()}, kEdfMethodFft, Params(0, 0, 0), log);
    ASSERT_EQ(log.finals, std::vector<int32_t>{0});
    double darkest, brightest;
    cv::minMaxLoc(fused.colRange(0, 62).reshape(1), &darkest, &brightest);
    EXPECT_EQ(brightest, 0.0);
}

TEST(EdfFusion, FftMethodFusesPicturesOfAFewPixels) {
    // Rows of whole four-byte words, as the method's row length assumes of these pictures; a single row
    // cannot be registered, so nothing is fused.
    for (const cv::Size size : {cv::Size(4, 1), cv::Size(4, 3), cv::Size(8, 2), cv::Size(12, 5)}) {
        SCOPED_TRACE(size);
        const cv::Mat picture = TexturedPicture(size.width, size.height);
        JobLog log;
        Fuse({picture, picture.clone()}, kEdfMethodFft, Params(0, 0, 0), log);
        EXPECT_EQ(log.finals, std::vector<int32_t>{size.height > 1 ? 0 : kEdfNotFused});
    }
}

TEST(EdfFusion, PaddedSizesAndPyramidLevels) {
    const std::pair<int32_t, int32_t> sizes[] = {{1, 8},       {8, 12},      {640, 672},
                                                 {1024, 1152}, {1280, 1344}, {1920, 2048},
                                                 {2592, 2688}, {4096, 4608}, {16381, 18432}};
    for (auto [n, padded] : sizes)
        EXPECT_EQ(FftFriendlySize(n), padded) << n;

    const EdfGeometry one = EdfGeometry::For(1, 1);
    EXPECT_EQ(one.paddedWidth, 8);
    EXPECT_LE(one.border, 3);
    const EdfGeometry square = EdfGeometry::For(1920, 1920);  // padded 2048
    EXPECT_EQ(square.last, 10);
    const int32_t squareWidths[] = {2052, 1028, 516, 260, 132, 68, 36, 20, 12, 8, 6, 6};
    for (int l = 0; l <= square.last + 1; ++l)
        EXPECT_EQ(square.w[l], squareWidths[l]) << l;
    const EdfGeometry wide = EdfGeometry::For(630, 630);  // padded 640
    const int32_t wideWidths[] = {644, 324, 164, 84, 44, 24, 14, 10, 8, 6};
    for (int l = 0; l <= wide.last; ++l)
        EXPECT_EQ(wide.w[l], wideWidths[l]) << l;
}

TEST(EdfFusion, FourImageJobReportsItsProgressAndOneResult) {
    const auto slices = Slices(TexturedPicture(256, 192));
    JobLog log;
    Fuse({slices.begin(), slices.begin() + 4}, kEdfMethodMaxFocus, Params(107, 125, 93), log);
    EXPECT_EQ(log.progress, (std::vector<int32_t>{2, 2, 6, 10, 14, 20, 20, 38, 57, 76, 100}));
    EXPECT_EQ(log.finals, std::vector<int32_t>{0});

    JobLog two;
    Fuse({slices[0], slices[1]}, kEdfMethodFft, Params(0, 0, 0), two);
    EXPECT_EQ(two.progress, (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70, 100}));
}

TEST(EdfFusion, JobsEndOnceWithTheirErrorOrCancellation) {
    const auto slices = Slices(TexturedPicture(256, 192));
    for (int32_t method : {kEdfMethodMaxFocus, kEdfMethodWeighted, kEdfMethodFft}) {
        SCOPED_TRACE(method);
        JobLog log;
        log.cancelAfter = 3;
        Fuse(slices, method, Params(100, 100, 100), log);
        EXPECT_EQ(log.finals, std::vector<int32_t>{kEdfCancelled});
    }
    JobLog single;
    Fuse({slices[0]}, kEdfMethodFft, Params(0, 0, 0), single);
    EXPECT_EQ(single.finals, std::vector<int32_t>{kEdfNotFused});

    for (int32_t method : {kEdfMethodMaxFocus, kEdfMethodFft}) {
        JobLog missing;
        const char* files[] = {"/nonexistent/first.bmp", "/nonexistent/second.bmp"};
        std::atomic<int32_t> run{1};
        RunEdfFileJob(reinterpret_cast<const void* const*>(files), 2, method, Params(0, 0, 0), Record,
                      uint64_t(&missing), run);
        EXPECT_EQ(missing.finals, std::vector<int32_t>{kEdfFileMissing});
        EXPECT_EQ(missing.values, std::vector<intptr_t>{0});
    }
}

TEST(EdfFusion, WeightedSumsStayInRangeAndKeepTheirMean) {
    for (int32_t coefficient : {-4080, 4080}) {
        int32_t sum = 0, weights = 0;
        for (int i = 0; i < 200; ++i)
            AccumulateEdfSample(sum, weights, 65025, coefficient);
        EXPECT_EQ(sum / weights, coefficient / 16);
    }
}

TEST(EdfFusion, PhaseMatchMovesImagesBackAsTheComponentsMatcherDoes) {
    // The larger picture is matched in row bands.
    for (const cv::Size size : {cv::Size(256, 192), cv::Size(1280, 960)}) {
        const cv::Mat still = TexturedPicture(size.width, size.height);
        EdfPhaseMatch match;
        ASSERT_TRUE(match.Setup(still.data, still.cols, still.rows, still.step));
        for (const cv::Point2d shift :
             {cv::Point2d(0, 0), cv::Point2d(3.3, -2.7), cv::Point2d(0.4, 0.2), cv::Point2d(-11.6, 7.25)}) {
            SCOPED_TRACE(testing::Message() << size << " " << shift);
            cv::Mat moved;
            const cv::Mat by = (cv::Mat_<double>(2, 3) << 1, 0, shift.x, 0, 1, shift.y);
            cv::warpAffine(still, moved, by, still.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
            cv::Mat copy(moved.size(), CV_8UC3), theirs = moved.clone();
            const uint8_t* registered = match.Align(moved.data, copy.data);
            ASSERT_NE(registered, nullptr);
            // Only an image left as it is stands for its copy.
            EXPECT_EQ(registered == moved.data, shift == cv::Point2d(0, 0));
            const cv::Mat ours = registered == moved.data ? moved : copy;
            ASSERT_EQ(pwx_matcher(theirs.data, still.data, still.cols, still.rows), 0);
            cv::Mat difference;
            cv::absdiff(ours, theirs, difference);
            double worst;
            cv::minMaxLoc(difference.reshape(1), nullptr, &worst);
            EXPECT_LE(worst, 1.0);
        }
    }
    // An odd size: the zero shift sits at the centre cell, so an unmoved image stays as it is.
    const cv::Mat odd = TexturedPicture(252, 191);
    EdfPhaseMatch oddMatch;
    ASSERT_TRUE(oddMatch.Setup(odd.data, odd.cols, odd.rows, odd.step));
    cv::Mat copy(odd.size(), CV_8UC3);
    EXPECT_EQ(oddMatch.Align(odd.data, copy.data), odd.data);
}

TEST(EdfFusion, ShiftScaleAlignmentRecoversAShiftExactly) {
    const cv::Mat still = TexturedPicture(256, 192);
    cv::Mat moved;
    const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, 7, 0, 1, -5);
    cv::warpAffine(still, moved, shift, still.size(), cv::INTER_NEAREST, cv::BORDER_REPLICATE);
    const EdfGeometry g = EdfGeometry::For(256, 192);
    std::vector<EdfImagePlane> planes(2);
    StoreEdfImagePlane(g, still.data, planes[0]);
    StoreEdfImagePlane(g, moved.data, planes[1]);
    std::atomic<int32_t> run{1};
    EdfWorkerPool inlineOnly;
    const std::vector<EdfStep> steps = AlignEdfShiftScale(g, planes, inlineOnly, run);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].dx, -7);
    EXPECT_EQ(steps[1].dy, 5);
    EXPECT_EQ(steps[1].scale, 1.0f);
    // Image 0 now lies where image 1 does (the last image's geometry).
    double difference = 0;
    int samples = 0;
    for (int32_t r = g.border + 16; r < g.border + 192 - 16; ++r)
        for (int32_t c = g.border + 16; c < g.border + 256 - 16; ++c) {
            const uint32_t a = planes[0][size_t(r) * g.paddedWidth + c],
                           b = planes[1][size_t(r) * g.paddedWidth + c];
            for (int k = 0; k < 3; ++k)
                difference += std::abs(int(a >> (8 * k) & 0xFF) - int(b >> (8 * k) & 0xFF));
            samples += 3;
        }
    EXPECT_LE(difference / samples, 1.0);
}

// Mean absolute difference of the planes' colours inside the image, `margin` cells in from its edge.
double PlaneDifference(const EdfGeometry& g, const EdfImagePlane& a, const EdfImagePlane& b, int32_t margin) {
    double difference = 0;
    int samples = 0;
    for (int32_t r = g.border + margin; r < g.border + g.height - margin; ++r)
        for (int32_t c = g.border + margin; c < g.border + g.width - margin; ++c) {
            const uint32_t x = a[size_t(r) * g.paddedWidth + c], y = b[size_t(r) * g.paddedWidth + c];
            for (int k = 0; k < 3; ++k)
                difference += std::abs(int(x >> (8 * k) & 0xFF) - int(y >> (8 * k) & 0xFF));
            samples += 3;
        }
    return difference / samples;
}

TEST(EdfFusion, RotationAlignmentTurnsEveryFrameBackOntoTheLast) {
    constexpr int kWidth = 512, kHeight = 384, kMargin = 32;
    constexpr int32_t kMaxAngleTenths = 30;
    constexpr double kDegree = 3.14159265358979 / 180;
    // Frames turned by 2.5 and 1.5 degrees (and shifted a little) about the picture's centre; the
    // last is the scene as it is.
    const double turns[] = {2.5, 1.5, 0.0};
    cv::Mat scene;
    cv::GaussianBlur(TexturedPicture(kWidth, kHeight), scene, cv::Size(), 1.5);
    const EdfGeometry g = EdfGeometry::For(kWidth, kHeight);
    std::vector<EdfImagePlane> planes(3);
    for (size_t i = 0; i < 3; ++i) {
        cv::Mat turned;
        cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(kWidth / 2.0f, kHeight / 2.0f), turns[i], 1.0);
        m.at<double>(0, 2) += double(i == 0) * 3;
        cv::warpAffine(scene, turned, m, scene.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        StoreEdfImagePlane(g, turned.data, planes[i]);
    }
    const std::vector<EdfImagePlane> unaligned = planes;
    std::atomic<int32_t> run{1};
    EdfWorkerPool inlineOnly;
    const std::vector<EdfStep> steps = AlignEdfRotation(g, planes, kMaxAngleTenths, inlineOnly, run);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NEAR(std::abs(steps[1].angle), 1.0 * kDegree, 0.2 * kDegree);
    EXPECT_NEAR(std::abs(steps[2].angle), 1.5 * kDegree, 0.2 * kDegree);
    EXPECT_EQ(planes[2], unaligned[2]);  // the last frame is the geometry every other one takes
    for (size_t i = 0; i < 2; ++i) {
        const double before = PlaneDifference(g, unaligned[i], unaligned[2], kMargin);
        const double after = PlaneDifference(g, planes[i], planes[2], kMargin);
        EXPECT_LE(after, 4.0) << "frame " << i;
        EXPECT_LE(after * 3, before) << "frame " << i;
    }
}

TEST(EdfFusion, JobsGetTwoOrFourWorkersOnlyWhenLargeEnough) {
    struct Case {
        size_t images;
        int32_t side, padded;
        unsigned processors;
        int workers;
    };
    const Case cases[] = {
        {4, 2048, 2304, 8, 4},  // five shares of 4194304 cells
        {4, 1024, 1152, 8, 0},  // one share
        {3, 2048, 2304, 8, 0},  // too few images
        {5, 2048, 2304, 3, 2},  // three processors give an even two
        {4, 2048, 2304, 1, 0},  // one processor
        {40, 100, 112, 8, 0},   // many small images
    };
    for (const Case& c : cases)
        EXPECT_EQ(EdfWorkersFor(c.images, c.side, c.side, c.padded, c.padded, c.processors), c.workers)
            << c.images << " images of " << c.side << " on " << c.processors;
    EXPECT_EQ(EdfWorkerPool(3).count(), 2);  // an odd worker is left out
    EXPECT_EQ(EdfWorkerPool(1).count(), 0);
    EdfWorkerPool none;
    int calls = 0;
    none.Run([&](int k, int n) { calls += k == 0 && n == 1; });
    EXPECT_EQ(calls, 1);
}

TEST(EdfFusion, EveryShareOfEveryTaskRunsOnceWhoeverTakesIt) {
    // Many short tasks back to back, as a job hands them out: a worker late for one task finds its shares
    // taken and must not run a share of the next twice or as the wrong task's.
    constexpr int kTasks = 20000;
    EdfWorkerPool four(4);
    ASSERT_EQ(four.count(), 4);
    std::vector<int> runs(size_t(kTasks) * 4, 0);
    for (int t = 0; t < kTasks; ++t)
        four.Run([&, t](int k, int n) {
            ASSERT_EQ(n, 4);
            ++runs[size_t(t) * 4 + size_t(k)];
        });
    EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), int64_t(runs.size()));
}

TEST(EdfFusion, JobsOnWorkersGiveTheSameImageAsOneThread) {
    const auto slices = Slices(TexturedPicture(320, 240));
    std::vector<const uint8_t*> images;
    for (const cv::Mat& slice : slices)
        images.push_back(slice.data);
    constexpr int32_t kShiftScale = 1 << kEdfAlignShift, kRotation = 2 << kEdfAlignShift;
    for (const int32_t jobWord :
         {kEdfMethodMaxFocus, kEdfMethodWeighted | kShiftScale, kEdfMethodMaxFocus | kRotation}) {
        SCOPED_TRACE(jobWord);
        std::vector<cv::Mat> fused;
        for (const int workers : {0, 2, 4}) {
            JobLog log;
            std::atomic<int32_t> run{1};
            log.run = &run;
            fused.emplace_back(240, 320, CV_8UC3, cv::Scalar::all(0));
            RunEdfPyramidImageJob(images, 320, 240, fused.back().data, jobWord, Params(100, 100, 100), Record,
                                  uint64_t(&log), run, workers);
            ASSERT_EQ(log.finals, std::vector<int32_t>{0});
        }
        EXPECT_EQ(cv::norm(fused[0], fused[1], cv::NORM_INF), 0);
        EXPECT_EQ(cv::norm(fused[0], fused[2], cv::NORM_INF), 0);
    }
}

TEST(EdfFusion, FftMethodGivesTheSameImageInBandsAsOnOneThread) {
    // Large enough for every pass to run in bands; the job started from inside a band runs them inline.
    const auto all = Slices(TexturedPicture(1280, 840));
    const std::vector<cv::Mat> slices(all.begin(), all.begin() + 2);
    JobLog banded, inlined;
    const cv::Mat fused = Fuse(slices, kEdfMethodFft, Params(0, 0, 0), banded);
    cv::Mat alone;
    ForImageBands(2, kImageBandMinPixels, [&](int band, int, int) {
        if (band == 0) alone = Fuse(slices, kEdfMethodFft, Params(0, 0, 0), inlined);
    });
    ASSERT_EQ(banded.finals, std::vector<int32_t>{0});
    ASSERT_EQ(inlined.finals, std::vector<int32_t>{0});
    EXPECT_EQ(cv::norm(fused, alone, cv::NORM_INF), 0);
}

// Method 2 one image at a time from its steps: each image registered, sharpened, its measure taken and
// smoothed five times by single passes, then added to the sums; the means sharpened.
cv::Mat FusedStepByStep(const std::vector<cv::Mat>& slices) {
    const int w = slices[0].cols, h = slices[0].rows;
    const size_t cells = size_t(w) * size_t(h);
    const EdfFftRows rows = EdfFftRowsForProcessor();
    std::atomic<int32_t> run{1};
    EdfFft fft(run);
    EdfPhaseMatch matcher;
    EXPECT_EQ(fft.Setup(w, h), 0);
    EXPECT_EQ(fft.BuildFilter(), 0);
    EXPECT_TRUE(matcher.Setup(slices[0].data, w, h, slices[0].step));
    EdfMeasures measure(cells), next(cells);
    std::vector<int32_t> weights(cells, 0);
    std::vector<std::vector<float>> sums(3, std::vector<float>(cells, 0.0f));  // red, green, blue
    const auto tone = [](int v) { return v < 192 ? v : v - (v - 184) / 8; };
    for (const cv::Mat& slice : slices) {
        cv::Mat image = slice;
        if (slice.data != slices[0].data) {
            cv::Mat copy(slice.size(), CV_8UC3);
            const uint8_t* registered = matcher.Align(slice.data, copy.data);
            EXPECT_NE(registered, nullptr);
            if (registered == copy.data) image = copy;
        }
        EXPECT_EQ(fft.LoadImage(image.data, image.step), 0);
        EXPECT_EQ(fft.ApplyFilter(), 0);
        cv::Mat sharpenedImage(image.size(), CV_8UC3);
        EXPECT_EQ(fft.StoreImage(sharpenedImage.data, sharpenedImage.step), 0);
        for (int y = 0; y < h; ++y) {
            const uint8_t* original = image.ptr(y);
            const uint8_t* sharpened = sharpenedImage.ptr(y);
            for (int x = 0; x < w; ++x) {
                int32_t sum = 0;
                for (int c = 0; c < 3; ++c) {
                    const int32_t o = original[3 * x + c], d = o - sharpened[3 * x + c], m = d * (d - o / 64);
                    sum += m >= 4 ? m : 0;
                }
                measure[size_t(y) * size_t(w) + size_t(x)] = sum;
            }
        }
        for (int pass = 0; pass < kEdfSmoothingPasses; ++pass)
            SmoothEdfMeasuresOnce(rows, measure, next, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                const int32_t weight = std::max(measure[i], 1);
                weights[i] += weight;
                for (int p = 0; p < 3; ++p)
                    sums[size_t(p)][i] += float(weight * tone(image.at<cv::Vec3b>(y, x)[2 - p]));
            }
    }
    EXPECT_EQ(fft.TransformPlanes([&](int y, float* const* means) {
        for (int p = 0; p < 3; ++p)
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                means[p][x] = sums[size_t(p)][i] / float(weights[i]);
            }
    }),
              0);
    EXPECT_EQ(fft.ApplyFilter(), 0);
    cv::Mat fused(slices[0].size(), CV_8UC3);
    EXPECT_EQ(fft.StoreImage(fused.data, fused.step), 0);
    return fused;
}

TEST(EdfFusion, FftMethodGivesTheImageOfItsStepsOneImageAtATime) {
    // Brightened past the tone curve's knee; stacks of two and three images, so that images go to the sums
    // in pairs and one is left for the means.
    std::vector<cv::Mat> slices;
    for (const cv::Mat& slice : Slices(TexturedPicture(320, 240))) {
        cv::Mat bright;
        slice.convertTo(bright, -1, 1.35);
        slices.push_back(bright);
    }
    // A stack of four whose last three are moved: registered copies, one waiting while the next is made.
    std::vector<cv::Mat> moved(slices.begin(), slices.begin() + 4);
    for (size_t i = 1; i < moved.size(); ++i) {
        const cv::Mat by = (cv::Mat_<double>(2, 3) << 1, 0, 1.5 * double(i), 0, 1, -0.7 * double(i));
        cv::warpAffine(slices[i], moved[i], by, slices[i].size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    }
    for (const auto& stack : {std::vector<cv::Mat>(slices.begin(), slices.begin() + 2),
                              std::vector<cv::Mat>(slices.begin(), slices.begin() + 3), moved}) {
        SCOPED_TRACE(stack.size());
        JobLog log;
        const cv::Mat fused = Fuse(stack, kEdfMethodFft, Params(0, 0, 0), log);
        ASSERT_EQ(log.finals, std::vector<int32_t>{0});
        EXPECT_EQ(cv::norm(fused, FusedStepByStep(stack), cv::NORM_INF), 0);
    }
}

// The sharpening of every colour as whole-picture FFTW transforms would make it: forward, each cell times the
// radial filter over its value at cell 0, back, scaled, rounded and clamped.
cv::Mat SharpenedByWholeTransforms(const cv::Mat& picture) {
    const int w = picture.cols, h = picture.rows, columns = w / 2 + 1;
    std::vector<float> filter(size_t(columns) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < columns; ++x) {
            const float u = 1.0f - 2.0f * float(x) / float(w), v = 1.0f - 2.0f * float(y) / float(h);
            const float r = std::clamp(float(std::sqrt(u * u + v * v) / 1.4142135) - 0.65f, 0.0f, 1.0f);
            filter[size_t(y) * size_t(columns) + size_t(x)] =
                1.0f + std::sin(float(double(r) * CV_PI / 2 - CV_PI));
        }
    float* plane = fftwf_alloc_real(size_t(w) * size_t(h));
    fftwf_complex* spectrum = fftwf_alloc_complex(filter.size());
    const fftwf_plan forward = fftwf_plan_dft_r2c_2d(h, w, plane, spectrum, FFTW_ESTIMATE);
    const fftwf_plan backward = fftwf_plan_dft_c2r_2d(h, w, spectrum, plane, FFTW_ESTIMATE);
    cv::Mat sharpened(picture.size(), CV_8UC3);
    for (int c = 0; c < 3; ++c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                plane[size_t(y) * size_t(w) + size_t(x)] = picture.at<cv::Vec3b>(y, x)[c];
        fftwf_execute(forward);
        for (size_t i = 0; i < filter.size(); ++i)
            for (float& part : spectrum[i])
                part *= filter[i] / filter[0];
        fftwf_execute(backward);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                sharpened.at<cv::Vec3b>(y, x)[c] = uint8_t(
                    std::clamp(plane[size_t(y) * size_t(w) + size_t(x)] / float(w * h) + 0.5f, 0.0f, 255.0f));
    }
    fftwf_destroy_plan(forward);
    fftwf_destroy_plan(backward);
    fftwf_free(plane);
    fftwf_free(spectrum);
    return sharpened;
}

TEST(EdfFusion, FftSharpeningMatchesWholePictureTransforms) {
    // Column counts that leave a partial block, heights that leave a partial row group, one size in bands;
    // odd widths, transformed as complex rows, one (333 = 9 x 37) and a height (830 = 10 x 83) with a prime
    // factor left to FFTW; pictures of a pixel or a few, too small to sharpen.
    for (const cv::Size size :
         {cv::Size(332, 250), cv::Size(36, 9), cv::Size(1284, 830), cv::Size(45, 30), cv::Size(333, 250),
          cv::Size(2, 3), cv::Size(1, 1), cv::Size(5, 1), cv::Size(1, 6)}) {
        SCOPED_TRACE(size);
        const cv::Mat picture = TexturedPicture(size.width, size.height);
        std::atomic<int32_t> run{1};
        EdfFft fft(run);
        ASSERT_EQ(fft.Setup(size.width, size.height), 0);
        ASSERT_EQ(fft.BuildFilter(), 0);
        cv::Mat ours(size, CV_8UC3);
        ASSERT_EQ(fft.LoadImage(picture.data, picture.step), 0);
        ASSERT_EQ(fft.ApplyFilter(), 0);
        ASSERT_EQ(fft.StoreImage(ours.data, ours.step), 0);
        const cv::Mat whole = SharpenedByWholeTransforms(picture);
        // Both round the same values summed in another order: a byte may land one level apart.
        EXPECT_LE(cv::norm(ours, whole, cv::NORM_INF), 1.0);
        cv::Mat differs;
        cv::compare(ours.reshape(1), whole.reshape(1), differs, cv::CMP_NE);
        EXPECT_LE(cv::countNonZero(differs), int(ours.total()) * 3 / 1000);
        if (size.area() > 100) {
            EXPECT_GT(cv::norm(ours, picture, cv::NORM_INF), 10.0);  // it did sharpen
        }
        run = 0;
        EXPECT_EQ(fft.ApplyFilter(), kEdfCancelled);
    }
}

TEST(EdfFusion, MatcherUndoesAShiftAndEntropyFindsTheRichestImage) {
    const cv::Mat reference = TexturedPicture(256, 192);
    cv::Mat moved;
    const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, 5, 0, 1, 3);
    cv::warpAffine(reference, moved, shift, reference.size(), cv::INTER_NEAREST, cv::BORDER_REPLICATE);
    ASSERT_GE(pwx_matcher(moved.data, reference.data, reference.cols, reference.rows), 0);
    cv::Mat difference;
    cv::absdiff(moved(cv::Rect(16, 16, 224, 160)), reference(cv::Rect(16, 16, 224, 160)), difference);
    EXPECT_LE(cv::mean(difference.reshape(1))[0], 2.0);

    const cv::Mat flat(192, 256, CV_8UC3, cv::Scalar::all(90));
    const uint8_t* images[] = {flat.data, reference.data, flat.data};
    EXPECT_EQ(pwx_entropy(images, 3, 256, 192), 1);
    // The images' entropies are worked out side by side: of equal ones the first still wins, wherever it is.
    const uint8_t* tied[] = {flat.data, flat.data, reference.data, flat.data,     reference.data,
                             flat.data, flat.data, flat.data,      reference.data};
    EXPECT_EQ(pwx_entropy(tied, 9, 256, 192), 2);
    const uint8_t* last[] = {flat.data, flat.data, flat.data,     flat.data,
                             flat.data, flat.data, reference.data};
    EXPECT_EQ(pwx_entropy(last, 7, 256, 192), 6);
}

}  // namespace
