// EdfSmoothingTest.cpp - the one-sweep smoothing of the focus measures against its passes one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <vector>

#include "imaging/multi/edf/EdfSmoothing.h"

TEST(EdfSmoothing, OneSweepGivesTheValuesOfFivePassesOneByOne) {
    const EdfFftRows rows = EdfFftRowsForProcessor();
    struct Size {
        int w, h;
    };
    // Just too small and just large enough for the sweep, runs that end part-way, and a picture worked in
    // bands; measures as large as three colours reach, and sparse ones with single peaks.
    for (const Size size : {Size{20, 40}, Size{21, 21}, Size{37, 64}, Size{300, 97}, Size{1280, 840}})
        for (const bool sparse : {false, true}) {
            SCOPED_TRACE(testing::Message() << size.w << " x " << size.h << (sparse ? " sparse" : ""));
            const size_t cells = size_t(size.w) * size_t(size.h);
            std::mt19937 random{uint32_t(cells)};
            std::uniform_int_distribution<int32_t> value(0, 195075);
            EdfMeasures measures(cells);
            for (int32_t& m : measures)
                m = sparse && random() % 50 != 0 ? 0 : value(random);
            EdfMeasures plain = measures, swept = measures, next(cells), spare(cells), frame(cells);
            for (int pass = 0; pass < kEdfSmoothingPasses; ++pass)
                SmoothEdfMeasuresOnce(rows, plain, next, size.w, size.h);
            SmoothEdfMeasures(rows, swept, next, spare, frame, size.w, size.h);
            ASSERT_EQ(swept, plain);
            // Handed out instead: every cell once, with the same value.
            EdfMeasures handed = measures;
            std::vector<int32_t> taken(cells, -1);
            std::vector<std::atomic<int>> times(cells);
            SmoothEdfMeasuresInto(rows, handed, next, frame, size.w, size.h,
                                  [&](int y, const int32_t* row, int first, int last) {
                                      for (int x = first; x < last; ++x) {
                                          const size_t i = size_t(y) * size_t(size.w) + size_t(x);
                                          taken[i] = row[x];
                                          ++times[i];
                                      }
                                  });
            ASSERT_TRUE(std::equal(taken.begin(), taken.end(), plain.begin()));
            ASSERT_TRUE(
                std::all_of(times.begin(), times.end(), [](const std::atomic<int>& t) { return t == 1; }));
        }
}
