// Automatic and divided grid positions and the burning of grid lines into image pixels.
#include "view/geometry/GridGeometry.h"

#include <cmath>
#include <cstring>

#include "measure/objects/Geometry.h"
#include "platform/picfile/DibLayout.h"
#include "view/geometry/RulerScale.h"

namespace {

// The caller must have checked the bit depth, because the last branch treats whatever remains as
// 24 or 32 bits.
void BurnGridPixel(uint8_t* row, int x, int bitCount, uint32_t colour) {
    const uint8_t red = colour & 0xff, green = (colour >> 8) & 0xff, blue = (colour >> 16) & 0xff;
    if (IsDeepRgbBitCount(bitCount)) {
        // The depth covers three channels, so 48 bits give 16 per channel and a shift of 8.
        const int shift = bitCount / 3 - 8;
        const uint16_t bgr[3] = {uint16_t(blue << shift), uint16_t(green << shift), uint16_t(red << shift)};
        std::memcpy(row + size_t(x) * 6, bgr, 6);
    } else if (IsDeepGreyBitCount(bitCount)) {
        // Pure red gives 255 * 299 / 1000 = 76, which is stored as 76 << 8 = 19456 at 16 bits.
        const uint16_t grey = uint16_t(((red * 299 + green * 587 + blue * 114) / 1000) << (bitCount - 8));
        std::memcpy(row + size_t(x) * 2, &grey, 2);
    } else if (bitCount == 8) {
        row[x] = uint8_t((red * 299 + green * 587 + blue * 114) / 1000);
    } else {
        // At 32 bits the fourth byte of the pixel keeps its value.
        uint8_t* p = row + size_t(x) * size_t(bitCount / 8);
        p[0] = blue;
        p[1] = green;
        p[2] = red;
    }
}

}  // namespace

std::vector<int> AutoGridOffsets(int extent, ZoomRatio zoom, double resolution, double unitsPerMetre,
                                 int dpi) {
    std::vector<int> offsets;
    if (extent <= 0 || zoom.num <= 0 || zoom.den <= 0) return offsets;
    if (resolution > 0 && std::isfinite(resolution) && unitsPerMetre > 0 && std::isfinite(unitsPerMetre)) {
        int power = 0;
        const int m =
            ComputeCalibratedGridStep(&power, unitsPerMetre, resolution, zoom.num, zoom.den, 1.0, dpi);
        // The step comes as a factor and a power of ten: m = 5 with power = -1 means 0.5 units.
        const double step = m * std::pow(10.0, power);
        // One step on the screen, in pixels.
        const double advance = double(zoom.num) * step / zoom.den * resolution / unitsPerMetre;
        // Lines less than one screen pixel apart are not drawn; the pixel grid below takes over.
        // The limit also bounds the loop, as each line advances by at least a pixel.
        if (std::isfinite(advance) && advance >= 1) {
            for (int j = 1;; ++j) {
                // Each position is computed from j, so rounding errors do not add up. At zoom 1:2,
                // a step of 100 units and one image pixel per unit, the lines fall at 50, 100,
                // 150.
                const double x = double(zoom.num) * (j * step) / zoom.den * resolution / unitsPerMetre + 0.5;
                if (!(x < extent)) break;
                offsets.push_back(int(x));
            }
            return offsets;
        }
    }
    const int s = 10 * ComputePixelGridStep(zoom, dpi);
    for (int k = 1;; ++k) {
        const int x = MulDiv(k * s, zoom.num, zoom.den);
        // With s = 50, zoom 2:1 and extent 250 the lines are 100 and 200. A scaled offset that is
        // not positive also ends the loop, which has no other bound.
        if (x >= extent || x <= 0) break;
        offsets.push_back(x);
    }
    return offsets;
}

std::vector<int> DivisionPositions(double spacing, int extent) {
    std::vector<int> positions;
    // The lower limit also guarantees that the loop below advances.
    if (!std::isfinite(spacing) || spacing < 2 || spacing > 32767) return positions;
    for (double t = 0; t < extent; t += spacing) {
        // Spacing 2.5 over extent 10 gives 3, 5 and 8. Rounding can yield the extent itself, as
        // 9.6 becomes 10; BurnGridLine refuses such a position.
        const int n = int(t + 0.5);
        if (n > 0) positions.push_back(n);
    }
    return positions;
}

bool BurnGridLine(uint8_t* dib, int position, bool vertical, uint32_t colour) {
    if (!dib || position < 1) return false;
    const BitmapInfoHeader& h = *DibHeader(dib);
    const int width = h.biWidth;
    const int height = int(DibHeight(h));
    const int bits = h.biBitCount;
    // Other depths and raw frames are refused before a pixel is touched.
    if (!(bits == 8 || bits == 24 || bits == 32 || IsDeepGreyBitCount(bits) || IsDeepRgbBitCount(bits)) ||
        IsRawFrameDib(h))
        return false;
    const size_t stride = DibStride(h);
    uint8_t* pixels = DibPixels(dib);
    if (vertical) {
        if (position >= width) return false;
        // A column crosses every row, so the stored row order does not matter here.
        for (int y = 0; y < height; ++y)
            BurnGridPixel(pixels + size_t(y) * stride, position, bits, colour);
        return true;
    }
    if (position >= height) return false;
    // Rows are stored bottom-up.
    uint8_t* row = pixels + size_t(height - position - 1) * stride;
    for (int x = 0; x < width; ++x)
        BurnGridPixel(row, x, bits, colour);
    return true;
}
