// PicFileTiffVariantsTest.cpp - TIFF files of other programs open with the samples those programs read.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "TestImages.h"
#include "platform/picfile/PicFile.h"

namespace {

constexpr int kWidth = 37;
constexpr int kHeight = 23;

struct Output {
    bool ok = false;
    std::string bytes;
};

Output RunTool(const std::string& command) {
    Output out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.bytes.append(buffer, n);
    out.ok = ::pclose(pipe) == 0;
    return out;
}

// A netpbm picture with distinct samples in every channel, the source every variant is made from.
void WritePattern(const std::string& path, int channels, bool deep) {
    std::ofstream out(path, std::ios::binary);
    out << (channels == 3 ? "P6" : "P5") << "\n"
        << kWidth << " " << kHeight << "\n"
        << (deep ? 65535 : 255) << "\n";
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < channels; ++c) {
                const uint32_t v = uint32_t(x * 7919 + y * 104729 + c * 50021 + x * y * 31);
                if (deep)
                    out.put(char(v >> 8 & 0xFF)).put(char(v & 0xFF));
                else
                    out.put(char((v >> 3) & 0xFF));
            }
}

uint16_t To16(uint32_t value, int bits) {
    return uint16_t((uint64_t(value) * 65535 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
}

// The picture as red, green, blue (or grey) samples of `depth` bits, rows from the top.
std::vector<uint16_t> PictureSamples(const uint8_t* dib, int channels, int depth) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    const int bits = h.biBitCount;
    const uint8_t* table = dib + sizeof(BitmapInfoHeader);
    std::vector<uint16_t> samples;
    for (uint32_t y = 0; y < DibHeight(h); ++y) {
        const uint8_t* row = PictureRow(dib, y);
        for (int32_t x = 0; x < h.biWidth; ++x) {
            uint32_t rgb[3];
            int sampleBits = 8;
            if (bits <= 8) {
                const unsigned perByte = 8 / bits;
                const unsigned index =
                    row[x / perByte] >> (bits * (perByte - 1 - x % perByte)) & ((1u << bits) - 1);
                rgb[0] = table[4 * index + 2], rgb[1] = table[4 * index + 1], rgb[2] = table[4 * index];
            } else if (bits == 24) {
                rgb[0] = row[3 * x + 2], rgb[1] = row[3 * x + 1], rgb[2] = row[3 * x];
            } else if (IsDeepRgbBitCount(bits)) {
                sampleBits = bits / 3;
                for (int c = 0; c < 3; ++c) {
                    uint16_t v;
                    std::memcpy(&v, row + 6 * x + 2 * (2 - c), 2);
                    rgb[c] = v;
                }
            } else {
                sampleBits = bits;
                uint16_t v;
                std::memcpy(&v, row + 2 * x, 2);
                rgb[0] = rgb[1] = rgb[2] = v;
            }
            for (int c = 0; c < channels; ++c)
                samples.push_back(depth == sampleBits ? uint16_t(rgb[c]) : To16(rgb[c], sampleBits));
        }
    }
    return samples;
}

// What ImageMagick reads from the file, as `depth`-bit little-endian grey or RGB samples.
std::vector<uint16_t> OutsideSamples(const std::string& path, int channels, int depth) {
    const Output out = RunTool("convert '" + path + "' -depth " + std::to_string(depth) + " -endian LSB " +
                               (channels == 3 ? "rgb" : "gray") + ":- 2>/dev/null");
    std::vector<uint16_t> samples;
    if (!out.ok) return samples;
    const size_t bytes = depth == 16 ? 2 : 1;
    for (size_t i = 0; i + bytes <= out.bytes.size(); i += bytes) {
        const auto* p = reinterpret_cast<const uint8_t*>(out.bytes.data() + i);
        samples.push_back(bytes == 2 ? uint16_t(p[0] | p[1] << 8) : p[0]);
    }
    return samples;
}

// The palette indexes of the picture as PIL reads them, rows from the top.
std::vector<uint16_t> OutsideIndexes(const std::string& path) {
    const Output out = RunTool(
        "/usr/bin/python3 -c \"import sys; from PIL import Image; "
        "sys.stdout.buffer.write(bytes(Image.open(sys.argv[1]).getdata()))\" '" +
        path + "'");
    std::vector<uint16_t> indexes;
    for (const char c : out.ok ? out.bytes : std::string())
        indexes.push_back(uint8_t(c));
    return indexes;
}

// The palette indexes of an indexed image block, rows from the top.
std::vector<uint16_t> PictureIndexes(const uint8_t* dib) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    const unsigned bits = h.biBitCount, perByte = 8 / bits;
    std::vector<uint16_t> indexes;
    for (uint32_t y = 0; y < DibHeight(h); ++y)
        for (int32_t x = 0; x < h.biWidth; ++x)
            indexes.push_back(PictureRow(dib, y)[x / perByte] >> (bits * (perByte - 1 - x % perByte)) &
                              ((1u << bits) - 1));
    return indexes;
}

