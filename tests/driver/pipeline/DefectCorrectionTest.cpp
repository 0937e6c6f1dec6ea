// Correction lists of stored defects, their repair of raw frames, and the hot pixels of dark frames.
#include "driver/pipeline/calibration/DefectCorrection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PipelineFixture.h"
#include "driver/core/Options.h"
#include "driver/device/DefectTable.h"
#include "driver/pipeline/FramePaths.h"

namespace {

// Leaves kind at 0, which makes CalDefect choose the neighbours itself from the position, the
// frame size and the distance. Tests that need another kind set it afterwards.
DefectEntry AutoDefect(int16_t x, int16_t y) {
    DefectEntry e{};
    e.x = x;
    e.y = y;
    return e;
}

// The source only points into the vector, so the entries must outlive every call that reads it and
// must not be resized meanwhile.
DefectSource SourceOf(const std::vector<DefectEntry>& entries) {
    return DefectSource{0, false, static_cast<int32_t>(entries.size()), entries.data()};
}

}  // namespace

TEST(DefectCorrectionTest, AutomaticNeighboursFollowTheFrameEdges) {
    // Mono distance 1 on 10 x 8: corners get two neighbours, edges three, the inside all four (kind 5).
    std::vector<DefectEntry> entries;
    // Row by row, so that the kinds below read like a picture of the frame: corners on the
    // outside, the one inner pixel in the middle. The comparison relies on the list keeping the
    // order of the entries.
    for (int16_t y : {0, 4, 7})
        for (int16_t x : {0, 5, 9})
            entries.push_back(AutoDefect(x, y));
    entries.push_back(AutoDefect(10, 3));  // outside: dropped
    DefectCacheEntry cache;
    CalDefect(cache, SourceOf(entries), 10, 8, nullptr, 1);
    ASSERT_EQ(cache.count, 9);
    const uint8_t kinds[9] = {2, 3, 2, 3, 5, 3, 2, 3, 2};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(cache.items[i].kind, kinds[i]) << i;
    // Colour distance 2 at (0, 0): neighbours (2, 0) and (0, 2).
    DefectCacheEntry colour;
    const std::vector<DefectEntry> corner = {AutoDefect(0, 0)};
    CalDefect(colour, SourceOf(corner), 10, 8, nullptr, 2);
    EXPECT_EQ(colour.items[0].dx[0], 2);
    EXPECT_EQ(colour.items[0].dy[1], 2);
}

// Frames narrower or lower than twice the distance: neighbours outside the frame are left out, and a
// defect without any neighbour inside is dropped. A cache kept for a larger table then holds all of it.
TEST(DefectCorrectionTest, TinyFramesDropOutsideNeighboursAndTheCacheGrows) {
    // For these automatic entries kind is the number of neighbours, except that four are written
    // as 5. dx0 and dy0 are the offset of the first neighbour from the defect.
    struct Case {
        int width, height, d;
        int16_t x, y;
        uint8_t kind;  // 0: dropped
        int8_t dx0, dy0;
    };
    const Case cases[] = {
        {1, 1, 2, 0, 0, 0, 0, 0},   // no neighbour at all
        {3, 1, 1, 1, 0, 2, -1, 0},  // top and bottom zone: left and right only
        {1, 3, 1, 0, 1, 2, 0, -1},  // left and right zone: above and below only
        {2, 5, 2, 1, 0, 1, 0, 2},   // left, right and top zone: only the sample below
    };
    for (const Case& c : cases) {
        DefectCacheEntry cache;
        const std::vector<DefectEntry> entries = {AutoDefect(c.x, c.y)};
        CalDefect(cache, SourceOf(entries), c.width, c.height, nullptr, c.d);
        ASSERT_EQ(cache.count, c.kind ? 1 : 0) << c.width << "x" << c.height;
        if (!c.kind) continue;
        EXPECT_EQ(cache.items[0].kind, c.kind) << c.width << "x" << c.height;
        EXPECT_EQ(cache.items[0].dx[0], c.dx0);
        EXPECT_EQ(cache.items[0].dy[0], c.dy0);
        // All samples but the defect are 40, so the repair must give exactly 40. A neighbour read
        // outside the frame, or the defect counted in its own mean, would most likely show as
        // another value.
        std::vector<uint8_t> frame(static_cast<size_t>(c.width) * c.height, 40);
        frame[static_cast<size_t>(c.y) * c.width + c.x] = 255;
        CorrectDefectList(cache, c.width, c.height, frame.data(), c.d);
        EXPECT_EQ(frame[static_cast<size_t>(c.y) * c.width + c.x], 40);
    }

    // The second call reuses a cache filled for one entry, now with three entries and a region.
    // Only the first count items are valid; the vector itself may be longer, hence the check for
    // at least three.
    DefectCacheEntry cache;
    const std::vector<DefectEntry> one = {AutoDefect(5, 5)};
    CalDefect(cache, SourceOf(one), 16, 16, nullptr, 2);
    const std::vector<DefectEntry> three = {AutoDefect(5, 5), AutoDefect(7, 7), AutoDefect(9, 9)};
    const int32_t roi[4] = {0, 0, 14, 14};
    CalDefect(cache, SourceOf(three), 16, 16, roi, 2);
    EXPECT_EQ(cache.count, 3);
    EXPECT_GE(cache.items.size(), 3u);
}

