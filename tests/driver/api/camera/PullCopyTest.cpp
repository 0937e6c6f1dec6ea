// PullCopyTest.cpp - tests of the copies into a pulling caller's buffer: bits, pixel sizes, pitch.
#include "driver/api/camera/PullCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

#include "driver/api/camera/PullCopyThreads.h"

namespace {

constexpr uint32_t kRgb24 = 0, kRgb48 = 1, kRgb32 = 2, kGray8 = 3, kGray16 = 4, kRgb64 = 5;

TEST(PullCopy, CheckBitsAcceptsOnlyTheKindsFamily) {
    struct Case {
        uint32_t kind;
        int32_t bits;
        HRESULT hr;
        int32_t after;
    } cases[] = {
        {kRgb24, 0, S_OK, 24},   {kRgb48, 0, S_OK, 48},          {kGray16, 0, S_OK, 16},
        {6, 0, E_INVALIDARG, 0}, {kRgb24, 8, S_OK, 8},           {kGray8, 32, S_OK, 32},
        {kRgb32, 24, S_OK, 24},  {kRgb24, 48, E_INVALIDARG, 48}, {kGray16, 8, E_INVALIDARG, 8},
        {kRgb64, 16, S_OK, 16},  {kRgb24, 12, E_INVALIDARG, 12}, {kRgb48, 64, S_OK, 64},
    };
    for (const Case& c : cases) {
        int32_t bits = c.bits;
        EXPECT_EQ(CheckBits(c.kind, bits), c.hr) << c.kind << " " << c.bits;
        EXPECT_EQ(bits, c.after) << c.kind << " " << c.bits;
    }
}

TEST(PullCopy, ConvertsBetweenPixelSizes) {
    // Two pixels; each source row is padded to 4 bytes where its kind pads.
    const std::vector<uint8_t> rgb24 = {1, 2, 3, 4, 5, 6, 0, 0};
    const std::vector<uint8_t> rgb32 = {1, 2, 3, 9, 4, 5, 6, 9};
    const std::vector<uint8_t> gray8 = {7, 8, 0, 0};
    struct Case {
        const std::vector<uint8_t>* source;
        uint32_t kind;
        int32_t bits;
        std::vector<uint8_t> expected;  // 0xEE: left as it was
    } cases[] = {
        {&rgb24, kRgb24, 8, {1, 4, 0xEE, 0xEE}},
        {&rgb24, kRgb24, 32, {1, 2, 3, 0, 4, 5, 6, 0}},
        {&rgb32, kRgb32, 24, {1, 2, 3, 4, 5, 6, 0xEE, 0xEE}},
        {&gray8, kGray8, 24, {7, 7, 7, 8, 8, 8, 0xEE, 0xEE}},
        {&gray8, kGray8, 32, {7, 7, 7, 0xEE, 8, 8, 8, 0xEE}},
        {&rgb32, kRgb32, 32, {1, 2, 3, 9, 4, 5, 6, 9}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out(c.expected.size(), 0xEE);
        ASSERT_EQ(CopyProcessed(c.source->data(), 2, 1, c.kind, out.data(), c.bits, 0), S_OK);
        EXPECT_EQ(out, c.expected) << c.kind << " " << c.bits;
    }
}

TEST(PullCopy, DeepSamplesKeepTheirFourthSampleUnwritten) {
    const std::vector<uint16_t> rgb48 = {100, 200, 300};
    std::vector<uint16_t> out(4, 0xEEEE);
    ASSERT_EQ(CopyProcessed(reinterpret_cast<const uint8_t*>(rgb48.data()), 1, 1, kRgb48, out.data(), 64, 0),
              S_OK);
    EXPECT_EQ(out, (std::vector<uint16_t>{100, 200, 300, 0xEEEE}));
    const std::vector<uint16_t> gray16 = {500, 0};
    std::vector<uint16_t> three(4, 0xEEEE);
    ASSERT_EQ(
        CopyProcessed(reinterpret_cast<const uint8_t*>(gray16.data()), 1, 1, kGray16, three.data(), 48, 0),
        S_OK);
    EXPECT_EQ(three, (std::vector<uint16_t>{500, 500, 500, 0xEEEE}));
}

TEST(PullCopy, RowPitchIsCheckedAndPadsRows) {
    // 640 x 2 rgb24: rows of 1920 bytes.
    const std::vector<uint8_t> source(1920 * 2, 5);
    std::vector<uint8_t> out(2000 * 2, 0xEE);
    EXPECT_EQ(CopyProcessed(source.data(), 640, 2, kRgb24, out.data(), 24, 1919), E_INVALIDARG);
    EXPECT_EQ(CopyProcessed(source.data(), 640, 2, kRgb24, out.data(), 24, -2), E_INVALIDARG);
    ASSERT_EQ(CopyProcessed(source.data(), 640, 2, kRgb24, out.data(), 24, 2000), S_OK);
    EXPECT_EQ(out[1919], 5);
    EXPECT_EQ(out[1920], 0xEE);
    EXPECT_EQ(out[2000], 5);
    std::vector<uint8_t> raw(6, 0xEE);
    const uint8_t rawSource[4] = {1, 2, 3, 4};
    EXPECT_EQ(CopyRaw(rawSource, 2, 2, raw.data(), 1), E_INVALIDARG);
    ASSERT_EQ(CopyRaw(rawSource, 2, 2, raw.data(), 3), S_OK);
    EXPECT_EQ(raw, (std::vector<uint8_t>{1, 2, 0xEE, 3, 4, 0xEE}));
    ASSERT_EQ(CopyRaw(rawSource, 2, 2, raw.data(), -1), S_OK);
    EXPECT_EQ(raw[2], 3);
}

// Where a frame may be made in the caller's buffer, the copy it replaces would have given the frame's bytes
// as they are, in either orientation and without writing past them; rows with padding, a changed pixel size
// or a pitch that a quarter turn would break are left to the copy.
TEST(PullCopy, SameLayoutAsCopyOnlyWhereTheCopyGivesTheFramesOwnBytes) {
    struct Case {
        uint32_t kind;
        int32_t bits, rowPitch;
        uint32_t width, height;
        bool same;
    } cases[] = {
        {kRgb24, 24, 0, 8, 4, true},   {kRgb24, 24, -1, 8, 4, true},  {kRgb24, 24, 24, 8, 8, true},
        {kRgb32, 32, 0, 5, 3, true},   {kGray8, 8, -1, 12, 4, true},  {kGray16, 16, 0, 6, 2, true},
        {kRgb48, 48, 0, 4, 2, true},   {kRgb64, 64, -1, 3, 5, true},  {kRgb24, 24, 0, 5, 4, false},
        {kRgb24, 24, 0, 8, 5, false},  {kGray8, 8, 0, 6, 4, false},   {kRgb24, 32, 0, 8, 4, false},
        {kRgb32, 24, 0, 4, 4, false},  {kRgb24, 24, 24, 8, 4, false}, {kRgb24, 24, 28, 8, 8, false},
        {kGray16, 16, 0, 3, 2, false}, {6, 8, 0, 4, 4, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(SameLayoutAsCopy(c.kind, c.bits, c.rowPitch, c.width, c.height), c.same)
            << c.kind << " " << c.bits << " " << c.rowPitch << " " << c.width << "x" << c.height;
        if (!c.same) continue;
        const size_t bytes = size_t{c.width} * c.height * static_cast<size_t>(c.bits / 8);
        std::vector<uint8_t> frame(bytes);
        for (size_t i = 0; i < bytes; ++i)
            frame[i] = static_cast<uint8_t>(i * 13 + 1);
        for (const bool turned : {false, true}) {
            std::vector<uint8_t> out(bytes + 64, 0xEE);
            ASSERT_EQ(CopyProcessed(frame.data(), turned ? c.height : c.width, turned ? c.width : c.height,
                                    c.kind, out.data(), c.bits, c.rowPitch),
                      S_OK);
            EXPECT_TRUE(std::equal(frame.begin(), frame.end(), out.begin()))
                << c.kind << " turned " << turned;
            EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(bytes), out.end(),
                                    [](uint8_t v) { return v == 0xEE; }));
        }
    }
}

// A 4K frame copied with the pulling thread's helpers equals the copy of the pulling thread alone, frame
// after frame (each a new job of the helpers), for the stride, a wider pitch, a converting copy and a raw
// frame; and a second pull while the first holds the helpers copies alone.
TEST(PullCopy, CopiesSharedWithTheHelpersEqualTheCopyOfOneThread) {
    constexpr uint32_t w = 3840, h = 2160;
    std::vector<uint8_t> source(size_t{w} * 4 * h);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i * 7 + i / 4099);
    PullCopyThreads helpers;
    helpers.Start();
    struct Case {
        uint32_t kind;
        int32_t bits, rowPitch;
    };
    for (const Case c : {Case{kRgb24, 24, 0}, Case{kRgb24, 24, w * 3 + 64}, Case{kRgb32, 24, -1}}) {
        std::vector<uint8_t> alone(size_t{w} * 4 * h + 64 * h, 2), shared(alone.size(), 2);
        ASSERT_EQ(CopyProcessed(source.data(), w, h, c.kind, alone.data(), c.bits, c.rowPitch), S_OK);
        for (int frame = 0; frame < 3; ++frame) {
            std::unique_lock<std::mutex> hold;
            const zv::RowSplit split = helpers.Split(source.size(), hold);
            std::unique_lock<std::mutex> second;
            EXPECT_FALSE(helpers.Split(source.size(), second));
            std::fill(shared.begin(), shared.end(), uint8_t{2});
            ASSERT_EQ(CopyProcessed(source.data(), w, h, c.kind, shared.data(), c.bits, c.rowPitch, split),
                      S_OK);
            EXPECT_EQ(shared, alone) << c.kind << " " << c.rowPitch << " frame " << frame;
        }
    }
    std::vector<uint8_t> alone(source.size(), 2), shared(source.size(), 2);
    ASSERT_EQ(CopyRaw(source.data(), w * 2, h, alone.data(), 0), S_OK);
    std::unique_lock<std::mutex> hold;
    ASSERT_EQ(CopyRaw(source.data(), w * 2, h, shared.data(), 0, helpers.Split(source.size(), hold)), S_OK);
    EXPECT_EQ(shared, alone);
    hold.unlock();
    helpers.Stop();
}

}  // namespace
