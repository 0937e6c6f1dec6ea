// EdfTranslateTest.cpp - the focus stack's bilinear translation against the processing component's.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <cmath>
#include <limits>
#include <vector>

#include "imaging/multi/edf/EdfTranslate.h"
#include "platform/pixwork/Pixwork.h"
#include "tests/imaging/multi/FocusSeries.h"

using namespace focus_series;

namespace {

// The picture in 24-bit rows padded to four bytes, as the component and the engine keep images.
cv::Mat Padded(const cv::Mat& picture, std::vector<uint8_t>& store) {
    const size_t step = (size_t(picture.cols) * 3 + 3) / 4 * 4;
    store.assign(step * size_t(picture.rows), 0);
    cv::Mat rows(picture.rows, picture.cols, CV_8UC3, store.data(), step);
    picture.copyTo(rows);
    return rows;
}

}  // namespace

TEST(EdfTranslate, MovesEveryByteAsTheComponentsTranslationDoes) {
    // Row lengths padded and not, shifts of whole pixels, of 1/32 steps and between them (rounded to the
    // nearest step, halves included), both ways, past the borders and past the whole image.
    for (const cv::Size size : {cv::Size(256, 192), cv::Size(37, 21), cv::Size(2, 2)}) {
        std::vector<uint8_t> source, theirStore, ourStore;
        const cv::Mat picture = Padded(TexturedPicture(size.width, size.height), source);
        for (const cv::Point2d shift :
             {cv::Point2d(0, 0), cv::Point2d(3, -2), cv::Point2d(0.4, 0.2), cv::Point2d(-11.6, 7.25),
              cv::Point2d(1.0 / 64, -3.0 / 64), cv::Point2d(0.999, -0.999), cv::Point2d(-40.3, 60.7),
              cv::Point2d(1e6, -1e6)}) {
            SCOPED_TRACE(testing::Message() << size << " " << shift);
            cv::Mat theirs = Padded(picture, theirStore), ours = Padded(picture, ourStore);
            ours.setTo(cv::Scalar::all(7));
            ASSERT_EQ(pwx_shift(theirs.data, size.width, size.height, shift.x, shift.y), 0);
            ASSERT_TRUE(TranslateEdfImage(picture.data, ours.data, size.width, size.height, picture.step,
                                          shift.x, shift.y));
            EXPECT_EQ(cv::norm(ours, theirs, cv::NORM_INF), 0.0);
        }
    }
    const cv::Mat one = TexturedPicture(8, 8);
    cv::Mat out = one.clone();
    EXPECT_FALSE(TranslateEdfImage(one.data, out.data, 8, 8, one.step, std::nan(""), 0));
    EXPECT_FALSE(
        TranslateEdfImage(one.data, out.data, 8, 8, one.step, 0, std::numeric_limits<double>::infinity()));
}
