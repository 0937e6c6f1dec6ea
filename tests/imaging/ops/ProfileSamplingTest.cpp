// ProfileSamplingTest.cpp - profile lines rasterised without their end points, and the samples read
// along them from palette, true-colour and deep-colour images.
#include "imaging/ops/ProfileSampling.h"

#include <gtest/gtest.h>

#include "DibTestImages.h"

namespace {

// Appending to an empty list shows the points of one segment alone.
std::vector<ProfilePoint> Segment(ProfilePoint from, ProfilePoint to) {
    std::vector<ProfilePoint> points;
    AppendProfileSegment(points, from, to);
    return points;
}

}  // namespace

TEST(ProfileSampling, SegmentsLeaveOutTheirEndAndSharedCornersAppearOnce) {
    const auto row = Segment({10, 5}, {20, 5});
    // The points run from x = 10 to 19; the end is left for the next segment to start with, so a
    // segment of no length gives none.
    ASSERT_EQ(row.size(), 10u);
    EXPECT_EQ(row.front(), (ProfilePoint{10, 5}));
    EXPECT_EQ(row.back(), (ProfilePoint{19, 5}));
    EXPECT_EQ(Segment({3, 3}, {3, 3}).size(), 0u);
    const auto diagonal = Segment({0, 0}, {-4, 8});
    // The longer axis sets the count: eight steps in y, with x moving by at most one between
    // neighbours.
    ASSERT_EQ(diagonal.size(), 8u);
    for (size_t i = 1; i < diagonal.size(); ++i)
        EXPECT_LE(std::abs(diagonal[i].x - diagonal[i - 1].x), 1);

    // A closed triangle: three segments, the corners once each.
    std::vector<ProfilePoint> closed;
    AppendProfileSegment(closed, {0, 0}, {4, 0});
    AppendProfileSegment(closed, {4, 0}, {4, 4});
    AppendProfileSegment(closed, {4, 4}, {0, 0});
    // Each side gives four points, the diagonal included, since it moves four along both axes.
    EXPECT_EQ(closed.size(), 12u);
}

TEST(ProfileSampling, PointsOutsideAreSkippedAndDeepColourGivesRawSamples) {
    TestDib colour(8, 4, 24);
    for (int x = 0; x < 8; ++x)
        colour.SetBgr(x, 0, x, 10 * x, 20 * x);
    std::vector<ProfileSample> sink;
    // Of x = -5 to 4 only 0 to 4 lie inside, so sink[4] is the pixel at x = 4. The result is the
    // top sample value, 255 here and 4095 for 36-bit colour.
    EXPECT_EQ(SampleProfile(colour.Get(), Segment({-5, 0}, {5, 0}), sink), 255);
    ASSERT_EQ(sink.size(), 5u);
    EXPECT_EQ(sink[4].red, 80);
    EXPECT_EQ(sink[4].green, 40);
    EXPECT_EQ(sink[4].blue, 4);

    TestDib deep(6, 3, 36);
    // Deep samples are stored blue first, so index 0 is read back as blue and index 2 as red.
    deep.Samples(2, 1)[0] = 4095;
    deep.Samples(2, 1)[2] = 17;
    sink.clear();
    EXPECT_EQ(SampleProfile(deep.Get(), Segment({0, 1}, {5, 1}), sink), 4095);
    ASSERT_EQ(sink.size(), 5u);
    EXPECT_EQ(sink[2].red, 17);
    EXPECT_EQ(sink[2].blue, 4095);

    TestDib grey(6, 3, 8);
    // The index is looked up in the colour table, so green 200 relies on a grey ramp there.
    grey.Pixel(1, 2)[0] = 200;
    sink.clear();
    EXPECT_EQ(SampleProfile(grey.Get(), Segment({0, 2}, {3, 2}), sink), 255);
    EXPECT_EQ(sink[1].green, 200);

    TestDib deepGrey(6, 3, 16);
    sink.clear();
    // Zero means nothing was sampled, whether the depth is not taken, as here, or the line lies
    // wholly outside, as next.
    EXPECT_EQ(SampleProfile(deepGrey.Get(), Segment({0, 1}, {5, 1}), sink), 0);
    EXPECT_EQ(SampleProfile(colour.Get(), Segment({-9, 0}, {-2, 0}), sink), 0);
    EXPECT_TRUE(sink.empty());
}