TEST(DefectCorrectionTest, RegionMovesTheListAndSegmentsNeedLength) {
    DefectEntry row{};
    // For kind 6, x and y are the first and last column and parameter is the row, so y is not a
    // vertical position here.
    row.x = 10, row.y = 11, row.kind = 6, row.parameter = 5;  // columns 10..11 of row 5
    DefectEntry dot{};
    dot.x = 10, dot.y = 10, dot.kind = 6, dot.parameter = 5;  // 10..10: no segment
    DefectEntry three = AutoDefect(20, 20);
    three.kind = 3;
    three.extra[0] = 0;
    std::memset(&three.parameter, 100, 2);  // neighbours far outside: dropped
    three.extra[0] = 100;
    const std::vector<DefectEntry> entries = {row, dot, three, AutoDefect(12, 12)};
    DefectCacheEntry cache;
    // The first two values are the region's origin, which is subtracted from each position: the
    // segment's column 10 becomes 2, and the pixel (12, 12) becomes (4, 8).
    const int32_t roi[4] = {8, 4, 24, 16};
    CalDefect(cache, SourceOf(entries), 64, 48, roi, 2);
    ASSERT_EQ(cache.count, 2);
    EXPECT_EQ(cache.items[0].kind, 6);
    EXPECT_EQ(cache.items[0].x, 2);
    EXPECT_EQ(cache.items[1].kind, 5);
    EXPECT_EQ(cache.items[1].x, 4);
    EXPECT_EQ(cache.items[1].y, 8);
}

TEST(DefectCorrectionTest, ListRepairsPixelsAndSegmentsInPlace) {
    const int w = 16, h = 12;
    std::vector<uint8_t> frame(w * h);
    for (int i = 0; i < w * h; ++i)
        frame[i] = static_cast<uint8_t>(i % 50);
    DefectEntry row{};
    // Row 0 has no row two above it, so the segment is filled from row 2, the nearest one at
    // distance 2.
    row.x = 0, row.y = 15, row.kind = 6, row.parameter = 0;  // row 0 copies row 2
    const std::vector<DefectEntry> entries = {AutoDefect(10, 6), row};
    DefectCacheEntry cache;
    CalDefect(cache, SourceOf(entries), w, h, nullptr, 2);
    // The repair overwrites the frame, so the expected values come from a copy. The two defects do
    // not touch each other's sources: the pixel reads rows 4, 6 and 8, the segment row 2.
    const std::vector<uint8_t> before = frame;
    CorrectDefectList(cache, w, h, frame.data(), 2);
    // With this pattern the neighbours are 24, 38, 4 and 8, so the pixel changes from 6 to 74 >> 2
    // = 18.
    EXPECT_EQ(frame[6 * w + 10],
              (before[4 * w + 10] + before[8 * w + 10] + before[6 * w + 8] + before[6 * w + 12]) >> 2);
    for (int x = 0; x < w; ++x)
        EXPECT_EQ(frame[x], before[2 * w + x]);
}

TEST(DefectCorrectionTest, HotPixelsAreFoundAboveMeanPlusSixteen) {
    const ModelInfo mono = TestModel(ModelFlag::kMono);
    // Over a background of 10, one bright pixel hardly moves the mean (10.0016). 26 is exactly
    // sixteen above the background and is still listed; 25 is not.
    for (uint8_t bright : {uint8_t{26}, uint8_t{25}}) {
        auto p = PL_New<uint8_t>(TestParams(mono, 100, 100, 0, kGray8));
        p->dfcTable.assign(100 * 100, 10);
        p->dfcTable[50 * 100 + 40] = bright;
        PL_FindHotPixels(*p, 100, 100, 0);
        // A search that finds nothing still installs a list, an empty one; a null pointer means
        // that no list was ever set.
        ASSERT_TRUE(p->hotPixels);
        // Each hot pixel takes two values, x and then y, so one pixel gives size 2.
        EXPECT_EQ(p->hotPixels->size(), bright == 26 ? 2u : 0u);
    }
    // Too bright to be dark: the old list stays.
    auto p = PL_New<uint8_t>(TestParams(mono, 100, 100, 0, kGray8));
    p->dfcTable.assign(100 * 100, 70);
    PL_FindHotPixels(*p, 100, 100, 0);
    EXPECT_FALSE(p->hotPixels);
}

