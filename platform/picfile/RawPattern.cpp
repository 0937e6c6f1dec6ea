// RawPattern.cpp - maps the driver's Bayer codes to the CFA patterns files name.
#include "platform/picfile/RawPattern.h"

#include <cstring>

#include "platform/picfile/DibLayout.h"

namespace {

struct PatternName {
    const char* code;
    const char* file;
};

const PatternName kTable[] = {{"GRBG", "RGGB"}, {"BGGR", "GRBG"}, {"RGGB", "GBRG"}, {"GBRG", "BGGR"}};

// Every letter other than R and G comes out as 2, so the table may hold only R, G and B.
uint8_t ColourIndex(char c) {
    return c == 'R' ? 0 : c == 'G' ? 1 : 2;
}

}  // namespace

bool CfaForRawCode(uint32_t code, uint8_t pattern[4]) {
    for (const PatternName& p : kTable) {
        if (MakeFourCC(p.code) != code) continue;
        for (int i = 0; i < 4; ++i)
            pattern[i] = ColourIndex(p.file[i]);
        return true;
    }
    return false;
}

uint32_t RawCodeForCfa(const uint8_t pattern[4]) {
    for (const PatternName& p : kTable) {
        uint8_t expected[4];
        for (int i = 0; i < 4; ++i)
            expected[i] = ColourIndex(p.file[i]);
        // The match runs from file order back to the code: pattern bytes 1, 2, 0, 1 spell GBRG,
        // the third row, and give the code for RGGB.
        if (std::memcmp(expected, pattern, 4) == 0) return MakeFourCC(p.code);
    }
    return 0;
}
