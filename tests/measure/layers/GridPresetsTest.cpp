// GridPresetsTest.cpp - grid preset files in both layouts read back, and damaged ones refused.
#include "measure/layers/GridPresets.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "tests/TestFiles.h"

namespace {

// Writes grid presets to a file, reads them back and compares them, then does the same with a file
// of the earlier layout put together by hand from little-endian integers. Damaged copies of a good
// file must be refused, must empty the caller's list and must stay unchanged on disk. LoadGridFile
// tries both layouts, whereas ReadGridFileV2 knows one and leaves the list alone when it fails.
std::string Le32(uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
    return out;
}

class GridPresetsTest : public ::testing::Test {
  protected:
    TestFolder folder_{"grid"};
    std::string path_ = (folder_ / "vireon.grid").string();
    // The "old" entry makes a list that was emptied distinguishable from one that was never
    // touched.
    std::vector<GridPreset> presets_ = {{u"old", {}}};
};

const std::vector<GridPreset> kPresets = {
    {u"Cross", {{1, 100, 0}, {0, 80, 0}}},
    {u"Every 5 \u00B5m", {{2 | 4, 0, 5e-6}}},
    {u"", {}},
};

bool Same(const std::vector<GridPreset>& a, const std::vector<GridPreset>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].lines.size() != b[i].lines.size()) return false;
        for (size_t k = 0; k < a[i].lines.size(); ++k) {
            const GridLine &x = a[i].lines[k], &y = b[i].lines[k];
            // Exact comparison of the spacing is intended: a stored value has to come back bit for
            // bit.
            if (x.flags != y.flags || x.value != y.value || x.spacing != y.spacing) return false;
        }
    }
    return true;
}

}  // namespace

TEST_F(GridPresetsTest, PresetsReadBackInBothLayouts) {
    ASSERT_EQ(WriteGridFile(path_, kPresets), kGridFileOk);
    EXPECT_EQ(LoadGridFile(path_, presets_), kGridFileOk);
    EXPECT_TRUE(Same(presets_, kPresets));

    // The earlier layout: 8-byte lines, no spacing in metres.
    std::string body = Le32(1) + Le32(2) + std::string("A\0B\0", 4) + Le32(1) + Le32(3) + Le32(uint32_t(-7));
    unsigned char digest[16];
    unsigned length = 0;
    // The digest covers the body alone; the 16 bytes written ahead of it are not included.
    EVP_Digest(body.data(), body.size(), digest, &length, EVP_md5(), nullptr);
    WriteAll(path_, std::string("\xC6\x05\x5B\x1E\x76\x92\x05\x49\xBE\x75\xAD\xC1\xF4\xE8\x49\x13", 16) +
                        body + std::string(reinterpret_cast<char*>(digest), 16));
    EXPECT_EQ(ReadGridFileV2(path_, presets_), kGridFileBad);
    EXPECT_TRUE(Same(presets_, kPresets));  // a failed read leaves the list
    EXPECT_EQ(LoadGridFile(path_, presets_), kGridFileOk);
    // The earlier layout has no spacing, so it reads as 0, and the value -7 keeps its sign.
    EXPECT_TRUE(Same(presets_, {{u"AB", {{3, -7, 0}}}}));
}

TEST_F(GridPresetsTest, DamagedFilesEmptyTheListOnLoadAndWriteNothing) {
    ASSERT_EQ(WriteGridFile(path_, kPresets), kGridFileOk);
    const std::string good = ReadAll(path_);
    std::vector<std::string> damaged = {"", good.substr(0, 10), good.substr(0, 30),
                                        good.substr(0, good.size() - 1)};
    // Offset 16 is the preset count, where the flip turns 3 into 1; 21 lies in the length ahead of
    // the first name, and 40 in the first grid line.
    for (size_t at : {size_t(0), size_t(16), size_t(21), size_t(40), good.size() - 1}) {
        std::string flipped = good;
        flipped[at] ^= 0x02;
        damaged.push_back(flipped);
    }
    std::string hugeCount = good;
    hugeCount.replace(16, 4, "\xFF\xFF\xFF\xFF");
    damaged.push_back(hugeCount);
    std::string hugeLines = good;
    // The offset skips the 20 bytes up to the end of the preset count, the 4-byte name length and
    // "Cross" at two bytes a character, giving 34.
    hugeLines.replace(20 + 4 + 10, 4, "\xFF\xFF\xFF\x0F");  // line count of the first preset
    damaged.push_back(hugeLines);
    for (size_t i = 0; i < damaged.size(); ++i) {
        WriteAll(path_, damaged[i]);
        // The previous round left the list empty, so it is refilled to keep the check below
        // meaningful.
        presets_ = {{u"old", {}}};
        EXPECT_EQ(LoadGridFile(path_, presets_), kGridFileBad) << i;
        EXPECT_TRUE(presets_.empty()) << i;
        EXPECT_EQ(ReadAll(path_), damaged[i]) << i;
    }
    presets_ = {{u"old", {}}};
    // A missing file has its own result code but empties the list just as a damaged one does.
    EXPECT_EQ(LoadGridFile((folder_ / "absent.grid").string(), presets_), kGridFileCannotOpen);
    EXPECT_TRUE(presets_.empty());
}
