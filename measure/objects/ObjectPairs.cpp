// Result rows of the relation between two measurement objects, chosen from a table of kind pairs.
#include "measure/objects/ObjectPairs.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "measure/objects/Geometry.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/Mobj.h"
#include "platform/lingo/Lingo.h"

namespace {

using PairRelation = bool (*)(MobjPropertySet&, const Mobj&, const Mobj&);

std::string PairText(const char* key) {
    return lingo_string_utf8(key);
}

// Tells the two objects' rows apart: the text of the key followed by ".1" or ".2".
std::string PairNumbered(const char* key, int n) {
    return PairText(key) + "." + std::to_string(n);
}

// The limits keep a setting outside 0 to 6 from reaching the number format as a precision.
int PairDecimals() {
    return std::clamp(GetMeasureSettings().decimals, 0, 6);
}

// A value in the number format; one that is not finite shows as not available.
std::string PairValue(double v) {
    // Callers can therefore divide without testing for zero: a ratio of 5 to 0 is infinite and
    // ends up here.
    if (!std::isfinite(v)) return PairText("ids_na");
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", PairDecimals(), v);
    return text;
}

std::string PairPoint(DPoint p) {
    p = {p.x + 0.0, p.y + 0.0};  // no "-0.00"
    char text[128];
    std::snprintf(text, sizeof text, "(%.*f, %.*f)", PairDecimals(), p.x, PairDecimals(), p.y);
    return text;
}

// Factors from radians, in the same order as the unit keys below and indexed by the angleUnit
// setting: a right angle of 1.5708 gives 1.5708, 90 and 0.5.
const double kPairAngleFactors[3] = {1.0, 57.29577951308232, 0.3183098861837907};
const char* const kPairAngleUnits[3] = {"ids_angle0", "ids_angle1", "ids_angle2"};

// Takes radians whatever the settings say. With showAllAngle it adds three rows that name their
// unit in the caption; otherwise one row in the chosen unit, with the caption alone.
void PairAngleRows(MobjPropertySet& set, double radians, const std::string& caption) {
    const MeasureSettings& settings = GetMeasureSettings();
    if (settings.showAllAngle) {
        for (int u = 0; u < 3; ++u)
            set.AddResultRow(caption + " (" + PairText(kPairAngleUnits[u]) + ")",
                             PairValue(radians * kPairAngleFactors[u]), 2);
        return;
    }
    // The clamp keeps the index inside the three factors, so a setting of 5 uses the last one.
    set.AddResultRow(caption, PairValue(radians * kPairAngleFactors[std::clamp(settings.angleUnit, 0, 2)]),
                     2);
}

void AddPairAngleRows(MobjPropertySet& set, double radians) {
    PairAngleRows(set, radians, PairText("ids_angle"));
}

void AddNumberedAngleRows(MobjPropertySet& set, double radians, int n) {
    PairAngleRows(set, radians, PairNumbered("ids_angle", n));
}

double PairDistance(DPoint a, DPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Takes the first two calibrated points as the line. Both the returned count and the vector's size
// must reach two before the points are read; on false, a and b are left unchanged.
bool PairLineOf(const Mobj& o, DPoint& a, DPoint& b) {
    std::vector<DPoint> points;
    if (o.GetCalibratedPoints(points) < 2 || points.size() < 2) return false;
    a = points[0], b = points[1];
    return true;
}

// Points 0 and 1 form the first line, points 2 and 3 the second; the relations below rely on this
// order. The array reference makes the compiler insist on room for exactly four points.
bool PairLinePairOf(const Mobj& o, DPoint (&p)[4]) {
    std::vector<DPoint> points;
    if (o.GetCalibratedPoints(points) < 4 || points.size() < 4) return false;
    for (int i = 0; i < 4; ++i)
        p[i] = points[size_t(i)];
    return true;
}

// An n of 0 means a single distance, whose caption carries no number.
void DistanceRow(MobjPropertySet& set, double d, int n) {
    set.AddResultRow(n ? PairNumbered("ids_sheet9", n) : PairText("ids_sheet9"), PairValue(d), 10);
}

bool PairCenterDistance(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    DPoint ca, cb;
    if (!a.GetCenter(ca) || !b.GetCenter(cb)) return false;
    DistanceRow(set, PairDistance(ca, cb), 0);
    return true;
}

// Here a gives the centre and b the line. Both are fetched before the row is added, so a missing
// one leaves the set untouched.
bool PairPointToLine(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    DPoint c, l0, l1;
    if (!a.GetCenter(c) || !PairLineOf(b, l0, l1)) return false;
    DistanceRow(set, PointLineDistance(c, l0, l1), 0);
    return true;
}

// The table lists the line first for these kinds, so the arguments are turned round for the shared
// code.
bool PairLineToCenter(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    return PairPointToLine(set, b, a);
}

// Row 1 is the distance to the first line of b, row 2 to the second.
bool PairCenterToLinePair(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    DPoint c, l[4];
    if (!a.GetCenter(c) || !PairLinePairOf(b, l)) return false;
    DistanceRow(set, PointLineDistance(c, l[0], l[1]), 1);
    DistanceRow(set, PointLineDistance(c, l[2], l[3]), 2);
    return true;
}

bool PairLinePairToCenter(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    return PairCenterToLinePair(set, b, a);
}

// Here a has one centre and b two; the row number tells which centre of b is meant.
bool PairCenterToCenters(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    DPoint c, c1, c2;
    if (!a.GetCenter(c) || !b.GetCenterPair(c1, c2)) return false;
    DistanceRow(set, PairDistance(c, c1), 1);
    DistanceRow(set, PairDistance(c, c2), 2);
    return true;
}

bool PairLineToCenters(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    DPoint l0, l1, c1, c2;
    if (!PairLineOf(a, l0, l1) || !b.GetCenterPair(c1, c2)) return false;
    DistanceRow(set, PointLineDistance(c1, l0, l1), 1);
    DistanceRow(set, PointLineDistance(c2, l0, l1), 2);
    return true;
}

// The rows run centre by centre: 1 and 2 are the first centre against both lines, 3 and 4 the
// second centre against the same lines. Changing the order would change what the numbered captions
// mean.
bool PairLinePairToCenters(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    DPoint l[4], c1, c2;
    if (!PairLinePairOf(a, l) || !b.GetCenterPair(c1, c2)) return false;
    DistanceRow(set, PointLineDistance(c1, l[0], l[1]), 1);
    DistanceRow(set, PointLineDistance(c1, l[2], l[3]), 2);
    DistanceRow(set, PointLineDistance(c2, l[0], l[1]), 3);
    DistanceRow(set, PointLineDistance(c2, l[2], l[3]), 4);
    return true;
}

bool PairCentersToLinePair(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    return PairLinePairToCenters(set, b, a);
}

// Centres are matched by position, first with first and second with second; the crosswise
// distances are not reported.
bool PairCenterPairs(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    DPoint a1, a2, b1, b2;
    if (!a.GetCenterPair(a1, a2) || !b.GetCenterPair(b1, b2)) return false;
    DistanceRow(set, PairDistance(a1, b1), 1);
    DistanceRow(set, PairDistance(a2, b2), 2);
    return true;
}

// Both values numbered, their mean and the first over the second.
void PairSizeRows(MobjPropertySet& set, const char* key, double va, double vb, int id, int avgId) {
    // For values 6 and 4 the four rows show 6, 4, their mean 5 and the ratio 1.5.
    set.AddResultRow(PairNumbered(key, 1), PairValue(va), id);
    set.AddResultRow(PairNumbered(key, 2), PairValue(vb), id);
    set.AddResultRow(PairText("ids_avg"), PairValue((va + vb) / 2), avgId);
    // A vb of zero makes the ratio infinite or not a number, which PairValue shows as not
    // available.
    set.AddResultRow(PairText("ids_ratio"), PairValue(va / vb), 23);
}

bool PairAngles(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    double va = 0, vb = 0;
    if (!a.GetAngle(va) || !b.GetAngle(vb)) return false;
    AddNumberedAngleRows(set, va, 1);
    AddNumberedAngleRows(set, vb, 2);
    // The mean is taken in radians and converted with the others, while the ratio below needs no
    // unit.
    PairAngleRows(set, (va + vb) / 2, PairText("ids_avg"));
    set.AddResultRow(PairText("ids_ratio"), PairValue(va / vb), 23);
    return true;
}

// Measures against the first line of b alone, so there is one unnumbered angle. The table uses it
// for kinds 8 and 14; kind 9 goes to the next function, which measures both lines.
bool PairLineParallelsAngle(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    DPoint l0, l1, p[4];
    if (!PairLineOf(a, l0, l1) || !PairLinePairOf(b, p)) return false;
    AddPairAngleRows(set, AngleBetweenLines(l0, l1, p[0], p[1]));
    return true;
}

bool PairLinePerpendicularsAngles(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    DPoint l0, l1, p[4];
    if (!PairLineOf(a, l0, l1) || !PairLinePairOf(b, p)) return false;
    AddNumberedAngleRows(set, AngleBetweenLines(l0, l1, p[0], p[1]), 1);
    AddNumberedAngleRows(set, AngleBetweenLines(l0, l1, p[2], p[3]), 2);
    return true;
}

// One angle stands for the whole relation: the first line of a against the first line of b.
bool PairParallelsAngle(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    DPoint p[4], q[4];
    if (!PairLinePairOf(a, p) || !PairLinePairOf(b, q)) return false;
    AddPairAngleRows(set, AngleBetweenLines(p[0], p[1], q[0], q[1]));
    return true;
}

// The first line of a is measured against each line of b; the second line of a plays no part.
bool PairLinePairAngles(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    DPoint p[4], q[4];
    if (!PairLinePairOf(a, p) || !PairLinePairOf(b, q)) return false;
    AddNumberedAngleRows(set, AngleBetweenLines(p[0], p[1], q[0], q[1]), 1);
    AddNumberedAngleRows(set, AngleBetweenLines(p[0], p[1], q[2], q[3]), 2);
    return true;
}

// Only the two lines themselves are required. The angle and intersection rows are added whenever
// both exist, and the four length rows only if both lengths can be had.
bool PairLines(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    DPoint a0, a1, b0, b1;
    if (!PairLineOf(a, a0, a1) || !PairLineOf(b, b0, b1)) return false;
    AddPairAngleRows(set, AngleBetweenLines(a0, a1, b0, b1));
    double la = 0, lb = 0;
    if (a.GetLength(la) && b.GetLength(lb)) PairSizeRows(set, "ids_sheet5", la, lb, 0, 17);
    DPoint cross;
    // The order matters: cross is read only after IntersectLines has succeeded, and it must be
    // finite before it is tested against the lines. A crossing that lies on only one of them shows
    // as not available.
    bool onBoth = IntersectLines(a0, a1, b0, b1, cross) && std::isfinite(cross.x) && std::isfinite(cross.y) &&
                  IsBetweenOnLine(cross, a0, a1) && IsBetweenOnLine(cross, b0, b1);
    set.AddResultRow(PairText("ids_intersection"), onBoth ? PairPoint(cross) : PairText("ids_na"), 13);
    return true;
}

// Areas and lengths are independent, and one of them is enough for true. The area rows are written
// before va and vb are reused for the lengths.
bool PairAreasAndLengths(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    double va = 0, vb = 0;
    bool areas = a.GetArea(va) && b.GetArea(vb);
    if (areas) PairSizeRows(set, "ids_sheet4", va, vb, 1, 19);
    bool lengths = a.GetLength(va) && b.GetLength(vb);
    if (lengths) PairSizeRows(set, "ids_perimeter", va, vb, 0, 17);
    return lengths || areas;
}

// The distance row comes first, and the sizes are not asked for when a centre is missing.
bool PairCenterDistanceAndSizes(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    return PairCenterDistance(set, a, b) && PairAreasAndLengths(set, a, b);
}

// Unlike PairAreasAndLengths this adds no perimeter rows, and both areas are required for true.
bool PairCircles(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    if (!PairCenterDistance(set, a, b)) return false;
    double va = 0, vb = 0;
    if (!a.GetArea(va) || !b.GetArea(vb)) return false;
    set.AddResultRow(PairNumbered("ids_sheet4", 1), PairValue(va), 1);
    set.AddResultRow(PairNumbered("ids_sheet4", 2), PairValue(vb), 1);
    set.AddResultRow(PairText("ids_avg"), PairValue((va + vb) / 2), 19);
    set.AddResultRow(PairText("ids_ratio"), PairValue(va / vb), 23);
    return true;
}

bool PairNcr(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    auto ratio = [](const Mobj& o, double& n) {
        double a1 = 0, a2 = 0;
        if (!o.GetAreaPair(a1, a2)) return false;
        // The smaller area over the rest of the larger one, in whichever order the two come: 20
        // and 100 give 20 / 80 = 0.25. Equal areas divide by zero, which the next line turns into
        // false.
        n = std::min(a1, a2) / (std::max(a1, a2) - std::min(a1, a2));
        return std::isfinite(n);
    };
    double na = 0, nb = 0;
    if (!ratio(a, na) || !ratio(b, nb)) return false;
    // Ratios of 0.25 and 0.5 give a mean of 0.375 and a quotient of 0.5. The single ratios get no
    // rows.
    set.AddResultRow(PairText("ids_avg"), PairValue((na + nb) / 2), 19);
    set.AddResultRow(PairText("ids_ratio"), PairValue(na / nb), 23);
    return true;
}

// The relation expects its first object to be of kindA and its second of kindB, which matters
// where the two play different parts, such as centre and line.
struct PairRow {
    int32_t kindA, kindB;
    PairRelation relation;
};

// Searched from the top, and a row serves both orders of its kinds, so a new pair needs one row,
// written in the order its relation expects. Kinds with no common row have no relation.
const PairRow kObjectPairTable[] = {
    {0, 0, PairCenterDistance},
    {0, 2, PairPointToLine},
    {0, 3, PairCenterDistance},
    {0, 5, PairCenterDistance},
    {0, 6, PairCenterDistance},
    {0, 8, PairCenterToLinePair},
    {0, 9, PairCenterToLinePair},
    {0, 10, PairCenterDistance},
    {0, 11, PairCenterDistance},
    {0, 12, PairCenterDistance},
    {0, 13, PairCenterToCenters},
    {0, 14, PairCenterToLinePair},
    {1, 1, PairAngles},
    {1, 11, PairAngles},
    {2, 2, PairLines},
    {2, 3, PairLineToCenter},
    {2, 5, PairLineToCenter},
    {2, 6, PairLineToCenter},
    {2, 8, PairLineParallelsAngle},
    {2, 9, PairLinePerpendicularsAngles},
    {2, 10, PairLineToCenter},
    {2, 11, PairLineToCenter},
    {2, 12, PairLineToCenter},
    {2, 13, PairLineToCenters},
    {2, 14, PairLineParallelsAngle},
    {3, 3, PairCenterDistanceAndSizes},
    {3, 5, PairCenterDistanceAndSizes},
    {3, 6, PairCenterDistanceAndSizes},
    {3, 26, PairAreasAndLengths},
    {3, 8, PairCenterToLinePair},
    {3, 9, PairCenterToLinePair},
    {3, 10, PairCenterDistanceAndSizes},
    {3, 11, PairCenterDistance},
    {3, 12, PairCenterDistance},
    {3, 13, PairCenterToCenters},
    {3, 14, PairCenterToLinePair},
    {5, 5, PairCenterDistanceAndSizes},
    {5, 6, PairCenterDistanceAndSizes},
    {5, 26, PairAreasAndLengths},
    {5, 10, PairCenterDistanceAndSizes},
    {5, 8, PairCenterToLinePair},
    {5, 9, PairCenterToLinePair},
    {5, 11, PairCenterDistance},
    {5, 12, PairCenterDistance},
    {5, 13, PairCenterToCenters},
    {5, 14, PairCenterToLinePair},
    {6, 6, PairCenterDistanceAndSizes},
    {6, 10, PairCenterDistanceAndSizes},
    {6, 8, PairCenterToLinePair},
    {6, 9, PairCenterToLinePair},
    {6, 11, PairCenterDistance},
    {6, 12, PairCenterDistance},
    {6, 13, PairCenterToCenters},
    {6, 14, PairCenterToLinePair},
    {6, 26, PairAreasAndLengths},
    {6, 5, PairAreasAndLengths},
    {6, 3, PairAreasAndLengths},
    {26, 26, PairAreasAndLengths},
    {8, 8, PairParallelsAngle},
    {8, 9, PairLinePairAngles},
    {8, 10, PairLinePairToCenter},
    {8, 11, PairLinePairToCenter},
    {8, 12, PairLinePairToCenter},
    {8, 13, PairLinePairToCenters},
    {8, 14, PairParallelsAngle},
    {9, 10, PairLinePairToCenter},
    {9, 11, PairLinePairToCenter},
    {9, 12, PairLinePairToCenter},
    {9, 13, PairLinePairToCenters},
    {9, 14, PairLinePairAngles},
    {10, 10, PairCircles},
    {10, 11, PairCenterDistance},
    {10, 12, PairCenterDistance},
    {10, 13, PairCenterToCenters},
    {10, 14, PairCenterToLinePair},
    {10, 26, PairAreasAndLengths},
    {11, 11, PairAngles},
    {11, 12, PairAngles},
    {11, 13, PairCenterToCenters},
    {11, 14, PairCenterToLinePair},
    {12, 12, PairCenterDistance},
    {12, 13, PairCenterToCenters},
    {12, 14, PairCenterToLinePair},
    {13, 13, PairCenterPairs},
    {13, 14, PairCentersToLinePair},
    {14, 14, PairParallelsAngle},
    {29, 29, PairNcr},
    {29, 30, PairNcr},
    {30, 30, PairNcr},
};

}  // namespace

// Kinds 10 and 2 match the row {2, 10} turned round, so PairLineToCenter gets the line first and
// hands both on to PairPointToLine. After such a swap, number 1 in the captions and the upper part
// of a ratio belong to the caller's b, not a.
bool MeasureObjectPair(MobjPropertySet& set, const Mobj& a, const Mobj& b) {
    int32_t ka = a.GetKind(), kb = b.GetKind();
    for (const PairRow& row : kObjectPairTable) {
        // Two objects of the same kind match here, so they keep the caller's order.
        if (row.kindA == ka && row.kindB == kb) return row.relation(set, a, b);
        if (row.kindA == kb && row.kindB == ka) return row.relation(set, b, a);
    }
    return false;
}
