// Small files that declare huge pictures are refused before any large allocation.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "TestImages.h"
#include "platform/picfile/DecodeBudget.h"
#include "platform/picfile/PicFile.h"

namespace {

using BudgetRecord = std::array<uint8_t, picrec::kSize>;

std::vector<uint8_t> SmallFile(const std::string& name, uint16_t bits) {
    TempFolder folder;
    DibBuffer image = MakePatternDib(64, 48, bits);
    // Turns the colour table, which follows the header in four-byte entries, into a grey ramp, so
    // that each index equals its grey level.
    if (bits == 8) {
        uint8_t* table = image.get() + sizeof(BitmapInfoHeader);
        for (int i = 0; i < 256; ++i)
            table[4 * i] = table[4 * i + 1] = table[4 * i + 2] = uint8_t(i);
    }
    BudgetRecord rec{};
    const std::string path = folder.File(name);
    EXPECT_EQ(PicFile_Save(path, image.get(), rec.data()), 1);
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// PNG and JPEG store numbers high byte first: 37000 is 0x9088 and becomes 0x90, 0x88.
void PutBig16(uint8_t* at, uint32_t value) {
    at[0] = uint8_t(value >> 8);
    at[1] = uint8_t(value);
}

void PutBig32(uint8_t* at, uint32_t value) {
    PutBig16(at, value >> 16);
    PutBig16(at + 2, value & 0xFFFF);
}

// The CRC-32 that PNG uses, computed bit by bit: it starts from all ones and is inverted at the
// end. The subtraction from zero makes a mask of all ones when the low bit is set, so the
// polynomial is applied only then.
uint32_t PngCrc(const uint8_t* data, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The value of one tag of a little-endian TIFF file's first directory rewritten.
void PatchTiffTag(std::vector<uint8_t>& file, uint16_t wanted, uint32_t value) {
    // The fields are copied with memcpy in host order, which matches an "II" file on a
    // little-endian host. A failed ASSERT or FAIL leaves only this helper; the calling test goes
    // on, marked as failed.
    ASSERT_EQ(file[0], 'I');
    uint32_t ifd = 0;
    std::memcpy(&ifd, &file[4], 4);
    uint16_t count = 0;
    std::memcpy(&count, &file[ifd], 2);
    for (uint16_t e = 0; e < count; ++e) {
        // A directory is a two-byte count followed by 12-byte entries: tag at 0, type at 2, value
        // at 8. Entry 3 therefore starts at ifd + 38.
        uint8_t* entry = &file[ifd + 2 + 12 * e];
        uint16_t tag = 0, type = 0;
        std::memcpy(&tag, entry, 2);
        std::memcpy(&type, entry + 2, 2);
        if (tag != wanted) continue;
        // Type 3 is a 16-bit SHORT, held in the first two bytes of the value field; other types
        // get all four bytes.
        if (type == 3) {
            const uint16_t shortValue = uint16_t(value);
            std::memcpy(entry + 8, &shortValue, 2);
        } else {
            std::memcpy(entry + 8, &value, 4);
        }
        return;
    }
    FAIL() << "no tag " << wanted;
}

// The file's own header rewritten to declare side x side pixels; the data stays that of 64 x 48.
void DeclareSize(std::vector<uint8_t>& file, const std::string& name, uint32_t side) {
    if (name.ends_with(".png")) {
        // Width and height follow the 8-byte signature and the chunk's length and type. The CRC at
        // 29 covers the type and 13 data bytes, 17 in all, and must be renewed, or the file could
        // be refused for its checksum rather than its size.
        PutBig32(&file[16], side);
        PutBig32(&file[20], side);
        PutBig32(&file[29], PngCrc(&file[12], 17));
    } else if (name.ends_with(".jpg")) {
        // Looks for a frame header marker, C0 to C2, after the two-byte start marker. Height lies
        // 5 bytes on and width 7, behind the marker, segment length and precision; the loop bound
        // keeps both inside the file.
        for (size_t i = 2; i + 9 < file.size(); ++i) {
            if (file[i] == 0xFF && file[i + 1] >= 0xC0 && file[i + 1] <= 0xC2) {
                PutBig16(&file[i + 5], side);
                PutBig16(&file[i + 7], side);
                return;
            }
        }
        FAIL() << "no frame header";
    } else {
        PatchTiffTag(file, 256, side);
        PatchTiffTag(file, 257, side);
    }
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this in kilobytes, as a high-water mark that never falls, so a difference
    // shows only growth beyond the earlier peak.
    return usage.ru_maxrss;
}

TEST(PicFileDecodeBudget, SmallFilesDeclaringHugePicturesAreRefusedQuickly) {
    for (const char* name : {"b.png", "b.jpg", "b.tif"}) {
        for (const uint16_t bits : {uint16_t(8), uint16_t(24)}) {
            std::vector<uint8_t> file = SmallFile(name, bits);
            ASSERT_FALSE(file.empty());
            DeclareSize(file, name, 37000);
            // Measured after the file is built, so that encoding it does not count against the
            // decoder.
            const long peakBefore = PeakKilobytes();
            const auto start = std::chrono::steady_clock::now();
            BudgetRecord rec{};
            DibBuffer dib(PicFile_OpenMemory(file.data(), file.size(), rec.data()));
            EXPECT_FALSE(dib) << name << " " << bits;
            EXPECT_EQ(picrec::GetMessage(rec.data()), u"The file is damaged or truncated.") << name << bits;
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << name << bits;
            EXPECT_LT(PeakKilobytes() - peakBefore, 100 * 1024) << name << " " << bits;
        }
    }
}

// A tiled file whose one tile claims 32768 x 32768 pixels for a 64 x 48 picture: the tile would unpack to
// far more than the file can hold, and is refused before it is allocated.
TEST(PicFileDecodeBudget, TilesDeclaringFarMoreThanTheFileHoldsAreRefused) {
    TempFolder folder;
    const std::vector<uint8_t> plain = SmallFile("p.tif", 8);
    std::ofstream(folder.File("p.tif"), std::ios::binary)
        .write(reinterpret_cast<const char*>(plain.data()), std::streamsize(plain.size()));
    // The tile size equals the picture size, so the copy holds exactly one tile. The test needs
    // tiffcp on the path.
    const std::string command =
        "tiffcp -t -w 64 -l 48 -c lzw '" + folder.File("p.tif") + "' '" + folder.File("t.tif") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(folder.File("t.tif"), std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    BudgetRecord rec{};
    // The untouched tiled file must open first, so that the later refusal can be put down to the
    // changed tile tags.
    ASSERT_TRUE(DibBuffer(PicFile_OpenMemory(file.data(), file.size(), rec.data())));
    constexpr uint32_t kTileSide = 1u << 15;  // one grey tile of 1 GiB, within the budget
    PatchTiffTag(file, 322, kTileSide);
    PatchTiffTag(file, 323, kTileSide);
    const long peakBefore = PeakKilobytes();
    DibBuffer dib(PicFile_OpenMemory(file.data(), file.size(), rec.data()));
    EXPECT_FALSE(dib);
    EXPECT_EQ(picrec::GetMessage(rec.data()), u"The file is damaged or truncated.");
    EXPECT_LT(PeakKilobytes() - peakBefore, 100 * 1024);
}

TEST(PicFileDecodeBudget, DeclaredSizeAgainstBudgetAndFileSize) {
    // This is 1.8 billion bytes from a 500,000-byte file, 3600 to one, and passes. One more row
    // adds 60,000 bytes and fails despite a far larger file, so there the budget decides.
    EXPECT_TRUE(DecodeSizeAcceptable(30000, 30000, 16, 500'000));
    EXPECT_FALSE(DecodeSizeAcceptable(30000, 30001, 16, 500'000'000));
    // 1.369 billion bytes is less than the size accepted above, so here the 760-byte file is the
    // reason for refusal.
    EXPECT_FALSE(DecodeSizeAcceptable(37000, 37000, 8, 760));
    EXPECT_TRUE(DecodeSizeAcceptable(64, 48, 24, 10));
    // The byte count of this picture does not fit in 64 bits; a wrapped product must not make it
    // look small.
    EXPECT_FALSE(DecodeSizeAcceptable(0xFFFFFFFFu, 0xFFFFFFFFu, 64, SIZE_MAX));
    // 64 x 48 at 24 bits needs 9216 bytes, over this budget although the file is larger than that.
    SetPictureDecodeBudget(1000);
    EXPECT_FALSE(DecodeSizeAcceptable(64, 48, 24, 100'000));
    // Zero restores the default. The budget outlives the test, so it has to be reset for whatever
    // runs next.
    SetPictureDecodeBudget(0);
    EXPECT_EQ(PictureDecodeBudget(), kDefaultDecodeBudgetBytes);
}

}  // namespace
