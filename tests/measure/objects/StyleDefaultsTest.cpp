// StyleDefaultsTest.cpp - the built-in family defaults and new objects starting from them.
#include <gtest/gtest.h>

#include "measure/objects/MobjStyleDefaults.h"
#include "measure/objects/shapes/Point.h"
#include "measure/objects/shapes/Rect.h"

namespace {

// Checks the built-in style defaults of each shape family and that a new object copies the ones
// that apply to it. GetStyleDefaults returns a reference to settings shared by the whole process,
// so a test edits them in place and then constructs an object to see the result. Because such
// edits would leak into later tests, the fixture restores the built-in values after every test,
// even one that failed.
class StyleDefaultsTest : public ::testing::Test {
  protected:
    void TearDown() override { SetBuiltinStyleDefaults(); }
};

}  // namespace

TEST_F(StyleDefaultsTest, BuiltInFamiliesCarryTheirColoursAndLabelContents) {
    struct Row {
        StylePrefix prefix;
        const char* name;
        ColorRef pen;
        uint64_t mix;
    };
    for (const Row& row :
         {Row{StylePrefix::Point, "POINT", 0xff3e00, 0x2},
          Row{StylePrefix::Rectangle, "RECTANGLE", 0x805000, 0x200},
          Row{StylePrefix::Ellipse, "ELLIPSE", 0x42ff, 0x20}, Row{StylePrefix::Line, "LINE", 0xff, 0x4},
          Row{StylePrefix::Line3P, "LINE3P", 0xff, 0x4},
          Row{StylePrefix::VerticalAny, "VERTICALANY", 0x8000, 0x300004},
          Row{StylePrefix::LineMulti, "LINEMULTI", 0x508000, 0x2000}}) {
        const MobjStyleDefaults& d = GetStyleDefaults(row.prefix);
        EXPECT_STREQ(StylePrefixName(row.prefix), row.name);
        EXPECT_EQ(d.logpen.colour, row.pen) << row.name;
        EXPECT_EQ(d.labelMix, row.mix) << row.name;
        EXPECT_EQ(d.logbrush.colour, 0xc0c0c0u) << row.name;
        // The auxiliary pen has its own style but shares the colour of the family's main pen.
        EXPECT_EQ(d.auxiliaryPen.style, 2u) << row.name;
        EXPECT_EQ(d.auxiliaryPen.colour, row.pen) << row.name;
    }
    EXPECT_EQ(GetStyleDefaults(StylePrefix::Point).markerLength, 8);
    EXPECT_TRUE(GetStyleDefaults(StylePrefix::Circle).diameter);
}

TEST_F(StyleDefaultsTest, NewObjectsStartFromTheirFamilysDefaults) {
    MobjStyleDefaults& rectangle = GetStyleDefaults(StylePrefix::Rectangle);
    // A recognisable mix of two bits; the new rectangle must show exactly 0x200 + 0x8 = 0x208.
    rectangle.labelMix = 0x200 | 0x8;
    rectangle.logpen = {1, 3, 0, 0x123456};
    rectangle.bBrush = true;
    rectangle.logbrush.colour = 0x00ff00;
    rectangle.bCross = true;
    Rect box(kRectRectangle, {5, 5});
    EXPECT_EQ(box.labelMix, 0x208u);
    EXPECT_EQ(box.logpen.style, 1u);
    EXPECT_EQ(box.logpen.widthX, 3);
    EXPECT_EQ(box.logpen.colour, 0x123456u);
    EXPECT_EQ(box.bBrush, 1u);
    EXPECT_EQ(box.logbrush.colour, 0x00ff00u);
    // The family's cross switch becomes a bit in the object's extraFlags.
    EXPECT_EQ(box.extraFlags, kRectCentreCross);

    MobjStyleDefaults& line = GetStyleDefaults(StylePrefix::Line);
    line.arrow1 = 2;
    line.arrow2 = 5;
    line.labelpos = 1;
    line.midpoint = true;
    line.auxiliary = true;
    // A plain vertical line takes its defaults from the Line family, although a VerticalAny family
    // exists.
    Rect vertical(kRectVLine, {0, 0});
    EXPECT_EQ(vertical.startArrow, 2);
    EXPECT_EQ(vertical.endArrow, 5);
    EXPECT_EQ(vertical.labelpos, 1);
    // The midpoint and auxiliary switches are combined into one flag word.
    EXPECT_EQ(vertical.extraFlags, kRectMidpointMarker | kRectAuxiliaryLines);
    // The brush switched on for rectangles above must not reach a line.
    EXPECT_EQ(vertical.bBrush, 0u);

    // For three-point lines arrow1 sets both ends, unlike the Line family, where arrow1 and arrow2
    // set one end each.
    GetStyleDefaults(StylePrefix::Line3P).arrow1 = 2;
    Rect threePoint(kRectHLine3P, {0, 0});
    EXPECT_EQ(threePoint.startArrow, 2);
    EXPECT_EQ(threePoint.endArrow, 2);
    // A new three-point line counts two points until the third is placed.
    EXPECT_EQ(threePoint.pointCount, 2);

    // The arrow keeps only width and colour of its pen, and its fixed label contents.
    MobjStyleDefaults& arrow = GetStyleDefaults(StylePrefix::Arrow);
    arrow.logpen = {3, 4, 0, 0xabcdef};
    arrow.arrow1 = 1;
    Rect pointer(kRectArrow, {0, 0});
    EXPECT_EQ(pointer.logpen.style, 0u);
    EXPECT_EQ(pointer.logpen.widthX, 4);
    EXPECT_EQ(pointer.logpen.colour, 0xabcdefu);
    // An arrow has its head at the end point, so arrow1 goes to endArrow here.
    EXPECT_EQ(pointer.endArrow, 1);
    EXPECT_EQ(pointer.labelMix, 11u);

    // A point keeps only the quantities a point allows.
    MobjStyleDefaults& point = GetStyleDefaults(StylePrefix::Point);
    point.markerLength = 5;
    point.labelMix = 0x800 | 0x200 | 0x2;
    point.logpen = {2, 6, 0, 0x0000ff};
    Point marker({1, 2});
    EXPECT_EQ(marker.markerSize, 5);
    // The 0x200 bit, which is the rectangle's built-in content, is dropped: 0x800 + 0x2 = 0x802
    // remains.
    EXPECT_EQ(marker.labelMix, 0x802u);
    EXPECT_EQ(marker.logpen.colour, 0x0000ffu);
    // The marker takes the pen's colour but ignores its style 2 and width 6.
    EXPECT_EQ(marker.logpen.style, 0u);
    EXPECT_EQ(marker.logpen.widthX, 0);

    // After the reset a new rectangle has 0x200 again instead of the 0x208 set above.
    SetBuiltinStyleDefaults();
    EXPECT_EQ(Rect(kRectRectangle, {0, 0}).labelMix, 0x200u);
}
