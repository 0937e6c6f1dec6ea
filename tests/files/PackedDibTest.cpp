// PackedDibTest.cpp - tests of the image conversions, crops, flips and clipboard bitmaps.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "files/PackedDib.h"
#include "platform/picfile/Codec.h"

namespace {

// Stores one 16-bit sample by byte copy, so the address needs no alignment. The index counts
// samples, not pixels: with three channels, pixel 1 starts at index 3. The stored row is counted
// in memory order.
void SetSample16(uint8_t* dib, uint32_t storedRow, size_t index, uint16_t value) {
    uint8_t* row = DibPixels(dib) + DibStride(*DibHeader(dib)) * storedRow;
    std::memcpy(row + 2 * index, &value, 2);
}

// Counts rows as they lie in memory, so in a bottom-up bitmap row 0 is the lowest line of the
// picture. PictureRow, used further down, counts from the top instead; mixing the two turns an
// expectation upside down.
uint8_t* Row(uint8_t* dib, uint32_t storedRow) {
    return DibPixels(dib) + DibStride(*DibHeader(dib)) * storedRow;
}

TEST(PackedDibTest, DeepColourShiftsEachSampleByDepthMinusEight) {
    struct Case {
        uint16_t bits;
        uint16_t sample;
        uint8_t expected;
    };
    // The depth per sample is a third of the bit count, and the result is the sample shifted right
    // by that depth less 8: 0x3FF >> 2 = 0xFF, 0xABC >> 4 = 0xAB, 0x1234 >> 8 = 0x12.
    for (Case c : {Case{30, 0x3FF, 0xFF}, Case{36, 0xABC, 0xAB}, Case{48, 0x1234, 0x12}}) {
        DibBuffer deep = AllocateDib(3, 2, c.bits);
        // Three pixels of three samples fill stored row 1 alone. Row 0 keeps the zeros of the new
        // bitmap, so a row mix-up shows in the last check of the loop.
        for (size_t i = 0; i < 9; ++i)
            SetSample16(deep.get(), 1, i, c.sample);
        DibBuffer out = DibRgb48ToRgb24(deep.get());
        ASSERT_TRUE(out);
        EXPECT_EQ(DibHeader(out.get())->biBitCount, 24);
        // Nine bytes of pixels are padded to a row of 12, since rows end on a four-byte boundary.
        EXPECT_EQ(DibHeader(out.get())->biSizeImage, 12u * 2);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(Row(out.get(), 1)[i], c.expected) << c.bits;
        EXPECT_EQ(Row(out.get(), 0)[0], 0);
    }
    // A null bitmap gives an empty buffer, not a crash.
    EXPECT_FALSE(DibRgb48ToRgb24(nullptr));
}

TEST(PackedDibTest, DeepGreyBecomesEightBitWithGreyRamp) {
    for (uint16_t depth : {9, 12, 16}) {
        DibBuffer deep = AllocateDib(5, 3, depth);
        // The resolution has to be carried over into the new header; 777 is merely a value that no
        // default would produce.
        DibHeader(deep.get())->biXPelsPerMeter = 777;
        // For 9 bits this is 511, and 511 >> 1 = 255. The half-scale sample below is 256, and 256
        // >> 1 = 128, so both expectations hold at each depth.
        uint16_t top = uint16_t((1u << depth) - 1);
        SetSample16(deep.get(), 2, 4, top);
        SetSample16(deep.get(), 0, 0, uint16_t(1u << (depth - 1)));
        DibBuffer out = DibGray16ToGray8(deep.get());
        ASSERT_TRUE(out);
        EXPECT_TRUE(IsGray8Dib(out.get()));
        EXPECT_EQ(DibHeader(out.get())->biXPelsPerMeter, 777);
        EXPECT_EQ(Row(out.get(), 2)[4], 255);
        EXPECT_EQ(Row(out.get(), 0)[0], 128);
        // Five one-byte pixels pad to 8 bytes in each of the three rows.
        EXPECT_EQ(DibHeader(out.get())->biSizeImage, 8u * 3);
    }
}

// A 12-bit ramp draws as its samples shifted by 4 (255, 3, 7, 11, ...); a sample beyond its depth, as a file
// may hold, draws white instead of wrapping round to a dark value.
TEST(PackedDibTest, DeepSamplesNeverWrapRoundWhenNarrowed) {
    struct Case {
        uint16_t bits;
        uint16_t sample;
        uint8_t expected;
    };
    // The samples beyond their depth are the ones that matter. At 12 bits 4096 >> 4 = 256, whose
    // low byte is 0, so plain narrowing would draw black; at 10 bits 4000 >> 2 = 1000 would end as
    // 232. Both must be held at 255.
    for (Case c : {Case{12, 4095, 255}, Case{12, 63, 3}, Case{12, 127, 7}, Case{12, 191, 11},
                   Case{12, 4096, 255}, Case{12, 0x3D3D, 255}, Case{12, 65535, 255}, Case{10, 1024, 255},
                   Case{16, 65535, 255}, Case{36, 191, 11}, Case{36, 0x3D3D, 255}, Case{30, 1023, 255},
                   Case{30, 4000, 255}, Case{48, 0x1234, 0x12}}) {
        const bool colour = IsDeepRgbBitCount(c.bits);
        DibBuffer deep = AllocateDib(2, 1, c.bits);
        // Two pixels hold six samples in colour but two in grey, and the check after the
        // conversion runs over the same number of bytes.
        for (size_t i = 0; i < (colour ? 6u : 2u); ++i)
            SetSample16(deep.get(), 0, i, c.sample);
        DibBuffer out = colour ? DibRgb48ToRgb24(deep.get()) : DibGray16ToGray8(deep.get());
        ASSERT_TRUE(out);
        for (int i = 0; i < (colour ? 6 : 2); ++i)
            EXPECT_EQ(Row(out.get(), 0)[i], c.expected) << c.bits << " " << c.sample;
    }
}

TEST(PackedDibTest, PaletteToRgb32ReadsBitsFromTheTopAndReversesOnRequest) {
    // Nine pixels need a second byte per row, so pixel 8 is the top bit of that byte. This catches
    // a reader that handles the first byte alone.
    DibBuffer mono = AllocateDib(9, 2, 1);
    // The colour table follows the header directly with four bytes per entry in the order blue,
    // green, red, reserved, so entry 1 starts at offset 4.
    uint8_t* table = mono.get() + sizeof(BitmapInfoHeader);
    table[4] = 10, table[5] = 20, table[6] = 30;  // entry 1
    Row(mono.get(), 0)[0] = 0x80;                 // pixel 0 of stored row 0 is 1
    Row(mono.get(), 1)[1] = 0x80;                 // pixel 8 of stored row 1 is 1
    DibBuffer same = DibPaletteToRgb32(mono.get(), false);
    DibBuffer reversed = DibPaletteToRgb32(mono.get(), true);
    ASSERT_TRUE(same && reversed);
    EXPECT_EQ(std::vector<uint8_t>(Row(same.get(), 0), Row(same.get(), 0) + 4),
              (std::vector<uint8_t>{10, 20, 30, 0}));
    EXPECT_EQ(Row(same.get(), 0)[4], 0);
    // Pixel 8 starts at byte 8 * 4 = 32 of the 32-bit row.
    EXPECT_EQ(Row(same.get(), 1)[32], 10);
    // With reversal asked for, stored rows 0 and 1 change places; the pixels inside a row keep
    // their order.
    EXPECT_EQ(Row(reversed.get(), 1)[0], 10);
    EXPECT_EQ(Row(reversed.get(), 0)[32], 10);

    DibBuffer eight = AllocateDib(2, 1, 8);
    DibHeader(eight.get())->biClrUsed = 0;  // read as the full 256-entry table
    Row(eight.get(), 0)[1] = 200;
    DibBuffer grey = DibPaletteToRgb32(eight.get(), false);
    // Bytes 4 and 6 are the blue and red of pixel 1. Index 200 comes out as grey 200 because a new
    // 8-bit bitmap starts with a grey ramp as its table.
    EXPECT_EQ(Row(grey.get(), 0)[4], 200);
    EXPECT_EQ(Row(grey.get(), 0)[6], 200);
}

TEST(PackedDibTest, CropOfTheWholePictureRunsTopToBottom) {
    DibBuffer rgb = AllocateDib(4, 3, 24);
    // Filled by picture row, so 10 marks the top line, 11 the middle and 12 the bottom.
    for (uint32_t y = 0; y < 3; ++y)
        std::memset(PictureRow(rgb.get(), y), int(10 + y), 12);
    DibBuffer crop = DibCropToRgb32(rgb.get(), DibRect{0, 0, 4, 3});
    ASSERT_TRUE(crop);
    // The height is positive, yet the checks below find the top line in stored row 0. Code that
    // takes a crop must not infer the row order from the sign of biHeight.
    const BitmapInfoHeader& h = *DibHeader(crop.get());
    EXPECT_EQ(h.biHeight, 3);
    EXPECT_EQ(h.biBitCount, 32);
    EXPECT_EQ(h.biSizeImage, 4u * 4 * 3);
    EXPECT_EQ(h.biClrUsed, 0u);
    for (uint32_t y = 0; y < 3; ++y)
        EXPECT_EQ(Row(crop.get(), y)[0], 10 + y);

    // The right and bottom edges lie outside the rectangle: from 1 to 3 gives a width of 2, and
    // the first row is picture row 1 with value 11.
    DibBuffer part = DibCropToRgb32(rgb.get(), DibRect{1, 1, 3, 3});
    ASSERT_TRUE(part);
    EXPECT_EQ(DibHeader(part.get())->biWidth, 2);
    EXPECT_EQ(Row(part.get(), 0)[0], 11);
    // A rectangle reaching past the picture, here 5 on a width of 4, is refused and not trimmed.
    EXPECT_FALSE(DibCropToRgb32(rgb.get(), DibRect{0, 0, 5, 3}));
}

TEST(PackedDibTest, FlipKeepsTheMiddleRowOfAnOddHeight) {
    DibBuffer img = AllocateDib(3, 5, 24);
    for (uint32_t r = 0; r < 5; ++r)
        Row(img.get(), r)[0] = uint8_t(r);
    // Works in place by exchanging row r with row 4 - r. Row 2 is its own partner and must keep
    // its content.
    DibFlipVertical(img.get());
    for (uint32_t r = 0; r < 5; ++r)
        EXPECT_EQ(Row(img.get(), r)[0], 4 - r);
}

TEST(PackedDibTest, Rgb32AndRgb24ConvertBothWays) {
    DibBuffer rgb = AllocateDib(2, 2, 24);
    // Byte 5 is the red of pixel 1. In 32 bits the same channel sits at 4 + 2 = 6, and the flip
    // moves it from stored row 1 to row 0.
    Row(rgb.get(), 0)[0] = 1, Row(rgb.get(), 1)[5] = 2;
    DibBuffer wide = DibRgb24ToRgb32Flipped(rgb.get());
    ASSERT_TRUE(wide);
    EXPECT_EQ(DibHeader(wide.get())->biSizeImage, 16u);
    EXPECT_EQ(Row(wide.get(), 1)[0], 1);
    EXPECT_EQ(Row(wide.get(), 0)[6], 2);
    // This second flip undoes the first, so the narrowed copy has its marks back in the rows where
    // they started.
    DibBuffer flipped = DibRgb32FlipCopy(wide.get());
    EXPECT_EQ(Row(flipped.get(), 0)[0], 1);
    DibBuffer narrow = DibRgb32ToRgb24(flipped.get());
    EXPECT_EQ(DibHeader(narrow.get())->biBitCount, 24);
    EXPECT_EQ(Row(narrow.get(), 1)[5], 2);
    // The temporary bitmap lives until the end of the whole statement, so the raw pointer stays
    // valid during the call. 42 bits are three samples of 14, while 16 bits are one sample.
    EXPECT_TRUE(IsDeepRgbDib(AllocateDib(1, 1, 42).get()));
    EXPECT_FALSE(IsDeepRgbDib(AllocateDib(1, 1, 16).get()));
}

// Builds a zeroed block as the clipboard hands it over: header, then table or masks, then rows.
// The table size is separate from clrUsed because bit-field masks take 12 bytes while clrUsed
// stays 0.
std::vector<uint8_t> ClipboardBlock(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                                    uint32_t clrUsed, size_t tableBytes) {
    BitmapInfoHeader h{};
    h.biSize = 40, h.biWidth = width, h.biHeight = height, h.biPlanes = 1, h.biBitCount = bits;
    h.biCompression = compression, h.biClrUsed = clrUsed;
    // Rounds the row up to whole 32-bit units: two 24-bit pixels are 48 bits, (48 + 31) / 32 = 2
    // units, so 8 bytes.
    size_t stride = (size_t(bits) * width + 31) / 32 * 4;
    std::vector<uint8_t> block(40 + tableBytes + stride * size_t(height < 0 ? -height : height));
    std::memcpy(block.data(), &h, 40);
    return block;
}

TEST(PackedDibTest, ClipboardBitmapsAreNormalisedOrRefused) {
    // Top-down 24-bit: rows come back bottom-up.
    std::vector<uint8_t> topDown = ClipboardBlock(2, -2, 24, kBiRgb, 0, 0);
    topDown[40] = 9;  // first stored row is the top row
    DibBuffer normal = DibFromClipboard(topDown.data(), topDown.size());
    ASSERT_TRUE(normal);
    EXPECT_EQ(DibHeader(normal.get())->biHeight, 2);
    EXPECT_EQ(PictureRow(normal.get(), 0)[0], 9);

    // 16-bit bit fields (5-6-5) are drawn to 24 bits.
    std::vector<uint8_t> fields = ClipboardBlock(1, 1, 16, kBiBitfields, 0, 12);
    uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(fields.data() + 40, masks, 12);
    // The pixel starts after 40 header and 12 mask bytes. 0xF800 lies low byte first, and its red
    // value 31 of 31 must scale to 255 in byte 2, the red of a 24-bit pixel.
    fields[52] = 0x00, fields[53] = 0xF8;  // pure red
    DibBuffer drawn = DibFromClipboard(fields.data(), fields.size());
    ASSERT_TRUE(drawn);
    EXPECT_EQ(DibHeader(drawn.get())->biBitCount, 24);
    EXPECT_EQ(PictureRow(drawn.get(), 0)[2], 255);
    EXPECT_EQ(PictureRow(drawn.get(), 0)[0], 0);

    // A short colour table is widened, so later conversions never read past it.
    std::vector<uint8_t> shortTable = ClipboardBlock(4, 1, 8, kBiRgb, 2, 8);
    // Table entry 1 starts at 44. The rows begin at 48, after two entries of four bytes, so the
    // next line sets pixel 3.
    shortTable[40 + 4] = 50;
    shortTable[48 + 3] = 255;  // an index beyond the two given entries
    DibBuffer widened = DibFromClipboard(shortTable.data(), shortTable.size());
    ASSERT_TRUE(widened);
    EXPECT_EQ(DibHeader(widened.get())->biClrUsed, 256u);
    DibBuffer rgb = DibPaletteToRgb32(widened.get(), false);
    // Pixel 3 starts at byte 12. Its index 255 now meets an entry added by the widening, which is
    // black.
    EXPECT_EQ(Row(rgb.get(), 0)[12], 0);

    // Lengths that do not cover the rows, bad header sizes and zero sizes are refused.
    std::vector<uint8_t> good = ClipboardBlock(8, 8, 24, kBiRgb, 0, 0);
    // The full block has 40 + 8 * 24 = 232 bytes. Steps of 7 start inside the header and end at
    // 231, so a block one byte short is tested too.
    for (size_t cut = 0; cut < good.size(); cut += 7)
        EXPECT_FALSE(DibFromClipboard(good.data(), cut)) << cut;
    std::vector<uint8_t> badSize = good;
    // Overwrites the low byte of biSize, turning 40 into 12 while the length of the block stays
    // right.
    badSize[0] = 12;
    EXPECT_FALSE(DibFromClipboard(badSize.data(), badSize.size()));
    std::vector<uint8_t> zero = ClipboardBlock(0, 8, 24, kBiRgb, 0, 0);
    EXPECT_FALSE(DibFromClipboard(zero.data(), zero.size()));
    std::vector<uint8_t> badBits = ClipboardBlock(8, 8, 7, kBiRgb, 0, 0);
    EXPECT_FALSE(DibFromClipboard(badBits.data(), badBits.size()));
    std::vector<uint8_t> huge = ClipboardBlock(8, 8, 24, kBiRgb, 0, 0);
    // Goes into biWidth, four bytes into the header. The row size for this width does not fit 32
    // bits, so a size computed too narrowly could wrap and seem to fit the block.
    int32_t big = 0x7FFFFFFF;
    std::memcpy(huge.data() + 4, &big, 4);
    EXPECT_FALSE(DibFromClipboard(huge.data(), huge.size()));
}

}  // namespace
