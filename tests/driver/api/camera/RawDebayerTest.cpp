// RawDebayerTest.cpp - tests of the camera-less raw conversion: patterns, deep raw, grey, refusals.
#include "driver/api/camera/RawDebayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kSide = 6;

uint32_t FourCC(const char* text) {
    uint32_t code = 0;
    std::memcpy(&code, text, 4);
    return code;
}

// A Bayer frame: `evenOdd` at even rows and odd columns, `oddEven` at odd rows and even columns, the rest
// (the green sites of every pattern that puts green on the diagonal) `diagonal`.
template <typename T>
std::vector<T> Mosaic(T evenOdd, T oddEven, T diagonal) {
    std::vector<T> raw(kSide * kSide);
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            raw[r * kSide + c] = r % 2 == 0 && c % 2 == 1   ? evenOdd
                                 : r % 2 == 1 && c % 2 == 0 ? oddEven
                                                            : diagonal;
    return raw;
}

// Every pixel of a 24-bit output holds blue, green, red.
void ExpectEveryPixel(const std::vector<uint8_t>& out, uint8_t b, uint8_t g, uint8_t r) {
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const uint8_t* px = out.data() + y * 20 + x * 3;  // 18 bytes padded to 20
            ASSERT_EQ(px[0], b) << y << "," << x;
            ASSERT_EQ(px[1], g) << y << "," << x;
            ASSERT_EQ(px[2], r) << y << "," << x;
        }
}

TEST(RawDebayer, PatternFromTheFourCC) {
    const std::vector<uint8_t> raw = Mosaic<uint8_t>(200, 0, 100);
    const struct {
        const char* fourcc;
        uint8_t blue, red;
    } cases[] = {{"GBRG", 0, 200}, {"GRBG", 200, 0}, {"XYZW", 0, 200}};
    for (const auto& c : cases) {
        std::vector<uint8_t> out(20 * kSide, 0xEE);
        DeBayerBuffer(FourCC(c.fourcc), kSide, kSide, raw.data(), out.data(), 8, 24);
        ExpectEveryPixel(out, c.blue, 100, c.red);
    }
    // "RGGB": red at even rows and columns, blue at odd ones, green elsewhere.
    std::vector<uint8_t> rggb(kSide * kSide, 100);
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            if (r % 2 == c % 2) rggb[r * kSide + c] = r % 2 == 0 ? 200 : 0;
    std::vector<uint8_t> out(20 * kSide);
    DeBayerBuffer(FourCC("RGGB"), kSide, kSide, rggb.data(), out.data(), 8, 24);
    ExpectEveryPixel(out, 0, 100, 200);
}

TEST(RawDebayer, DeepRawToEightBitsKeepsTheTopBits) {
    const std::vector<uint16_t> raw = Mosaic<uint16_t>(3200, 800, 1600);
    std::vector<uint16_t> deep(kSide * kSide * 3);
    std::vector<uint8_t> narrow(20 * kSide);
    DeBayerBuffer(FourCC("GBRG"), kSide, kSide, raw.data(), deep.data(), 12, 48);
    DeBayerBuffer(FourCC("GBRG"), kSide, kSide, raw.data(), narrow.data(), 12, 24);
    EXPECT_EQ(deep[0], 800);
    EXPECT_EQ(deep[1], 1600);
    EXPECT_EQ(deep[2], 3200);
    ExpectEveryPixel(narrow, 800 >> 4, 1600 >> 4, 3200 >> 4);
}

TEST(RawDebayer, GreyCopiesIntoEveryColour) {
    const std::vector<uint16_t> grey(kSide * kSide, 0x0ABC);
    std::vector<uint8_t> out(20 * kSide, 0xEE);
    DeBayerBuffer(FourCC("MONO"), kSide, kSide, grey.data(), out.data(), 12, 24);
    ExpectEveryPixel(out, 0xAB, 0xAB, 0xAB);
    EXPECT_EQ(out[18], 0xEE);  // row padding stays

    std::vector<uint16_t> wide(kSide * kSide * 4, 0xEEEE);
    DeBayerBuffer(FourCC("YYYY"), kSide, kSide, grey.data(), wide.data(), 12, 64);
    EXPECT_EQ(wide[0], 0x0ABC);
    EXPECT_EQ(wide[2], 0x0ABC);
    EXPECT_EQ(wide[3], 0);
}

TEST(RawDebayer, UnsupportedCombinationsWriteNothing) {
    const std::vector<uint16_t> raw(kSide * kSide, 100);
    const struct {
        const char* fourcc;
        uint8_t bits, outputBits;
    } cases[] = {{"RGGB", 7, 24},  {"RGGB", 8, 16}, {"RGGB", 12, 16}, {"RGGB", 17, 48},
                 {"MONO", 16, 24}, {"MONO", 8, 48}, {"YUY2", 8, 24}};
    for (const auto& c : cases) {
        std::vector<uint8_t> out(kSide * kSide * 8, 0xEE);
        DeBayerBuffer(FourCC(c.fourcc), kSide, kSide, raw.data(), out.data(), c.bits, c.outputBits);
        EXPECT_EQ(out, std::vector<uint8_t>(kSide * kSide * 8, 0xEE)) << c.fourcc << " " << int(c.bits);
    }
}

}  // namespace
