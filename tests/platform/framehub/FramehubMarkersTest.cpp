// The engine's overlay texts: the date types and the clarity figure.
#include "platform/framehub/FramehubMarkers.h"

#include <gtest/gtest.h>

#include <vector>

// Checks marker text as pure functions of their arguments, then marker movement, which works on
// shared state. A geometry can belong to the engine or be put on one handle, and the last test
// switches between the two. It saves the engine's geometry first and puts it back at the end, so
// later tests in the process find it unchanged.
TEST(FramehubMarkerText, DateTypesAndUnknownOnes) {
    const wxDateTime when(14, wxDateTime::Dec, 2026, 1, 2, 3);
    EXPECT_EQ(FormatMarkerDate(3, when), "2026-12-14 01:02:03");
    // %x follows the locale, so the expected text is built with the same format instead of a
    // literal.
    EXPECT_EQ(FormatMarkerDate(1, when), when.Format("%x") + " 01:02:03");
    EXPECT_EQ(FormatMarkerDate(4, when), when.Format("%x"));
    EXPECT_TRUE(FormatMarkerDate(2, when).EndsWith(" 01:02:03"));
    EXPECT_TRUE(FormatMarkerDate(5, when).Contains("2026"));
    for (int none : {0, 6, -1})
        EXPECT_TRUE(FormatMarkerDate(none, when).empty()) << none;
}

TEST(FramehubMarkerText, ClarityIsTheMeanStepBetweenNeighbours) {
    std::vector<unsigned char> flat(4 * 2 * 3, 90);
    EXPECT_EQ(MarkerClarity(flat.data(), 4, 2), 0);
    std::vector<unsigned char> stripes(4 * 2 * 3, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 1; x < 4; x += 2)
            stripes[size_t(y * 4 + x) * 3 + 1] = 255;
    EXPECT_EQ(MarkerClarity(stripes.data(), 4, 2), 255);
    EXPECT_EQ(MarkerClarity(nullptr, 4, 2), 0);
    // A single column has no neighbour to the side, so there is no step to average and the result
    // is 0.
    EXPECT_EQ(MarkerClarity(flat.data(), 1, 2), 0);
}

namespace {

FramehubHandle MarkerTestHandle() {
    // The static's address gives a handle that is non-null and the same on every call.
    static int slot = 0;
    return reinterpret_cast<FramehubHandle>(&slot);
}

int32_t MovedX(int64_t packed) {
    // The low half carries the sign in its own top bit: 0xFFFFFF9C comes back as -100.
    return static_cast<int32_t>(packed & 0xFFFFFFFF);
}

int32_t MovedY(int64_t packed) {
    return static_cast<int32_t>(packed >> 32);
}

}  // namespace

// The keys move only a marker that is drawn; the centre stops at the picture's edge, a zero step only
// reads, and a handle without a geometry of its own moves the engine's.
TEST(FramehubMarkerGeometry, MovesOnlyADrawnMarkerAndStopsAtTheEdge) {
    const FramehubHandle handle = MarkerTestHandle();
    MarkerGeometry saved{};
    marker_get_geo(&saved);
    MarkerGeometry none = saved;
    none.type = 0;
    marker_set_geo(&none);
    EXPECT_FALSE(framehub_markergeo_can(handle));
    EXPECT_FALSE(framehub_markergeo_can(nullptr));
    EXPECT_EQ(framehub_markergeo_move(nullptr, 1, 1), 0);

    MarkerGeometry cross = saved;
    cross.type = 1;
    cross.offsetX = 98;
    cross.offsetY = -3;
    framehub_put_markergeo(handle, &cross);
    EXPECT_TRUE(framehub_markergeo_can(handle));
    // 98 + 5 would be 103, so x stops at 100, while y goes freely from -3 to -4.
    int64_t at = framehub_markergeo_move(handle, 5, -1);
    EXPECT_EQ(MovedX(at), 100);
    EXPECT_EQ(MovedY(at), -4);
    at = framehub_markergeo_move(handle, 0, 0);
    EXPECT_EQ(MovedX(at), 100);
    EXPECT_EQ(MovedY(at), -4);
    // 100 - 201 is -101, one past the opposite limit.
    at = framehub_markergeo_move(handle, -201, 0);
    EXPECT_EQ(MovedX(at), -100);
    MarkerGeometry engine{};
    marker_get_geo(&engine);
    EXPECT_EQ(engine.offsetX, saved.offsetX);

    // Until the handle's own geometry is dropped, it would hide the one set on the engine below.
    framehub_forget_markers(handle);
    cross.offsetX = 0;
    cross.offsetY = 0;
    marker_set_geo(&cross);
    EXPECT_TRUE(framehub_markergeo_can(handle));
    framehub_markergeo_move(handle, 2, 3);
    marker_get_geo(&engine);
    EXPECT_EQ(engine.offsetX, 2);
    EXPECT_EQ(engine.offsetY, 3);
    framehub_forget_markers(handle);
    marker_set_geo(&saved);
}
