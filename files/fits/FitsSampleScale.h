// FitsSampleScale.h - turning a FITS image's stored integers into picture samples by their physical values.
#pragma once

#include <fitsio.h>

#include <cstddef>
#include <cstdint>

// The scaling keywords of an integer image: physical value = zero + scale x stored value; a stored value
// equal to `blank`, when there is one, marks an undefined pixel.
struct FitsScaling {
    double scale = 1;
    double zero = 0;
    bool hasBlank = false;
    long long blank = 0;
};

// BSCALE, BZERO and BLANK of the current unit (ZBLANK for a tile-compressed one); absent keywords keep the
// defaults.
FitsScaling ReadFitsScaling(fitsfile* file);

// Replaces stored samples in place by picture samples: unsigned bytes of 8-bit files by 0 to 255, signed
// 16-bit values of 16-bit files by 0 to 65535. Physical values are rounded to the nearest whole number;
// when the lowest defined one is negative, all are raised by it so that it becomes 0 and no difference is
// lost; values past the top are clipped; undefined pixels become 0.
void ScaleFitsSamples(uint8_t* samples, size_t count, bool deep, const FitsScaling& scaling);
