// Thumbnail sizes, resampling and thumbnails of real picture files.
#include <gtest/gtest.h>

#include <cstring>

#include "../HostileFiles.h"
#include "BrowseTestSupport.h"
#include "browse/Thumbnail.h"
#include "files/PackedDib.h"
#include "files/fits/FitsFile.h"
#include "platform/picfile/DecodeBudget.h"
#include "tests/support/PeakMemory.h"

TEST(BrowseThumbnailTest, SizesFitTheBoxes) {
    struct Case {
        int width, height, largeW, largeH, smallW, smallH;
    };
    const Case cases[] = {
        {200, 200, 96, 96, 32, 32}, {300, 150, 96, 48, 32, 16}, {50, 20, 50, 20, 32, 12},
        {1000, 1, 96, 1, 32, 1},    {1, 1000, 1, 96, 1, 32},    {96, 96, 96, 96, 32, 32},
    };
    for (const Case& c : cases) {
        const ThumbnailSize large = FitThumbnail(c.width, c.height, 96, 96);
        const ThumbnailSize small = FitThumbnail(c.width, c.height, 32, 32);
        EXPECT_EQ(large.width, c.largeW) << c.width << "x" << c.height;
        EXPECT_EQ(large.height, c.largeH) << c.width << "x" << c.height;
        EXPECT_EQ(small.width, c.smallW) << c.width << "x" << c.height;
        EXPECT_EQ(small.height, c.smallH) << c.width << "x" << c.height;
    }
}

TEST(BrowseThumbnailTest, ResamplingKeepsFlatColoursAndAveragesAreas) {
    // A 4x2 source: left half (B,G,R) = (10,20,30), right half (50,60,70); shrunk to 2x1 it keeps both.
    const int w = 4, h = 2;
    std::vector<uint8_t> src(Rgb24RowBytes(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                src[y * Rgb24RowBytes(w) + x * 3 + c] = uint8_t((x < 2 ? 10 : 50) + 10 * c);
    std::vector<uint8_t> out(Rgb24RowBytes(2) * 1, 0xEE);
    ResampleRgb24(out.data(), 2, 1, src.data(), w, h);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 6),
              (std::vector<uint8_t>{10, 20, 30, 50, 60, 70}));
    EXPECT_EQ(out[6], 0);  // padding
    // Three source columns into two output columns split the middle one between them.
    std::vector<uint8_t> three(Rgb24RowBytes(3) * 2, 0);
    for (int y = 0; y < 2; ++y)
        three[y * Rgb24RowBytes(3) + 3 * 2] = 90;  // column 2, blue
    std::vector<uint8_t> two(Rgb24RowBytes(2), 0);
    ResampleRgb24(two.data(), 2, 1, three.data(), 3, 2);
    EXPECT_EQ(two[0], 0);
    EXPECT_EQ(two[3], 60);  // (0.5 x 0 + 1 x 90) / 1.5
}

TEST(BrowseThumbnailTest, FilesOfEveryDepthGetThumbnails) {
    BrowseScratch scratch;
    const std::string colour = scratch.Picture("colour.png", 300, 150);
    const std::string deep = scratch.Picture("deep.tif", 200, 200, CV_16UC1);
    const std::string grey = scratch.Picture("grey.png", 50, 20, CV_8UC1);
    ThumbnailSource source = LoadThumbnailSource(colour, false, 96, 32);
    EXPECT_EQ(source.imageWidth, 300);
    EXPECT_EQ(source.bitCount, 24);
    EXPECT_EQ(source.large.width, 96);
    EXPECT_EQ(source.large.height, 48);
    EXPECT_EQ(source.small.width, 32);

    source = LoadThumbnailSource(deep, true, 96, 32);
    ASSERT_EQ(source.large.width, 96);
    uint8_t brightest = 0;
    for (uint8_t byte : source.large.rows)
        brightest = std::max(brightest, byte);
    EXPECT_GT(brightest, 50) << "deep grey converted, not blank";

    source = LoadThumbnailSource(grey, false, 96, 32);
    EXPECT_EQ(source.kind & 2, 2);
    EXPECT_EQ(source.large.width, 50);
    EXPECT_EQ(source.small.height, 12);
}

TEST(BrowseThumbnailTest, UnreadableFilesGiveNoThumbnail) {
    BrowseScratch scratch;
    const std::string cut = scratch.Picture("cut.png", 64, 64);
    std::filesystem::resize_file(cut, 60);
    for (const std::string& path :
         {scratch.Bytes("empty.jpg", ""), cut, scratch.Image("missing.png"), std::string()}) {
        const ThumbnailSource source = LoadThumbnailSource(path, false, 96, 32);
        EXPECT_TRUE(source.large.empty()) << path;
        EXPECT_EQ(source.imageWidth, 0) << path;
    }
}

