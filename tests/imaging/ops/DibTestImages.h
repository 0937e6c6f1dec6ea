// DibTestImages.h - small packed images for the image operation tests.
#pragma once
// Small packed images for the operation tests, addressed in top-down picture coordinates.

#include <cstdlib>
#include <cstring>

#include "imaging/ops/DibAccess.h"

// An owned block that the replace operations may free and swap through Slot().
class TestDib {
  public:
    TestDib(int width, int height, int bits) {
        image_ = AllocateDib(width, height, uint16_t(bits)).release();
    }
    ~TestDib() { std::free(image_); }
    TestDib(const TestDib&) = delete;
    TestDib& operator=(const TestDib&) = delete;

    uint8_t** Slot() { return &image_; }
    uint8_t* Get() const { return image_; }
    const BitmapInfoHeader& Header() const { return *DibHeader(image_); }
    int Width() const { return Header().biWidth; }
    int Height() const { return Header().biHeight; }
    int Bits() const { return Header().biBitCount; }
    std::vector<uint8_t> Bytes() const { return {image_, image_ + DibBlockSize(Header())}; }

    // Pixel (x, y) of the picture, y counted from the top.
    uint8_t* Pixel(int x, int y) const {
        const int bits = Bits();
        const size_t bytes = IsDeepColorDepth(bits) ? 6 : IsDeepGreyDepth(bits) ? 2 : size_t(bits / 8);
        return DibBits(image_) + DibStride(Header()) * size_t(Height() - 1 - y) + bytes * size_t(x);
    }
    void SetBgr(int x, int y, int b, int g, int r) {
        uint8_t* p = Pixel(x, y);
        p[0] = uint8_t(b);
        p[1] = uint8_t(g);
        p[2] = uint8_t(r);
    }
    uint16_t* Samples(int x, int y) const { return reinterpret_cast<uint16_t*>(Pixel(x, y)); }
    void Fill(int b, int g, int r) {
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                SetBgr(x, y, b, g, r);
    }

  private:
    uint8_t* image_ = nullptr;
};
