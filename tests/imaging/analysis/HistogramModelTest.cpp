// HistogramModelTest.cpp - the histogram pieces without windows: level lines, the live buffer pool,
// statistics, zoom steps, the text export and the histogram of a still image.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <opencv2/core.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "imaging/analysis/Colormaps.h"
#include "imaging/analysis/HistogramLevels.h"
#include "imaging/analysis/HistogramPool.h"
#include "imaging/analysis/HistogramStatistics.h"
#include "imaging/analysis/ImageHistogram.h"
#include "imaging/analysis/LevelDialogs.h"
#include "imaging/analysis/LevelRequests.h"
#include "imaging/analysis/ProfileDlg.h"
#include "imaging/analysis/ProfileGraph.h"
#include "imaging/analysis/PseudoColorDlg.h"
#include "imaging/ops/DibAccess.h"
#include "platform/picfile/DibLayout.h"

namespace {

// One drop of a level line. DropLevel rewrites low and high in place, so they hold the levels
// before the drop; the expected ones stand in separate tables under the same index.
struct DropCase {
    int channel;
    LevelLine line;
    int level;
    uint16_t low[4];
    uint16_t high[4];
};

std::string ReadAll(const std::string& path) {
    // Binary mode keeps carriage returns as written, which the line ending checks depend on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A bottom-up 48-bit image whose every sample is `sample`.
std::vector<uint8_t> DeepImage(int width, int height, uint16_t sample) {
    // Rows are padded to whole groups of four bytes: width 5 gives 240 bits, rounded up to 8
    // groups or 32 bytes, of which the samples fill 30.
    const size_t stride = (size_t(width) * 48 + 31) / 32 * 4;
    // The vector starts out zeroed, so header fields not set below, and the row padding, are 0.
    std::vector<uint8_t> block(sizeof(BitmapInfoHeader) + stride * size_t(height));
    auto* h = reinterpret_cast<BitmapInfoHeader*>(block.data());
    h->biSize = sizeof(BitmapInfoHeader);
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = 48;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(block.data() + sizeof(BitmapInfoHeader) + stride * size_t(y));
        for (int i = 0; i < 3 * width; ++i)
            row[i] = sample;
    }
    return block;
}

// Builds a bottom-up 24-bit image of one colour. The arguments come as red, green, blue but the
// bytes are stored blue first, so in the tests p[0] is blue and p[2] red. Width 7 takes 21 bytes
// of samples in a row of 24.
std::vector<uint8_t> RgbImage(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    const size_t stride = (size_t(width) * 24 + 31) / 32 * 4;
    std::vector<uint8_t> block(sizeof(BitmapInfoHeader) + stride * size_t(height));
    auto* h = reinterpret_cast<BitmapInfoHeader*>(block.data());
    h->biSize = sizeof(BitmapInfoHeader);
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = block.data() + sizeof(BitmapInfoHeader) + stride * size_t(y) + size_t(x) * 3;
            p[0] = b, p[1] = g, p[2] = r;
        }
    return block;
}

}  // namespace

