// ImageHistogram.h - the histogram of a still image as the histogram pane shows it.
#pragma once

#include <cstdint>
#include <vector>

// 2^bits counts per channel: one channel, or red, green and blue blocks. bits 0 for images the pane
// cannot show.
struct ImageHistogram {
    int bits = 0;
    bool mono = false;
    std::vector<uint32_t> counts;
};

// 8-bit palette and 24-bit images give 256 bins, deep colour images bit count / 3 bits; a picture
// whose every pixel is grey gives one channel. Deep samples past their bits count in the top bin.
ImageHistogram ComputeImageHistogram(const uint8_t* image);
