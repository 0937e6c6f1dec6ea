// OrientationTest.cpp - tests of the flips and quarter turns of output frames.
#include "driver/pipeline/Orientation.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "driver/pipeline/FrameLayout.h"

namespace zv {
namespace {

// A frame whose every sample tells its pixel: value = 16 x (row x width + column) + sample, padding 0.
template <typename T>
std::vector<T> Numbered(int width, int height, int comp, size_t capacity = 0) {
    const size_t pitch = RowPitch<T>(width, comp);
    std::vector<T> frame(std::max(capacity, pitch * height), 0);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            for (int k = 0; k < comp; ++k)
                frame[r * pitch + c * comp + k] = static_cast<T>(16 * (r * width + c) + k);
    return frame;
}

// Pixel (r, c) of a frame of the given width.
template <typename T>
const T* At(const std::vector<T>& frame, int width, int comp, int r, int c) {
    return frame.data() + r * RowPitch<T>(width, comp) + c * comp;
}

TEST(Orientation, BothFlipsEqualAHalfTurn) {
    for (bool fast : {false, true}) {
        for (auto [w, h] : {std::pair{5, 3}, {6, 4}, {7, 1}}) {
            auto flipped = Numbered<uint16_t>(w, h, 3);
            auto turned = flipped;
            Flip16(kFlipHorizontal | kFlipVertical, w, h, flipped.data(), 3, fast);
            Rotate180_16(turned.data(), w, h, 3);
            EXPECT_EQ(flipped, turned) << w << " x " << h;
            const auto original = Numbered<uint16_t>(w, h, 3);
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c)
                    ASSERT_EQ(*At(turned, w, 3, r, c), *At(original, w, 3, h - 1 - r, w - 1 - c));
        }
    }
}

TEST(Orientation, SingleFlipsKeepTheMiddleAndThePadding) {
    const auto original = Numbered<uint8_t>(5, 3, 3);
    auto mirrored = original;
    Flip8(kFlipHorizontal, 5, 3, mirrored.data(), 3, false);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(*At(mirrored, 5, 3, r, 2), *At(original, 5, 3, r, 2));
        EXPECT_EQ(*At(mirrored, 5, 3, r, 0), *At(original, 5, 3, r, 4));
        EXPECT_EQ(mirrored[r * 16 + 15], 0) << "padding";
    }
    auto reversed = original;
    Flip8(kFlipVertical, 5, 3, reversed.data(), 3, true);
    EXPECT_EQ(*At(reversed, 5, 3, 1, 3), *At(original, 5, 3, 1, 3));
    EXPECT_EQ(*At(reversed, 5, 3, 0, 3), *At(original, 5, 3, 2, 3));
}

TEST(Orientation, FastMirrorLeavesUnknownPixelSizesAlone) {
    const auto original = Numbered<uint8_t>(4, 3, 2);
    auto frame = original;
    Flip8(kFlipHorizontal | kFlipVertical, 4, 3, frame.data(), 2, true);
    EXPECT_EQ(frame, original);
    Flip8(kFlipHorizontal | kFlipVertical, 4, 3, frame.data(), 2, false);
    EXPECT_NE(frame, original);
}

TEST(Orientation, QuarterTurnsRoundTripAndRepad) {
    // 5 x 2 with one sample: 8 bytes a row before (16), 4 bytes a row after a quarter turn (20).
    constexpr int w = 5, h = 2;
    const size_t room = RotateScratchBytes(w, h, w, h, 1, 1);
    EXPECT_EQ(room, 20u);
    const auto original = Numbered<uint8_t>(w, h, 1, room);
    auto frame = original;
    std::vector<uint8_t> scratch(room);
    // Clockwise as the top-down frame is shown: the top-left corner goes to the top right.
    Rotate90_8(frame.data(), scratch.data(), w, h, 1);
    EXPECT_EQ(*At(frame, h, 1, 0, h - 1), *At(original, w, 1, 0, 0));
    for (int r = 0; r < w; ++r)
        for (int c = 0; c < h; ++c)
            ASSERT_EQ(*At(frame, h, 1, r, c), *At(original, w, 1, h - 1 - c, r)) << r << ", " << c;
    Rotate270_8(frame.data(), scratch.data(), h, w, 1);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            ASSERT_EQ(*At(frame, w, 1, r, c), *At(original, w, 1, r, c));

    // 16-bit, four samples: the fourth moves with its pixel.
    const auto deep = Numbered<uint16_t>(3, 7, 4);
    auto turned = deep;
    std::vector<uint16_t> scratch16(RotateScratchBytes(7, 3, 3, 7, 4, 2) / 2);
    Rotate270_16(turned.data(), scratch16.data(), 3, 7, 4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 7; ++c)
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(At(turned, 7, 4, r, c)[k], At(deep, 3, 4, c, 2 - r)[k]);
    Rotate90_16(turned.data(), scratch16.data(), 7, 3, 4);
    EXPECT_EQ(turned, deep);
}

}  // namespace
}  // namespace zv