TEST(HistogramLevelsTest, DroppedLinesKeepASingleChannelInOrderAndSetAllColoursAlike) {
    const DropCase cases[] = {
        // Past the high line: the two swap.
        {2, LevelLine::Low, 180, {0, 0, 100, 0}, {255, 255, 150, 255}},
        // Onto the high line: widened by one either side.
        {2, LevelLine::Low, 150, {0, 0, 100, 0}, {255, 255, 150, 255}},
        // All colour channels take the dropped level unordered.
        {kGraphAllColours, LevelLine::Low, 50, {10, 20, 30, 0}, {200, 210, 220, 255}},
        {kGraphAllColours, LevelLine::High, 5, {10, 20, 30, 0}, {200, 210, 220, 255}},
    };
    // Just the three colour channels are compared. In the last row the highs of 5 end up below the
    // lows: with all colours chosen, the lines are not put back in order.
    const uint16_t wantLow[][3] = {{0, 0, 150}, {0, 0, 149}, {50, 50, 50}, {10, 20, 30}};
    const uint16_t wantHigh[][3] = {{255, 255, 180}, {255, 255, 151}, {200, 210, 220}, {5, 5, 5}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        // A copy, because the case table is const and DropLevel changes the arrays it is given.
        DropCase c = cases[i];
        DropLevel(c.low, c.high, c.channel, c.line, c.level, 255);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(c.low[k], wantLow[i][k]) << "case " << i << " channel " << k;
            EXPECT_EQ(c.high[k], wantHigh[i][k]) << "case " << i << " channel " << k;
        }
    }
    const uint16_t low[4] = {10, 20, 30, 0}, high[4] = {200, 210, 220, 255};
    EXPECT_EQ(HitLevels(low, high, kGraphAllColours).low, 10);
    EXPECT_EQ(HitLevels(low, high, kGraphAllColours).high, 220);
    // Two equal levels would draw as one line, so they are shown one apart on either side. At
    // level 0 there is no room below, and low stays 0.
    EXPECT_EQ(ShownLevels(100, 100, 255).low, 99);
    EXPECT_EQ(ShownLevels(100, 100, 255).high, 101);
    EXPECT_EQ(ShownLevels(0, 0, 255).low, 0);
    // A mouse position outside the plot is held to its first or last level.
    EXPECT_EQ(LevelAtX(-40, 0, 256, 255), 0);
    EXPECT_EQ(LevelAtX(900, 0, 256, 255), 255);
}

TEST(HistogramPoolTest, LiveBuffersCirculateAndSurplusHistogramsAreDropped) {
    HistogramPool pool;
    pool.Reset(8, true, true);
    std::vector<uint32_t> counts(256);
    for (uint32_t i = 0; i < 3; ++i) {
        // The first count numbers the histograms 1, 2 and 3. As the same array is refilled for the
        // next push, the pool must copy the counts for these numbers to come back later.
        counts[0] = i + 1;
        EXPECT_TRUE(pool.Push(counts.data(), 8, true));
    }
    // All three buffers wait: the fourth finds none free.
    EXPECT_FALSE(pool.Push(counts.data(), 8, true));
    // Taking a histogram makes it the current one, oldest first. Its buffer stays in use until the
    // next take, so the second take below is what frees the first buffer.
    ASSERT_NE(pool.TakeCurrent(), nullptr);
    EXPECT_EQ(pool.Current()[0], 1u);
    EXPECT_EQ(pool.TakeCurrent()[0], 2u);
    // The one shown before went back: a new histogram finds a buffer again.
    EXPECT_TRUE(pool.Push(counts.data(), 8, true));
    // A histogram of another shape never enters the pool.
    std::vector<uint32_t> deep(3 * 4096);
    EXPECT_FALSE(pool.Push(deep.data(), 12, false));
}

TEST(HistogramPoolTest, AResetDuringACopyNeverShowsTheOldShape) {
    HistogramPool pool;
    pool.Reset(12, false, true);
    std::vector<uint32_t> deep(3 * 4096, 7);
    // Written here and read by the camera thread without a lock, so it has to be atomic.
    std::atomic<bool> stop = false;
    std::thread camera([&] {
        while (!stop)
            pool.Push(deep.data(), 12, false);
    });
    // The shape switches back and forth while the camera keeps pushing 12-bit colour, so that some
    // resets fall in the middle of a copy. Taking nothing is a valid outcome, hence the test for
    // null below.
    for (int i = 0; i < 200; ++i) {
        pool.Reset(8, true, true);
        if (const uint32_t* shown = pool.TakeCurrent()) {
            // A shown histogram is of the pool's shape: 256 counts.
            EXPECT_EQ(pool.Bins(), 256u);
            (void)shown[255];
        }
        pool.Reset(12, false, true);
    }
    stop = true;
    // The thread uses pool, deep and stop by reference, so it has to finish before they go out of
    // scope.
    camera.join();
    // After all the resets the pool must still have a free buffer, and the last bin must arrive as
    // well as the first.
    pool.Reset(8, true, true);
    std::vector<uint32_t> grey(256, 3);
    EXPECT_TRUE(pool.Push(grey.data(), 8, true));
    EXPECT_EQ(pool.TakeCurrent()[255], 3u);
}

