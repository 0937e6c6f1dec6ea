// DibImageTest.cpp - parts of bottom-up DIBs of every drawable format turned into top-down RGB images.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "platform/picfile/DibLayout.h"
#include "view/DibImage.h"

namespace {

struct DibFormat {
    uint16_t bits;
    const char* name;
};

// A distinct value for every stored sample: its column, row and channel.
uint16_t Sample(int x, int row, int channel) {
    return uint16_t(40 * x + 13 * row + 5 * channel + 1);
}

// The image, its stored rows filled from Sample, and the colour every pixel must come out as.
DibBuffer FilledDib(uint16_t bits, int width, int height) {
    DibBuffer dib = AllocateDib(width, height, bits);
    const BitmapInfoHeader& h = *DibHeader(dib.get());
    for (int row = 0; row < height; ++row) {
        uint8_t* stored = DibPixels(dib.get()) + DibStride(h) * size_t(row);
        for (int x = 0; x < width; ++x) {
            if (bits == 24 || bits == 32)
                for (int c = 0; c < 3; ++c)
                    stored[bits / 8 * x + c] = uint8_t(Sample(x, row, c));
            else if (bits == 8)
                stored[x] = uint8_t(Sample(x, row, 0));
            else if (bits == 48)
                for (int c = 0; c < 3; ++c) {
                    const uint16_t deep = uint16_t(Sample(x, row, c) << 8 | 0x7F);
                    std::memcpy(stored + 6 * x + 2 * c, &deep, 2);
                }
        }
    }
    return dib;
}

// The RGB colour of a stored pixel as the drawing must show it.
wxColour Expected(uint16_t bits, int x, int row) {
    if (bits == 8) {
        const auto grey = uint8_t(Sample(x, row, 0));
        return {grey, grey, grey};
    }
    // Stored order is blue, green, red.
    return {uint8_t(Sample(x, row, 2)), uint8_t(Sample(x, row, 1)), uint8_t(Sample(x, row, 0))};
}

class DibImageFormats : public ::testing::TestWithParam<DibFormat> {};

TEST_P(DibImageFormats, APartComesOutTopDownWithItsStoredColours) {
    constexpr int kWidth = 5;
    constexpr int kHeight = 4;
    const uint16_t bits = GetParam().bits;
    const DibBuffer dib = FilledDib(bits, kWidth, kHeight);
    // The whole image and a part away from every edge (rows counted from the bottom as stored).
    for (const ViewRect part : {ViewRect{0, 0, kWidth, kHeight}, ViewRect{1, 1, kWidth - 1, kHeight - 1}}) {
        const wxImage image = DibPartToImage(dib.get(), part);
        ASSERT_TRUE(image.IsOk());
        ASSERT_EQ(image.GetSize(), wxSize(part.Width(), part.Height()));
        for (int y = 0; y < part.Height(); ++y)
            for (int x = 0; x < part.Width(); ++x) {
                const wxColour want = Expected(bits, part.left + x, part.bottom - 1 - y);
                EXPECT_EQ(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)), want)
                    << "at " << x << "," << y << " of part from " << part.left << "," << part.top;
            }
    }
    // A part reaching past the image gives no picture.
    EXPECT_FALSE(DibPartToImage(dib.get(), ViewRect{1, 0, kWidth + 1, kHeight}).IsOk());
}

// The view draws a deep picture without its own cache from the samples: a 12-bit ramp as 255, 3, 7, 11 and a
// sample beyond its depth as white, never wrapped round to a dark value.
TEST(DibImageDeep, SamplesShiftToEightBitsWithoutWrappingRound) {
    const uint16_t ramp[] = {4095, 63, 127, 191, 4096, 0x3D3D};
    const uint8_t drawn[] = {255, 3, 7, 11, 255, 255};
    constexpr int kCount = int(std::size(ramp));
    for (uint16_t bits : {uint16_t(12), uint16_t(36)}) {
        const int channels = bits == 36 ? 3 : 1;
        DibBuffer dib = AllocateDib(kCount, 1, bits);
        for (int x = 0; x < kCount; ++x)
            for (int c = 0; c < channels; ++c)
                std::memcpy(DibPixels(dib.get()) + 2 * (channels * x + c), &ramp[x], 2);
        const wxImage image = DibPartToImage(dib.get(), ViewRect{0, 0, kCount, 1});
        ASSERT_TRUE(image.IsOk());
        for (int x = 0; x < kCount; ++x)
            EXPECT_EQ(wxColour(image.GetRed(x, 0), image.GetGreen(x, 0), image.GetBlue(x, 0)),
                      wxColour(drawn[x], drawn[x], drawn[x]))
                << bits << " at " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DibImageFormats,
                         ::testing::Values(DibFormat{24, "Rgb24"}, DibFormat{32, "Rgb32"},
                                           DibFormat{8, "Grey8"}, DibFormat{48, "Rgb48"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
