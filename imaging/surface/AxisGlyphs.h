// AxisGlyphs.h - the table of the characters the surface plot's axis labels are made of.
#pragma once

#include <map>

// One character of the axis labels: the size of its bitmap, where the bitmap sits against the pen
// position (to the right, and from the baseline up to its top) and how far the pen moves on, in 1/64
// pixel.
struct AxisGlyph {
    char character = 0;
    int width = 0;
    int height = 0;
    int bearingX = 0;
    int bearingY = 0;
    int advance = 0;
};

// The characters of every axis label, in the order their textures are made.
inline constexpr char kAxisGlyphCharacters[] = "0123456789XYZ";

// The process-wide table of the 13 label characters; looking up any other character adds an empty entry.
std::map<char, AxisGlyph>& AxisGlyphTable();
