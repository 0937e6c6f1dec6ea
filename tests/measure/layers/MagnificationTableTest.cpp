// MagnificationTableTest.cpp - magnification files read back, converted from older layouts or refused.
#include "measure/layers/MagnificationTable.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>

#include "tests/TestFiles.h"

namespace {

// Checks reading and writing of magnification files, both with files from WriteMagnFile and with
// blocks put together byte by byte in older layouts. The small writers append little-endian fields
// to a string, and Finish must come last, since it seals the block with the index and a digest.
// ReadMagnFile fills a table and an index passed in by the caller, so most checks need no shared
// state. The last test uses the program's own table and current index and clears both afterwards.
void PutLe32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

void PutWide(std::string& out, const std::u16string& text, size_t units) {
    // Writes exactly the given number of units, padding with zeros and cutting longer text, so
    // that every entry keeps its fixed size.
    for (size_t i = 0; i < units; ++i) {
        const char16_t c = i < text.size() ? text[i] : 0;
        // Low byte first, as in PutLe32.
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
}

// Appends the index and the MD5 of everything before the digest.
std::string Finish(std::string block, int32_t index) {
    // The index goes in before the digest is taken, so a changed index is noticed just like a
    // changed entry.
    PutLe32(block, uint32_t(index));
    unsigned char digest[16];
    unsigned length = 0;
    EVP_Digest(block.data(), block.size(), digest, &length, EVP_md5(), nullptr);
    block.append(reinterpret_cast<const char*>(digest), 16);
    return block;
}

MagnificationRecord Entry(const std::u16string& name, double resolution, const std::u16string& unit) {
    MagnificationRecord record;
    // Sizes are doubled because a char16_t takes two bytes. No terminator is copied, so the text
    // must be shorter than the array and the rest of the record must be zero.
    std::memcpy(record.name, name.data(), name.size() * 2);
    record.resolution = resolution;
    std::memcpy(record.unit, unit.data(), unit.size() * 2);
    return record;
}

class MagnificationTableTest : public ::testing::Test {
  protected:
    TestFolder folder_{"magn"};
    std::string path_ = (folder_ / "vireon.magn").string();
    MagnificationEntries table_;
    int index_ = 0;
};

}  // namespace

TEST_F(MagnificationTableTest, WrittenTableReadsBackWithItsIndex) {
    MagnificationEntries written;
    written[0] = Entry(u"10X", 1234567.5, u"um");
    written[1] = Entry(u"40X", 4.5e6, u"mm");
    WriteMagnFile(written, 1, path_);
    // 1024 entries of 104 bytes make 106496; the 4-byte index and the 16-byte digest bring it to
    // 106516.
    EXPECT_EQ(std::filesystem::file_size(path_), 106516u);

    ASSERT_TRUE(ReadMagnFile(table_, index_, path_));
    EXPECT_EQ(index_, 1);
    EXPECT_EQ(CountMagnifications(table_), 2);
    EXPECT_EQ(std::u16string(table_[1].name), u"40X");
    EXPECT_EQ(table_[1].resolution, 4.5e6);
    EXPECT_EQ(std::u16string(table_[0].unit), u"um");
}

TEST_F(MagnificationTableTest, TheIndexIsBroughtIntoTheEntriesInUse) {
    MagnificationEntries written;
    written[0] = Entry(u"4X", 1, u"");
    written[1] = Entry(u"10X", 2, u"");
    // With two entries in use, a stored 7 comes back as 1, the last used one. A negative index
    // becomes -1, meaning none, and 0 stays.
    for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{7, 1}, {-5, -1}, {0, 0}}) {
        WriteMagnFile(written, stored, path_);
        ASSERT_TRUE(ReadMagnFile(table_, index_, path_));
        EXPECT_EQ(index_, expected) << stored;
    }
    // Without entries the index stays as stored.
    WriteMagnFile(MagnificationEntries{}, 9, path_);
    ASSERT_TRUE(ReadMagnFile(table_, index_, path_));
    EXPECT_EQ(index_, 9);
}

