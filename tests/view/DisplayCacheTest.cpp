// DisplayCacheTest.cpp - when the display cache is built, kept or refused, and what it holds.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/picfile/DibLayout.h"
#include "view/DisplayCache.h"

namespace {

// Drives DisplayCache through Refresh, which takes the image, the size on screen, the visible part
// and a pair of interpolation mode and size limit, and then looks at what the cache holds. Get
// returns null when no cache is held. Otherwise it is either a scaled copy of the visible part or
// an unscaled eight-bit or 24-bit copy of the whole deep image, and IsUnscaled tells the two
// apart. The tests compare the pointers from Get to see whether a Refresh kept the buffer.
constexpr uint64_t kLimit = uint64_t(64) << 20;

// A bottom-up image whose samples count up from the first stored byte.
DibBuffer Ramp(int width, int height, uint16_t bits) {
    DibBuffer dib = AllocateDib(width, height, bits);
    const BitmapInfoHeader& h = *DibHeader(dib.get());
    uint8_t* p = DibPixels(dib.get());
    // Depths stored as 16-bit samples are filled sample by sample, so that their high bytes vary
    // in a known way; 8 and 24 bits are filled byte by byte. Both loops run over whole strides,
    // row padding included, and the values wrap round.
    if (bits > 8 && bits != 24) {
        auto* s = reinterpret_cast<uint16_t*>(p);
        for (size_t i = 0; i < DibStride(h) * height / 2; ++i)
            s[i] = uint16_t(i * 97);
    } else {
        for (size_t i = 0; i < DibStride(h) * height; ++i)
            p[i] = uint8_t(i * 7);
    }
    return dib;
}

}  // namespace

TEST(DisplayCacheTest, UnscaledDirectImagesBuildNoCache) {
    for (uint16_t bits : {8, 24}) {
        DibBuffer image = Ramp(64, 48, bits);
        DisplayCache cache;
        cache.Refresh(image.get(), 64, 48, {0, 0, 64, 48}, {-1, kLimit});
        EXPECT_EQ(cache.Get(), nullptr) << bits;
    }
}

TEST(DisplayCacheTest, ScaledCacheIsKeptForTheSameSourceAndRebuiltForAnother) {
    DibBuffer image = Ramp(64, 48, 24);
    DisplayCache cache;
    cache.Refresh(image.get(), 128, 96, {0, 0, 64, 48}, {1, kLimit});
    ASSERT_NE(cache.Get(), nullptr);
    const BitmapInfoHeader& h = *DibHeader(cache.Get());
    EXPECT_EQ(h.biWidth, 128);
    EXPECT_EQ(h.biHeight, 96);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_FALSE(cache.IsUnscaled(image.get()));
    // This pointer and `h` point into the cache's own buffer, so they hold only until a Refresh
    // rebuilds it; the header is fetched anew after the next change of source.
    const uint8_t* first = cache.Get();
    cache.Refresh(image.get(), 128, 96, {0, 0, 64, 48}, {1, kLimit});
    EXPECT_EQ(cache.Get(), first);
    cache.Refresh(image.get(), 64, 48, {0, 0, 32, 24}, {1, kLimit});
    ASSERT_NE(cache.Get(), nullptr);
    // The factor is still 2, but another visible part is enough to make the scaled copy stale.
    EXPECT_EQ(cache.Source(), (ViewRect{0, 0, 32, 24}));
    EXPECT_EQ(DibHeader(cache.Get())->biWidth, 64);
}

