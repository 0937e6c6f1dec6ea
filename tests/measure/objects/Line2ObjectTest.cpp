// Line-pair objects: clicks of every variant, distances, constraints, rows and records.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "MobjTestSupport.h"
#include "measure/objects/MobjRecord.h"
#include "measure/objects/shapes/Line2.h"
#include "platform/lingo/Lingo.h"

namespace {

std::vector<uint8_t> Line2Record(const Mobj& o) {
    std::vector<uint8_t> data(o.GetRecordSize());
    uint8_t* cursor = data.data();
    o.Write(cursor, 0, 0);
    EXPECT_EQ(size_t(cursor - data.data()), data.size());
    return data;
}

// Builds a variant from clicks the way its tool does: the first click constructs, the rest add.
std::unique_ptr<Line2> Clicked(RecordingLayer& layer, uint32_t variant, std::vector<IPoint> clicks,
                               uint32_t flags = 0) {
    auto o = std::make_unique<Line2>(variant, clicks[0]);
    o->layer = &layer;
    for (size_t i = 1; i < clicks.size(); ++i) {
        o->TrackPoint(clicks[i], flags);
        o->AddPoint(clicks[i], flags);
    }
    return o;
}

std::string RowValue(Mobj& o, int id) {
    MobjPropertySet set;
    set.request = MobjPropertySet::kMeasuredValues;
    o.FillResultRows(set, false);
    for (const auto& row : set.rows)
        if (row.id == id) return row.value;
    return "<none>";
}

}  // namespace

TEST(Line2Object, ParallelPairsMeasureTheirDistance) {
    RecordingLayer layer;
    // x = 10 and x = 35: the fourth point is held on the parallel through the third.
    auto pair = Clicked(layer, kLine2Parallel2, {{10, 0}, {10, 100}, {35, 20}, {60, 90}});
    EXPECT_TRUE(pair->IsComplete());
    EXPECT_EQ(pair->pt[3], (IPoint{35, 90}));
    double d = 0;
    ASSERT_TRUE(pair->GetDistance(d));
    EXPECT_DOUBLE_EQ(d, 25);
    EXPECT_EQ(RowValue(*pair, 10), "25.00");

    // An oblique pair: the distance is that of the parallel lines.
    auto oblique = Clicked(layer, kLine2Parallel2, {{0, 0}, {100, 100}, {0, 50}, {80, 130}});
    ASSERT_TRUE(oblique->GetDistance(d));
    EXPECT_NEAR(d, 50 / std::sqrt(2.0), 1e-9);

    // Four parallels: the distance between the two centre lines (y = 15 and y = 65).
    auto four = Clicked(layer, kLine2Parallel4,
                        {{0, 10}, {100, 10}, {0, 20}, {100, 30}, {0, 60}, {100, 50}, {0, 70}, {100, 80}});
    EXPECT_TRUE(four->IsComplete());
    EXPECT_EQ(four->pt[3].y, 20);
    ASSERT_TRUE(four->GetDistance(d));
    EXPECT_DOUBLE_EQ(d, 50);

    // A parallel through a third point.
    auto three = Clicked(layer, kLine2Parallel3, {{0, 0}, {0, 100}, {40, 7}});
    EXPECT_TRUE(three->IsComplete());
    ASSERT_TRUE(three->GetDistance(d));
    EXPECT_DOUBLE_EQ(d, 40);
}

