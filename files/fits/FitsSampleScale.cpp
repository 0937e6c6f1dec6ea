// Turning a FITS image's stored integers into picture samples by their physical values.
#include "files/fits/FitsSampleScale.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

bool ReadFitsDouble(fitsfile* file, const char* name, double& value) {
    int status = 0;
    return fits_read_key_dbl(file, name, &value, nullptr, &status) == 0;
}

bool ReadFitsLongLong(fitsfile* file, const char* name, long long& value) {
    int status = 0;
    LONGLONG read = 0;
    if (fits_read_key_lnglng(file, name, &read, nullptr, &status) != 0) return false;
    value = read;
    return true;
}

// Maps the stored integers of one type to picture samples through a table over the type's whole range.
template <typename Stored, typename Picture>
void ScaleStored(uint8_t* samples, size_t count, const FitsScaling& s) {
    constexpr int kLow = std::numeric_limits<Stored>::min();
    constexpr int kHigh = std::numeric_limits<Stored>::max();
    constexpr double kTop = std::numeric_limits<Picture>::max();
    const auto stored = [samples](size_t i) {
        Stored v;
        std::memcpy(&v, samples + i * sizeof(Stored), sizeof v);
        return int(v);
    };
    const auto defined = [&s](int v) { return !s.hasBlank || v != s.blank; };
    const auto physical = [&s](int v) { return s.zero + s.scale * v; };
    int lowStored = kHigh, highStored = kLow;
    for (size_t i = 0; i < count; ++i) {
        const int v = stored(i);
        if (!defined(v)) continue;
        lowStored = v < lowStored ? v : lowStored;
        highStored = v > highStored ? v : highStored;
    }
    // A negative scale turns the highest stored value into the lowest physical one.
    double lowest = 0;
    if (lowStored <= highStored) lowest = std::fmin(physical(lowStored), physical(highStored));
    const double raise = lowest < 0 ? lowest : 0;
    std::vector<Picture> table(size_t(kHigh - kLow) + 1);
    for (int v = kLow; v <= kHigh; ++v) {
        const double p = physical(v) - raise;
        // Undefined pixels, values at or below 0 and values that are no number stay 0.
        Picture out = 0;
        if (defined(v) && p >= kTop)
            out = Picture(kTop);
        else if (defined(v) && p > 0)
            out = Picture(std::fmin(std::floor(p + 0.5), kTop));
        table[size_t(v - kLow)] = out;
    }
    for (size_t i = 0; i < count; ++i) {
        const Picture out = table[size_t(stored(i) - kLow)];
        std::memcpy(samples + i * sizeof(Picture), &out, sizeof out);
    }
}

}  // namespace

FitsScaling ReadFitsScaling(fitsfile* file) {
    FitsScaling scaling;
    ReadFitsDouble(file, "BSCALE", scaling.scale);
    ReadFitsDouble(file, "BZERO", scaling.zero);
    scaling.hasBlank =
        ReadFitsLongLong(file, "BLANK", scaling.blank) || ReadFitsLongLong(file, "ZBLANK", scaling.blank);
    return scaling;
}

void ScaleFitsSamples(uint8_t* samples, size_t count, bool deep, const FitsScaling& scaling) {
    if (deep)
        ScaleStored<int16_t, uint16_t>(samples, count, scaling);
    else
        ScaleStored<uint8_t, uint8_t>(samples, count, scaling);
}
