// LensTable.h - the lens table: focus limits and per-focal-length focus-motor curves.
#pragma once

#include <cstdint>
#include <vector>

// Focus curve of one focal length: a sixth-degree polynomial from focus distance input
// to focus-motor position.
struct FocusCurve {
    uint16_t focal;  // millimetres
    double coef[7];  // coef[0] * x^6 ... coef[6]

    // Integer part (toward zero) of the polynomial at x.
    int32_t Position(double x) const;
};

struct LensEntry {
    uint16_t id;  // as the lens reports it; 0 ends the table
    uint16_t nearLimit;
    uint16_t farLimit;
    const char* name;
    std::vector<FocusCurve> curves;

    // First curve whose focal length is at least `focal`; null past the last or without curves.
    const FocusCurve* CurveFor(uint32_t focal) const;
};

// The lens table in table order, ended by an entry with id 0. Built once, read-only afterwards.
const std::vector<LensEntry>& LensTable();

// First entry with this id (compared as 16-bit values), never the terminator; null when none.
const LensEntry* FindLens(uint32_t id);