TEST(Line2Object, PerpendicularsFeetAndProfileRatios) {
    RecordingLayer layer;
    auto foot = Clicked(layer, kLine2Vertical3, {{0, 0}, {100, 0}, {30, 40}});
    EXPECT_TRUE(foot->IsComplete());
    EXPECT_EQ(foot->pt[3], (IPoint{30, 0}));
    double v = 0;
    ASSERT_TRUE(foot->GetLength(v));
    EXPECT_DOUBLE_EQ(v, 40);
    // The foot's handle slides along line 1 and carries point 2 with it.
    foot->MoveHandle(4, {50, 10}, 0);
    EXPECT_EQ(foot->pt[3], (IPoint{50, 0}));
    EXPECT_EQ(foot->pt[2], (IPoint{50, 40}));

    auto cross = Clicked(layer, kLine2Vertical4, {{0, 0}, {100, 100}, {0, 100}, {90, 20}});
    ASSERT_EQ(cross->count, 4);
    double a1 = 0, a2 = 0;
    ASSERT_TRUE(cross->GetAngle(a1) && cross->GetSecondAngle(a2));
    EXPECT_NEAR(std::fabs(a1 - a2), 3.141592653589793 / 2, 1e-2);
    DPoint at;
    ASSERT_TRUE(cross->GetCrossing(at));
    EXPECT_NEAR(at.x, 50, 1e-9);
    EXPECT_NEAR(at.y, 50, 1e-9);

    auto flat = Clicked(layer, kLine2FlatnessRatio, {{0, 0}, {100, 0}, {0, 10}, {0, 60}});
    EXPECT_EQ(RowValue(*flat, 27), "2.00");
    auto profile = Clicked(layer, kLine2ProfileDegree, {{0, 0}, {100, 0}, {0, 10}, {0, 60}});
    EXPECT_EQ(RowValue(*profile, 25), "50.00");
    // A degenerate second line gives no ratio, not "inf".
    auto zero = Clicked(layer, kLine2FlatnessRatio, {{0, 0}, {100, 0}, {5, 5}, {5, 5}});
    EXPECT_EQ(RowValue(*zero, 27), lingo_string_utf8("ids_na"));
}

TEST(Line2Object, ListsOfParallelsAndTheRightButtonRule) {
    RecordingLayer layer;
    // Ctrl on the second click keeps the reference line horizontal.
    auto any = Clicked(layer, kLine2ParallelAny, {{0, 100}, {200, 130}}, 0x8);
    EXPECT_EQ(any->anyPts[1], (IPoint{200, 100}));
    for (IPoint click : {IPoint{50, 130}, IPoint{60, 150}}) {
        any->TrackPoint(click, 0);
        any->AddPoint(click, 0);
    }
    any->TrackPoint({60, 190}, 0);
    // Points: reference, 130, 150, 190 (the last follows the mouse).
    ASSERT_EQ(any->GetSegmentLengthCount(), 3u);
    double v = 0;
    ASSERT_TRUE(any->GetSegmentLength(1, v));
    EXPECT_DOUBLE_EQ(v, 20);  // from the previous parallel
    any->options |= kLine2Cumulative;
    ASSERT_TRUE(any->GetSegmentLength(1, v));
    EXPECT_DOUBLE_EQ(v, 50);  // from the reference line
    ASSERT_TRUE(any->GetDistance(v));
    EXPECT_DOUBLE_EQ(v, 90);

    auto perp = Clicked(layer, kLine2VerticalAny, {{0, 0}, {100, 0}});
    perp->TrackPoint({20, 30}, 0);
    EXPECT_FALSE(perp->GetDistance(v));  // one perpendicular gives no total
    perp->AddPoint({20, 30}, 0);
    perp->TrackPoint({40, 50}, 0);
    ASSERT_TRUE(perp->GetDistance(v));
    EXPECT_DOUBLE_EQ(v, 80);
}

TEST(Line2Object, EditingKeepsTheRelation) {
    RecordingLayer layer;
    auto pair = Clicked(layer, kLine2Parallel2, {{100, 100}, {200, 100}, {100, 200}, {200, 200}});
    // Without Ctrl point 0 only slides along line 1.
    pair->MoveHandle(1, {120, 150}, 0);
    EXPECT_EQ(pair->pt[0], (IPoint{120, 100}));
    // A grid edit across the horizontal line moves the whole line.
    MobjEdit edit;
    edit.point = {120, 110};
    EXPECT_TRUE(pair->SetGeometryValue(0, edit));
    EXPECT_EQ(pair->pt[1].y, 110);
    // A dragged handle stops at the image edge.
    pair->MoveHandle(2, {5000, 110}, 0);
    EXPECT_EQ(pair->pt[1].x, 1000);
    // A parallel through a point is never edited in the grid.
    auto three = Clicked(layer, kLine2Parallel3, {{0, 0}, {0, 100}, {40, 7}});
    EXPECT_FALSE(three->SetGeometryValue(0, edit));
    // Moves are clamped once every point is inside.
    IPoint offset{-500, 0};
    EXPECT_TRUE(pair->ClampMoveOffset(offset));
    EXPECT_EQ(offset.x, -100);
}

