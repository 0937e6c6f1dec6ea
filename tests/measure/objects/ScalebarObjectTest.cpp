// Scale bars: sizes from the image height, lengths, old records, damaged records and hit boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "ShapeRecords.h"
#include "measure/objects/MobjRecord.h"
#include "measure/objects/shapes/Scalebar.h"

namespace {}  // namespace

// Checks how a scale bar gets its drawn size, its measured length and its hit area, and how its
// records load. Text and thickness are percentages of a size derived from the image height, while
// the bar's length comes either from a pixel count or from a physical length and the layer's
// resolution. The tests change the public fields of the layer and the bar between calls and expect
// the next call to use the new values. Reading a record needs RegisterScalebarCreator first.
TEST(ScalebarObject, SizesFollowTheImageHeight) {
    RecordingLayer layer;
    layer.image = {0, 0, 1280, 1024};
    Scalebar bar({640, 900});
    bar.layer = &layer;
    // On 1024 rows 100 % means an 8-pixel bar and 16-pixel text. A width of 200 doubles the bar to
    // 16, and a font size of 50 halves the text to 8.
    EXPECT_EQ(bar.Thickness(), 8);
    EXPECT_EQ(bar.TextPoints(), 16);
    bar.logpen.widthX = 200;
    bar.fontSize = 50;
    EXPECT_EQ(bar.Thickness(), 16);
    EXPECT_EQ(bar.TextPoints(), 8);
}

TEST(ScalebarObject, LengthsOfPixelAndPhysicalBars) {
    RecordingLayer layer;
    Scalebar bar({100, 100});
    bar.layer = &layer;
    bar.pixelLength = 100;
    double v = 0;
    layer.resolution = 0;
    layer.unitScale = -1;  // the pixel unit
    EXPECT_EQ(bar.GetPixelLength(), 100);
    ASSERT_TRUE(bar.GetLength(v));
    EXPECT_EQ(v, 100);
    layer.resolution = 1e6;
    layer.unitScale = 1e3;  // millimetres on a calibrated image: the pixel bar has no length
    EXPECT_FALSE(bar.GetLength(v));
    // The bar is still drawn at 100 pixels; the unit affects only the reported length.
    EXPECT_EQ(bar.GetPixelLength(), 100);

    // A pixelLength of -1 makes the bar use lengthMetres: 0.001 m * 1e6 pixels per metre = 1000
    // pixels, reported as 0.001 * 1e3 = 1 mm.
    bar.pixelLength = -1;
    bar.lengthMetres = 0.001;
    EXPECT_EQ(bar.GetPixelLength(), 1000);
    ASSERT_TRUE(bar.GetLength(v));
    EXPECT_DOUBLE_EQ(v, 1);
    // Lengths beyond 32 bits or not finite are not drawn.
    bar.lengthMetres = 1e9;
    // 1e9 m * 1e6 pixels per metre is 1e15 pixels, far beyond 32 bits, so the result is 0 instead
    // of an overflowed number.
    EXPECT_EQ(bar.GetPixelLength(), 0);
    bar.lengthMetres = std::numeric_limits<double>::infinity();
    EXPECT_EQ(bar.GetPixelLength(), 0);
    // Without a resolution a physical length cannot be turned into pixels, so the bar has no
    // length and cannot be hit, even at its anchor.
    layer.resolution = 0;
    bar.lengthMetres = 0.001;
    EXPECT_EQ(bar.GetPixelLength(), 0);
    EXPECT_FALSE(bar.GetLength(v));
    EXPECT_FALSE(bar.HitTest({100, 100}));
}

TEST(ScalebarObject, PixelDialogRange) {
    // Both limits, 10 and 10000, are allowed; the values just outside them are not.
    for (auto [pixels, ok] : {std::pair{9L, false}, {10L, true}, {10000L, true}, {10001L, false}})
        EXPECT_EQ(IsValidScalebarPixels(pixels), ok) << pixels;
}

TEST(ScalebarObject, HitBoxesTurnWithTheBar) {
    RecordingLayer layer;
    layer.image = {0, 0, 1000, 1024};
    Scalebar bar({500, 500});
    bar.layer = &layer;
    bar.pixelLength = 200;
    bar.barFlags = 0;  // with a background box
    // A point 90 pixels right of the anchor lies on the 200-pixel bar and one 90 pixels below does
    // not. One step of rotation is a quarter turn, so the two results swap.
    EXPECT_TRUE(bar.HitTest({590, 500}));
    EXPECT_FALSE(bar.HitTest({500, 590}));
    bar.rotation = 1;
    EXPECT_TRUE(bar.HitTest({500, 590}));
    EXPECT_FALSE(bar.HitTest({590, 500}));
}

TEST(ScalebarObject, RecordsRoundTripAndOldVersionsConvertPixelSizes) {
    RegisterScalebarCreator();
    RecordingLayer layer;
    layer.image = {0, 0, 1280, 1024};
    Scalebar bar({300, 400});
    bar.layer = &layer;
    bar.pixelLength = 250;
    bar.rotation = 3;
    bar.fontSize = 150;
    bar.barFlags = kScalebarBold | kScalebarTicksAbove | kScalebarMagnification;
    bar.textColour = 0x123456;
    std::vector<uint8_t> data = MobjRecordOf(bar);
    const uint8_t* cursor = data.data();
    auto back = CreateMobjFromRecord(cursor, data.data() + data.size(), kMobjRecordVersion, &layer);
    ASSERT_TRUE(back);
    auto* r = dynamic_cast<Scalebar*>(back.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->pixelLength, 250);
    EXPECT_EQ(r->rotation, 3);
    EXPECT_EQ(r->fontSize, 150);
    EXPECT_EQ(r->barFlags, bar.barFlags);
    EXPECT_EQ(r->textColour, 0x123456u);
    EXPECT_EQ(r->Anchor(), (IPoint{300, 400}));

    // Version 7 stored pixels: 16-pixel text and an 8-pixel bar on 1024 rows are 100 %. Its base
    // part ends at the name; the tail follows.
    bar.fontSize = 16;
    bar.logpen.widthX = 8;
    bar.rotation = 2;
    data = MobjRecordOf(bar);
    // Builds the older layout from a current record: the first 197 bytes of the base part, then
    // everything after the current base part.
    std::vector<uint8_t> old(data.begin(), data.begin() + 8 + 189);
    old.insert(old.end(), data.begin() + long(kMobjBaseRecordSize), data.end());
    uint32_t size = uint32_t(old.size());
    // The splice changes the total length, so the size at the head must be rewritten to match the
    // buffer.
    std::memcpy(old.data(), &size, 4);
    cursor = old.data();
    back = CreateMobjFromRecord(cursor, old.data() + old.size(), 7, &layer);
    ASSERT_TRUE(back);
    r = static_cast<Scalebar*>(back.get());
    // The 16 and 8 are read as pixels and become 100 % each on 1024 rows. The rotation and the
    // bar's own pixel length are not sizes of this kind and stay as written.
    EXPECT_EQ(r->fontSize, 100);
    EXPECT_EQ(r->logpen.widthX, 100);
    EXPECT_EQ(r->rotation, 2);
    EXPECT_EQ(r->pixelLength, 250);
}
