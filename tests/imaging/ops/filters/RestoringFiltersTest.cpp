// RestoringFiltersTest.cpp - the processing component's own restoring and colour filters on small
// pictures whose right result is known: deinterlacing, Wiener and block-matching denoising, local
// colour correction, retinex and contrast-preserving decolorisation.
#include <gtest/gtest.h>

#include <cstdlib>

#include "FilterImages.h"
#include "platform/pixwork/Pixwork.h"

namespace {

// A grey picture: a dark left half and a bright right half with Gaussian noise of `sigma`.
cv::Mat NoisyEdge(int size, double sigma) {
    cv::Mat picture(size, size, CV_8UC1, cv::Scalar(60));
    picture(cv::Rect(size / 2, 0, size / 2, size)).setTo(190);
    // Signed 16-bit noise keeps its negative half; the sum is cut to 0..255 only when it is
    // written as 8 bits. The fixed seed gives the same picture on each run.
    cv::Mat noise(picture.size(), CV_16SC1);
    cv::RNG rng(11);
    rng.fill(noise, cv::RNG::NORMAL, 0, sigma);
    cv::Mat noisy;
    cv::add(picture, noise, noisy, cv::noArray(), CV_8UC1);
    return noisy;
}

// For size 64 this takes columns 4 to 25 and rows 4 to 59, clear of the borders and six columns
// short of the step at column 32, so that a blurred edge doesn't count as noise.
double FlatVariance(const cv::Mat& grey, int size) {
    cv::Scalar mean, deviation;
    cv::meanStdDev(grey(cv::Rect(4, 4, size / 2 - 10, size - 8)), mean, deviation);
    return deviation[0] * deviation[0];
}

// Mean step between the columns on each side of the edge.
double EdgeStep(const cv::Mat& grey, int size) {
    return cv::mean(grey.col(size / 2))[0] - cv::mean(grey.col(size / 2 - 1))[0];
}

}  // namespace

TEST(RestoringFilters, DeinterlaceInterpolatesTheOddRowsFromTheirNeighbours) {
    constexpr int kWidth = 12, kHeight = 10;
    for (int channels : {1, 3}) {
        cv::Mat picture(kHeight, kWidth, channels == 1 ? CV_8UC1 : CV_8UC3);
        cv::RNG rng(3);
        // The even rows form a smooth ramp and the odd ones random bytes, so traces of an odd row
        // in the result show up.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < channels; ++c)
                    picture.ptr(y)[x * channels + c] =
                        y % 2 == 0 ? uint8_t(4 * y + 2 * x + 10 * c) : uint8_t(rng.uniform(0, 256));
        MatDib dib(picture);
        ASSERT_EQ(pwx_deinterlace(dib.Get()), 0);
        const cv::Mat out = MatFromDib(dib);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth * channels; ++x) {
                // Odd rows become the mean of the rows above and below; the last row, 9, has none
                // below and repeats row 8. Samples of even rows are even numbers, so the mean is
                // exact: row 3, sample 0 is (8 + 16) / 2 = 12.
                const int even = y % 2 == 0 ? y : -1;
                const int expected = even >= 0         ? picture.ptr(y)[x]
                                     : y + 1 < kHeight ? (picture.ptr(y - 1)[x] + picture.ptr(y + 1)[x]) / 2
                                                       : picture.ptr(y - 1)[x];
                ASSERT_EQ(out.ptr(y)[x], expected)
                    << "row " << y << " sample " << x << " channels " << channels;
            }
    }
}

TEST(RestoringFilters, WienerAndBlockMatchingLowerNoiseOnFlatAreasAndKeepTheEdge) {
    constexpr int kSize = 64;
    const cv::Mat noisy = NoisyEdge(kSize, 12);
    const double before = FlatVariance(noisy, kSize);
    struct Case {
        const char* name;
        int32_t (*run)(uint8_t*);
    };
    const Case cases[] = {
        {"wiener", [](uint8_t* i) { return pwx_awf(i); }},
        {"block matching", [](uint8_t* i) { return pwx_bm3d(i, 4, 8, 17); }},
    };
    for (const Case& c : cases) {
        MatDib dib(noisy);
        ASSERT_EQ(c.run(dib.Get()), 0) << c.name;
        const cv::Mat out = MatFromDib(dib);
        // Sigma 12 is a variance of about 144, so the result has to fall below about 72. The clean
        // step is 130, and the next check lets smoothing take less than 30 of it.
        EXPECT_LT(FlatVariance(out, kSize), before / 2) << c.name;
        EXPECT_GT(EdgeStep(out, kSize), 100) << c.name;
    }
}

TEST(RestoringFilters, BlockMatchingTakesOnlyGreyImagesAndSoundWindows) {
    const cv::Mat noisy = NoisyEdge(32, 12);
    MatDib colour(BenchScene(32, 32));
    EXPECT_LT(pwx_bm3d(colour.Get(), 4, 8, 17), 0);
    MatDib grey(noisy);
    const auto before = grey.Bytes();
    EXPECT_LT(pwx_bm3d(grey.Get(), 4, 8, 8), 0);  // the search window must exceed the block
    // Here the window does exceed the block, so the refusal is for the block size 3.
    EXPECT_LT(pwx_bm3d(grey.Get(), 4, 3, 9), 0);
    EXPECT_EQ(pwx_bm3d(grey.Get(), 1, 8, 17), 0);  // strength 1 filters nothing
    // Covers the two refusals and the strength 1 call together: none of them may change a byte.
    EXPECT_EQ(grey.Bytes(), before);
    EXPECT_EQ(pwx_bm3d(grey.Get(), 2, 2, 16), 0);
    EXPECT_LT(pwx_bm3d(nullptr, 2, 8, 17), 0);
}

