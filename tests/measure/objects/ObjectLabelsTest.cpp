// ObjectLabelsTest.cpp - label lines, captions, masks and placement of object labels.
#include <gtest/gtest.h>

#include "MobjTestSupport.h"
#include "measure/objects/ObjectLabels.h"
#include "measure/objects/shapes/Point.h"
#include "measure/objects/shapes/Rect.h"
#include "platform/lingo/Lingo.h"

TEST(ObjectLabels, NameAndOneValueShareALineAndMoreValuesGetCaptions) {
    RecordingLayer layer;
    Rect rect(kRectRectangle, {0, 0});
    rect.layer = &layer;
    rect.bounds = {0, 0, 10, 20};
    rect.name = u"R1";
    // Bit 9 asks for the area, 10 * 20 = 200. A name and one value are joined by "=" without a
    // caption.
    rect.labelMix = (1u << 9) | (1u << kLabelName);
    std::string text;
    ASSERT_TRUE(rect.FormatLabelText(text));
    EXPECT_EQ(text, "R1=200.00");
    // Bit 3 adds the perimeter, 2 * (10 + 20) = 60. With two values the name takes a line of its
    // own and each value gets its caption.
    rect.labelMix |= 1u << 3;
    ASSERT_TRUE(rect.FormatLabelText(text));
    EXPECT_EQ(text, "R1\n" + lingo_string_utf8("ids_sheet4") + ": 200.00\n" +
                        lingo_string_utf8("ids_perimeter") + ": 60.00");
}

TEST(ObjectLabels, CaptionRuleAndMasks) {
    // Bit 10 brings captions even when it is the only bit set, whereas bit 9 alone does not.
    EXPECT_TRUE(ShowsCaptions(1u << 10, {}));
    EXPECT_FALSE(ShowsCaptions((1u << 9) | (1u << kLabelName), {}));
    // Bit 13 does not count as a second value, but a column name in the second argument does.
    EXPECT_FALSE(ShowsCaptions((1u << 13) | (1u << 9), {}));
    EXPECT_TRUE(ShowsCaptions(1u << 9, {"col"}));
    uint64_t mix = ~uint64_t(0);
    // Type 15 keeps none of the 64 bits.
    MaskLabelMix(mix, 15);
    EXPECT_EQ(mix, 0u);
    mix = 0;
    MaskLabelMix(mix, 3);
    EXPECT_EQ(mix, 0u);
    mix = (1u << 9) | (1u << 2) | (1u << 19);
    // Masking only clears bits: type 3 loses bit 2 and keeps 9 and 19, and an empty mix stays
    // empty.
    MaskLabelMix(mix, 3);
    EXPECT_EQ(mix, (1u << 9) | (1u << 19));
}

TEST(ObjectLabels, PointCoordinatesWithoutCaptionAndArrowWithoutLabel) {
    RecordingLayer layer;
    Point point({12, 34});
    point.layer = &layer;
    point.labelMix = 0x2;
    std::string text;
    ASSERT_TRUE(point.FormatLabelText(text));
    // Coordinates get two decimals here even though the layer has no resolution.
    EXPECT_EQ(text, "(12.00, 34.00)");
    Rect line(kRectLine, {0, 0});
    line.layer = &layer;
    line.bounds = {0, 0, 3, 4};
    // Bit 2 is the length, here the 3-4-5 triangle's long side.
    line.labelMix = 1u << 2;
    ASSERT_TRUE(line.FormatLabelText(text));
    EXPECT_EQ(text, "5.00");
    Rect arrow(kRectArrow, {0, 0});
    arrow.layer = &layer;
    EXPECT_FALSE(arrow.FormatLabelText(text));
}

TEST(ObjectLabels, PlacementModesMoveTheTextBoxFromItsAnchor) {
    struct Case {
        int mode;
        IRect placed;
        int flags;
    };
    // The box is 15 high. Above moves it up by the full height, 20 to 5. Centred moves it by 15 /
    // 2 = 7 in whole numbers, 20 to 13. Left and right never change.
    for (const Case& c : {Case{kLabelNone, {10, 20, 50, 35}, 0}, Case{kLabelTopLeft, {10, 20, 50, 35}, 0},
                          Case{kLabelAbove, {10, 5, 50, 20}, 8}, Case{kLabelCentred, {10, 13, 50, 28}, 4}}) {
        IRect rect{10, 20, 50, 35};
        EXPECT_EQ(PlaceLabelRect(rect, c.mode), c.flags) << c.mode;
        EXPECT_EQ(rect, c.placed) << c.mode;
    }
}
