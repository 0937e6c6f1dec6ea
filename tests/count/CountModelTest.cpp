// CountModelTest.cpp - counting options and their JSON, the statistics per category, the shares that
// add up and the segmentation blocks of a category.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "count/CountCategory.h"
#include "count/CountOptions.h"
#include "count/CountStatistics.h"

namespace {

// Value-initialising the record zeroes each field the caller leaves out, so two records differ
// only in category, area, perimeter and mean intensity.
CountObjectRecord Object(int32_t cls, double area, double perimeter, double intensity = 0) {
    CountObjectRecord o{};
    o.cls = cls;
    o.area = area;
    o.perimeter = perimeter;
    o.meanIntensity = intensity;
    return o;
}

// The default options in their stored form are the base that single keys are changed in, so a
// refusal can only come from the key a case touches.
nlohmann::json OptionsJson() {
    return WriteCountOptionsJson(CountOptions{});
}

}  // namespace

TEST(CountStatistics, MeansAndPopulationDeviationsPerCategory) {
    // Category 0 gets perimeters 2 and 4: the mean is 3 and both lie 1 away, so the population
    // deviation is sqrt((1 + 1) / 2) = 1. Dividing by n - 1 instead would give 1.41. Areas 100 and
    // 300 give 200 and 100 in the same way.
    const std::vector<CountObjectRecord> objects = {Object(0, 100, 2, 10), Object(0, 300, 4, 30),
                                                    Object(2, 50, 7, 5), Object(5, 1e6, 1e6)};
    const std::vector<CountClassStats> stats = ComputeClassStats(objects, 3);
    ASSERT_EQ(stats.size(), 3u);
    EXPECT_EQ(stats[0].count, 2);
    EXPECT_DOUBLE_EQ(stats[0].perimeterMean, 3);
    EXPECT_DOUBLE_EQ(stats[0].perimeterDev, 1);
    EXPECT_DOUBLE_EQ(stats[0].areaMean, 200);
    EXPECT_DOUBLE_EQ(stats[0].areaDev, 100);
    EXPECT_DOUBLE_EQ(stats[0].intensityDev, 10);
    // A category without objects keeps zeros; one object has no deviation; an object outside the
    // list counts nowhere.
    EXPECT_EQ(stats[1].count, 0);
    EXPECT_EQ(stats[1].areaMean, 0);
    EXPECT_EQ(stats[2].count, 1);
    EXPECT_EQ(stats[2].perimeterDev, 0);
    // The category number is filled in from the position in the list, even where no object was
    // counted.
    EXPECT_EQ(stats[1].cls, 1);
}

TEST(CountStatistics, SharesAddUpToTheWholeWithTheRestLeft) {
    // Take subtracts the rounded share, not the exact one: 100 - 34 - 34 - 33 leaves -1, although
    // 33.5 + 33.5 + 33 is exactly 100. That keeps the printed column and its remainder adding up
    // to the whole.
    DecimalRemainder whole(100, 0);
    EXPECT_EQ(whole.Take(33.5), "34");
    EXPECT_EQ(whole.Take(33.5), "34");
    EXPECT_EQ(whole.Take(33), "33");
    EXPECT_EQ(whole.Remainder(), "-1");
    // Halves round away from zero on both sides; rounding to even would print 12 and -12 here.
    DecimalRemainder halves(0, 0);
    EXPECT_EQ(halves.Take(12.5), "13");
    EXPECT_EQ(halves.Take(-12.5), "-13");
    DecimalRemainder two(100, 2);
    EXPECT_EQ(two.Take(12.5), "12.50");
    EXPECT_EQ(two.Remainder(), "87.50");
    // Nine decimals are asked for and two come out, so the number of places is capped.
    EXPECT_EQ(DecimalRemainder(1, 9).Remainder(), "1.00");
    EXPECT_EQ(FormatCountValue(100 * 100.0 / 1000, 2), "10.00");
    // This formatter treats a half differently from Take: 1.25 is exact in binary and goes to the
    // even digit, 1.2.
    EXPECT_EQ(FormatCountPair(1.25, 2, 1), "(1.2, 2.0)");
}

