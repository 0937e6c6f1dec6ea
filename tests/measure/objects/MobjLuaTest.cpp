// MobjLuaTest.cpp - the tables rectangles, ellipses, lines and points show scripts.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <variant>

#include "MobjTestSupport.h"
#include "measure/objects/shapes/Point.h"
#include "measure/objects/shapes/Rect.h"
#include "measure/settings/LuaMeasure.h"

namespace {

// A layer in which every object stands in the compound group of sheet row 4.
class GroupedLayer : public RecordingLayer {
  public:
    // Returning 4 for any object lets a test tell a filled group field from the nil that the plain
    // layer gives.
    int32_t GroupRowOf(const Mobj&) const override { return 4; }
};

// What a script sees of one object, as the text a script builds from its table.
std::string Seen(const Mobj& object, const std::string& body) {
    // The body is a single Lua expression over t, the first object's table, so each test can join
    // just the fields it checks.
    const std::string script = "function main(o) local t = o[1] return " + body + " end";
    // The units say 1e6 micrometres and 2e6 pixels per metre, the same scale the tests set as the
    // layer's resolution. The two must agree for values computed on either side to match.
    LuaValue value = RunLuaMeasure({&object}, script, LuaUnits{"um", 1e6, 2e6});
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    // Numbers come back with six decimals, so 25 reads "25.000000"; numbers joined to text inside
    // the script use Lua's own format instead.
    if (const auto* number = std::get_if<double>(&value)) return std::to_string(*number);
    return std::holds_alternative<bool>(value) ? "bool" : "empty";
}

std::unique_ptr<Rect> MakeRect(MobjLayer& layer, uint32_t variant, IRect r) {
    auto rect = std::make_unique<Rect>(variant, IPoint{r.left, r.top});
    rect->layer = &layer;
    // The constructor only gets the first corner; the full box is set here, with no clicks
    // simulated.
    rect->bounds = r;
    return rect;
}

// A number as Lua turns it into text.
std::string LuaText(double value) {
    char text[64];
    // "%.14g" is Lua's classic default number format, so expected text matches what the script's
    // .. operator produces.
    snprintf(text, sizeof text, "%.14g", value);
    return text;
}

const std::string kPoints = "t.pt[1].x .. ',' .. t.pt[1].y .. ';' .. t.pt[2].x .. ',' .. t.pt[2].y";

}  // namespace

// Two pixels per micrometre: lengths are halved, areas quartered; points stay in pixels.
TEST(MobjLuaTable, RectangleGivesItsCornersAndCalibratedValues) {
    RecordingLayer layer;
    layer.resolution = 2e6;
    auto rect = MakeRect(layer, kRectRectangle, {10, 20, 40, 60});
    rect->name = u"R1";
    // The box of 30 x 40 pixels gives 15 and 20, an area of 300 and an outline of 2 * 35 = 70. The
    // group goes through tostring because joining nil to text is an error in Lua.
    EXPECT_EQ(Seen(*rect, "t.type .. '|' .. t.name .. '|' .. tostring(t.group) .. '|' .. " + kPoints +
                              " .. '|' .. t.width .. '|' .. t.height .. '|' .. t.area .. '|' .. t.length"),
              "rect|R1|nil|10,20;40,60|15|20|300|70");
}

TEST(MobjLuaTable, EllipseLineAndPointTables) {
    GroupedLayer layer;
    layer.resolution = 2e6;
    auto ellipse = MakeRect(layer, kRectEllipse, {0, 0, 10, 20});
    double r1 = 0, r2 = 0, e = 0;
    // The expected radii and eccentricity come from the object's own getters, so this checks that
    // the table passes them on, not their formulas.
    ASSERT_TRUE(ellipse->GetRadiusPair(r1, r2));
    ASSERT_TRUE(ellipse->GetEccentricity(e));
    EXPECT_EQ(Seen(*ellipse,
                   "t.type .. '|' .. t.group .. '|' .. t.radius[1] .. ',' .. t.radius[2] .. '|' .. "
                   "t.eccentricity"),
              "ellipse2p|4|" + LuaText(r1) + "," + LuaText(r2) + "|" + LuaText(e));
    EXPECT_NE(Seen(*ellipse, "t.area"), "empty");

    // Every line variant listed here must look the same to a script: type "line" and two end
    // points left in pixels.
    for (uint32_t variant : {kRectLine, kRectVLine, kRectHLine, kRectLine3P}) {
        auto line = MakeRect(layer, variant, {0, 0, 30, 40});
        SCOPED_TRACE(variant);
        EXPECT_EQ(Seen(*line, "t.type .. '|' .. " + kPoints), "line|0,0;30,40");
    }
    auto line = MakeRect(layer, kRectLine, {0, 0, 30, 40});
    // sqrt(30 * 30 + 40 * 40) = 50 pixels, halved to 25 micrometres.
    EXPECT_EQ(Seen(*line, "t.length"), std::to_string(25.0));

    Point point({7, 9});
    point.layer = &layer;
    // An unnamed object shows an empty name rather than nil, otherwise the joining would fail.
    EXPECT_EQ(Seen(point, "t.type .. '|' .. t.name .. '|' .. #t.pt .. '|' .. t.pt[1].x .. ',' .. t.pt[1].y"),
              "point||1|7,9");
}

TEST(MobjLuaTable, ArrowsGiveScriptsNothing) {
    RecordingLayer layer;
    auto arrow = MakeRect(layer, kRectArrow, {0, 0, 30, 40});
    // The body is the constant 1, so an empty result means the script's value never came back at
    // all.
    EXPECT_EQ(Seen(*arrow, "1"), "empty");
    auto line = MakeRect(layer, kRectLine, {0, 0, 30, 40});
    // One arrow in the selection is enough: the result is an empty value, not the count of the
    // remaining objects.
    EXPECT_EQ(RunLuaMeasure({line.get(), arrow.get()}, "function main(o) return #o end", {}), LuaValue());
}
