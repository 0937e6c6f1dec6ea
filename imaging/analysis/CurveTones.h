// CurveTones.h - the record one run of the Curves dialog works on (control points per channel, the tables
// made from them and the hand-drawn tables), the edits of the points and strokes, and applying the tables
// to an image.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "imaging/analysis/LevelRequests.h"

constexpr int kCurveChannels = 4;  // all, red, green, blue
using CurveTables = std::array<std::array<int, kLevelBins>, kCurveChannels>;

// x is the input level, y the output level, both 0 to 255.
struct CurvePoint {
    int x = 0;
    int y = 0;
    bool operator==(const CurvePoint&) const = default;
};

struct CurveState {
    enum Mode { kCurveMode = 0, kFreehandMode = 1 };

    CurveState();

    // Only the master channel can be chosen on a grey image.
    bool grey = true;
    bool grid = true;
    int mode = kCurveMode;
    int channel = 0;
    CurveTables freehand;
    std::array<std::vector<CurvePoint>, kCurveChannels> points;
    CurveTables curves;
    // Re-applies the tables to a fresh copy of the image as it was before the dialog.
    std::function<void(CurveState&)> preview;
    // Records the current tables as an undo step; empty hides Apply.
    std::function<void(CurveState&)> apply;

    const CurveTables& Tables() const { return mode == kFreehandMode ? freehand : curves; }
};

// Every channel's points back to (0, 0) and (255, 255).
void ResetCurvePoints(CurveState& state);
// The hand-drawn and computed tables back to the identity.
void ResetCurveTables(CurveState& state);

// The table (entry v = output for input v) of the smooth curve through the points; false, the table
// untouched, when the curve cannot be traced.
bool ComputeChannelTable(const std::vector<CurvePoint>& points, std::array<int, kLevelBins>& table);
// In curve mode computes all four curve tables; false at the first failure. Freehand tables are always
// complete.
bool ComputeAllTables(CurveState& state);

// The point edits of curve mode on the current channel; `selected` is an index or -1.
// A click near a point in x selects it when also near in y, else clears the selection; true then.
bool HitTestCurvePoint(const CurveState& state, CurvePoint at, int& selected);
// A click off every point moves the end point it lies beyond, or inserts a new selected point.
void AddOrSelectCurvePoint(CurveState& state, CurvePoint at, int& selected);
// Moves the selected point, held between its neighbours; a point dragged close to another is deleted
// instead. True when a point was deleted.
bool MoveSelectedCurvePoint(CurveState& state, CurvePoint to, int& selected);
// Removes the selected point when the channel keeps at least two; true when removed.
bool DeleteSelectedCurvePoint(CurveState& state, int& selected);

// Draws a freehand stroke from `from` to `to`, given as on screen (x the input level, y = 255 - output
// level), into the table: the columns from the smaller x up to the larger, the larger excluded, follow
// the straight line; a stroke within one column sets that column.
void DrawFreehandStroke(std::array<int, kLevelBins>& table, CurvePoint from, CurvePoint to);

// Every sample through the master table, then each colour through its own; palette images recolour
// their palette. False for a null image.
bool DibApplyCurve(uint8_t* image, const CurveTables& tables);