TEST(CountOptionsJson, ReadsWhatItWritesAndComputesTheLimits) {
    CountOptions options;
    options.labelcolor = 0x123456;
    options.bEnablePerimeter = 1;
    // Blanks around a typed number are allowed, and an empty maximum means no upper limit.
    options.strminPerimeter = u" 2.5 ";
    options.strmaxPerimeter = u"";
    ASSERT_TRUE(ApplyLimitTexts(options));
    // The numeric limits have to come back as well as the texts: " 2.5 " as 2.5 and the empty text
    // as kNoUpperLimit. The area minimum of 10 was never set here and is the default.
    const CountOptions read = ReadCountOptionsJson(WriteCountOptionsJson(options));
    EXPECT_EQ(read, options);
    EXPECT_EQ(read.minPerimeter, 2.5);
    EXPECT_EQ(read.maxPerimeter, kNoUpperLimit);
    EXPECT_EQ(read.minArea, 10);

    // Area on with both texts empty: 0 and unlimited, written as empty strings.
    options.strminArea = u"";
    // The numbers follow the texts only when ApplyLimitTexts runs, so it must be called again
    // after each change of a text; until then minArea is still 10.
    ASSERT_TRUE(ApplyLimitTexts(options));
    EXPECT_EQ(options.minArea, 0);
    EXPECT_EQ(WriteCountOptionsJson(options)["strminArea"], "");
}

TEST(CountOptionsJson, AcceptsNumbersAndBooleansAndRefusesBadValues) {
    // `readable` says whether the reader accepts the value under that key; all other keys keep
    // their defaults.
    struct Case {
        const char* key;
        nlohmann::json value;
        bool readable;
    };
    // Fractions are cut and a negative colour is let through, but 4294967296.0 is 2^32, one more
    // than 32 bits hold. "nan" and "inf" are refused although common number parsers take them, and
    // a limit must be a string: the plain number 10 fails.
    const Case cases[] = {
        {"bEnableArea", true, true},  {"labelcolor", 255.9, true},          {"labelcolor", -1, true},
        {"labelcolor", 1e300, false}, {"labelcolor", 4294967296.0, false},  {"labelcolor", "red", false},
        {"strminArea", "12a", false}, {"strminArea", "nan", false},         {"strmaxArea", "inf", false},
        {"strminArea", 10, false},    {"bEnablePerimeter", nullptr, false},
    };
    for (const Case& c : cases) {
        // A fresh object for each case keeps one bad value from spoiling the next.
        nlohmann::json json = OptionsJson();
        json[c.key] = c.value;
        bool read = true;
        try {
            // The handler below takes std::exception because both the JSON library's own errors
            // and std::runtime_error derive from it.
            ReadCountOptionsJson(json);
        } catch (const std::exception&) {
            read = false;
        }
        EXPECT_EQ(read, c.readable) << c.key << " " << c.value.dump();
    }
    nlohmann::json json = OptionsJson();
    json["labelcolor"] = 255.9;
    EXPECT_EQ(ReadCountOptionsJson(json).labelcolor, 255u);
    // A pair that is off needs no texts; one that is on does.
    json = OptionsJson();
    // Switching the pair off comes before the text is removed: the same object is then read with
    // the pair off and on, and only the switch differs.
    json["bEnableArea"] = 0;
    json.erase("strminArea");
    EXPECT_NO_THROW(ReadCountOptionsJson(json));
    json["bEnableArea"] = 1;
    EXPECT_THROW(ReadCountOptionsJson(json), std::runtime_error);
}

TEST(CountCategory, FilterScalesColoursOrdersLimitsAndOpensLimitsThatAreOff) {
    CountOptions options;
    // The limits are typed the wrong way round. The texts are still accepted, and the filter has
    // them in order, 20 to 500.
    options.strminArea = u"500";
    options.strmaxArea = u"20";
    ASSERT_TRUE(ApplyLimitTexts(options));
    // Red sits in the lowest byte of the colour, so 0x00FF8001 is red 0x01, green 0x80 and blue
    // 0xFF. A 48-bit image has a scale of 256, which lifts red from 1 to 256.
    const SegmClassFilter deep = BuildSegmClassFilter(0x00FF8001, options, CountSampleScale(48));
    EXPECT_EQ(deep.red, 1 * 256);
    EXPECT_EQ(deep.green, 0x80 * 256);
    EXPECT_EQ(deep.blue, 0xFF * 256);
    EXPECT_EQ(deep.minArea, 20);
    EXPECT_EQ(deep.maxArea, 500);
    EXPECT_EQ(deep.minPerimeter, 0);
    EXPECT_EQ(deep.maxPerimeter, kNoUpperLimit);
    EXPECT_EQ(CountSampleScale(24), 1);
    EXPECT_EQ(CountSampleScale(36), 16);
    const NewCategoryDefaults defaults =
        ReadNewCategoryDefaults([](const std::string&, const std::string& name) -> std::optional<int64_t> {
            if (name == "perimeter") return 1;
            return std::nullopt;
        });
    EXPECT_EQ(defaults.colour, 0x0000FFu);
    EXPECT_EQ(defaults.options.labelcolor, 0x00FF00u);
    EXPECT_EQ(defaults.options.minArea, 10);
    EXPECT_EQ(defaults.options.bEnablePerimeter, 1);
}