// The colour map as libtiff's tiffinfo lists it: index, red, green, blue, one entry a line.
std::vector<std::array<uint32_t, 3>> ColourMap(const std::string& path) {
    std::istringstream lines(RunTool("tiffinfo -c '" + path + "' 2>/dev/null").bytes);
    std::vector<std::array<uint32_t, 3>> map;
    std::string line;
    while (std::getline(lines, line)) {
        unsigned index, r, g, b;
        if (std::sscanf(line.c_str(), " %u: %u %u %u", &index, &r, &g, &b) == 4 && index == map.size())
            map.push_back({r, g, b});
    }
    return map;
}

struct TiffVariant {
    const char* name;
    // Makes {out} from base.tif (8-bit colour), base48.tif, grey.tif (8-bit) or grey16.tif.
    const char* command;
    uint16_t bitCount;
    int channels;
    int depth;
    // Palette files are compared by their indexes, as PIL reads them, and by their colour maps;
    // ImageMagick's 8-bit output of a palette drops the fractions of its 16-bit entries.
    bool palette;
};

class PicFileTiffVariants : public ::testing::TestWithParam<TiffVariant> {
  protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        WritePattern(folder_->File("colour.ppm"), 3, false);
        WritePattern(folder_->File("colour48.ppm"), 3, true);
        WritePattern(folder_->File("grey.pgm"), 1, false);
        WritePattern(folder_->File("grey16.pgm"), 1, true);
        const std::string dir = "cd '" + folder_->Path() + "' && ";
        made_ =
            RunTool(dir +
                    "convert colour.ppm -depth 8 base.tif && convert colour48.ppm -depth 16 base48.tif && "
                    "convert grey.pgm -depth 8 grey.tif && convert grey16.pgm -depth 16 grey16.tif")
                .ok;
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    static TempFolder* folder_;
    static bool made_;
};

TempFolder* PicFileTiffVariants::folder_ = nullptr;
bool PicFileTiffVariants::made_ = false;

TEST_P(PicFileTiffVariants, OpensWithTheOutsideReadersSamples) {
    const TiffVariant& v = GetParam();
    ASSERT_TRUE(made_) << "ImageMagick did not make the base files";
    std::string command = v.command;
    const std::string out = folder_->File(std::string(v.name) + ".tif");
    command.replace(command.find("{out}"), 5, "'" + out + "'");
    ASSERT_TRUE(RunTool("cd '" + folder_->Path() + "' && " + command + " 2>&1").ok) << command;

    std::array<uint8_t, picrec::kSize> rec{};
    DibBuffer dib(PicFile_Open(out, rec.data()));
    ASSERT_TRUE(dib) << std::string(picrec::GetMessage(rec.data()).begin(),
                                    picrec::GetMessage(rec.data()).end());
    EXPECT_EQ(picrec::Get<int32_t>(rec.data(), picrec::kFormatId), kPicFmtTiff);
    const BitmapInfoHeader& h = *DibHeader(dib.get());
    EXPECT_EQ(h.biBitCount, v.bitCount);
    ASSERT_EQ(h.biWidth, kWidth);
    ASSERT_EQ(DibHeight(h), uint32_t(kHeight));

    const std::vector<uint16_t> ours =
        v.palette ? PictureIndexes(dib.get()) : PictureSamples(dib.get(), v.channels, v.depth);
    const std::vector<uint16_t> theirs =
        v.palette ? OutsideIndexes(out) : OutsideSamples(out, v.channels, v.depth);
    ASSERT_EQ(ours.size(), theirs.size());
    size_t differ = 0;
    while (differ < ours.size() && ours[differ] == theirs[differ])
        ++differ;
    EXPECT_EQ(differ, ours.size()) << "first different sample: " << ours[differ] << " against "
                                   << theirs[differ];
    if (!v.palette) return;

    const auto map = ColourMap(out);
    ASSERT_FALSE(map.empty());
    const uint8_t* table = dib.get() + sizeof(BitmapInfoHeader);
    int wrong = 0;
    for (size_t i = 0; i < map.size(); ++i)
        for (int c = 0; c < 3; ++c)
            if (table[4 * i + 2 - c] != (map[i][c] + 128) / 257) ++wrong;
    EXPECT_EQ(wrong, 0) << "colour table entries that are not the map's entry / 257, rounded";
}

