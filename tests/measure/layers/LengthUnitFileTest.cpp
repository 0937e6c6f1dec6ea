// LengthUnitFileTest.cpp - unit files read back, their older layout, and damaged files refused.
#include "measure/layers/LengthUnitFile.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>

#include "measure/layers/LengthUnits.h"
#include "tests/TestFiles.h"

namespace {

// Writes unit files, reads them back and checks what reaches the program's unit table, angle unit
// and current unit. Helpers build records byte by byte, so the older layout can be made without
// the writer, and damaged files are derived from a good one. The table and both settings are
// global, so the fixture resets them before and after each test. The length of 39 takes in the 38
// characters of the separator and its closing null, which is part of the file's bytes.
const std::string kOlderSeparator("{064E3698-563A-4457-AB34-2A4B85014F4B}", 39);

std::string UnitLe32(uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
    return out;
}

// A record is 176 bytes: two 4-byte flags, an 8-byte scale, 128 bytes of name and 32 of key, zero
// filled. Only the low byte of each UTF-16 unit is written, so names and keys must be ASCII, with
// at most 64 and 16 characters.
std::string Record(uint32_t builtIn, uint32_t inUse, double scale, const std::u16string& name,
                   const std::u16string& key) {
    std::string record = UnitLe32(builtIn) + UnitLe32(inUse);
    uint64_t bits;
    std::memcpy(&bits, &scale, 8);
    record += UnitLe32(uint32_t(bits)) + UnitLe32(uint32_t(bits >> 32));
    std::string wide(128 + 32, '\0');
    for (size_t i = 0; i < name.size(); ++i)
        wide[2 * i] = char(name[i]);
    for (size_t i = 0; i < key.size(); ++i)
        wide[128 + 2 * i] = char(key[i]);
    return record + wide;
}

// Takes the first free slot, which is 10 after the built-in units, and uses the key as the
// abbreviation too. With no free slot it adds nothing.
void AddUserUnit(const std::u16string& name, const std::u16string& key, double scale) {
    for (auto& slot : LengthUnits()) {
        if (!slot.inUse) {
            slot = LengthUnit{0, 1, scale, name, key, key};
            return;
        }
    }
}

class LengthUnitFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitBuiltInLengthUnits();
        SetAngleUnit(1);
        SetCurrentLengthUnit(0);
    }
    void TearDown() override { SetUp(); }

    TestFolder folder_{"unit"};
    std::string path_ = (folder_ / "vireon.unit").string();
};

}  // namespace

TEST_F(LengthUnitFileTest, UserUnitsAngleAndCurrentUnitReadBack) {
    AddUserUnit(u"furlong", u"fur", 0.004970969537898672);
    SetAngleUnit(2);
    SetCurrentLengthUnit(10);
    WriteUnitFile(path_);
    // Each of the 24 units takes 215 bytes, a 39-byte separator and a 176-byte record. The last
    // 102 are two more separators, two 4-byte values and a 16-byte digest.
    EXPECT_EQ(std::filesystem::file_size(path_), 24u * 215 + 102);

    // Resetting the table first means that the values checked below can come only from the file.
    SetUp();
    ASSERT_TRUE(ReadUnitFile(path_));
    EXPECT_EQ(CountUnitsInUse(), 11);
    const LengthUnit& unit = LengthUnits()[10];
    EXPECT_EQ(unit.name, u"furlong");
    EXPECT_EQ(unit.key, u"fur");
    EXPECT_EQ(unit.abbreviation, u"fur");
    EXPECT_EQ(unit.builtIn, 0u);
    EXPECT_EQ(AngleUnit(), 2);
    EXPECT_EQ(CurrentLengthUnit(), 10);
    EXPECT_EQ(LengthUnits()[1].key, u"m");
}

TEST_F(LengthUnitFileTest, TheOlderLayoutAndUnusableRecordsAreRead) {
    std::string digested, bytes;
    const std::string records[12] = {
        Record(1, 1, 1, u"metre", u"m"),    // built-in: the program's own stays
        Record(0, 1, 1e37, u"huge", u"h"),  // scale out of range
        Record(0, 1, 5, u"", u"e"),         // no name
        Record(0, 0, 5, u"unused", u"u"),  Record(0, 1, 3.5, u"span", u"sp"),
    };
    for (const auto& record : records) {
        // The list names five records; the other seven are empty strings and become 176 zero bytes
        // each, to fill the 12 of the older layout.
        const std::string r = record.empty() ? std::string(176, '\0') : record;
        bytes += kOlderSeparator + r;
        // The digest covers the records and the two closing values but not the separators.
        digested += r;
    }
    const std::string angle = UnitLe32(uint32_t(-4)), current = UnitLe32(40);
    bytes += kOlderSeparator + angle + kOlderSeparator + current;
    digested += angle + current;
    unsigned char digest[16];
    unsigned length = 0;
    EVP_Digest(digested.data(), digested.size(), digest, &length, EVP_md5(), nullptr);
    WriteAll(path_, bytes + std::string(reinterpret_cast<char*>(digest), 16));

    ASSERT_TRUE(ReadUnitFile(path_));
    // Of all the records only span is accepted, so it lands in slot 10, right after the built-in
    // units.
    EXPECT_EQ(CountUnitsInUse(), 11);
    EXPECT_EQ(LengthUnits()[10].name, u"span");
    EXPECT_EQ(LengthUnits()[10].scale, 3.5);
    // Stored values out of range are brought to the nearest valid one: angle -4 becomes 0, and
    // unit 40 becomes 10, the last in use.
    EXPECT_EQ(AngleUnit(), 0);
    EXPECT_EQ(CurrentLengthUnit(), 10);
}

TEST_F(LengthUnitFileTest, DamagedFilesClearTheUserUnitsAndWriteNothing) {
    AddUserUnit(u"span", u"sp", 3.5);
    SetAngleUnit(2);
    SetCurrentLengthUnit(10);
    WriteUnitFile(path_);
    const std::string good = ReadAll(path_);
    std::vector<std::string> damaged = {good.substr(0, good.size() - 1), good.substr(0, 200), "x"};
    // One bit is flipped in the first separator, in the first record, shortly before the digest
    // and in the digest's last byte.
    for (size_t at : {size_t(3), size_t(39 + 20), good.size() - 20, good.size() - 1}) {
        std::string flipped = good;
        flipped[at] ^= 0x10;
        damaged.push_back(flipped);
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
        WriteAll(path_, damaged[i]);
        // Each round puts a user unit and another angle in place, so a failed read has something
        // to clear. In the first round span is still in slot 10 and current, and it must go as
        // well.
        AddUserUnit(u"stale", u"st", 2);
        SetAngleUnit(2);
        EXPECT_FALSE(ReadUnitFile(path_)) << i;
        EXPECT_EQ(CountUnitsInUse(), 10) << i;
        EXPECT_TRUE(LengthUnits()[10].name.empty()) << i;
        EXPECT_EQ(AngleUnit(), 1) << i;
        EXPECT_EQ(CurrentLengthUnit(), 0) << i;
        EXPECT_EQ(ReadAll(path_), damaged[i]) << i;
    }
    // A missing file keeps the angle and current unit.
    SetAngleUnit(2);
    SetCurrentLengthUnit(3);
    EXPECT_FALSE(ReadUnitFile((folder_ / "absent.unit").string()));
    EXPECT_EQ(AngleUnit(), 2);
    EXPECT_EQ(CurrentLengthUnit(), 3);
}
