// EdfInsetTest.cpp - the live focus-stacking inset: its stored corner and size read back, and where each
// corner puts it in the client area.
#include <gtest/gtest.h>

#include "app/edf/EdfInset.h"

namespace {

TEST(EdfInset, StoredCornerAndSizeReadBack) {
    struct Case {
        int stored, corner;
    };
    for (const Case c : {Case{0, kInsetBottomLeft}, Case{2, kInsetBottomRight}, Case{3, kInsetTopLeft},
                         Case{4, kInsetTopRight}, Case{7, kInsetTopRight}, Case{-1, kInsetTopRight}})
        EXPECT_EQ(EdfInsetCorner(c.stored), c.corner) << c.stored;
    struct Size {
        int index, percent;
    };
    for (const Size s : {Size{0, 40}, Size{3, 25}, Size{6, 10}, Size{9, 25}, Size{-1, 25}})
        EXPECT_EQ(EdfInsetPercent(s.index), s.percent) << s.index;
}

// A 25 % inset of a 4:3 video in an 800 x 600 client: 200 x 150 in each corner; the height rounds to the
// nearest pixel.
TEST(EdfInset, EachCornerPlacesTheInset) {
    const ViewRect client{0, 0, 800, 600};
    EXPECT_EQ(EdfInsetRect(client, kInsetBottomLeft, 25, 640, 480), (ViewRect{0, 450, 200, 600}));
    EXPECT_EQ(EdfInsetRect(client, kInsetBottomRight, 25, 640, 480), (ViewRect{600, 450, 800, 600}));
    EXPECT_EQ(EdfInsetRect(client, kInsetTopLeft, 25, 640, 480), (ViewRect{0, 0, 200, 150}));
    EXPECT_EQ(EdfInsetRect(client, kInsetTopRight, 25, 640, 480), (ViewRect{600, 0, 800, 150}));
    EXPECT_EQ(EdfInsetRect(client, 9, 25, 640, 480), (ViewRect{0, 450, 200, 600})) << "any other corner";
    // 10 % of 801 is 80; 80 x 1080 / 1920 = 45.
    EXPECT_EQ(EdfInsetRect({0, 0, 801, 600}, kInsetTopLeft, 10, 1920, 1080), (ViewRect{0, 0, 80, 45}));
    EXPECT_EQ(EdfInsetRect({0, 0, 100, 100}, kInsetTopLeft, 25, 3, 1), (ViewRect{0, 0, 25, 8})) << "8.33";
}

}  // namespace