TEST(DisplayCacheTest, SubRectangleIsTakenFromStoredRows) {
    DibBuffer image = AllocateDib(16, 8, 8);
    const size_t stride = DibStride(*DibHeader(image.get()));
    uint8_t* p = DibPixels(image.get());
    std::memset(p, 10, stride * 8);
    // A 4 x 4 block of 200 surrounded by 10, enlarged three times to 12 x 12. Interpolation that
    // read past the part's edge would mix in some of the 10s and miss 200.
    const ViewRect src{4, 2, 8, 6};
    for (int y = src.top; y < src.bottom; ++y)
        std::memset(p + stride * y + src.left, 200, src.Width());
    DisplayCache cache;
    cache.Refresh(image.get(), 12, 12, src, {2, kLimit});
    ASSERT_NE(cache.Get(), nullptr);
    // The 1024 bytes after the 40-byte header are the palette, 256 entries of 4 bytes, which the
    // cache must carry over unchanged.
    EXPECT_EQ(std::memcmp(cache.Get() + 40, image.get() + 40, 1024), 0);
    const size_t cacheStride = DibStride(*DibHeader(cache.Get()));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(DibPixels(cache.Get())[cacheStride * y + x], 200) << x << "," << y;
    // Interpolation 0 stretches 8-bit images at draw time: no cache.
    cache.Refresh(image.get(), 12, 12, src, {0, kLimit});
    // The cache built by the earlier Refresh must go as well, not just stay unused.
    EXPECT_EQ(cache.Get(), nullptr);
}

TEST(DisplayCacheTest, DeepGreyWithoutScalingDrawsFromAnEightBitCopyAtImageSize) {
    DibBuffer image = Ramp(40, 30, 16);
    DisplayCache cache;
    cache.Refresh(image.get(), 20, 15, {10, 10, 30, 25}, {0, kLimit});
    ASSERT_NE(cache.Get(), nullptr);
    const BitmapInfoHeader& ch = *DibHeader(cache.Get());
    EXPECT_EQ(ch.biBitCount, 8);
    EXPECT_EQ(ch.biWidth, 40);
    EXPECT_EQ(ch.biHeight, 30);
    EXPECT_TRUE(cache.IsUnscaled(image.get()));
    EXPECT_EQ(cache.Source(), (ViewRect{0, 0, 40, 30}));
    const uint16_t* samples = reinterpret_cast<const uint16_t*>(DibPixels(image.get()));
    // Sample 5 is 5 * 97 = 485, whose high byte is 1.
    EXPECT_EQ(DibPixels(cache.Get())[5], uint8_t(samples[5] >> 8));
    // Another visible part reuses the same unscaled copy.
    const uint8_t* first = cache.Get();
    cache.Refresh(image.get(), 10, 10, {0, 0, 10, 10}, {0, kLimit});
    EXPECT_EQ(cache.Get(), first);
}

TEST(DisplayCacheTest, DeepColourScaledCacheIsTwentyFourBit) {
    DibBuffer image = Ramp(40, 30, 48);
    DisplayCache cache;
    cache.Refresh(image.get(), 80, 60, {0, 0, 40, 30}, {2, kLimit});
    ASSERT_NE(cache.Get(), nullptr);
    EXPECT_EQ(DibHeader(cache.Get())->biBitCount, 24);
    EXPECT_EQ(DibHeader(cache.Get())->biWidth, 80);
}

TEST(DisplayCacheTest, CacheOverTheLimitIsNeverBuilt) {
    DibBuffer image = Ramp(64, 48, 24);
    DisplayCache cache;
    cache.Refresh(image.get(), 640, 480, {0, 0, 64, 48}, {1, 1000});
    EXPECT_EQ(cache.Get(), nullptr);
    // A deep image over the limit falls back to its unscaled copy.
    DibBuffer deep = Ramp(64, 48, 48);
    // The limit binds scaled copies only: the 64 x 48 copy at 24 bits takes 9216 bytes, also more
    // than 1000, yet it is built, since a 48-bit image is not drawn directly.
    cache.Refresh(deep.get(), 640, 480, {0, 0, 64, 48}, {1, 1000});
    ASSERT_NE(cache.Get(), nullptr);
    EXPECT_TRUE(cache.IsUnscaled(deep.get()));
}