TEST(DefectCorrectionTest, ListedHotPixelTakesItsFourNeighboursMean) {
    const ModelInfo model = TestModel();
    auto p = PL_New<uint8_t>(TestParams(model, 12, 12));
    const uint8_t saved = optEnableDefect;
    // This option is global, so it is put back at the end for the tests that follow. Checks in
    // between should stay EXPECT: a failing ASSERT would return before the restore.
    optEnableDefect = 3;
    std::vector<uint8_t> frame(144, 40);
    frame[6 * 12 + 6] = 255;
    // Two rows up is the nearest sample of the same colour in a Bayer pattern. The odd value
    // proves it is used: the mean is 50, where adjacent samples alone would give 40.
    frame[4 * 12 + 6] = 80;
    PL_InstallHotPixels(*p, std::make_shared<std::vector<uint16_t>>(std::vector<uint16_t>{6, 6}));
    PL_FixHotPixels(*p, 12, frame.data());
    EXPECT_EQ(frame[6 * 12 + 6], (80 + 40 + 40 + 40) / 4);
    optEnableDefect = saved;
}

// Pictures of whole pixels (RGB888, packed YUV): a listed pixel takes its adjacent pixels, each byte apart.
TEST(DefectCorrectionTest, RgbAndYuvFramesRepairListedPixelsFromAdjacentPixels) {
    constexpr int kSide = 8;
    constexpr uint8_t kRgb888 = 8;
    constexpr uint8_t kUyvy = 11;
    const ModelInfo model = TestModel();
    const uint8_t saved = optEnableDefect;
    // The repair is enabled here both by this option and by the pipeline's own kDefectCorrection
    // flag, set below for each pipeline.
    optEnableDefect = 1;
    const std::vector<DefectEntry> entries = {AutoDefect(4, 4), AutoDefect(5, 2)};

    auto rgb = PL_New<uint8_t>(TestParams(model, kSide, kSide, kRgb888));
    rgb->settings.flags |= PipelineFlag::kDefectCorrection;
    std::vector<uint8_t> picture(3 * kSide * kSide);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint8_t>(10 * (i % 3 + 1));
    const auto rgbAt = [](int x, int y, int c) { return static_cast<size_t>(3 * (y * kSide + x) + c); };
    picture[rgbAt(4, 4, 0)] = 250;
    // The pixel directly to the right, three bytes on, differs from the rest. The mean is then 80
    // / 4 = 20; neighbours two pixels away would give 10. The other two bytes must keep their own
    // levels, 20 and 30.
    picture[rgbAt(5, 4, 0)] = 50;
    PL_FixDefects(*rgb, SourceOf(entries), kSide, kSide, picture.data(), nullptr);
    EXPECT_EQ(picture[rgbAt(4, 4, 0)], (10 + 10 + 10 + 50) / 4);
    EXPECT_EQ(picture[rgbAt(4, 4, 1)], 20);
    EXPECT_EQ(picture[rgbAt(4, 4, 2)], 30);

    auto yuv = PL_New<uint8_t>(TestParams(model, kSide, kSide, kUyvy));
    yuv->settings.flags |= PipelineFlag::kDefectCorrection;
    std::vector<uint8_t> frame(2 * kSide * kSide, 100);
    // Gives the first of a pixel's two bytes, the only one this test alters or checks.
    const auto yuvAt = [](int x, int y) { return static_cast<size_t>(2 * (y * kSide + x)); };
    frame[yuvAt(4, 4)] = 0;
    frame[yuvAt(4, 3)] = 140;
    frame[yuvAt(5, 2)] = 0;
    // Tells the two rules apart: above and below give (60 + 100) / 2 = 80, whereas all four
    // neighbours would give 90. At (4, 4) the four give 110, and the vertical pair alone would
    // give 120.
    frame[yuvAt(5, 1)] = 60;
    PL_FixDefects(*yuv, SourceOf(entries), kSide, kSide, frame.data(), nullptr);
    EXPECT_EQ(frame[yuvAt(4, 4)], (140 + 100 + 100 + 100) / 4) << "even columns: all four neighbours";
    EXPECT_EQ(frame[yuvAt(5, 2)], (60 + 100) / 2) << "odd columns: above and below";
    optEnableDefect = saved;
}
