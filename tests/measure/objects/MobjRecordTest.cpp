// MobjRecordTest.cpp - object records: base fields, older versions, the factory and point forms.
#include <gtest/gtest.h>

#include <cstring>

#include "MobjTestSupport.h"
#include "measure/objects/MeasureSettings.h"
#include "measure/objects/MobjRecord.h"

namespace {

// Writes box objects to byte records and reads them back, directly and through the factory. A
// record starts with its total size and a type code, four bytes each; the factory consumes these
// eight bytes, while a direct Read must start behind them. The version passed to Read, not the
// bytes, decides which fields are taken. Fields an older version lacks fall back to defaults or to
// the global settings, so the tests set label colour and user columns before reading.
std::vector<uint8_t> RecordBytes(const Mobj& object) {
    std::vector<uint8_t> bytes(object.GetRecordSize());
    uint8_t* cursor = bytes.data();
    object.Write(cursor, 0, 0);
    EXPECT_EQ(size_t(cursor - bytes.data()), bytes.size());
    return bytes;
}

std::unique_ptr<Mobj> MakeBox(uint32_t code) {
    return std::make_unique<BoxObject>(code);
}

TEST(MobjRecordTest, BaseFieldsRoundTrip) {
    // The column has to exist before reading, because label items without a matching user column
    // are dropped.
    GetMeasureSettings().userColumns = {{"k1", "v1", 4, true, "Column"}};
    BoxObject box(3, {-5, 6, 70, 80});
    box.bPen = 1;
    box.logpen = {2, 3, 0, 0x123456};
    box.bBrush = 1;
    box.logbrush = {1, 0xABCDEF, 7};
    box.labelOffset = {-3, 4};
    // Bits 0 and 47 are set, so a mask cut to 32 bits on the way would be noticed.
    box.labelMix = 0x800000000001ull;
    box.labelpos = 2;
    box.labelColor = 0x00FF00;
    box.name = u"Größe";
    box.labelItems = {"k1"};
    std::vector<uint8_t> bytes = RecordBytes(box);
    EXPECT_EQ(bytes.size(), 211u + 1 + 2);
    uint32_t size;
    std::memcpy(&size, bytes.data(), 4);
    EXPECT_EQ(size, bytes.size());
    EXPECT_EQ(bytes[60], 0);  // legacy label quantity

    BoxObject back;
    // Skips size and type code, which Read expects to be consumed already.
    const uint8_t* cursor = bytes.data() + 8;
    ASSERT_TRUE(back.Read(cursor, size, kMobjRecordVersion));
    EXPECT_EQ(size_t(cursor - bytes.data()), bytes.size());
    EXPECT_EQ(back.bounds, box.bounds);
    EXPECT_EQ(back.logpen.colour, 0x123456u);
    EXPECT_EQ(back.logbrush.hatch, 7u);
    EXPECT_EQ(back.labelOffset, box.labelOffset);
    EXPECT_EQ(back.labelMix, box.labelMix);
    EXPECT_EQ(back.labelpos, 2);
    EXPECT_EQ(back.labelColor, 0x00FF00u);
    EXPECT_EQ(back.name, u"Größe");
    EXPECT_EQ(back.labelItems, box.labelItems);
    // The box was never finished by hand; reading a record marks the object as finished.
    EXPECT_TRUE(back.finished);
}

TEST(MobjRecordTest, OlderVersionsKeepWhatTheyDoNotCarry) {
    GetMeasureSettings().labelColour = 0x0000FF;
    GetMeasureSettings().userColumns = {{"kept", "v", 4, true, "Column"}};
    BoxObject box(3, {1, 2, 3, 4});
    box.labelItems = {"kept", "gone"};
    box.labelpos = 5;
    std::vector<uint8_t> bytes = RecordBytes(box);
    bytes[60] = 9;  // the single label quantity of old records

    BoxObject v10;
    const uint8_t* cursor = bytes.data() + 8;
    ASSERT_TRUE(v10.Read(cursor, uint32_t(bytes.size()), 10));
    // Version 10 holds one quantity number instead of a mask: the 9 patched into byte 60 becomes
    // bit 9, that is 512.
    EXPECT_EQ(v10.labelMix, uint64_t(1) << 9);
    EXPECT_EQ(v10.labelpos, 0);
    EXPECT_TRUE(v10.labelItems.empty());
    // The colour is taken from the settings, not from the record.
    EXPECT_EQ(v10.labelColor, 0x0000FFu);

    BoxObject v20;
    cursor = bytes.data() + 8;
    ASSERT_TRUE(v20.Read(cursor, uint32_t(bytes.size()), 20));
    // Version 20 does carry label items, but "gone" has no user column and is left out.
    EXPECT_EQ(v20.labelItems, (std::vector<std::string>{"kept"}));
    EXPECT_EQ(v20.labelpos, 5);
}

TEST(MobjRecordTest, FactoryRefusesBadRecordsAndPicksTheFamily) {
    RecordingLayer layer;
    // The factory builds objects through the creator registered for a family, so the box class has
    // to be registered before any record can succeed.
    RegisterMobjCreator(MobjFamily::Rect, MakeBox);
    std::vector<uint8_t> tiny = {3, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t* cursor = tiny.data();
    EXPECT_FALSE(CreateMobjFromRecord(cursor, tiny.data() + tiny.size(), 22, &layer));
    // A size of 3 cannot even cover the eight header bytes, so the factory stops after reading the
    // size and leaves the type code unread.
    EXPECT_EQ(cursor - tiny.data(), 4);
    for (uint32_t code : {2u, 4u, 18u, 24u, 31u, 200u}) {
        std::vector<uint8_t> bytes = RecordBytes(BoxObject(code));
        cursor = bytes.data();
        EXPECT_FALSE(CreateMobjFromRecord(cursor, bytes.data() + bytes.size(), 22, &layer)) << code;
        // These records are well formed apart from their code, so the refusal comes only after
        // both header fields are read.
        EXPECT_EQ(cursor - bytes.data(), 8);
    }
    // The second argument can override the type code: the same code 3 leads to Poly with this
    // value and to Rect with 0.
    EXPECT_EQ(MobjFamilyForRecord(3, 0x594C4F50), MobjFamily::Poly);
    EXPECT_EQ(MobjFamilyForRecord(3, 0), MobjFamily::Rect);
    EXPECT_EQ(MobjFamilyForRecord(27, 0), MobjFamily::Line2);
    EXPECT_EQ(MobjFamilyForRecord(21, 0), MobjFamily::Circle);

    BoxObject box(3, {10, 20, 30, 40});
    std::vector<uint8_t> bytes = RecordBytes(box);
    cursor = bytes.data();
    std::unique_ptr<Mobj> made = CreateMobjFromRecord(cursor, bytes.data() + bytes.size(), 22, &layer);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->bounds, box.bounds);
    EXPECT_EQ(made->layer, &layer);
    cursor = bytes.data();
    EXPECT_FALSE(CreateMobjFromRecord(cursor, bytes.data() + bytes.size(), 22, nullptr));
    // The size field still states the full length, so a record whose buffer ends earlier is
    // refused at each cut, from 0 bytes upwards in steps of 13.
    for (size_t cut = 0; cut < bytes.size(); cut += 13) {
        cursor = bytes.data();
        EXPECT_FALSE(CreateMobjFromRecord(cursor, bytes.data() + cut, 22, &layer)) << cut;
    }
}

TEST(MobjRecordTest, RelativePointsInBothForms) {
    IPoint points[2] = {{100, 200}, {-70000, 5}};
    // Two points take 2 * 2 * 4 = 16 bytes in the wide form and 2 * 2 * 2 = 8 in the compact one.
    std::vector<uint8_t> wide(16), compact(8);
    uint8_t* w = wide.data();
    uint8_t* c = compact.data();
    WriteRelativePoints(w, points, 10, 20, false);
    WriteRelativePoints(c, points, 10, 20, true);
    int32_t x0;
    std::memcpy(&x0, wide.data(), 4);
    EXPECT_EQ(x0, 90);
    int16_t x1;
    std::memcpy(&x1, compact.data() + 4, 2);
    // -70000 - 10 = -70010 does not fit 16 bits. The compact form keeps the low half, which reads
    // back as -4474, so far-off points are not preserved there.
    EXPECT_EQ(x1, int16_t((-70010) & 0xFFFF));
}

}  // namespace
