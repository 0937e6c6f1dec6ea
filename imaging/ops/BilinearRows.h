// BilinearRows.h - bilinear sampling of 24-bit pictures on vector registers, a row of outputs at a time.
#pragma once

#include <cstdint>

#include "imaging/ops/BicubicRows.h"

// Writes the 3 bytes of each output x < n whose place is taken (take[x]) and whose 2 x 2 taps from
// (xs[x], ys[x]), both at least 0, lie inside the picture: each channel weighed and summed as the plain
// bilinear sampler does, limited to 0..255 and truncated. Returns how many taken outputs are left (at an
// edge) and writes their places to `rest`.
int BilinearBgr24Row(const BicubicSource& source, const float* xs, const float* ys, const uint8_t* take,
                     uint8_t* out, int n, int* rest);
