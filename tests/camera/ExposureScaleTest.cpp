// The cubic exposure scale and the exposure-time text.
#include "camera/ExposureScale.h"

#include <gtest/gtest.h>

namespace {

// The position is ten times the cube root of the time in microseconds: 1000 us gives 10 * 10 =
// 100, and 10000 us gives 215.4, hence 215. The lower end for 100 us is 46.4 taken up to 47.
TEST(ExposureScale, EndsAndWorkedValuesOfTheMillisecondToSecondRange) {
    const ExposureScaleEnds ends = ExposureScaleRange(100, 1000000);
    EXPECT_EQ(ends.lower, 47u);
    EXPECT_EQ(ends.upper, 1000u);
    struct Case {
        uint32_t time, pos;
    };
    for (const Case c : {Case{100, 47}, Case{1000, 100}, Case{1000000, 1000}, Case{10000, 215}})
        EXPECT_EQ(ExposureTimeToSliderPos(c.time, 100, 1000000), c.pos) << c.time;
    // The way back cubes a tenth of the position: 21.5 cubed is 9938.4, cut to 9938. Going to a
    // position and back thus need not return the same time.
    EXPECT_EQ(SliderPosToExposureTime(215, 100, 1000000), 9938u);
    EXPECT_EQ(SliderPosToExposureTime(500, 100, 1000000), 125000u);
    // Outside the range the slider stops at its ends.
    EXPECT_EQ(ExposureTimeToSliderPos(5, 100, 1000000), 47u);
    EXPECT_EQ(ExposureTimeToSliderPos(4000000000u, 100, 1000000), 1000u);
}

// The cube alone misses the camera's limits: 4.7 cubed is 103.8, yet the end stop 47 must give
// exactly 100. The maximum of 3600000000 also exceeds a signed 32-bit integer.
TEST(ExposureScale, EndStopsGiveExactlyTheCameraRangeForEveryRange) {
    struct Range {
        uint32_t min, max;
    };
    for (const Range r :
         {Range{100, 1000000}, Range{1, 3600000000u}, Range{244, 2000000}, Range{32, 15000000}}) {
        const ExposureScaleEnds ends = ExposureScaleRange(r.min, r.max);
        EXPECT_EQ(SliderPosToExposureTime(ends.lower, r.min, r.max), r.min) << r.min << ".." << r.max;
        EXPECT_EQ(SliderPosToExposureTime(ends.upper, r.min, r.max), r.max) << r.min << ".." << r.max;
        EXPECT_EQ(ExposureTimeToSliderPos(r.min, r.min, r.max), ends.lower) << r.min << ".." << r.max;
        EXPECT_EQ(ExposureTimeToSliderPos(r.max, r.min, r.max), ends.upper) << r.min << ".." << r.max;
        // Every position between the ends lies inside the range, also those just above L.
        for (uint32_t p = ends.lower; p <= ends.upper && p < ends.lower + 50; ++p) {
            // Near the lower end a plain cube could fall below the minimum; for 244 us, position
            // 62 would give 238.
            const uint32_t t = SliderPosToExposureTime(p, r.min, r.max);
            EXPECT_GE(t, r.min);
            EXPECT_LE(t, r.max);
        }
    }
}

TEST(ExposureScale, TimeTextIsTheShortestExactSecondsAndMilliseconds) {
    struct Case {
        uint32_t time;
        const char* text;
    };
    // Trailing zeros go, and so does a zero millisecond part after seconds. The zero before the
    // point stays without seconds ("0.5ms") and is dropped after them ("2s.5ms"). 1000001 us is 1
    // s and 0.001 ms, hence "1s.001ms". The last case is the largest 32-bit time.
    for (const Case c :
         {Case{0, "0ms"}, Case{1500, "1.5ms"}, Case{1230, "1.23ms"}, Case{1234, "1.234ms"},
          Case{500, "0.5ms"}, Case{7, "0.007ms"}, Case{20, "0.02ms"}, Case{12000, "12ms"},
          Case{1000000, "1s"}, Case{1000001, "1s.001ms"}, Case{2000000, "2s"}, Case{2500000, "2s500ms"},
          Case{2000500, "2s.5ms"}, Case{2500250, "2s500.25ms"}, Case{4294967295u, "4294s967.295ms"}})
        EXPECT_EQ(FormatExposureTime(c.time), c.text) << c.time;
}

}  // namespace