// The program's own FITS files get thumbnails in both modes, under each of their extensions.
TEST(BrowseThumbnailTest, FitsFilesGetThumbnailsInBothModes) {
    BrowseScratch scratch;
    DibBuffer colour = AllocateDib(120, 60, 24);
    std::memset(DibPixels(colour.get()), 0x80, DibStride(*DibHeader(colour.get())) * 60);
    DibPixels(colour.get())[2] = 0xFF;  // one red pixel keeps the picture in colour
    FitsWriteParams params;
    params.writeMetadata = false;
    for (const char* name : {"sky.fit", "sky.fits", "sky.FTS"}) {
        const std::string path = scratch.Image(name);
        ASSERT_EQ(WriteFitsImage(path, colour.get(), params), 0) << name;
        for (const bool astronomy : {false, true}) {
            const ThumbnailSource source = LoadThumbnailSource(path, astronomy, 96, 32);
            EXPECT_EQ(source.imageWidth, 120) << name << " astronomy " << astronomy;
            EXPECT_EQ(source.large.width, 96) << name << " astronomy " << astronomy;
        }
    }
}

TEST(BrowseThumbnailTest, CraftedFilesAndFifosGiveNoThumbnailWithoutWaiting) {
    BrowseScratch scratch;
    const std::string tft = HostileTftCompressedHead(131072, 131072, 24);
    struct Case {
        std::string path;
        bool astronomy;
    };
    std::vector<Case> cases = {{scratch.Bytes("axes.fits", HostileFitsManyAxes()), true},
                               {scratch.Bytes("declared.fits", HostileFitsDeclaredOnly()), true},
                               {scratch.Bytes("declared.tft", tft), false}};
    for (const auto& [name, astronomy] :
         {std::pair{"x.jpg", false}, std::pair{"x.tft", false}, std::pair{"y.jpg", true},
          std::pair{"x.fits", true}, std::pair{"x.ser", true}}) {
        ASSERT_TRUE(MakeHostileFifo(scratch.Image(name)));
        cases.push_back({scratch.Image(name), astronomy});
    }
    for (const Case& c : cases) {
        const ThumbnailSource source = LoadThumbnailSource(c.path, c.astronomy, 96, 32);
        EXPECT_TRUE(source.large.empty()) << c.path;
        EXPECT_EQ(source.imageWidth, 0) << c.path;
    }
}

namespace {

// The 54 bytes that open an uncompressed bottom-up BMP of this size; the rows are left to the file's length.
std::string BmpHead(uint32_t width, uint32_t height, uint16_t bits) {
    const uint32_t rows = (width * bits + 31) / 32 * 4 * height;
    const uint32_t fields[] = {54 + rows, 0, 54, 40, width, height};
    std::string head = "BM";
    head.append(reinterpret_cast<const char*>(fields), sizeof fields);
    const uint16_t planes[] = {1, bits};
    head.append(reinterpret_cast<const char*>(planes), sizeof planes);
    const uint32_t rest[] = {0, rows, 0, 0, 0, 0};
    head.append(reinterpret_cast<const char*>(rest), sizeof rest);
    return head;
}

// A small baseline JPEG whose frame header claims `side` x `side` pixels.
std::string JpegClaiming(uint16_t side) {
    std::vector<uint8_t> bytes;
    cv::imencode(".jpg", cv::Mat(16, 16, CV_8UC3, cv::Scalar(10, 20, 30)), bytes);
    std::string jpeg(bytes.begin(), bytes.end());
    const size_t frame = jpeg.find("\xFF\xC0");
    jpeg[frame + 5] = jpeg[frame + 7] = char(side >> 8);
    jpeg[frame + 6] = jpeg[frame + 8] = char(side & 0xFF);
    return jpeg;
}

}  // namespace

// Pictures that claim more than the decode budget, or whose file and picture together pass it, get no
// thumbnail (the browser shows the caption alone), and making it stays within the budget; a picture too
// large for one loader thread's share of the budget still gets its thumbnail.
TEST(BrowseThumbnailTest, ThumbnailsKeepWithinTheDecodeBudget) {
    constexpr uint64_t kBudget = uint64_t(64) << 20;
    // What the reading adds besides the pictures: the decoders' own tables and the sanitizer's bookkeeping.
    constexpr uint64_t kReaderOverhead = uint64_t(24) << 20;
    SetPictureDecodeBudget(kBudget);
    BrowseScratch scratch;
    const std::string sparseFitting = scratch.Bytes("fitting.bmp", BmpHead(4000, 4000, 24));
    std::filesystem::resize_file(sparseFitting, 54 + 4000 * 4000 * 3);
    const std::string sparseHuge = scratch.Bytes("huge.bmp", BmpHead(26000, 26000, 24));
    std::filesystem::resize_file(sparseHuge, uint64_t(2) << 30);
    const std::string claiming = scratch.Bytes("claims.jpg", JpegClaiming(65535));
    for (const std::string& path : {claiming, sparseFitting, sparseHuge}) {
        SCOPED_TRACE(path);
        const uint64_t before = ResidentMemoryBytes();
        ResetPeakMemory();
        const ThumbnailSource source = LoadThumbnailSource(path, false, 96, 32);
        EXPECT_TRUE(source.large.empty());
        EXPECT_TRUE(source.small.empty());
        EXPECT_LT(PeakMemoryBytes(), before + kBudget + kReaderOverhead);
    }

    cv::imwrite(scratch.Image("large.png"), cv::Mat(3000, 3000, CV_8UC3, cv::Scalar(40, 80, 120)));
    const ThumbnailSource large = LoadThumbnailSource(scratch.Image("large.png"), false, 96, 32);
    EXPECT_EQ(large.imageWidth, 3000);
    ASSERT_EQ(large.large.width, 96);
    EXPECT_EQ(large.large.rows[0], 40);
    SetPictureDecodeBudget(0);
}