TEST(RestoringFilters, LocalColourCorrectionLiftsDarkAndLowersBrightSurroundings) {
    cv::Mat picture(40, 80, CV_8UC3, cv::Scalar(40, 40, 40));
    picture(cv::Rect(40, 0, 40, 40)).setTo(cv::Scalar(215, 215, 215));
    // Both points lie 35 columns from the border between the halves, each deep in its own
    // surrounding.
    const cv::Point dark(5, 20), bright(75, 20);
    int lifted[2], lowered[2];
    for (int strongest : {0, 1}) {
        MatDib dib(picture);
        // The setting runs backwards: 1 corrects more strongly than 100. Index 1 of the results
        // holds the strong run, index 0 the weak one.
        ASSERT_EQ(pwx_llc(dib.Get(), strongest ? 1 : 100), 0);
        const cv::Mat out = MatFromDib(dib);
        lifted[strongest] = out.at<cv::Vec3b>(dark)[1] - 40;
        lowered[strongest] = 215 - out.at<cv::Vec3b>(bright)[1];
        EXPECT_EQ(out.at<cv::Vec3b>(dark)[0], out.at<cv::Vec3b>(dark)[2]);
    }
    EXPECT_GT(lifted[1], 20);
    EXPECT_GT(lowered[1], 10);
    EXPECT_LT(lifted[0], lifted[1]);
    EXPECT_LT(lowered[0], lowered[1]);
    TestDib deep(8, 8, 48);
    EXPECT_LT(pwx_llc(deep.Get(), 50), 0);
}

TEST(RestoringFilters, RetinexSpreadsADullPictureAndKeepsGreysGrey) {
    cv::Mat dull(48, 48, CV_8UC3);
    // Levels run from 20 to 20 + 15 + 11 = 46, a spread of 26 that the filter has to widen past
    // 100.
    for (int y = 0; y < dull.rows; ++y)
        for (int x = 0; x < dull.cols; ++x)
            dull.at<cv::Vec3b>(y, x) = cv::Vec3b::all(uint8_t(20 + ((x / 6 + y / 6) % 2) * 15 + x / 4));
    MatDib dib(dull);
    ASSERT_EQ(pwx_amsr(dib.Get()), 0);
    const cv::Mat out = MatFromDib(dib);
    double low = 0, high = 0;
    // minMaxLoc takes single-channel data here, so the three channels are viewed as one wide
    // channel.
    cv::minMaxLoc(out.reshape(1), &low, &high);
    EXPECT_GT(high - low, 100);
    for (int y = 0; y < out.rows; ++y)
        for (int x = 0; x < out.cols; ++x) {
            const cv::Vec3b p = out.at<cv::Vec3b>(y, x);
            ASSERT_LE(std::abs(p[0] - p[2]), 1) << x << "," << y;
        }
}

TEST(RestoringFilters, DecolorizationKeepsContrastBetweenColoursOfEqualLuminance) {
    // Pure red and a green of the same luminance: an ordinary grey conversion makes them one grey.
    cv::Mat picture(40, 60, CV_8UC3, cv::Scalar(0, 0, 255));
    // 0.299 * 255 and 0.587 * 130 both come to about 76.
    picture(cv::Rect(30, 0, 30, 40)).setTo(cv::Scalar(0, 130, 0));
    const cv::Mat plain = Grey(picture);
    ASSERT_LE(std::abs(plain.at<uint8_t>(20, 10) - plain.at<uint8_t>(20, 50)), 1);

    MatDib dib(picture);
    const auto before = dib.Bytes();
    int32_t status = 0;
    uint8_t* grey = pwx_decolor(dib.Get(), &status);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dib.Bytes(), before);
    const BitmapInfoHeader& h = *DibHeader(grey);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biWidth, 60);
    EXPECT_EQ(int(h.biHeight), 40);
    // A view on the returned buffer, not a copy, so it must not be read after the free below. The
    // stride is passed along because DIB rows are padded to 4 bytes.
    const cv::Mat rows(h.biHeight, h.biWidth, CV_8UC3, DibPixels(grey), DibStride(h));
    for (int y = 0; y < rows.rows; ++y)
        for (int x = 0; x < rows.cols; ++x) {
            const cv::Vec3b p = rows.at<cv::Vec3b>(y, x);
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
        }
    EXPECT_GT(std::abs(int(rows.at<cv::Vec3b>(20, 10)[0]) - int(rows.at<cv::Vec3b>(20, 50)[0])), 20);
    std::free(grey);

    MatDib eight(plain);
    // Starts from 0, so the negative value checked below has to come from this call.
    status = 0;
    EXPECT_EQ(pwx_decolor(eight.Get(), &status), nullptr);
    EXPECT_LT(status, 0);
}
