// Text objects: records of both font layouts, refused counts, damaged records and style items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "ShapeRecords.h"
#include "measure/objects/MobjRecord.h"
#include "measure/objects/shapes/Text.h"

namespace {}  // namespace

// Writes text objects to records and reads them back, intact, altered or cut short, and drives
// their style items. The text length decides the record size, so the reader has to check the
// stored count before it trusts it. Font sizes are brought into range both when a record is loaded
// and when a font is chosen. RegisterTextCreator must run before a record is read, and style
// changes are observed through the events on the recording layer.
TEST(TextObject, RecordsRoundTripAndSizeFollowsTheText) {
    RegisterTextCreator();
    RecordingLayer layer;
    auto t = MakeText(layer);
    std::vector<uint8_t> data = MobjRecordOf(*t);
    // The qualified call gives the size of the base part alone. Each UTF-16 unit adds 2 bytes, and
    // 106 bytes are fixed.
    EXPECT_EQ(data.size(), t->Mobj::GetRecordSize() + 2 * t->text.size() + 106);
    const uint8_t* cursor = data.data();
    auto back = CreateMobjFromRecord(cursor, data.data() + data.size(), kMobjRecordVersion, &layer);
    ASSERT_TRUE(back);
    auto* r = dynamic_cast<Text*>(back.get());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, t->text);
    EXPECT_EQ(r->font, t->font);
    EXPECT_EQ(r->textColour, t->textColour);
    EXPECT_EQ(r->align, 2u);
    EXPECT_EQ(r->bounds, t->bounds);
    EXPECT_EQ(cursor, data.data() + data.size());
}

TEST(TextObject, CountsOutOfRangeAreRefusedAndFontsBroughtIntoRange) {
    RegisterTextCreator();
    RecordingLayer layer;
    auto t = MakeText(layer);
    // A negative height keeps its sign when limited, so -900 comes back as -144.
    t->font.height = -900;
    std::vector<uint8_t> data = MobjRecordOf(*t);
    // The record ends with a 4-byte count followed by the text and one extra unit, so the count's
    // place is found by stepping back from the end.
    size_t countAt = data.size() - 2 * (t->text.size() + 1) - 4;
    // Zero is refused too, since even an empty text has the one extra unit. The largest value
    // checks that the size calculation does not wrap round.
    for (uint32_t n : {0u, kTextMaxRecordUnits + 1, 0xFFFFFFFFu}) {
        std::vector<uint8_t> bad = data;
        std::memcpy(bad.data() + countAt, &n, 4);
        const uint8_t* cursor = bad.data();
        EXPECT_FALSE(CreateMobjFromRecord(cursor, bad.data() + bad.size(), kMobjRecordVersion, &layer)) << n;
    }
    const uint8_t* cursor = data.data();
    auto back = CreateMobjFromRecord(cursor, data.data() + data.size(), kMobjRecordVersion, &layer);
    ASSERT_TRUE(back);
    EXPECT_EQ(static_cast<Text*>(back.get())->font.height, -144);
}

TEST(TextObject, DamagedRecordsLoadWithoutCrashing) {
    RegisterTextCreator();
    RecordingLayer layer;
    std::vector<uint8_t> full = MobjRecordOf(*MakeText(layer));
    for (size_t cut = 0; cut < full.size(); ++cut) {
        std::vector<uint8_t> data(full.begin(), full.begin() + long(cut));
        uint32_t size = uint32_t(cut);
        // Below 4 bytes there is no room for the size field, so those buffers are passed with
        // whatever bytes are left.
        if (cut >= 4) std::memcpy(data.data(), &size, 4);
        const uint8_t* cursor = data.data();
        EXPECT_FALSE(CreateMobjFromRecord(cursor, data.data() + data.size(), kMobjRecordVersion, &layer))
            << cut;
    }
}

TEST(TextObject, StyleItemsAndPreview) {
    RecordingLayer layer;
    auto t = MakeText(layer);
    EXPECT_TRUE(t->SetStyleValue({11, 1}));
    EXPECT_EQ(t->bPen, 1u);
    // An alignment of 9 is accepted as an item, but align is still 2 afterwards, the value
    // MakeText set.
    EXPECT_TRUE(t->SetStyleValue({10, 9}));
    EXPECT_EQ(t->align, 2u);
    // Item 29 does not belong to text objects and is refused.
    EXPECT_FALSE(t->SetStyleValue({29, 1}));
    t->text = u"abc";
    MobjPropertySet set;
    set.request = MobjPropertySet::kAppearance;
    t->FillResultRows(set, false);
    // The last appearance row carries the text itself as a preview.
    EXPECT_EQ(set.items.back().text, "abc");
}

TEST(TextObject, FontItemShowsAndTakesTheFont) {
    RecordingLayer layer;
    auto t = MakeText(layer);
    MobjPropertySet set;
    set.request = MobjPropertySet::kAppearance;
    ASSERT_TRUE(t->FillResultRows(set, false));
    auto item = std::find_if(set.items.begin(), set.items.end(), [](const auto& i) { return i.kind == 8; });
    ASSERT_NE(item, set.items.end());
    ASSERT_TRUE(item->font.has_value());
    // The weight of 700 set by MakeText is shown as bold, and the height of 18 as the size.
    EXPECT_EQ(*item->font, (FontChoice{"Sans", 18, true, false, false, false}));

    // A chosen font is taken with its size brought into range; an unchanged one posts nothing.
    MobjEdit edit;
    edit.kind = 8;
    edit.font = FontChoice{"Serif", 300, false, true, true, false};
    // Clears earlier events so that the count below covers this edit alone.
    layer.events.clear();
    EXPECT_TRUE(t->SetStyleValue(edit));
    EXPECT_EQ(t->font.Face(), u"Serif");
    // 300 is cut to the upper limit of 144, and a font that is not bold gets weight 400.
    EXPECT_EQ(t->font.height, 144);
    EXPECT_EQ(t->font.weight, 400);
    EXPECT_EQ(t->font.italic, 1);
    EXPECT_EQ(t->font.underline, 1);
    EXPECT_EQ(layer.events, std::vector<int>{13});
    // The same edit asks for 300 again, but once limited to 144 it equals the stored font, so no
    // second event is posted.
    EXPECT_TRUE(t->SetStyleValue(edit));
    EXPECT_EQ(layer.events.size(), 1u);
    EXPECT_TRUE(t->MakeFont(12).GetUnderlined());
    // A font item without a font is refused.
    edit.font.reset();
    EXPECT_FALSE(t->SetStyleValue(edit));
}