TEST(HistogramStatisticsTest, MatchesMeanAndDeviationAndTheZoomSteps) {
    cv::Mat samples(1, 5000, CV_8U);
    // The fixed seed gives the same samples on every run. The upper bound of the uniform fill is
    // exclusive, so they range from 0 to 255.
    cv::RNG rng(49);
    rng.fill(samples, cv::RNG::UNIFORM, 0, 256);
    std::vector<uint32_t> counts(256);
    for (int i = 0; i < samples.cols; ++i)
        ++counts[samples.at<uint8_t>(0, i)];
    cv::Scalar mean, deviation;
    // OpenCV divides by the number of samples, not by one less, so the deviation under test has to
    // be that of the whole population to agree within 1e-9.
    cv::meanStdDev(samples, mean, deviation);
    double lowest, highest;
    cv::minMaxLoc(samples, &lowest, &highest);
    const HistogramStatistics s = ComputeHistogramStatistics(counts.data(), counts.size());
    EXPECT_NEAR(s.mean, mean[0], 1e-9);
    EXPECT_NEAR(s.deviation, deviation[0], 1e-9);
    EXPECT_EQ(s.minimum, unsigned(lowest));
    EXPECT_EQ(s.maximum, unsigned(highest));
    // Without any counts there is no highest level to find, and the maximum reported is 0.
    const std::vector<uint32_t> empty(256);
    EXPECT_EQ(ComputeHistogramStatistics(empty.data(), empty.size()).maximum, 0u);

    std::vector<int> in = {100};
    // Ends only because zooming in reaches exactly 10000. The first steps grow by half and drop
    // the fraction: 225 gives 337, and 337 gives 505.
    while (in.back() < 10000)
        in.push_back(ZoomInStep(in.back()));
    EXPECT_EQ(std::vector<int>(in.begin(), in.begin() + 5), (std::vector<int>{100, 150, 225, 337, 505}));
    EXPECT_EQ(in.back(), 10000);
    // Zooming out takes two thirds, cut to a whole number: 10000 gives 6666. From 120 that would
    // be 80, so the lower limit of 100 applies.
    EXPECT_EQ(ZoomOutStep(10000), 6666);
    EXPECT_EQ(ZoomOutStep(6666), 4444);
    EXPECT_EQ(ZoomOutStep(120), 100);
    // The logarithm is to base ten, so a single count has the value 0.
    EXPECT_EQ(HistogramLogValue(1), 0.0);
    EXPECT_EQ(HistogramLogValue(100), 2.0);
}

