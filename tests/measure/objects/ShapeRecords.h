// ShapeRecords.h - shape objects the record tests share and the bytes they write.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MobjTestSupport.h"
#include "measure/objects/shapes/Angle.h"
#include "measure/objects/shapes/Circle.h"
#include "measure/objects/shapes/Poly.h"
#include "measure/objects/shapes/Text.h"

// The record the object writes, which must fill the size it gives.
inline std::vector<uint8_t> MobjRecordOf(const Mobj& o) {
    std::vector<uint8_t> data(o.GetRecordSize());
    uint8_t* cursor = data.data();
    // Write takes the cursor by reference and leaves it behind the last byte written, which is
    // what the check below relies on.
    o.Write(cursor, 0, 0);
    EXPECT_EQ(size_t(cursor - data.data()), data.size());
    return data;
}

// The text contains a line break and characters outside ASCII, so a round trip also covers the
// 16-bit units.
inline std::unique_ptr<Text> MakeText(RecordingLayer& layer) {
    auto t = std::make_unique<Text>(IPoint{10, 20});
    t->layer = &layer;
    t->bounds = {10, 20, 200, 90};
    t->text = u"Zelle Nr. 7\nµm² ✓";
    t->font.height = 18;
    t->font.weight = 700;
    t->font.SetFace(u"Sans");
    t->textColour = 0x00FF00;
    t->align = 2;
    return t;
}

inline std::unique_ptr<Poly> MakePoly(RecordingLayer& layer, uint32_t kind, std::vector<IPoint> points,
                                      std::vector<IPoint> inner = {}) {
    // The first point is read before the vector is moved away, so the caller must pass at least
    // one.
    auto p = std::make_unique<Poly>(kind, points[0], 0);
    p->layer = &layer;
    p->points = std::move(points);
    p->innerPoints = std::move(inner);
    // The points were assigned directly, so the fit and the bounds derived from them must be
    // refreshed here.
    p->RecomputeFit();
    p->UpdateBounds();
    return p;
}

// Needs at least one point, because the constructor takes the first.
inline std::unique_ptr<Circle> MakeCircle(RecordingLayer& layer, uint32_t subtype,
                                          std::vector<IPoint> points) {
    auto c = std::make_unique<Circle>(subtype, points[0]);
    c->layer = &layer;
    for (size_t i = 0; i < points.size(); ++i)
        c->SequencePoint(int(i)) = points[i];
    // Subtypes above kCircleDiameter keep a count of placed points, which writing through
    // SequencePoint does not set here.
    if (subtype > kCircleDiameter) c->placedCount = uint32_t(points.size());
    return c;
}

// The first three points go into the array and the fourth into point3; count is set by hand to 4
// to mark the angle as complete.
inline std::unique_ptr<Angle> FourPoint(RecordingLayer& layer, IPoint a, IPoint b, IPoint c, IPoint d) {
    auto angle = std::make_unique<Angle>(true, a);
    angle->layer = &layer;
    angle->points = {a, b, c};
    angle->point3 = d;
    angle->count = 4;
    return angle;
}
