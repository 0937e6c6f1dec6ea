// The six intensity texts of the property grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "measure/objects/IntensityCells.h"
#include "measure/objects/MeasureSettings.h"

// Formats one fixed set of statistics and checks the cell order count, mean, minimum, maximum,
// deviation, sample deviation, with the decimals setting applied to the mean and the deviations
// but not to the count or the extremes.
TEST(IntensityCells, TwoPixelsOfTenAndTwentyInTwoDecimals) {
    const int savedDecimals = GetMeasureSettings().decimals;
    GetMeasureSettings().decimals = 2;
    IntensityStats stats;
    stats.count = 2;
    stats.minimum = 10;
    stats.maximum = 20;
    stats.mean = 15;
    stats.stdDev = 5;
    stats.sampleStdDev = 7.0710678;
    const std::vector<std::string> expected = {"2", "15.00", "10", "20", "5.00", "7.07"};
    // Surplus cells are dropped and missing ones made.
    for (size_t start : {size_t(0), size_t(9)}) {
        std::vector<std::string> cells(start, "old");
        FormatIntensityCells(cells, stats);
        EXPECT_EQ(cells, expected) << start;
    }
    // The setting is global, so the saved value has to go back at the end.
    GetMeasureSettings().decimals = 0;
    std::vector<std::string> cells;
    FormatIntensityCells(cells, stats);
    EXPECT_EQ(cells[1], "15");
    GetMeasureSettings().decimals = savedDecimals;
}