TEST(HistogramExportTest, WritesCrLfLinesAndLeavesTheOldFileWhenItCannotWrite) {
    // The process number in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hist-export-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::vector<uint32_t> colour(3 * 256);
    // Every count equals its place in the array, so a line shows where its numbers came from: bin
    // 1 reads 1, 257 and 513 for the three channels.
    for (size_t i = 0; i < colour.size(); ++i)
        colour[i] = uint32_t(i);
    const std::string path = (folder / "colour.txt").string();
    ASSERT_TRUE(WriteHistogramText(path, colour.data(), 256, 3));
    const std::string text = ReadAll(path);
    // Each of the first two lines has 11 characters and a two-character line end, 26 together.
    EXPECT_EQ(text.substr(0, 26), "0 0 256 512\r\n1 1 257 513\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 256);
    ASSERT_TRUE(WriteHistogramText(path, colour.data(), 256, 1));
    EXPECT_EQ(ReadAll(path).substr(0, 8), "0 0\r\n1 1");

    // A folder that cannot be written keeps its file and gains no other.
    const std::filesystem::path locked = folder / "locked";
    std::filesystem::create_directories(locked);
    const std::string kept = (locked / "kept.txt").string();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the folder is locked.
    std::ofstream(kept) << "old";
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // A superuser can write despite the permission bits. The refusal can't be provoked then, and
    // the checks are skipped.
    if (::access(locked.c_str(), W_OK) != 0) {
        EXPECT_FALSE(WriteHistogramText(kept, colour.data(), 256, 3));
        EXPECT_EQ(ReadAll(kept), "old");
        // A count of one shows that the failed export left no partial or temporary file beside the
        // old one.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 1);
    }
    // Write permission has to come back first, or the file inside could not be deleted and
    // remove_all would throw.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(folder);
}

TEST(ImageHistogramTest, GreyPicturesGiveOneChannelAndDeepSamplesStayInTheirBins) {
    const std::vector<uint8_t> grey = RgbImage(7, 3, 107, 107, 107);
    const ImageHistogram g = ComputeImageHistogram(grey.data());
    EXPECT_EQ(g.bits, 8);
    EXPECT_TRUE(g.mono);
    ASSERT_EQ(g.counts.size(), 256u);
    // A grey pixel is counted once, not once for each of its samples: 7 * 3 pixels give 21.
    EXPECT_EQ(g.counts[107], 21u);

    const std::vector<uint8_t> colour = RgbImage(4, 2, 10, 20, 30);
    const ImageHistogram c = ComputeImageHistogram(colour.data());
    EXPECT_FALSE(c.mono);
    ASSERT_EQ(c.counts.size(), 768u);
    // The counts run red, green, blue, the reverse of the byte order in the pixels.
    EXPECT_EQ(c.counts[10], 8u);
    EXPECT_EQ(c.counts[256 + 20], 8u);
    EXPECT_EQ(c.counts[512 + 30], 8u);

    // 48-bit samples past 16 bits cannot be, but a 36-bit image's samples past 12 bits land in the top bin.
    std::vector<uint8_t> deep = DeepImage(5, 2, 0xFFFF);
    // Relabels the block as 36-bit without touching the samples, which stay in 16 bits each. A
    // value of 65535 would index far beyond the 4096 bins unless it is held to 4095.
    reinterpret_cast<BitmapInfoHeader*>(deep.data())->biBitCount = 36;
    const ImageHistogram d = ComputeImageHistogram(deep.data());
    EXPECT_EQ(d.bits, 12);
    EXPECT_TRUE(d.mono);
    ASSERT_EQ(d.counts.size(), 4096u);
    EXPECT_EQ(d.counts[4095], 10u);
    // Zero bits mark a missing image.
    EXPECT_EQ(ComputeImageHistogram(nullptr).bits, 0);
}

TEST(LevelRangeTest, StretchesLevelsAndReadsEditTextsAtFullWidth) {
    std::vector<uint8_t> image = RgbImage(2, 1, 10, 130, 250);
    int high = 250;
    ASSERT_TRUE(DibApplyRange(image.data(), 10, high));
    const uint8_t* p = image.data() + sizeof(BitmapInfoHeader);
    EXPECT_EQ(p[2], 0);
    // The range from 10 to 250 spans 240 levels, so 130 becomes 120 * 255 / 240, which is 127.5
    // and loses its fraction.
    EXPECT_EQ(p[1], 127);
    EXPECT_EQ(p[0], 255);
    // Equal levels still stretch: high goes up by one.
    std::vector<uint8_t> flat = RgbImage(1, 1, 100, 101, 99);
    high = 100;
    ASSERT_TRUE(DibApplyRange(flat.data(), 100, high));
    EXPECT_EQ(high, 101);
    EXPECT_EQ(flat[sizeof(BitmapInfoHeader) + 2], 0);
    EXPECT_EQ(flat[sizeof(BitmapInfoHeader) + 1], 255);

    struct {
        const char* text;
        bool taken;
        int value;
    } const cases[] = {
        {"-1", false, 0}, {"300", false, 0}, {"", false, 0}, {"12a", true, 12}, {"255", true, 255}};
    for (const auto& c : cases) {
        // A value no accepted text can give, so a parse that reports success without storing
        // anything would show. For refused texts the value is not checked.
        int value = -7;
        EXPECT_EQ(ParseLevelText(c.text, &value), c.taken) << c.text;
        if (c.taken) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// Range edges: equal levels raise the caller's high, the full range changes nothing, other depths refuse.
TEST(LevelRangeTest, EqualLevelsFullRangeAndRefusedDepths) {
    std::vector<uint8_t> image = RgbImage(1, 1, 51, 50, 49);
    int high = 50;
    ASSERT_TRUE(DibApplyRange(image.data(), 50, high));
    EXPECT_EQ(high, 51);
    const uint8_t* p = image.data() + sizeof(BitmapInfoHeader);
    // Blue 49 lies below the low level and is held to 0 instead of turning negative. The range of
    // 50 to 51 then takes green to 0 and red to 255.
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255);
    std::vector<uint8_t> same = RgbImage(3, 2, 7, 128, 250);
    const std::vector<uint8_t> before = same;
    high = 255;
    ASSERT_TRUE(DibApplyRange(same.data(), 0, high));
    // Compares the whole block, so the header and the row padding must be unchanged too.
    EXPECT_EQ(same, before);
    DibBuffer wide = AllocateDib(2, 2, 32);
    ASSERT_TRUE(wide);
    int low = 0;
    EXPECT_FALSE(DibApplyRange(wide.get(), 10, high));
    EXPECT_FALSE(DibAutoRange(wide.get(), &low, &high));
    EXPECT_FALSE(DibApplyRange(nullptr, 10, high));
    EXPECT_FALSE(DibAutoRange(nullptr, &low, &high));
}

// Automatic levels of 200 pixels (0.5 % is 1 pixel, 99.5 % 199): the channels' low points 10, 20, 30 and
// high points 200, 220, 250 give low 10 and high 200 for all three.
TEST(LevelRangeTest, AutoRangeTakesTheLowestLowAndTheLowestHighOfTheChannels) {
    // One row of 200 pixels takes exactly 600 bytes, so p[3 * x] addresses the pixels without
    // padding.
    constexpr int kPixels = 200;
    std::vector<uint8_t> image = RgbImage(kPixels, 1, 100, 100, 100);
    uint8_t* p = image.data() + sizeof(BitmapInfoHeader);
    for (int x : {0, 1})
        p[3 * x] = 10, p[3 * x + 1] = 20, p[3 * x + 2] = 30;
    // A lone top pixel lies above 99.5 %: the high point is one level below it.
    p[3 * (kPixels - 1)] = 201, p[3 * (kPixels - 1) + 1] = 221, p[3 * (kPixels - 1) + 2] = 251;
    int low = -1, high = -1;
    ASSERT_TRUE(DibAutoRange(image.data(), &low, &high));
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 200);
    EXPECT_EQ(p[0], 0);
    // Red 30 on the common range of 10 to 200 gives 20 * 255 / 190, or 26. Stretching red by its
    // own low point would give 0.
    EXPECT_EQ(p[2], 20 * 255 / 190);
    EXPECT_EQ(p[3 * 5 + 1], 90 * 255 / 190);
    // Red 251 and blue 201 lie above the common high.
    EXPECT_EQ(p[3 * (kPixels - 1) + 2], 255);
    EXPECT_EQ(p[3 * (kPixels - 1)], 255);
}

// A grey ramp colour table counts its 256 entries, whatever the pixels hold: low 1, high 253.
TEST(LevelRangeTest, AutoRangeOfAPaletteCountsTheColourTableEntries) {
    DibBuffer image = AllocateDib(4, 1, 8);
    ASSERT_TRUE(image);
    DibRgbQuad* table = DibColorTable(image.get());
    for (int i = 0; i < 256; ++i)
        table[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
    uint8_t* pixels = DibBits(image.get());
    // Counting pixels instead of table entries would find the single level 200, so the levels
    // below could not come out.
    std::fill(pixels, pixels + 4, uint8_t(200));
    int low = -1, high = -1;
    ASSERT_TRUE(DibAutoRange(image.get(), &low, &high));
    // Of 256 entries 0.5 % is 1.28 and 99.5 % is 254.72. The running count passes the first at
    // entry 1 and the second at entry 254, and the high point is one level below that, 253.
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 253);
    EXPECT_EQ(table[1].red, 0);
    EXPECT_EQ(table[127].green, 126 * 255 / 252);
    EXPECT_EQ(table[253].blue, 255);
    // The stretch is written to the colour table, so the pixel keeps its index.
    EXPECT_EQ(pixels[0], 200);
}

TEST(PseudoColorTest, RedMapKeepsTheLevelInRedAndDeepSamplesStayInTheRamp) {
    for (int level : {0, 1, 128, 254, 255}) {
        std::vector<uint8_t> grey = RgbImage(1, 1, uint8_t(level), uint8_t(level), uint8_t(level));
        ASSERT_TRUE(ApplyPseudoColor(grey.data(), 24, 0, 0));
        const uint8_t* p = grey.data() + sizeof(BitmapInfoHeader);
        // Levels inside the range may be one off through rounding, while 0 and 255 must be met
        // exactly.
        EXPECT_NEAR(p[2], level, 1) << level;
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[0], 0);
        if (level == 0 || level == 255) {
            EXPECT_EQ(p[2], level);
        }
    }
    // A 36-bit image whose samples run past 12 bits takes the ramp's last entry: pure blue at 4095.
    std::vector<uint8_t> deep = DeepImage(3, 2, 0xFFFF);
    reinterpret_cast<BitmapInfoHeader*>(deep.data())->biBitCount = 36;
    ASSERT_TRUE(ApplyPseudoColor(deep.data(), 26, 0, 0));
    const auto* s = reinterpret_cast<const uint16_t*>(deep.data() + sizeof(BitmapInfoHeader));
    EXPECT_EQ(s[0], 4095);
    EXPECT_EQ(s[1], 0);
    EXPECT_EQ(s[2], 0);
    // The two-colour gradient runs from the start to the end colour; unknown maps give nothing.
    const ColorRamp ramp = BuildColorRamp(-1, 256, 255, 0x0000FF, 0x4080FF);
    ASSERT_EQ(ramp.r.size(), 256u);
    // Colours carry red in the lowest byte: 0x4080FF is red 255, green 128 and blue 64, which the
    // last entries show.
    EXPECT_EQ(ramp.r[0], 255);
    EXPECT_EQ(ramp.g[0], 0);
    EXPECT_EQ(ramp.g[255], 128);
    EXPECT_EQ(ramp.b[255], 64);
    EXPECT_TRUE(BuildColorRamp(27, 256, 255, 0, 0).empty());
    EXPECT_EQ(GetColormapNames().size(), 26u);
    EXPECT_EQ(BuildColorRamp(1, 256, 255, 0, 0).r[255], 255);
}

