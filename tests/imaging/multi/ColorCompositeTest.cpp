// ColorCompositeTest.cpp - tests of the colour composite's channel sums, shifts, level tables and Best
// Fit on small grey, colour and deep images.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "imaging/multi/composite/ColorComposite.h"
#include "imaging/ops/ImageBands.h"

namespace color_composite_test {

constexpr int kSide = 20;
// Colours hold red in the lowest byte, then green, then blue.
constexpr uint32_t kRedSwatch = 0x000300FF;  // the red swatch chooses 255, 0, 3
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;

// A square 8-bit image filled with one index. The fill covers whole rows, including any padding.
DibBuffer Grey(uint8_t value, int side = kSide) {
    DibBuffer dib = AllocateDib(side, side, 8);
    std::memset(DibPixels(dib.get()), value, DibStride(*DibHeader(dib.get())) * side);
    return dib;
}

// Blue, green, red of pixel (x, y), y counted from the top.
std::vector<int> Pixel(const uint8_t* image, int x, int y) {
    const BitmapInfoHeader& h = *DibHeader(image);
    // Rows are stored bottom-up, so the row counted from the top is turned round: y 4 of 20 rows
    // is stored row 15.
    const uint8_t* row = DibPixels(image) + DibStride(h) * size_t(int(DibHeight(h)) - 1 - y);
    if (h.biBitCount == 24) return {row[x * 3], row[x * 3 + 1], row[x * 3 + 2]};
    uint16_t s[3];
    // Deep pixels take three 16-bit samples, 6 bytes. Copying them out avoids reading a byte
    // pointer as 16-bit values.
    std::memcpy(s, row + x * 6, sizeof s);
    return {s[0], s[1], s[2]};
}

// Opens the composite on the images, every channel listed, with these colours.
void Open(ColorComposite& composite, const std::vector<const uint8_t*>& images,
          const std::vector<uint32_t>& colours) {
    std::vector<CompositeSourceEntry> entries;
    // The entries carry bare pointers, so the caller's images have to outlive the calls that
    // compose them.
    for (size_t i = 0; i < images.size(); ++i)
        entries.push_back({"/images/c" + std::to_string(i) + ".png", images[i], 0.0});
    composite.OpenForImages(entries);
    // Bounded by both lists, because an image whose depth does not fit gets no channel.
    for (size_t i = 0; i < composite.channels().size() && i < colours.size(); ++i) {
        composite.channels()[i].inList = true;
        composite.channels()[i].colour = colours[i];
    }
}

TEST(ColorCompositeTest, DyedChannelsAddAndSaturate) {
    const DibBuffer a = Grey(200), b = Grey(100), c = Grey(50);
    ColorComposite composite;
    Open(composite, {a.get(), b.get(), c.get()}, {kRedSwatch, kGreen, kBlue});
    ASSERT_EQ(composite.channels().size(), 3u);
    EXPECT_EQ(composite.channels()[0].name, "c0.png");
    composite.Compose();
    // The first channel's swatch has a blue part of 3, which adds 200 * 3 / 255, or 2, to the 50
    // of the blue channel.
    EXPECT_EQ(Pixel(composite.result(), 4, 4), (std::vector<int>{52, 100, 200}));

    Open(composite, {a.get(), b.get()}, {kWhite, kWhite});
    // Opening again replaces the earlier channels. The sum of 200 and 100 is 300, held to 255.
    composite.Compose();
    EXPECT_EQ(Pixel(composite.result(), 4, 4), (std::vector<int>{255, 255, 255}));
}

TEST(ColorCompositeTest, AnOffsetMovesTheChannelRightAndDown) {
    DibBuffer spot = Grey(0);
    const BitmapInfoHeader& h = *DibHeader(spot.get());
    DibPixels(spot.get())[DibStride(h) * (kSide - 1 - 4) + 6] = 200;  // (6, 4) from the top
    ColorComposite composite;
    Open(composite, {spot.get()}, {kWhite});
    composite.channels()[0].offsetX = 5;
    // A negative vertical offset moves down: the spot goes from row 4 to row 7, and from column 6
    // to column 11.
    composite.channels()[0].offsetY = -3;
    composite.Compose();
    EXPECT_EQ(Pixel(composite.result(), 11, 7), (std::vector<int>{200, 200, 200}));
    EXPECT_EQ(Pixel(composite.result(), 6, 4), (std::vector<int>{0, 0, 0}));
    // A shift as large as the image leaves nothing of the channel.
    composite.channels()[0].offsetX = kSide;
    composite.Compose();
    EXPECT_EQ(Pixel(composite.result(), 11, 7), (std::vector<int>{0, 0, 0}));
}

TEST(ColorCompositeTest, ShiftsAtTheEndsOfTheIntegersLeaveNothingOfTheChannel) {
    const DibBuffer grey = Grey(200);
    ColorComposite composite;
    Open(composite, {grey.get()}, {kWhite});
    // The own and the common offset are added up. Two equal ends overflow an int, so the sum needs
    // 64 bits; a wrapped sum would be a small shift and leave the channel visible.
    constexpr int kLow = std::numeric_limits<int>::min();
    constexpr int kHigh = std::numeric_limits<int>::max();
    for (const auto& [own, global] :
         {std::pair{kHigh, kHigh}, std::pair{kLow, kLow}, std::pair{kHigh, kLow}}) {
        composite.channels()[0].offsetX = own;
        composite.channels()[0].offsetY = own;
        composite.offsetX() = global;
        composite.offsetY() = global;
        composite.Compose();
        // Opposite ends cancel out: the channel stays where it was.
        const int expected = own + int64_t(global) == -1 ? 200 : 0;
        EXPECT_EQ(Pixel(composite.result(), 4, 4), (std::vector<int>{expected, expected, expected}));
    }
}

TEST(ColorCompositeTest, LevelTablesStretchAndBend) {
    struct Case {
        // A setting of 50 is neutral, as the last case shows: 77 stays 77. The first two cases
        // stretch the span from 96 to 159 over the full range, and the next two bend the curve up
        // and down.
        CompositeLevels levels;
        uint8_t in, out;
    } cases[] = {{{50, 100, 50}, 96, 0},
                 {{50, 100, 50}, 159, 255},
                 {{50, 50, 100}, 10, 184},
                 {{50, 50, 0}, 128, 8},
                 {{50, 50, 50}, 77, 77}};
    for (const Case& c : cases) {
        DibBuffer image = Grey(c.in, 4);
        ASSERT_TRUE(ApplyCompositeLevels(image.get(), 8, c.levels));
        EXPECT_EQ(DibPixels(image.get())[0], c.out) << int(c.in);
    }
}

TEST(ColorCompositeTest, BestFitStretchesTheRangeInsideTheTails) {
    DibBuffer image = AllocateDib(100, 100, 24);
    uint8_t* pixels = DibPixels(image.get());
    // A row of 100 pixels takes 300 bytes, which needs no padding, so i * 3 can run through all
    // rows. Levels 20 and 200 get 200 pixels each, 2 % of the 10000, and the rest lie at 110.
    for (int i = 0; i < 100 * 100; ++i)
        std::memset(pixels + i * 3, i < 200 ? 20 : i < 400 ? 200 : 110, 3);
    const CompositeLevels fit = ComputeBestFitLevels(image.get());
    EXPECT_EQ(fit.brightness, 56);
    EXPECT_EQ(fit.contrast, 69);
    EXPECT_EQ(fit.gamma, 50);
    // A single level has no range to stretch, so the fit stays neutral. The temporary image lives
    // until the end of this statement.
    const CompositeLevels flat = ComputeBestFitLevels(Grey(90).get());
    EXPECT_TRUE(flat.Neutral());
}

TEST(ColorCompositeTest, DeepChannelsKeepTheirBitsAndClampStrayData) {
    DibBuffer deep = AllocateDib(kSide, kSide, 36);
    std::vector<uint16_t> samples(size_t(kSide) * kSide * 3, 1000);
    // The first sample in memory is the blue of the bottom left pixel, which is read back below as
    // (0, kSide - 1).
    samples[0] = 5000;  // beyond the 12 significant bits
    std::memcpy(DibPixels(deep.get()), samples.data(), samples.size() * 2);
    const DibBuffer grey = Grey(100);
    ColorComposite composite;
    Open(composite, {deep.get(), grey.get()}, {kWhite, kWhite});
    ASSERT_EQ(composite.channels().size(), 1u);  // a grey image does not join a deep one
    EXPECT_EQ(composite.bitsPerChannel(), 12);
    EXPECT_EQ(DibHeader(composite.result())->biBitCount, 36);
    // With levels that are not neutral the samples go through the level step, where 5000 must not
    // lead past the 4096 values of 12 bits.
    composite.channels()[0].levels = {60, 60, 50};
    composite.Compose();
    EXPECT_EQ(Pixel(composite.result(), 0, kSide - 1)[0], 4095);
    EXPECT_GT(Pixel(composite.result(), 5, 5)[1], 1000);
}

TEST(ColorCompositeTest, TintMultipliesEachSampleByItsColourComponent) {
    // Two pixels of 8-bit samples (blue, green, red), rows padded to 8 bytes.
    std::vector<uint8_t> rows = {255, 100, 10, 255, 255, 255, 0, 0};
    TintImage(rows.data(), 2, 1, 8, kWhite);
    EXPECT_EQ(rows, (std::vector<uint8_t>{255, 100, 10, 255, 255, 255, 0, 0}));
    TintImage(rows.data(), 2, 1, 8, 0x808080);
    // Each component scales by its value over 255 and drops the fraction: 100 * 128 / 255 is 50.
    // The calls build on one another, so the green tint below starts from these halved samples.
    // The two padding bytes stay 0.
    EXPECT_EQ(rows, (std::vector<uint8_t>{128, 50, 5, 128, 128, 128, 0, 0}));
    TintImage(rows.data(), 2, 1, 8, kGreen);
    EXPECT_EQ(rows, (std::vector<uint8_t>{0, 50, 0, 0, 128, 0, 0, 0}));

    // 12-bit samples in 16 bits: 4095 by 128 gives 2055; stray data past the bits ends at 4095.
    std::vector<uint16_t> deep = {4095, 4095, 65535, 0};
    TintImage(reinterpret_cast<uint8_t*>(deep.data()), 1, 1, 12, 0xFF8080);
    // The limit applies after the multiplication: red 65535 times 128 / 255 is still far above
    // 4095 and ends there. Limiting it first would have given 2055.
    EXPECT_EQ(deep, (std::vector<uint16_t>{4095, 2055, 4095, 0}));
}

TEST(ColorCompositeTest, OnlyTheFirstLivePlaceholderShowsTheLiveFrame) {
    const DibBuffer frame = AllocateDib(kSide, kSide, 24);
    std::memset(DibPixels(frame.get()), 200, DibStride(*DibHeader(frame.get())) * kSide);
    ColorComposite composite;
    composite.OpenForLive(kSide, kSide);
    composite.SetLiveFrame(frame.get());
    composite.channels() = {CompositeChannel::Placeholder(kGreen), CompositeChannel::Placeholder(kBlue)};
    composite.Compose();
    // Blue stays 0, which shows that the second placeholder adds nothing while the first is
    // waiting.
    EXPECT_EQ(Pixel(composite.result(), 3, 3), (std::vector<int>{0, 200, 0}));

    // Captured, the first keeps its frame; the second now shows the live one.
    composite.channels()[0].placeholder = false;
    // The channel now points at the same frame that is live, so both channels add 200 in their own
    // colour.
    composite.channels()[0].image = frame.get();
    EXPECT_EQ(composite.FirstPlaceholder(), &composite.channels()[1]);
    composite.Compose();
    EXPECT_EQ(Pixel(composite.result(), 3, 3), (std::vector<int>{200, 200, 0}));
}

// Large channels are composed on the band pool: shifted, levelled, best fitted and tinted, the same as
// composed on one thread (from inside a band).
TEST(ColorCompositeTest, LargeChannelsComposeOnTheBandsAsOnOneThread) {
    constexpr int kWide = 1400, kHigh = 800;
    std::vector<DibBuffer> channels;
    uint32_t seed = 5;
    for (int c = 0; c < 3; ++c) {
        channels.push_back(AllocateDib(kWide, kHigh, 8));
        uint8_t* p = DibPixels(channels.back().get());
        for (size_t i = 0; i < DibStride(*DibHeader(channels.back().get())) * kHigh; ++i) {
            // Unsigned arithmetic wraps, so the fixed seed gives the same noise everywhere. The
            // top byte is taken because the low bits of such a generator repeat quickly.
            seed = seed * 1664525u + 1013904223u;
            p[i] = uint8_t(seed >> 24);
        }
    }
    // Builds its own composite on each call, so the two runs share nothing but the source images,
    // which they only read.
    const auto compose = [&] {
        ColorComposite composite;
        Open(composite, {channels[0].get(), channels[1].get(), channels[2].get()},
             {kRedSwatch, kGreen, kBlue});
        composite.channels()[1].offsetX = 7;
        composite.channels()[2].offsetY = -5;
        composite.channels()[2].levels = {60, 70, 40};
        composite.BestFitAll();
        const BitmapInfoHeader& h = *DibHeader(composite.result());
        std::vector<uint8_t> rows(DibPixels(composite.result()),
                                  DibPixels(composite.result()) + DibStride(h) * DibHeight(h));
        TintImage(rows.data(), kWide, kHigh, 8, 0x80C0FF);
        uint32_t counts[256];
        EXPECT_TRUE(ComputeLuminanceHistogram(composite.result(), counts));
        // The histogram is appended as raw bytes, so one comparison covers both the pixels and the
        // counts.
        rows.insert(rows.end(), reinterpret_cast<uint8_t*>(counts), reinterpret_cast<uint8_t*>(counts + 256));
        return rows;
    };
    const std::vector<uint8_t> pooled = compose();
    std::vector<uint8_t> alone;
    ForImageBands(2, kImageBandMinPixels, [&](int band, int, int) {
        // A single band composes, so no other band writes alone at the same time.
        if (band == 0) alone = compose();
    });
    // Without this, two empty results would pass as equal.
    EXPECT_FALSE(pooled.empty());
    EXPECT_TRUE(pooled == alone);
}

}  // namespace color_composite_test
