// Brightness statistics over the pixels of an object's area: the process-wide luma tables, the
// pixel rule of the in-memory image and the two passes over a shape's box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "measure/objects/MobjPoint.h"
#include "measure/objects/MobjTypes.h"

// Builds the three luma tables once (i × 0.299, i × 0.587, i × 0.114, each truncated).
void BuildLumaTables();
// T299[r] + T587[g] + T114[b], each term truncated separately.
uint32_t LumaOf(uint32_t red, uint32_t green, uint32_t blue);

// The luma of any pixel of an image block; an image that fails the block checks has no pixels.
class DibLumaReader {
  public:
    // `dib` bounds every read; false when it is no well-formed image.
    bool Attach(std::span<const uint8_t> dib);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // (x, y) from the top-left; the caller keeps it inside the image.
    uint32_t Luma(int x, int y) const;

  private:
    const uint8_t* Row(int y) const;

    const uint8_t* dib_ = nullptr;
    const uint8_t* pixels_ = nullptr;
    size_t stride_ = 0;
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 0;
    bool bottomUp_ = true;
    bool raw_ = false;
    uint32_t colours_ = 0;
};

// Whether image pixel (x, y) belongs to the shape.
using PixelInside = std::function<bool(int x, int y)>;

// The two passes over the pixels of `box` (right and bottom edges not visited) that lie inside
// the image and inside the shape. The box is clipped to the image before walking, so coordinates
// far outside it cost nothing. False with fewer than 2 pixels counted.
bool ComputeIntensityStats(const DibLumaReader& image, const IRect& box, const PixelInside& inside,
                           IntensityStats& stats);