TEST(ProfileGraphTest, ZoomStepsRestAtTheNarrowestRangeAndLongProfilesAreRefused) {
    GraphRange range;
    ASSERT_TRUE(range.SetShape(1001, 255));
    ASSERT_TRUE(range.UpdateTickSteps(600, 300, 96));
    // Relies on CanZoomIn turning false at the narrowest range, otherwise the loop would not end.
    // Samples 0 to 1000 close in on the middle one, 500, with five left on either side.
    while (range.CanZoomIn(true))
        range.ZoomIn(true);
    EXPECT_EQ(range.first, 495);
    EXPECT_EQ(range.last, 505);
    GraphRange hundred;
    ASSERT_TRUE(hundred.SetShape(100, 255));
    hundred.UpdateTickSteps(600, 300, 96);
    while (hundred.CanZoomIn(true))
        hundred.ZoomIn(true);
    EXPECT_EQ(hundred.first, 46);
    EXPECT_EQ(hundred.last, 52);
    EXPECT_FALSE(range.SetShape(GraphRange::kMaxSamples + 1, 255));
    // A refused shape leaves the earlier one in place.
    EXPECT_EQ(range.count, 1001);
    // Zooming out of the full value range leaves it.
    GraphRange values;
    values.SetShape(10, 255);
    values.UpdateTickSteps(600, 300, 96);
    values.ZoomOut(false);
    EXPECT_EQ(values.low, 0);
    EXPECT_EQ(values.high, 255);
    EXPECT_FALSE(values.CanZoomOut(false));
    // A 10-bit profile zoomed high on its values, then an 8-bit one: the low end stays below the high.
    GraphRange deep;
    deep.SetShape(50, 1023);
    deep.UpdateTickSteps(600, 300, 96);
    for (int i = 0; i < 6; ++i)
        deep.ZoomIn(false);
    deep.Pan(deep, 0, 400, 600, 300);
    // Makes sure the old low end really lies outside the 8-bit range, otherwise the next step
    // would prove nothing.
    ASSERT_GT(deep.low, 255);
    ASSERT_TRUE(deep.SetShape(60, 255));
    EXPECT_LT(deep.low, deep.high);
    EXPECT_EQ(deep.high, 255);
}

