// Packed 4:2:2 to RGB through the driver's YUV tables: red from V, blue from U, green from both.
#include "driver/pipeline/kernels/YuvConverters.h"

#include "driver/core/ColourLuts.h"

namespace {

uint8_t YuvClampByte(int32_t v) {
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// One group: two luma samples sharing one U and one V.
void YuvPairToRgb(const YuvTables& t, uint8_t y0, uint8_t y1, uint8_t u, uint8_t v, uint8_t* out) {
    const int32_t red = t.vr[v];
    const int32_t green = t.ug[u] + t.vg[v];
    const int32_t blue = t.ub[u];
    for (uint8_t y : {y0, y1}) {
        const int32_t luma = t.y[y];
        out[0] = YuvClampByte(luma + red);
        out[1] = YuvClampByte(luma - green);
        out[2] = YuvClampByte(luma + blue);
        out += 3;
    }
}

uint32_t YuvGroups(uint32_t width, uint32_t height) {
    return static_cast<uint32_t>(uint64_t{width} * height / 2);
}

}  // namespace

namespace zv {

// Bytes V U Y1 Y0: the first pixel takes the fourth byte's luma.
void VuyyToRgb24(const uint8_t* source, uint8_t* destination, uint32_t width, uint32_t height) {
    const YuvTables& t = YuvToRgb();
    const uint32_t groups = YuvGroups(width, height);
    for (uint32_t i = 0; i < groups; ++i, source += 4, destination += 6)
        YuvPairToRgb(t, source[3], source[2], source[1], source[0], destination);
}

// Bytes U Y0 V Y1.
void UyvyToRgb24(const uint8_t* source, uint8_t* destination, uint32_t width, uint32_t height) {
    const YuvTables& t = YuvToRgb();
    const uint32_t groups = YuvGroups(width, height);
    for (uint32_t i = 0; i < groups; ++i, source += 4, destination += 6)
        YuvPairToRgb(t, source[1], source[3], source[0], source[2], destination);
}

}  // namespace zv
