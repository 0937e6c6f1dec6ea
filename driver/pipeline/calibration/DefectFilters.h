// DefectFilters.h - the threshold filter of isolated dead and hot samples.
#pragma once

#include <cstddef>
#include <cstdint>

// Threshold filter of isolated dead and hot samples: a sample far below all its same-colour neighbours
// two pixels away (dead percentage `dead`), or far above all of them (hot percentage `hot`), becomes their
// median. Rows 1 to height - 2 and columns 1 to width - 2 only; a replaced sample counts as a neighbour of
// later ones; a sample without neighbours stays.
namespace zv {

// `channels` samples (1 or 3) of pixels `comp` samples apart, rows `pitch` samples apart.
void ThresholdFilter8(uint8_t* frame, int width, int height, size_t pitch, int comp, int channels,
                      uint8_t dead, uint8_t hot);
void ThresholdFilter16(uint16_t* frame, int width, int height, size_t pitch, int comp, int channels,
                       uint8_t dead, uint8_t hot);

}  // namespace zv