TEST(CountCategory, PickedBoxesAreClampedToTheSamplesOfTheImageDepth) {
    struct Case {
        int bits;
        int32_t channelMax, defaultTolerance, scale;
    };
    // The bits are those of a whole pixel, three samples together. For 36 bits a sample has 12:
    // the maximum is 2^12 - 1 = 4095, the scale 2^(12 - 8) = 16 and the tolerance 10 x 16 = 160. A
    // 16-bit image is treated like a 24-bit one.
    for (const Case& c :
         {Case{24, 255, 10, 1}, Case{30, 1023, 40, 4}, Case{33, 2047, 80, 8}, Case{36, 4095, 160, 16},
          Case{42, 16383, 640, 64}, Case{48, 65535, 2560, 256}, Case{16, 255, 10, 1}}) {
        const CountDepth depth = CountDepthOf(c.bits);
        EXPECT_EQ(depth.channelMax, c.channelMax) << c.bits;
        EXPECT_EQ(depth.defaultTolerance, c.defaultTolerance) << c.bits;
        EXPECT_EQ(depth.scale, c.scale) << c.bits;
    }
    // Each bound is the sample minus or plus the tolerance, then clamped: 250 + 10 stops at 255, 5
    // - 10 stops at 0, and 128 gives 118 to 138 untouched.
    const ColorRangeEntry box = PickedColorRange({250, 5, 128}, {10, 10, 10}, 255, false);
    EXPECT_EQ(box.rmin, 240);
    EXPECT_EQ(box.rmax, 255);
    EXPECT_EQ(box.gmin, 0);
    EXPECT_EQ(box.gmax, 15);
    EXPECT_EQ(box.bmin, 118);
    EXPECT_EQ(box.bmax, 138);
    EXPECT_EQ(box.invert, 0);
    // The sum has to be clamped before it is narrowed to 16 bits: 65000 + 2560 = 67560 would
    // otherwise wrap to 2024. The last argument becomes the invert flag.
    const ColorRangeEntry deep = PickedColorRange({65000, 100, 30000}, {2560, 2560, 2560}, 65535, true);
    EXPECT_EQ(deep.rmax, 65535);
    EXPECT_EQ(deep.gmin, 0);
    EXPECT_EQ(deep.invert, 1);
    // A tolerance typed larger than the samples reach still gives bounds inside them.
    const ColorRangeEntry wide = PickedColorRange({100, 100, 100}, {999, 0, 0}, 255, false);
    EXPECT_EQ(wide.rmin, 0);
    EXPECT_EQ(wide.rmax, 255);
}

TEST(CountCategory, TypedBoundsAreClampedAndSwappedWhenTheyCross) {
    // `lower` picks the bound that is typed; `low` and `high` are the pair before the edit, and
    // the `want` fields the pair after it.
    struct Case {
        bool lower;
        int64_t value;
        uint16_t low, high;
        uint16_t wantLow, wantHigh;
        bool changed;
    };
    // In the first case 300 is clamped to 255, which lies above the upper bound of 200, so the two
    // change places: 200 to 255. In the second, the upper bound becomes 10 and swaps with 50.
    const Case cases[] = {
        {true, 300, 0, 200, 200, 255, true},   // above the maximum, past the upper bound
        {false, 10, 50, 200, 10, 50, true},    // upper below the lower bound
        {true, 50, 50, 200, 50, 200, false},   // the same number again
        {true, 200, 50, 200, 200, 200, true},  // equal bounds stay equal
    };
    for (const Case& c : cases) {
        // The function edits both bounds through references, so it works on copies and leaves the
        // table as it is.
        uint16_t low = c.low, high = c.high;
        EXPECT_EQ(EditChannelBound(c.lower, c.value, 255, low, high), c.changed) << c.value;
        EXPECT_EQ(low, c.wantLow) << c.value;
        EXPECT_EQ(high, c.wantHigh) << c.value;
    }
}
