// PicFileOutsideFilesTest.cpp - deep PNG and CMYK JPEG files made by PIL and ImageMagick open with the
// samples those tools read, and the deep PNG files written here read right in them and back here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

#include "OutsideTools.h"
#include "TestImages.h"
#include "platform/picfile/PicFile.h"

namespace {

using Record = std::array<uint8_t, picrec::kSize>;
constexpr int kPngBits = 16;
constexpr uint32_t kSixteenBitTop = 0xFFFF;

int Channels(uint16_t bits) {
    return bits == 8 || IsDeepGreyBitCount(bits) ? 1 : 3;
}

int Depth(uint16_t bits) {
    return IsDeepRgbBitCount(bits) ? bits / 3 : (IsDeepGreyBitCount(bits) ? bits : 8);
}

// Sample `channel` (red, green, blue for colour) of picture pixel (x, y), y counted from the top.
long SampleAt(const uint8_t* dib, int x, int y, int channel) {
    const uint16_t bits = DibHeader(dib)->biBitCount;
    const uint8_t* row = PictureRow(dib, uint32_t(y));
    const int index = Channels(bits) == 1 ? x : 3 * x + 2 - channel;
    if (bits == 8 || bits == 24) return row[index];
    uint16_t v;
    std::memcpy(&v, row + 2 * index, 2);
    return v;
}

void SetSample(uint8_t* dib, int x, int y, int channel, uint16_t v) {
    const int index = Channels(DibHeader(dib)->biBitCount) == 1 ? x : 3 * x + 2 - channel;
    std::memcpy(PictureRow(dib, uint32_t(y)) + 2 * index, &v, 2);
}

// Every sample of the picture, in the outside tools' order: top row first, red, green, blue.
std::vector<long> PictureSamples(const uint8_t* dib) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    std::vector<long> out;
    for (int y = 0; y < int(DibHeight(h)); ++y)
        for (int x = 0; x < h.biWidth; ++x)
            for (int c = 0; c < Channels(h.biBitCount); ++c)
                out.push_back(SampleAt(dib, x, y, c));
    return out;
}

struct OutsideCase {
    const char* name;
    const char* kind;
    int significantBits;  // of the file's sBIT chunk, 0 for none
    uint16_t bitCount;    // of the picture once opened here
    int shift;            // from the outside tool's 16-bit sample to the picture's sample
};

void PrintTo(const OutsideCase& c, std::ostream* os) {
    *os << c.name;
}

class PicFileOutsideFiles : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(PicFileOutsideFiles, OpenWithTheOutsideReadersSamples) {
    const OutsideCase& c = GetParam();
    TempFolder folder;
    const bool jpeg = std::string(c.kind).starts_with("cmyk");
    const std::string path = folder.File(std::string(c.name) + (jpeg ? ".jpg" : ".png"));
    const OutsideSamples outside = RunOutsideTools({"make", c.kind, path, std::to_string(c.significantBits)});
    ASSERT_TRUE(outside.ok) << outside.output;
    Record rec{};
    DibBuffer dib(PicFile_Open(path, rec.data()));
    const std::u16string message = picrec::GetMessage(rec.data());
    ASSERT_TRUE(dib) << std::string(message.begin(), message.end());
    EXPECT_EQ(DibHeader(dib.get())->biBitCount, c.bitCount);
    const std::vector<long> ours = PictureSamples(dib.get());
    ASSERT_EQ(ours.size(), outside.values.size()) << outside.output;
    long worst = 0;
    for (size_t i = 0; i < ours.size(); ++i)
        worst = std::max(worst, std::labs(ours[i] - (outside.values[i] >> c.shift)));
    EXPECT_EQ(worst, 0);
}

