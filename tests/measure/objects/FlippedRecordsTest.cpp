// Shape records with flipped bits: every shape loads them without crashing or reading past the record.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ShapeRecords.h"
#include "measure/objects/MobjRecord.h"
#include "measure/objects/shapes/Scalebar.h"

namespace {

// One shape's damaged-record case: its record, the seed of its flips, whether each round reads it as
// a random record version, and what is asked of whatever loads.
struct FlippedRecordCase {
    const char* shape;
    std::function<std::vector<uint8_t>(RecordingLayer&)> record;
    uint32_t seed;
    bool randomVersion;
    std::function<void(Mobj&)> ask;
};

// Two thousand rounds of four flips each. Two flips can hit the same bit and cancel, so a round
// may change fewer bits than four.
constexpr int kFlipRounds = 2000;
constexpr int kFlipsPerRound = 4;
// Record versions read at random: from the oldest that holds shapes on.
constexpr int kOldestVersion = 5;
// Added to the oldest version, a remainder of 0 to 17 gives versions 5 to 22.
constexpr int kVersionCount = 18;

// Whatever loads answers every query.
void AskEverything(Mobj& back) {
    // The returned values are ignored: a damaged shape may refuse any of them, but each call has
    // to come back.
    double v = 0;
    std::string text;
    back.GetArea(v);
    back.GetLength(v);
    back.HitTest({10, 10});
    back.AppendLabelValues(text);
    MobjPropertySet set;
    set.request = 7;
    back.FillResultRows(set, false);
}

}  // namespace

// Each case writes one intact record, then repeatedly damages a copy and hands it to the loader.
// Refusing the damaged record is as acceptable as loading it; only an object that did load is
// questioned further.
TEST(ShapeRecords, FlippedBitsLoadWithoutCrashingOrReadingPastTheRecord) {
    // Without its creator a shape would not load, and its queries would never run.
    RegisterTextCreator();
    RegisterScalebarCreator();
    RegisterPolyCreator();
    RegisterCircleCreator();
    RegisterAngleCreator();
    const FlippedRecordCase cases[] = {
        {"text", [](RecordingLayer& layer) { return MobjRecordOf(*MakeText(layer)); }, 9, false,
         [](Mobj& back) {
             MobjPropertySet set;
             set.request = 7;
             back.FillResultRows(set, false);
         }},
        {"scale bar",
         [](RecordingLayer& layer) {
             Scalebar bar({300, 400});
             bar.layer = &layer;
             bar.pixelLength = 250;
             // The record is returned by value, so it remains valid after the local scale bar is
             // gone.
             return MobjRecordOf(bar);
         },
         15, true,
         [](Mobj& back) {
             auto* r = static_cast<Scalebar*>(&back);
             // Whatever the flipped bits say, a loaded scale bar must have a rotation from 0 to 3
             // and a font size from 25 to 400.
             EXPECT_GE(r->rotation, 0);
             EXPECT_LE(r->rotation, 3);
             EXPECT_GE(r->fontSize, 25);
             EXPECT_LE(r->fontSize, 400);
             back.HitTest({300, 400});
             double v = 0;
             back.GetLength(v);
         }},
        {"polygon",
         [](RecordingLayer& layer) {
             return MobjRecordOf(*MakePoly(layer, kPolyNcr, {{10, 20}, {300, 40}, {250, 300}},
                                           {{100, 100}, {150, 100}, {120, 160}}));
         },
         3, false, AskEverything},
        {"circle",
         [](RecordingLayer& layer) {
             return MobjRecordOf(
                 *MakeCircle(layer, kCircleAnnulus3P, {{0, 10}, {10, 0}, {20, 10}, {10, 40}}));
         },
         7, false,
         [](Mobj& back) {
             AskEverything(back);
             // Handles count from 1, so this also asks for one number below and one above the
             // valid range.
             for (int h = 0; h <= back.GetHandleCount() + 1; ++h)
                 back.GetHandlePosition(h);
         }},
        {"angle",
         [](RecordingLayer& layer) {
             auto four = FourPoint(layer, {1, 2}, {30, 4}, {5, 60}, {70, 80});
             four->arrow = 2;
             four->angleFlags = 1;
             return MobjRecordOf(*four);
         },
         18, true,
         [](Mobj& back) {
             double v = 0;
             back.GetAngle(v);
             back.HitTest({10, 10});
             for (int h = 0; h <= 5; ++h)
                 back.GetHandlePosition(h);
         }},
    };
    for (const FlippedRecordCase& c : cases) {
        SCOPED_TRACE(c.shape);
        RecordingLayer layer;
        const std::vector<uint8_t> full = c.record(layer);
        // A fixed seed per case, with remainders taken straight from the generator, repeats the
        // same damage on every run, so a failure can be reproduced.
        std::mt19937 rng(c.seed);
        for (int round = 0; round < kFlipRounds; ++round) {
            // Starting from the intact record each time keeps damage from adding up over the
            // rounds.
            std::vector<uint8_t> data = full;
            for (int flips = 0; flips < kFlipsPerRound; ++flips)
                data[rng() % data.size()] ^= uint8_t(1u << (rng() % 8));
            const uint8_t* cursor = data.data();
            const int version =
                c.randomVersion ? kOldestVersion + int(rng() % kVersionCount) : kMobjRecordVersion;
            auto back = CreateMobjFromRecord(cursor, data.data() + data.size(), version, &layer);
            // This holds for refused records too: the cursor may not pass the end even when
            // nothing was loaded.
            EXPECT_LE(cursor, data.data() + data.size());
            if (back) c.ask(*back);
        }
    }
}
