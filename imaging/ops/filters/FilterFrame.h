// FilterFrame.h - the rows of an 8- or 24-bit image as the filter family walks them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The pixel rows of an 8- or 24-bit image: bottom row first, so "up" is the next stored row.
// Sizes and the stride are those of the whole image, whatever its width.
struct FilterFrame {
    uint8_t* rows = nullptr;
    int width = 0;
    int height = 0;
    size_t stride = 0;
    int channels = 0;  // 1 for 8 bits, 3 for 24 bits

    size_t Bytes() const { return stride * size_t(height); }
    uint8_t* Row(int y) const { return rows + stride * size_t(y); }
    std::vector<uint8_t> Copy() const { return {rows, rows + Bytes()}; }
};

// A block for a copy of the frame's rows, left unwritten (null when memory runs out), and the rows copied
// into it in bands: a large picture's copy then costs no pass on one thread.
std::unique_ptr<uint8_t[]> NewFrameCopy(const FilterFrame& frame);
void CopyFrameInBands(const FilterFrame& frame, uint8_t* copy);

// Null for a null image, a top-down or compressed one, a depth other than 8 and 24, or a block
// whose stated image size is shorter than its rows.
std::optional<FilterFrame> FilterFrameOf(uint8_t* image);
// The same for 8-bit images only.
std::optional<FilterFrame> GreyFrameOf(uint8_t* image);