TEST_F(MagnificationTableTest, OlderLayoutsAreConverted) {
    // First older layout: 1024 entries of 72 bytes, a name of 32 wide units and the resolution as
    // a double.
    std::string wide72;
    for (int i = 0; i < 1024; ++i) {
        PutWide(wide72, i == 0 ? u"20X" : u"", 32);
        const double resolution = i == 0 ? 2.5e6 : 0;
        uint64_t bits;
        std::memcpy(&bits, &resolution, 8);
        // The double is written as two halves, low one first, which gives its eight bytes in
        // little-endian order.
        PutLe32(wide72, uint32_t(bits));
        PutLe32(wide72, uint32_t(bits >> 32));
    }
    // Second layout: 68 bytes an entry, with the resolution as a 4-byte integer that is read into
    // a double.
    std::string wide68;
    for (int i = 0; i < 1024; ++i) {
        // The entry after the first empty name is not taken.
        PutWide(wide68, i == 0 ? u"5X" : i == 2 ? u"late" : u"", 32);
        // Nameless entries still carry a resolution of 5, so the count of one shows that the name
        // decides whether an entry is in use.
        PutLe32(wide68, i == 0 ? 800000 : 5);
    }
    // Third layout: just 20 entries of 36 bytes, with names of 32 single-byte characters and an
    // integer resolution.
    std::string narrow36;
    for (int i = 0; i < 20; ++i) {
        std::string name(32, '\0');
        // Four bytes replace four, so the name keeps its length of 32.
        if (i == 0) name.replace(0, 4, "\xB5m X");  // micro sign in the Western code page
        narrow36 += name;
        PutLe32(narrow36, i == 0 ? 1000 : 0);
    }
    const struct {
        std::string bytes;
        std::u16string name;
        double resolution;
    } cases[] = {
        {Finish(wide72, 0), u"20X", 2.5e6},
        {Finish(wide68, 0), u"5X", 800000},
        {Finish(narrow36, 0), u"\u00B5m X", 1000},
    };
    // The same table_ serves all three cases, so an entry left over from the case before would
    // raise the count.
    for (const auto& test : cases) {
        WriteAll(path_, test.bytes);
        ASSERT_TRUE(ReadMagnFile(table_, index_, path_)) << test.bytes.size();
        EXPECT_EQ(std::u16string(table_[0].name), test.name);
        EXPECT_EQ(table_[0].resolution, test.resolution);
        // None of these layouts stores a unit, so the converted entry has an empty one.
        EXPECT_EQ(table_[0].unit[0], u'\0');
        EXPECT_EQ(CountMagnifications(table_), 1) << test.bytes.size();
    }
}

TEST_F(MagnificationTableTest, DamagedFilesEmptyTheTableAndWriteNothing) {
    MagnificationEntries written;
    written[0] = Entry(u"10X", 1e6, u"um");
    WriteMagnFile(written, 0, path_);
    const std::string good = ReadAll(path_);
    // One byte short, one byte too long, and empty.
    std::vector<std::string> damaged = {good.substr(0, 106515), good + "x", std::string()};
    // Offsets 0 and 70 lie in the first entry, 106496 is the first byte of the index and 106515
    // the last byte of the digest, so each part of the file gets one flipped bit.
    for (size_t at : {size_t(0), size_t(70), size_t(106496), size_t(106515)}) {
        std::string flipped = good;
        flipped[at] ^= 0x40;
        damaged.push_back(flipped);
    }
    for (size_t i = 0; i < damaged.size(); ++i) {
        WriteAll(path_, damaged[i]);
        // Leftovers are planted before each read: a failed read has to clear them and set the
        // index to -1, not merely return false.
        table_[3] = Entry(u"stale", 1, u"");
        index_ = 3;
        EXPECT_FALSE(ReadMagnFile(table_, index_, path_)) << i;
        EXPECT_EQ(index_, -1) << i;
        EXPECT_EQ(CountMagnifications(table_), 0) << i;
        EXPECT_EQ(table_[3].name[0], u'\0') << i;
        // The file must stay as it was: a refused file is not replaced by an empty table.
        EXPECT_EQ(ReadAll(path_), damaged[i]) << i;
    }
    EXPECT_FALSE(ReadMagnFile(table_, index_, (folder_ / "absent.magn").string()));
}

TEST_F(MagnificationTableTest, ACurrentEntryNeedsANameAtItsIndex) {
    MagnificationTable() = {};
    MagnificationTable()[0] = Entry(u"10X", 1, u"");
    // Index 1 is in range but has no name, while -1 and 1024 lie just outside the 1024 entries;
    // all three count as unset.
    for (const auto& [index, unset] :
         std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {-1, true}, {1024, true}}) {
        CurrentMagnificationIndex() = index;
        EXPECT_EQ(IsMagnificationUnset(), unset) << index;
    }
    // Leaves an empty table and no current entry for later tests.
    MagnificationTable() = {};
    CurrentMagnificationIndex() = -1;
}