TEST(ProfileExportTest, GreyLuminanceTruncatesAndChosenColumnsAreTabSeparated) {
    const bool all[4] = {true, true, true, true};
    // The three weights add up to 1, but the floating-point sum can fall just short of it, and
    // truncation then turns 1 into 0 and 128 into 127. Without colour the column choices have no
    // effect.
    EXPECT_EQ(ProfileExportText({{1, 1, 1}, {128, 128, 128}, {255, 255, 255}}, 255, false, all),
              "0\r\n127\r\n255\r\n");
    EXPECT_EQ(ProfileExportText({{65535, 65535, 65535}}, 65535, false, all), "65534\r\n");
    const bool redAndBrightness[4] = {true, false, false, true};
    EXPECT_EQ(ProfileExportText({{10, 60, 200}}, 255, true, redAndBrightness), "10\t61\r\n");
    // The expected value adds the terms in a fixed order, since another order can round
    // differently and change the truncated result. Here 35.22 + 2.99 + 22.8 is 61.01, giving 61.
    EXPECT_EQ(ProfileLuminance({10, 60, 200}, 255), int((0.587 * 60 + 0.299 * 10) + 0.114 * 200));
}

TEST(ProfileExportTest, WorkbookRowsAndLogRecordsCarryTheLuminance) {
    EXPECT_EQ(ProfileExportRows({{10, 60, 200}, {1, 1, 1}}, 255, true),
              (std::vector<std::vector<int64_t>>{{10, 60, 200, 61}, {1, 1, 1, 0}}));
    EXPECT_EQ(ProfileExportRows({{128, 128, 128}}, 255, false), (std::vector<std::vector<int64_t>>{{127}}));
    std::tm local{};
    // Years in std::tm count from 1900 and months from 0, so month 11 is written as 12.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 15;
    local.tm_hour = 2;
    local.tm_min = 5;
    local.tm_sec = 9;
    const std::vector<ProfileSample> samples = {{10, 60, 200}, {255, 255, 255}};
    // The milliseconds are padded to three digits. A number of 0 is left out of the record, while
    // 42 follows the time after a comma.
    EXPECT_EQ(ProfileLogRecord(local, 7, 0, samples, 255), "20261215T02:05:09.007: 61,255\r\n");
    EXPECT_EQ(ProfileLogRecord(local, 7, 42, samples, 255), "20261215T02:05:09.007, 42: 61,255\r\n");
}
