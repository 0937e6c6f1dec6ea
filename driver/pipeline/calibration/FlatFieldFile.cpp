// A flat-field calibration file built from frames of an even light source, without a camera.
#include "driver/pipeline/calibration/FlatFieldFile.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "driver/core/Log.h"
#include "driver/pipeline/calibration/CalibrationBuild.h"
#include "driver/pipeline/calibration/CalibrationFiles.h"

namespace {

// The colour class of a cell site (row, column modulo 2): the two green sites share class 1.
int FlatFieldClass(uint32_t fourcc, uint32_t row, uint32_t column) {
    const bool greensOnAntiDiagonal = fourcc == 0x42474752 || fourcc == 0x52474742;  // "RGGB", "BGGR"
    const bool greensOnDiagonal = fourcc == 0x47425247 || fourcc == 0x47524247;      // "GRBG", "GBRG"
    if (!greensOnAntiDiagonal && !greensOnDiagonal) return 0;
    const bool green = greensOnAntiDiagonal ? (row ^ column) == 1 : (row ^ column) == 0;
    if (green) return 1;
    // Classes 0 and 2 go by row, not by colour: for "RGGB" class 0 is red, for "BGGR" it is blue.
    // They only keep the two apart.
    return row == 0 ? 0 : 2;
}

// Shifting writes the lowest byte first whatever the host's byte order: 640 (0x280) becomes 80 02
// 00 00.
void AppendFlatFieldU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

int32_t FlatFieldFailure(const char* why) {
    if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: %s", "FfcFile", why);
    return static_cast<int32_t>(0x80070057);
}

}  // namespace

int32_t FfcFile(const void* const* frames, uint32_t count, uint32_t width, uint32_t height, uint32_t fourcc,
                uint8_t bits, const char* path) {
    const size_t pixels = size_t{width} * height;
    // A 32-bit sum holds at most 65537 frames of samples at 65535 before it wraps.
    std::vector<uint32_t> sums(pixels, 0);
    for (uint32_t f = 0; f < count; ++f) {
        for (size_t i = 0; i < pixels; ++i)
            sums[i] += bits > 8 ? static_cast<const uint16_t*>(frames[f])[i]
                                : static_cast<const uint8_t*>(frames[f])[i];
    }
    const auto classOf = [&](size_t i) {
        return FlatFieldClass(fourcc, static_cast<uint32_t>(i / width) & 1,
                              static_cast<uint32_t>(i % width) & 1);
    };
    std::vector<uint32_t> gains;
    // The cap keeps gain x sample within 32 bits: at 12 bits it is 0xFFFFF, and 1048575 x 4095 is
    // still below 2^32. The shift stops at 31 because shifting a 32-bit value by 32 or more is
    // undefined.
    if (!BuildFlatGains(sums, classOf, 0xFFFFFFFFu >> std::min<uint8_t>(bits, 31), gains))
        return FlatFieldFailure("bad data");

    // File layout: 16 signature bytes, width, height, one byte of bit depth, then the gains from
    // byte 25 on, four bytes each.
    std::vector<uint8_t> data(CalibrationSignature(0), CalibrationSignature(0) + 16);
    AppendFlatFieldU32(data, width);
    AppendFlatFieldU32(data, height);
    data.push_back(bits);
    for (uint32_t gain : gains)
        AppendFlatFieldU32(data, gain);

    const int32_t written = WriteCalibrationFile(std::filesystem::path(path), data);
    // Only this code is logged here; any other result goes back to the caller as it is.
    if (written == static_cast<int32_t>(0x80070057)) return FlatFieldFailure("bad file");
    return written;
}
