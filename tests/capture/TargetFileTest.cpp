// TargetFileTest.cpp - tests that target lists read back, and damaged or overlong files are refused.
#include "capture/TargetFile.h"

#include <gtest/gtest.h>

#include "tests/TestFiles.h"

namespace {

// Each test writes a target list with WriteTargetFile, or puts altered bytes in its place with
// WriteAll, and reads it back through ReadTargetFile, which answers with an optional list. An
// accepted file gives the names in order; a refused or absent one gives no value. Every test uses
// the same path inside the fixture's own folder, so each write replaces what the one before it
// left.
class TargetFileTest : public ::testing::Test {
  protected:
    TestFolder folder_{"targets"};
    std::string path_ = (folder_ / "vireon.tgt").string();
};

}  // namespace

TEST_F(TargetFileTest, NamesReadBackInOrder) {
    const std::vector<std::u16string> names = {u"M31", u"", u"NGC \u00C5 7000"};
    WriteTargetFile(path_, names);
    EXPECT_EQ(ReadTargetFile(path_), names);
    // An empty list is still a valid file: it reads back as a list with no names, which differs
    // from the missing value a refused file gives.
    WriteTargetFile(path_, {});
    EXPECT_EQ(ReadTargetFile(path_), std::vector<std::u16string>{});
}

TEST_F(TargetFileTest, DamagedFilesAreRefusedAndLeftAsTheyAre) {
    WriteTargetFile(path_, {u"Sun", u"Moon"});
    const std::string good = ReadAll(path_);
    // These cuts leave an empty file, one ending inside the first 16 bytes, one ending right after
    // the count at 16 to 19, and one short by a single byte.
    std::vector<std::string> damaged = {"", good.substr(0, 15), good.substr(0, 20),
                                        good.substr(0, good.size() - 1)};
    // One flipped bit in any of these places must be enough for refusal: the first byte, the
    // count, the first name's length, its text, and the last byte.
    for (size_t at : {size_t(0), size_t(16), size_t(20), size_t(26), good.size() - 1}) {
        std::string flipped = good;
        flipped[at] ^= 0x01;
        damaged.push_back(flipped);
    }
    // A count or a length far beyond the file is refused before anything is made of it.
    std::string hugeCount = good;
    hugeCount.replace(16, 4, "\xFF\xFF\xFF\x7F");
    damaged.push_back(hugeCount);
    std::string hugeLength = good;
    hugeLength.replace(20, 4, "\xFF\xFF\xFF\xFF");
    damaged.push_back(hugeLength);
    for (size_t i = 0; i < damaged.size(); ++i) {
        WriteAll(path_, damaged[i]);
        EXPECT_FALSE(ReadTargetFile(path_).has_value()) << i;
        EXPECT_EQ(ReadAll(path_), damaged[i]) << i;
    }
    EXPECT_FALSE(ReadTargetFile((folder_ / "absent.tgt").string()).has_value());
}

TEST_F(TargetFileTest, ListsUpToTheLimitReadAndLongerOnesAreRefused) {
    std::vector<std::u16string> names;
    for (uint32_t i = 0; i < kMaxTargetNames; ++i) {
        const std::string name = "NGC " + std::to_string(i);
        names.emplace_back(name.begin(), name.end());
    }
    WriteTargetFile(path_, names);
    EXPECT_EQ(ReadTargetFile(path_), names);
    // Writing does not enforce the limit; the reader does, so the longer list reaches the disk and
    // is refused on reading.
    names.push_back(u"One too many");
    WriteTargetFile(path_, names);
    EXPECT_FALSE(ReadTargetFile(path_).has_value());
}
