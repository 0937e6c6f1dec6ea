// Appearance records of a measurement object, in the layout its records store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "measure/objects/MobjPoint.h"

struct LogPen {
    uint32_t style = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    int32_t widthX = 0;  // image pixels
    int32_t widthY = 0;
    ColorRef colour = 0;
};

struct LogBrush {
    uint32_t style = 0;
    ColorRef colour = 0;
    uint64_t hatch = 0;
};

// The brightness statistics of an object's area; the base keeps the last result and uses its mean.
struct IntensityStats {
    double mean = 0;
    double minimum = 0;
    double maximum = 0;
    double stdDev = 0;
    double sampleStdDev = 0;
    uint64_t count = 0;
};

// The font an appearance item of kind 8 shows and an edit hands back: face, size in points, style.
struct FontChoice {
    std::string face;
    int32_t points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontChoice&) const = default;
};

// Rows and items an object adds for the property grid and the measurement sheet.
struct MobjPropertySet {
    static constexpr uint32_t kAppearance = 0x1;
    static constexpr uint32_t kControlPoints = 0x2;
    static constexpr uint32_t kMeasuredValues = 0x4;

    struct Row {
        std::string caption;
        std::string value;
        int id = 0;
    };
    // An appearance item: its kind (1 pen width ... 28 label position), value and range.
    struct Item {
        int kind = 0;
        int64_t value = 0;
        int64_t low = 0, high = 0;
        ColorRef defaultColour = 0;
        std::string text;
        std::optional<FontChoice> font{};  // kind 8 only
    };

    // A control point the property grid edits; its index is the row handed to SetGeometryValue.
    struct NamedPoint {
        std::string name;
        IPoint point;
    };

    uint32_t request = 0;
    std::vector<Row> rows;
    std::vector<Item> items;
    std::vector<NamedPoint> points;
    bool objectRow = false;  // the angle row that refers to the object itself
    // The intensity statistics the property grid turns into its intensity rows.
    std::optional<IntensityStats> intensity;

    void AddResultRow(std::string caption, std::string value, int id) {
        rows.push_back({std::move(caption), std::move(value), id});
    }
    void AddPoint(std::string name, IPoint point) { points.push_back({std::move(name), point}); }
};

// An edited appearance item handed back by the property grid.
struct MobjEdit {
    int kind = 0;
    int64_t value = 0;
    uint64_t mix = 0;                       // label list: the new label mix
    std::vector<std::string> labelItems{};  // label list: the new user-column keys
    IPoint point{};                         // geometry rows
    std::optional<FontChoice> font{};       // the font item
};
