// MobjStyleDefaults.h - the appearance new objects of each measurement family start with.
#pragma once

#include <cstdint>

#include "measure/objects/MobjTypes.h"

// The appearance a new object of each measurement family starts with, one record per family;
// start-up replaces the built-in values with the user's stored defaults.
enum class StylePrefix : int {
    Point,
    Angle,
    Angle4P,
    Arc,
    Annulus,
    TwoCircle,
    ProfileDegree,
    FlatnessRatio,
    CircleHollowness,
    PolyHollowness,
    Ncr,
    Parallel,
    Parallel4,
    Parallel3,
    ParallelAny,
    Vertical,
    VerticalAny,
    Rectangle,
    Ellipse,
    Circle,
    Line,
    Line3P,
    Arrow,
    Poly,
    Poly2,
    Curve1,
    Curve2,
    LineMulti,
    Count
};

struct MobjStyleDefaults {
    LogPen logpen;
    bool auxiliaryPenOn = true;  // "blogpenx"
    LogPen auxiliaryPen;         // "logpenx": dotted, in the pen colour
    bool bBrush = false;
    LogBrush logbrush{0, 0xc0c0c0, 0};
    uint64_t labelMix = 0;
    uint8_t labelpos = 0;  // 0 or 1
    bool bCross = false;   // a cross marks the centre
    int32_t arrow1 = 0;    // "arrow1", or the one "arrow" of a family
    int32_t arrow2 = 0;
    bool midpoint = false;
    bool auxiliary = false;
    bool marker = false;            // "Marker" of the angles
    bool diameter = false;          // "bDiameter" of the circle
    bool connectionPoints = false;  // "bConnectionPoint"
    bool cumulative = false;
    int32_t markerLength = 8;     // "POINT_len"
    int32_t freehandSpacing = 4;  // "POLY_Random_Connection": n × n once read from the store
};

// The registry prefix of a family ("RECTANGLE" ...) and the object kind whose label quantities
// mask its label mix (-1 for the arrow, which has no label mix).
const char* StylePrefixName(StylePrefix prefix);
int StylePrefixKind(StylePrefix prefix);

MobjStyleDefaults& GetStyleDefaults(StylePrefix prefix);
// Every family back to the values built into the program.
void SetBuiltinStyleDefaults();
