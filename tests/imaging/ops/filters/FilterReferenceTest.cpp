// FilterReferenceTest.cpp - the bitmap filters on real and scene images beside their OpenCV counterparts.
#include <gtest/gtest.h>

#include "FilterImages.h"
#include "imaging/ops/filters/BuiltinKernels.h"
#include "imaging/ops/filters/DibConvolve.h"
#include "imaging/ops/filters/DibEdge.h"
#include "imaging/ops/filters/DibEnhance.h"
#include "imaging/ops/filters/DibMorphGrey.h"
#include "imaging/ops/filters/DibMorphology.h"

namespace {

// Each test runs on two scenes, in colour and in grey.
std::vector<std::pair<std::string, cv::Mat>> Images() {
    // Rows of the first scene are 200 or 600 bytes and need no padding; those of the second are
    // 333 or 999 bytes and do, which catches a filter that mistakes the width for the stride.
    const cv::Mat scene = BenchScene();
    const cv::Mat wide = BenchScene(333, 97);
    return {{"scene 24", scene}, {"scene 8", Grey(scene)}, {"wide 24", wide}, {"wide 8", Grey(wide)}};
}

// The pointer is followed unchecked, so the shape must be a valid element index.
const KernelEntry& Flat(int shape) {
    return *FlatElement(shape);
}
constexpr int kCrossElement = 3;
// Ranks are percentages from 0, the minimum, to 100, the maximum; 50 picks the middle value.
constexpr int kMedian = 50;

}  // namespace

TEST(FilterReference, GaussMatchesFilter2DInside) {
    const cv::Mat kernel = (cv::Mat_<float>(3, 3) << 1, 2, 1, 2, 4, 2, 1, 2, 1) / 16.0f;
    for (const auto& [name, mat] : Images()) {
        MatDib dib(mat);
        ASSERT_TRUE(DibConvolve(dib.Get(), *BuiltinKernel(KernelFamily::Gauss, 0), 1, 10)) << name;
        cv::Mat expected;
        cv::filter2D(mat, expected, -1, kernel);
        // OpenCV rounds to the nearest level while the convolution cuts the fraction off, hence
        // the tolerance of 1. The outer pixels are left out because the filter keeps its input
        // there and OpenCV extends the picture.
        EXPECT_LE(MaxDifferenceInside(MatFromDib(dib), expected, 1), 1) << name;
    }
}

TEST(FilterReference, MedianMatchesMedianBlurInside) {
    for (int window : {3, 5}) {
        for (const auto& [name, mat] : Images()) {
            MatDib dib(mat);
            ASSERT_TRUE(DibRankFilter(dib.Get(), window, 1, kMedian));
            cv::Mat expected;
            cv::medianBlur(mat, expected, window);
            // A median picks an existing sample, so nothing is rounded and the match must be
            // exact. The margin is the window's reach, 1 for a window of 3 and 2 for 5.
            EXPECT_EQ(MaxDifferenceInside(MatFromDib(dib), expected, window / 2), 0) << name << " " << window;
        }
    }
}

// Narrow pictures put the row ends of the median at every offset of its 16-byte blocks; the
// second pass must read the first one's result. The border band keeps its values.
TEST(FilterReference, MedianPassesMatchMedianBlurAtEveryNarrowWidth) {
    constexpr int kPasses = 2;
    cv::RNG rng(11);
    for (int window : {3, 5})
        for (int type : {CV_8UC1, CV_8UC3})
            for (int width = 1; width <= 40; ++width) {
                cv::Mat mat(9, width, type);
                rng.fill(mat, cv::RNG::UNIFORM, 0, 256);
                MatDib dib(mat);
                ASSERT_TRUE(DibRankFilter(dib.Get(), window, kPasses, kMedian));
                // The expected picture starts as the input, so its border band already holds the
                // values the filter must keep.
                cv::Mat expected = mat.clone();
                const int r = window / 2;
                // With a window of 5 a picture 4 pixels wide has no inner column: the loop is
                // skipped and the filter must leave the input unchanged. At width 5 exactly one
                // column is filtered.
                for (int pass = 0; pass < kPasses && width > 2 * r; ++pass) {
                    cv::Mat blurred;
                    cv::medianBlur(expected, blurred, window);
                    // Only the inside is copied back, so the second pass sees the original border,
                    // not the one OpenCV made from extended pixels.
                    const cv::Rect inside(r, r, width - 2 * r, mat.rows - 2 * r);
                    blurred(inside).copyTo(expected(inside));
                }
                EXPECT_EQ(MaxDifferenceInside(MatFromDib(dib), expected, 0), 0)
                    << window << " " << type << " " << width;
            }
}

// Rows of several thousand bytes are worked in pieces whose last one takes the rest of the row; noise
// puts a different median at every place.
TEST(FilterReference, MedianOfLongNoisyRowsMatchesMedianBlur) {
    cv::RNG rng(13);
    // The rows are 1501 * 3 = 4503 and 3333 bytes long, and five rows leave three inside the
    // border.
    for (const auto& [type, width] : {std::pair{CV_8UC3, 1501}, {CV_8UC1, 3333}}) {
        cv::Mat mat(5, width, type);
        rng.fill(mat, cv::RNG::UNIFORM, 0, 256);
        MatDib dib(mat);
        ASSERT_TRUE(DibRankFilter(dib.Get(), 3, 1, kMedian));
        cv::Mat expected;
        cv::medianBlur(mat, expected, 3);
        EXPECT_EQ(MaxDifferenceInside(MatFromDib(dib), expected, 1), 0) << type << " " << width;
    }
}

