// The engine's overlay texts: the date types and the clarity figure.
#include "platform/framehub/FramehubMarkers.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FramehubMarkerText, DateTypesAndUnknownOnes) {
    const wxDateTime when(14, wxDateTime::Dec, 2026, 1, 2, 3);
    EXPECT_EQ(FormatMarkerDate(3, when), "2026-12-14 01:02:03");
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
    EXPECT_EQ(MarkerClarity(flat.data(), 1, 2), 0);
}
