// AxisGlyphs.cpp - the fixed metrics of the axis label characters.
#include "imaging/surface/AxisGlyphs.h"

// Fills the label metrics once, on the first call, from a constant list keyed by character, and
// hands every caller the same modifiable map. Advances count in 1/64 pixel: the 1152 of '0' moves
// the pen 1152 / 64 = 18 pixels.
std::map<char, AxisGlyph>& AxisGlyphTable() {
    static std::map<char, AxisGlyph> table = [] {
        static constexpr AxisGlyph kGlyphs[] = {
            {'0', 15, 33, 1, 32, 1152}, {'1', 5, 32, 6, 32, 1152},  {'2', 14, 32, 1, 32, 1152},
            {'3', 13, 33, 2, 32, 1152}, {'4', 15, 32, 1, 32, 1152}, {'5', 13, 33, 2, 32, 1152},
            {'6', 14, 33, 2, 32, 1152}, {'7', 14, 33, 2, 32, 1152}, {'8', 15, 33, 1, 32, 1152},
            {'9', 14, 32, 2, 32, 1152}, {'X', 17, 32, 0, 32, 1088}, {'Y', 15, 32, 0, 32, 960},
            {'Z', 14, 32, 0, 32, 896},
        };
        std::map<char, AxisGlyph> glyphs;
        for (const AxisGlyph& glyph : kGlyphs)
            glyphs[glyph.character] = glyph;
        return glyphs;
    }();
    return table;
}