TEST(FilterReference, CrossErosionDilationAndSquareGradientMatchEverywhere) {
    const cv::Mat cross = cv::getStructuringElement(cv::MORPH_CROSS, {3, 3});
    const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, {3, 3});
    for (const auto& [name, mat] : Images()) {
        MatDib eroded(mat);
        MatDib dilated(mat);
        ASSERT_TRUE(DibErode(eroded.Get(), Flat(kCrossElement), 1));
        ASSERT_TRUE(DibDilate(dilated.Get(), Flat(kCrossElement), 1));
        cv::Mat expected;
        cv::erode(mat, expected, cross);
        // No margin is needed: OpenCV's default border for erosion and dilation never wins the
        // minimum or maximum, which equals skipping the taps outside the picture.
        EXPECT_EQ(MaxDifferenceInside(MatFromDib(eroded), expected, 0), 0) << name;
        cv::dilate(mat, expected, cross);
        EXPECT_EQ(MaxDifferenceInside(MatFromDib(dilated), expected, 0), 0) << name;
        // The gradient is for grey pictures only; it refuses colour.
        if (mat.channels() != 1) continue;
        MatDib gradient(mat);
        ASSERT_TRUE(DibMorphGradient(gradient.Get(), *GradientSquare(0)));
        cv::morphologyEx(mat, expected, cv::MORPH_GRADIENT, square);
        EXPECT_EQ(MaxDifferenceInside(MatFromDib(gradient), expected, 0), 0) << name;
    }
}

TEST(FilterReference, SobelMatchesTheMagnitudeInside) {
    for (const auto& [name, mat] : Images()) {
        MatDib dib(mat);
        ASSERT_TRUE(DibSobel(dib.Get()));
        cv::Mat gx;
        cv::Mat gy;
        // Float output keeps negative slopes and sums up to 4 * 255 = 1020, which 8 bits would
        // clip before the magnitude is taken.
        cv::Sobel(mat, gx, CV_32F, 1, 0);
        cv::Sobel(mat, gy, CV_32F, 0, 1);
        cv::Mat magnitude;
        cv::magnitude(gx.reshape(1), gy.reshape(1), magnitude);
        cv::Mat expected;
        // The conversion rounds and limits to 255, so slopes of 30 and 40 give 50 and a full step
        // gives 255. The comparison allows one level for rounding.
        magnitude.reshape(mat.channels()).convertTo(expected, CV_8U);
        EXPECT_LE(MaxDifferenceInside(MatFromDib(dib), expected, 1), 1) << name;
    }
}

TEST(FilterReference, DistanceMapMatchesDistanceTransform) {
    // Bright objects of every size on the scene, and blurred noise whose many small blobs tie often,
    // thresholded at half scale.
    cv::Mat speckle(300, 400, CV_8UC1);
    // The seed is fixed, so the same blobs come back on every run.
    cv::RNG(5).fill(speckle, cv::RNG::UNIFORM, 0, 256);
    cv::GaussianBlur(speckle, speckle, {0, 0}, 3);
    // Blurring pulls the noise towards its mean; stretching it back to 0 to 255 spreads the levels
    // around the threshold again.
    cv::normalize(speckle, speckle, 0, 255, cv::NORM_MINMAX);
    constexpr int kHalf = 50;
    constexpr int kInside = 30;
    for (const cv::Mat& grey : {Grey(BenchScene(400, 300)), speckle}) {
        MatDib dib(grey);
        ASSERT_TRUE(DibDistanceMap(dib.Get(), kHalf));
        // The threshold is 50 * 255 / 100 = 127 in whole numbers, and the comparison is strict:
        // 127 is background, 128 an object.
        cv::Mat objects = grey > kHalf * 255 / 100;
        cv::Mat distance;
        cv::distanceTransform(objects, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);
        cv::Mat expected(grey.size(), CV_8U);
        // The map stores ten times the whole distance, limited to 255: background 3 columns and 4
        // rows away gives 5 and so 50, and from 26 pixels on the sample stays at 255. The small
        // addition keeps a float just under a whole number from dropping a full step.
        for (int y = 0; y < grey.rows; ++y)
            for (int x = 0; x < grey.cols; ++x)
                expected.at<uint8_t>(y, x) =
                    uint8_t(std::min(255.0, 10 * std::floor(distance.at<float>(y, x) + 1e-4)));
        // Samples reach their limit at 26 pixels, so beyond a margin of 30 the picture's edge
        // cannot change a value, however either side treats it.
        EXPECT_EQ(MaxDifferenceInside(MatFromDib(dib), expected, kInside), 0);
    }
}

// OpenCV leaves the count of the darkest level out of its scale, which shifts the whole curve when
// that level is common. With a single such pixel the shift all but vanishes, and two levels of
// tolerance are enough.
TEST(FilterReference, EqualizeMatchesEqualizeHistWhenTheDarkestLevelIsRare) {
    for (const auto& [name, mat] : Images()) {
        if (mat.channels() != 1) continue;
        // The darkest level holds one pixel.
        cv::Mat rare = mat.clone();
        // The clone matters, since a plain copy of a matrix shares its pixels. If the darkest
        // level is 12, all pixels of 12 become 13, and then the top left one alone is set to 12;
        // the other order would raise that pixel as well.
        double darkest = 0;
        cv::minMaxLoc(rare, &darkest);
        rare.setTo(darkest + 1, rare == darkest);
        rare.at<uint8_t>(0, 0) = uint8_t(darkest);
        MatDib dib(rare);
        ASSERT_TRUE(DibEqualize(dib.Get()));
        cv::Mat expected;
        cv::equalizeHist(rare, expected);
        EXPECT_LE(MaxDifferenceInside(MatFromDib(dib), expected, 0), 2) << name;
    }
}