INSTANTIATE_TEST_SUITE_P(
    OtherPrograms, PicFileTiffVariants,
    ::testing::Values(
        TiffVariant{"tiled48", "tiffcp -t base48.tif {out}", 48, 3, 16, false},
        TiffVariant{"smallTilesLzwGrey", "tiffcp -t -w 16 -l 16 -c lzw grey.tif {out}", 8, 1, 8, false},
        TiffVariant{"separate48", "convert base48.tif -interlace plane {out}", 48, 3, 16, false},
        TiffVariant{"separateDeflateStrips", "tiffcp -p separate -c zip -r 5 base.tif {out}", 24, 3, 8,
                    false},
        TiffVariant{"separateTiles", "tiffcp -p separate -t -w 16 -l 16 base.tif {out}", 24, 3, 8, false},
        TiffVariant{"bigTiff", "tiffcp -8 base.tif {out}", 24, 3, 8, false},
        TiffVariant{"bigTiffBigEndianGrey16", "tiffcp -8 -B grey16.tif {out}", 16, 1, 16, false},
        TiffVariant{"jpegYCbCr", "tiffcp -c jpeg base.tif {out}", 24, 3, 8, false},
        TiffVariant{"jpegYCbCrTiles", "tiffcp -c jpeg -t -w 16 -l 16 base.tif {out}", 24, 3, 8, false},
        TiffVariant{"jpegGrey", "tiffcp -c jpeg grey.tif {out}", 8, 1, 8, false},
        TiffVariant{"cmyk", "convert base.tif -colorspace CMYK {out}", 24, 3, 8, false},
        TiffVariant{"cmyk16", "convert base48.tif -colorspace CMYK {out}", 48, 3, 16, false},
        TiffVariant{"grey2", "convert grey.tif -depth 2 {out}", 8, 1, 8, false},
        TiffVariant{"grey12", "convert grey16.tif -depth 12 {out}", 12, 1, 16, false},
        TiffVariant{"colour12", "convert base48.tif -depth 12 {out}", 36, 3, 16, false},
        TiffVariant{"palette", "convert base.tif -type Palette {out}", 8, 3, 8, true},
        TiffVariant{"palette2", "convert base.tif -colors 4 -type Palette {out}", 4, 3, 8, true},
        TiffVariant{"palettePil",
                    "/usr/bin/python3 -c \"import sys; from PIL import Image; "
                    "Image.open('base.tif').quantize(200).save(sys.argv[1])\" {out}",
                    8, 3, 8, true},
        TiffVariant{
            "rgbaPilDeflate",
            "/usr/bin/python3 -c \"import sys; from PIL import Image; "
            "Image.open('base.tif').convert('RGBA').save(sys.argv[1], compression='tiff_adobe_deflate')\" "
            "{out}",
            24, 3, 8, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Colour models without rows of their own here (CIE L*a*b* from ImageMagick) open with the colours
// libtiff's tiff2rgba turns them into.
TEST_F(PicFileTiffVariants, OtherColourModelsOpenAsLibtiffConvertsThem) {
    ASSERT_TRUE(made_);
    const std::string lab = folder_->File("lab.tif"), converted = folder_->File("lab-rgba.tif");
    ASSERT_TRUE(RunTool("cd '" + folder_->Path() +
                        "' && convert base.tif -colorspace Lab lab.tif && tiff2rgba lab.tif " +
                        "lab-rgba.tif")
                    .ok);
    std::array<uint8_t, picrec::kSize> rec{};
    DibBuffer dib(PicFile_Open(lab, rec.data()));
    ASSERT_TRUE(dib);
    EXPECT_EQ(DibHeader(dib.get())->biBitCount, 24);
    EXPECT_TRUE(PictureSamples(dib.get(), 3, 8) == OutsideSamples(converted, 3, 8));
}

// Every cut of the other programs' tiled, separate-plane, BigTIFF, JPEG and ink files, and a spread of
// flipped bytes, gives a valid picture or a message; the sanitizers watch the reading.
TEST_F(PicFileTiffVariants, DamagedCopiesFailCleanly) {
    ASSERT_TRUE(made_);
    const std::string dir = "cd '" + folder_->Path() + "' && ";
    ASSERT_TRUE(RunTool(dir +
                        "tiffcp -t -w 16 -l 16 -c lzw base.tif d-tiles.tif && "
                        "tiffcp -p separate -r 3 -c zip base.tif d-planes.tif && tiffcp -8 -c lzw base48.tif "
                        "d-big.tif && tiffcp -c jpeg -t -w 16 -l 16 base.tif d-jpeg.tif && "
                        "convert base.tif -colorspace CMYK -compress lzw d-cmyk.tif && "
                        "convert grey.tif -depth 2 d-grey2.tif")
                    .ok);
    for (const char* name :
         {"d-tiles.tif", "d-planes.tif", "d-big.tif", "d-jpeg.tif", "d-cmyk.tif", "d-grey2.tif"}) {
        SCOPED_TRACE(name);
        std::ifstream in(folder_->File(name), std::ios::binary);
        const std::vector<uint8_t> good((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(good.empty());
        const auto check = [](const std::vector<uint8_t>& bytes, size_t length) {
            std::array<uint8_t, picrec::kSize> rec{};
            DibBuffer dib(PicFile_OpenMemory(bytes.data(), length, rec.data()));
            if (dib)
                EXPECT_TRUE(CheckDib(dib.get(), DibBlockSize(*DibHeader(dib.get()))));
            else
                EXPECT_FALSE(picrec::GetMessage(rec.data()).empty());
        };
        for (size_t cut = 0; cut < good.size(); cut += 1 + good.size() / 61)
            check(good, cut);
        for (size_t at = 0; at < good.size(); at += 1 + good.size() / 131) {
            std::vector<uint8_t> bad = good;
            bad[at] ^= 0xA5;
            check(bad, bad.size());
        }
    }
}

// Samples that no picture holds are refused with a text that names their kind.
TEST(PicFileTiffRefusals, SignedAndFloatingPointSamplesAreNamed) {
    TempFolder folder;
    const std::string script =
        "import sys; from PIL import Image; "
        "Image.new('I', (9, 7), -5).save(sys.argv[1]); Image.new('F', (9, 7), 0.5).save(sys.argv[2])";
    ASSERT_TRUE(RunTool("/usr/bin/python3 -c \"" + script + "\" '" + folder.File("signed.tif") + "' '" +
                        folder.File("float.tif") + "'")
                    .ok);
    const std::pair<const char*, std::u16string> cases[] = {
        {"signed.tif", u"The file holds signed integer samples, which cannot be opened as a picture."},
        {"float.tif", u"The file holds floating-point samples, which cannot be opened as a picture."}};
    for (const auto& [name, text] : cases) {
        std::array<uint8_t, picrec::kSize> rec{};
        EXPECT_EQ(PicFile_Open(folder.File(name), rec.data()), nullptr) << name;
        EXPECT_EQ(picrec::GetMessage(rec.data()), text) << name;
    }
}

}  // namespace