TEST(Line2Object, RecordsRoundTripAndDamagedRecordsAreRefused) {
    RegisterLine2Creator();
    RecordingLayer layer;
    std::vector<std::unique_ptr<Line2>> all;
    all.push_back(Clicked(layer, kLine2Parallel4,
                          {{0, 10}, {100, 10}, {0, 20}, {100, 30}, {0, 60}, {100, 50}, {0, 70}, {100, 80}}));
    all.push_back(Clicked(layer, kLine2ParallelAny, {{0, 100}, {200, 100}, {50, 130}, {60, 150}}));
    all.back()->options = kLine2Cumulative;
    all.push_back(Clicked(layer, kLine2Vertical3, {{0, 0}, {100, 0}, {30, 40}}));
    all.push_back(Clicked(layer, kLine2Parallel3, {{0, 0}, {0, 100}, {40, 7}}));
    all.back()->secondOffset = {3, -4};
    for (const auto& o : all) {
        std::vector<uint8_t> data = Line2Record(*o);
        const uint8_t* cursor = data.data();
        auto back = CreateMobjFromRecord(cursor, data.data() + data.size(), kMobjRecordVersion, &layer);
        ASSERT_TRUE(back);
        auto* r = dynamic_cast<Line2*>(back.get());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->variant, o->variant);
        EXPECT_EQ(r->GetKind(), o->GetKind());
        EXPECT_EQ(r->count, o->count);
        EXPECT_EQ(r->pt, o->pt);
        EXPECT_EQ(r->pt2, o->pt2);
        EXPECT_EQ(r->anyPts, o->anyPts);
        EXPECT_EQ(r->options, o->options);
        EXPECT_EQ(r->auxOn, o->auxOn);
        EXPECT_EQ(r->auxPen.colour, o->auxPen.colour);
        EXPECT_EQ(r->secondOffset, o->secondOffset);
        EXPECT_EQ(cursor, data.data() + data.size());
    }
    // A parallel through a point carries no auxiliary lines.
    EXPECT_EQ(all[3]->auxOn, 0u);
    EXPECT_EQ(all[3]->auxPen.colour, 0u);

    // A variant beyond 8 and a list longer than the record are refused.
    std::vector<uint8_t> data = Line2Record(*all[1]);
    size_t tail = data.size() - (108 + 8 * all[1]->anyPts.size());
    std::vector<uint8_t> bad = data;
    uint32_t nine = 9;
    std::memcpy(bad.data() + tail, &nine, 4);
    const uint8_t* cursor = bad.data();
    EXPECT_FALSE(CreateMobjFromRecord(cursor, bad.data() + bad.size(), kMobjRecordVersion, &layer));
    bad = data;
    uint32_t huge = 0x10000000;
    std::memcpy(bad.data() + tail + 100, &huge, 4);
    cursor = bad.data();
    EXPECT_FALSE(CreateMobjFromRecord(cursor, bad.data() + bad.size(), kMobjRecordVersion, &layer));
    // Every prefix and random flips: no crash, nothing read past the record.
    std::mt19937 rng(7);
    for (size_t n = 0; n < data.size(); ++n) {
        std::vector<uint8_t> prefix(data.begin(), data.begin() + long(n));
        cursor = prefix.data();
        CreateMobjFromRecord(cursor, prefix.data() + prefix.size(), kMobjRecordVersion, &layer);
    }
    for (int round = 0; round < 300; ++round) {
        bad = data;
        for (int k = 0; k < 4; ++k)
            bad[rng() % bad.size()] ^= uint8_t(1u << (rng() % 8));
        cursor = bad.data();
        CreateMobjFromRecord(cursor, bad.data() + bad.size(), kMobjRecordVersion, &layer);
    }
}
