// ProfileSampling.cpp - rasterising profile segments and reading the image's colours along them.
#include "imaging/ops/ProfileSampling.h"

#include <cstdlib>

#include "imaging/ops/DibAccess.h"

namespace {

// Turns profile lines into pixel positions and reads the image's colours there.
// AppendProfileSegment builds the point list segment by segment, and SampleProfile then reads one
// colour for each point inside the image and returns the scale to measure the samples against.
constexpr int32_t kEightBitScale = 255;

// A third of the pixel's bits belongs to each channel: depth 48 gives 16 bits and 65535.
int32_t DeepFullScale(int bits) {
    return (1 << (bits / 3)) - 1;
}

}  // namespace

// Bresenham's line. From (0,0) to (3,1) it adds (0,0), (1,0) and (2,1). A segment of no length
// adds nothing, and a caller that wants the end point adds it itself.
void AppendProfileSegment(std::vector<ProfilePoint>& points, ProfilePoint from, ProfilePoint to) {
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    int error = dx - dy;
    ProfilePoint p = from;
    while (!(p == to)) {
        if (points.empty() || !(points.back() == p)) points.push_back(p);
        // Both tests use this one value, so a single pass can step in x and y together.
        const int twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            p.x += sx;
        }
        if (twice < dx) {
            error += dx;
            p.y += sy;
        }
    }
}

int32_t SampleProfile(const uint8_t* image, const std::vector<ProfilePoint>& points,
                      std::vector<ProfileSample>& sink) {
    int width = 0;
    int height = 0;
    if (!DibSize(image, &width, &height)) return 0;
    const BitmapInfoHeader& h = *DibHeader(image);
    const int bits = h.biBitCount;
    const bool deep = IsDeepColorDepth(bits);
    if (!deep && !IsPaletteDepth(bits) && bits != 24 && bits != 32) return 0;
    const size_t before = sink.size();
    const size_t stride = DibStride(h);
    const DibRgbQuad* table = IsPaletteDepth(bits) ? DibColorTable(image) : nullptr;
    const uint32_t entries = table ? DibPaletteEntries(image) : 0;
    for (const ProfilePoint p : points) {
        // Skipped points leave no gap, so sample and point indexes can differ.
        if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) continue;
        // Rows are stored bottom-up: in an image 100 high, y 0 is stored row 99.
        const uint8_t* row = DibBits(image) + stride * size_t(height - 1 - p.y);
        if (deep) {
            const auto* s = reinterpret_cast<const uint16_t*>(row + 6 * size_t(p.x));
            sink.push_back({s[2], s[1], s[0]});
        } else if (table) {
            const uint32_t index = uint32_t(DibGetIndex(row, p.x, bits));
            // An index past the palette gets a default colour instead of reading beyond the table.
            const DibRgbQuad c = index < entries ? table[index] : DibRgbQuad{};
            sink.push_back({c.red, c.green, c.blue});
        } else {
            const uint8_t* px = row + size_t(p.x) * size_t(bits / 8);
            sink.push_back({px[2], px[1], px[0]});
        }
    }
    if (sink.size() == before) return 0;
    return deep ? DeepFullScale(bits) : kEightBitScale;
}