// PNG stores samples of fewer significant bits scaled up to 16; files of this program's older writer,
// whose samples stayed within the significant bits, keep them. CMYK files come out as PIL's conversion,
// which matches to the last bit: both round (255 - C)(255 - K) / 255.
INSTANTIATE_TEST_SUITE_P(Files, PicFileOutsideFiles,
                         ::testing::Values(OutsideCase{"grey_sbit12", "grey", 12, 12, 4},
                                           OutsideCase{"grey_sbit9", "grey", 9, 9, 7},
                                           OutsideCase{"grey_sbit10", "grey", 10, 10, 6},
                                           OutsideCase{"grey_sbit14", "grey", 14, 14, 2},
                                           OutsideCase{"grey_without_sbit", "grey", 0, 16, 0},
                                           OutsideCase{"colour_sbit12", "colour", 12, 36, 4},
                                           OutsideCase{"colour_sbit10", "colour", 10, 30, 6},
                                           OutsideCase{"colour_sbit13_has_no_deep_form", "colour", 13, 48, 0},
                                           OutsideCase{"grey_old_style", "grey-old", 12, 12, 0},
                                           OutsideCase{"colour_old_style", "colour-old", 12, 36, 0},
                                           OutsideCase{"cmyk_adobe_magick", "cmyk-magick", 0, 24, 0},
                                           OutsideCase{"cmyk_adobe_pil", "cmyk-pil", 0, 24, 0},
                                           OutsideCase{"cmyk_plain", "cmyk-plain", 0, 24, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The significant bits the file's sBIT chunk gives its first channel, 0 without one.
int SignificantBitsOf(const std::vector<uint8_t>& png) {
    static constexpr char kName[] = "sBIT";
    auto at = std::search(png.begin(), png.end(), kName, kName + 4);
    return at == png.end() || png.end() - at < 5 ? 0 : at[4];
}

TEST(PicFileOwnDeepPng, OutsideReadersSeeSamplesScaledToSixteenBits) {
    for (uint16_t bits : {uint16_t(12), uint16_t(36)}) {
        TempFolder folder;
        DibBuffer image = MakePatternDib(11, 7, bits);
        const int depth = Depth(bits);
        const uint32_t top = (1u << depth) - 1;
        SetSample(image.get(), 0, 0, 0, uint16_t(top));
        SetSample(image.get(), 1, 0, 0, 0);
        const std::string path = folder.File("own.png");
        Record save{};
        ASSERT_EQ(PicFile_Save(path, image.get(), save.data()), 1);
        EXPECT_EQ(SignificantBitsOf(FileBytes(path)), depth);

        const OutsideSamples outside = RunOutsideTools({"read", path});
        ASSERT_TRUE(outside.ok) << outside.output;
        const std::vector<long> ours = PictureSamples(image.get());
        // Colour: ImageMagick's 16-bit samples, then PIL's, which it narrows to 8 bits.
        ASSERT_EQ(outside.values.size(), ours.size() * (Channels(bits) == 1 ? 1 : 2)) << bits;
        EXPECT_EQ(outside.values[0], long(kSixteenBitTop)) << bits;
        EXPECT_EQ(outside.values[Channels(bits)], 0) << bits;
        for (size_t i = 0; i < ours.size(); ++i) {
            const long wide = outside.values[i];
            ASSERT_EQ(wide >> (kPngBits - depth), ours[i]) << bits << " at " << i;
            ASSERT_LE(std::abs(double(wide) - double(ours[i]) * kSixteenBitTop / top), 1.0) << bits;
            if (Channels(bits) != 1) {
                ASSERT_EQ(outside.values[ours.size() + i], wide >> 8) << bits;
            }
        }

        Record open{};
        DibBuffer back(PicFile_Open(path, open.data()));
        ASSERT_TRUE(back);
        EXPECT_TRUE(SamePixels(image.get(), back.get())) << bits;
    }
}

// A dark picture, every sample below 256 of 4095, has scaled samples that would fit in 12 bits too: the
// file still tells it apart from an older one and it reads back unchanged.
TEST(PicFileOwnDeepPng, DarkPictureReadsBackUnchanged) {
    for (uint16_t bits : {uint16_t(12), uint16_t(36)}) {
        TempFolder folder;
        DibBuffer image = MakePatternDib(13, 5, bits);
        const BitmapInfoHeader& h = *DibHeader(image.get());
        for (int y = 0; y < int(DibHeight(h)); ++y)
            for (int x = 0; x < h.biWidth; ++x)
                for (int c = 0; c < Channels(bits); ++c)
                    SetSample(image.get(), x, y, c, uint16_t(SampleAt(image.get(), x, y, c) & 0xFF));
        const std::string path = folder.File("dark.png");
        Record save{};
        ASSERT_EQ(PicFile_Save(path, image.get(), save.data()), 1);
        Record open{};
        DibBuffer back(PicFile_Open(path, open.data()));
        ASSERT_TRUE(back);
        EXPECT_TRUE(SamePixels(image.get(), back.get())) << bits;
    }
}

}  // namespace
