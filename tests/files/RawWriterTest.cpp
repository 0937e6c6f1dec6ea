// The RAW writer: header layouts, byte order, stretch and the sample bytes.
#include <gtest/gtest.h>

#include "AstroFileSupport.h"
#include "files/RawWriter.h"

namespace {

// Takes at most six entries, the size of the layout; a longer list would write past it.
RawHeaderOptions AstroRawLayout(int byteOrder, int stretch, std::initializer_list<RawHeaderEntry> entries) {
    RawHeaderOptions options;
    options.byteOrder = byteOrder;
    options.stretch = stretch;
    size_t i = 0;
    for (RawHeaderEntry e : entries)
        options.layout[i++] = e;
    // The remaining rows get a count of 0 and so write nothing. An empty list therefore gives a
    // file without a header.
    for (; i < 6; ++i)
        options.layout[i] = {kRawExpoGain, 0};
    return options;
}

// Limited to the length of the file, so a file that is too short gives a failed comparison and no
// read past the end.
std::vector<uint8_t> Head(const std::vector<uint8_t>& bytes, size_t n) {
    return {bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(n, bytes.size()))};
}

TEST(RawWriterTest, HeaderLayoutsAndSampleBytes) {
    AstroScratch scratch;
    std::string path = scratch.Path("frame.raw");
    // 640 is 0x0280 and 480 is 0x01E0, so the header bytes show the byte order at a glance.
    DibBuffer frame8 = MakeAstroRawFrame(640, 480, 8, "GRBG", [](int x, int) { return uint32_t(x); });
    ASSERT_EQ(WriteRawImage(path, frame8.get(),
                            AstroRawLayout(0, 1, {{kRawWidth, 4}, {kRawHeight, 4}, {kRawBitDepth, 1}}), 0, 0),
              1);
    std::vector<uint8_t> bytes = ReadAstroBytes(path);
    EXPECT_EQ(Head(bytes, 9), (std::vector<uint8_t>{0x80, 0x02, 0, 0, 0xE0, 0x01, 0, 0, 0x08}));
    // The header takes 4 + 4 + 1 = 9 bytes, followed by 640 * 480 = 307200 samples of one byte.
    EXPECT_EQ(bytes.size(), 9u + 307200u);

    // Written over the previous file. High byte first, 640 in two bytes is 02 80 and 480 in four
    // is 00 00 01 E0.
    ASSERT_EQ(WriteRawImage(path, frame8.get(),
                            AstroRawLayout(1, 1, {{kRawWidth, 2}, {kRawHeight, 4}, {kRawBitDepth, 1}}), 0, 0),
              1);
    EXPECT_EQ(Head(ReadAstroBytes(path), 7), (std::vector<uint8_t>{0x02, 0x80, 0, 0, 0x01, 0xE0, 0x08}));

    // The pattern letters as they lie in memory, also big-endian; a 2-byte Bayer entry writes nothing;
    // exposure and gain from the save values.
    ASSERT_EQ(WriteRawImage(path, frame8.get(),
                            AstroRawLayout(
                                1, 1, {{kRawBayer, 2}, {kRawBayer, 4}, {kRawExpoTime, 4}, {kRawExpoGain, 2}}),
                            0x01020304, 0x0506),
              1);
    // Four letters, four bytes of exposure and two of gain make ten. The letters keep their order
    // while the numbers are written high byte first.
    EXPECT_EQ(Head(ReadAstroBytes(path), 10), (std::vector<uint8_t>{'G', 'R', 'B', 'G', 1, 2, 3, 4, 5, 6}));

    struct Case {
        int byteOrder, stretch;
        std::vector<uint8_t> first;
    };
    DibBuffer frame12 = MakeAstroRawFrame(4, 2, 12, "YYYY", [](int, int) { return 0x0ABCu; });
    // Stretch moves the 12 bits to the top of the word: 0x0ABC << 4 = 0xABC0. Without it the
    // sample stays 0x0ABC, and the byte order then decides which half comes first.
    for (const Case& c : {Case{1, 1, {0xAB, 0xC0}}, Case{0, 0, {0xBC, 0x0A}}, Case{1, 0, {0x0A, 0xBC}}}) {
        ASSERT_EQ(WriteRawImage(path, frame12.get(), AstroRawLayout(c.byteOrder, c.stretch, {}), 0, 0), 1);
        bytes = ReadAstroBytes(path);
        // Eight samples of two bytes and no header.
        EXPECT_EQ(bytes.size(), 16u);
        EXPECT_EQ(Head(bytes, 2), c.first) << c.byteOrder << c.stretch;
    }
}

TEST(RawWriterTest, DefaultLayoutHoldsOnlySamplesAndFailuresLeaveOldFile) {
    AstroScratch scratch;
    std::string path = scratch.Path("full.raw");
    DibBuffer frame =
        MakeAstroRawFrame(1920, 1080, 12, "RGGB", [](int x, int y) { return uint32_t(x ^ y) & 0xFFF; });
    // The default layout has a count of 0 in each row, so the size checked next is that of the
    // samples alone, two bytes for each 12-bit value.
    ASSERT_EQ(WriteRawImage(path, frame.get(), RawHeaderOptions{}, 0, 0), 1);
    EXPECT_EQ(std::filesystem::file_size(path), 1920u * 1080u * 2u);
    std::vector<uint8_t> before = ReadAstroBytes(path);
    // A picture that is not a raw frame, or a folder that does not exist, writes nothing.
    DibBuffer picture = AllocateDib(8, 8, 24);
    // The refusal has to come before the target is opened for writing, because opening it would
    // already empty the good file that the last check compares.
    EXPECT_EQ(WriteRawImage(path, picture.get(), RawHeaderOptions{}, 0, 0), 0);
    // The missing folder is not created; the result is 0, as for a wrong picture.
    EXPECT_EQ(WriteRawImage(scratch.Path("no/such/folder.raw"), frame.get(), RawHeaderOptions{}, 0, 0), 0);
    EXPECT_EQ(ReadAstroBytes(path), before);
}

}  // namespace
