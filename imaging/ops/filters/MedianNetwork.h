// MedianNetwork.h - 3 x 3 and 5 x 5 medians of whole rows by exchange networks on vector registers.
#pragma once

#include <cstddef>
#include <cstdint>

// The windows the networks cover.
constexpr int kSmallestNetworkWindow = 3;
constexpr int kLargestNetworkWindow = 5;

// True when `window` (3 or 5) has a median network.
bool HasMedianNetwork(int window);
// out[i] for i in [from, to) becomes the median of the window x window samples around byte i:
// rows[0..window-1] are the window's rows, neighbours `step` bytes apart. Bytes from - r * step to
// to + r * step of each row are read (r = window / 2); to - from must be at least 16.
void MedianNetworkRow(const uint8_t* const* rows, int window, uint8_t* out, size_t from, size_t to,
                      size_t step);
