// PicFileCorruptInputTest.cpp - tests that truncated or corrupted image files fail cleanly.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include "OutsideTools.h"
#include "TestImages.h"
#include "platform/picfile/PicFile.h"

namespace {

using Record = std::array<uint8_t, picrec::kSize>;

// Returns the encoded file as bytes in memory, so callers can cut and alter copies without
// touching the disk again.
std::vector<uint8_t> SavedBytes(const std::string& name, uint16_t bits) {
    TempFolder folder;
    DibBuffer image = MakePatternDib(64, 48, bits);
    Record rec{};
    std::string path = folder.File(name);
    EXPECT_EQ(PicFile_Save(path, image.get(), rec.data()), 1);
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Every cut and a spread of flipped bytes must give either an image with a valid layout or a
// failure with a message, never a crash (the sanitizers watch the rest).
void ExpectRobust(const std::vector<uint8_t>& good, bool everyCutFails) {
    // The step limits the work to about 97 cuts: the 9270-byte 24-bit BMP gives 1 + 95 = 96, so
    // cuts fall at 0, 96, up to 9216. The complete file is not among them.
    for (size_t cut = 0; cut < good.size(); cut += 1 + good.size() / 97) {
        Record rec{};
        DibBuffer dib(PicFile_OpenMemory(good.data(), cut, rec.data()));
        if (everyCutFails) {
            EXPECT_FALSE(dib) << "cut at " << cut;
        }
        if (!dib) {
            EXPECT_FALSE(picrec::GetMessage(rec.data()).empty());
        } else {
            // The expected block size is computed from the returned header, so header and layout
            // have to agree.
            EXPECT_TRUE(CheckDib(dib.get(), DibBlockSize(*DibHeader(dib.get()))));
        }
    }
    for (size_t at = 0; at < good.size(); at += 1 + good.size() / 211) {
        std::vector<uint8_t> bad = good;
        // XOR with a nonzero value changes the byte whatever it was. A flip in pixel data can
        // still decode, so failure is not demanded, only a valid layout when an image comes back.
        bad[at] ^= 0xA5;
        Record rec{};
        DibBuffer dib(PicFile_OpenMemory(bad.data(), bad.size(), rec.data()));
        if (dib) {
            EXPECT_TRUE(CheckDib(dib.get(), DibBlockSize(*DibHeader(dib.get()))));
        }
    }
}

TEST(PicFileCorruptInput, TruncatedOrFlippedFilesFailCleanly) {
    ExpectRobust(SavedBytes("c.bmp", 24), true);
    ExpectRobust(SavedBytes("c.png", 24), true);
    ExpectRobust(SavedBytes("d.png", 12), true);
    ExpectRobust(SavedBytes("c.jpg", 24), true);
    // A shortened TIFF may still open, so its cuts need only give a valid image or a message.
    ExpectRobust(SavedBytes("c.tif", 48), false);
}

TEST(PicFileCorruptInput, TruncatedOrFlippedCmykJpegFailsCleanly) {
    TempFolder folder;
    const std::string path = folder.File("cmyk.jpg");
    const OutsideSamples made = RunOutsideTools({"make", "cmyk-magick", path});
    ASSERT_TRUE(made.ok) << made.output;
    std::ifstream in(path, std::ios::binary);
    ExpectRobust(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), true);
}

TEST(PicFileCorruptInput, BmpHeaderLyingAboutItsSizeIsRefused) {
    std::vector<uint8_t> bmp = SavedBytes("h.bmp", 8);
    // At 8 bits per pixel this width claims 1048576 x 48 bytes, about 50 million, while the file
    // holds 64 x 48 = 3072 bytes of pixels.
    int32_t hugeWidth = 1 << 20;
    // Offset 18 is the width field; it is not aligned for an int32_t, hence memcpy.
    std::memcpy(bmp.data() + 18, &hugeWidth, 4);
    Record rec{};
    EXPECT_EQ(PicFile_OpenMemory(bmp.data(), bmp.size(), rec.data()), nullptr);
    EXPECT_EQ(PicFile_OpenMemory(nullptr, 0, rec.data()), nullptr);
    const uint8_t text[] = "not an image at all";
    EXPECT_EQ(PicFile_OpenMemory(text, sizeof text, rec.data()), nullptr);
    EXPECT_FALSE(picrec::GetMessage(rec.data()).empty());
}

TEST(PicFileCorruptInput, MissingFileGivesAMessage) {
    Record rec{};
    EXPECT_EQ(PicFile_Open("/nonexistent/x.png", rec.data()), nullptr);
    EXPECT_FALSE(picrec::GetMessage(rec.data()).empty());
}

}  // namespace
