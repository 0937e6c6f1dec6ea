// Points and rectangles of the measurement objects: integer image pixels, or reals where a
// computation needs them. Rectangles keep their defining corners and are not normalised.
#pragma once

#include <cstdint>

struct IPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const IPoint&) const = default;
};

struct DPoint {
    double x = 0;
    double y = 0;
    bool operator==(const DPoint&) const = default;
};

struct IRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const IRect&) const = default;
    IRect Normalised() const;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(IPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

// Colours are 0x00BBGGRR words, as the records store them.
using ColorRef = uint32_t;
constexpr ColorRef Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return ColorRef(r) | ColorRef(g) << 8 | ColorRef(b) << 16;
}
