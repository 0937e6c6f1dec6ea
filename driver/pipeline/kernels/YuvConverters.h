// Packed 4:2:2 frames (VUYY, UYVY) into 3-byte pixels, red first.
#pragma once

#include <cstdint>

namespace zv {

// Each 4-byte group of the source gives two pixels, written one after the other without row padding;
// width x height / 2 groups (rounded down) are converted.
void VuyyToRgb24(const uint8_t* source, uint8_t* destination, uint32_t width, uint32_t height);
void UyvyToRgb24(const uint8_t* source, uint8_t* destination, uint32_t width, uint32_t height);

}  // namespace zv
