// PicFileRoundTripTest.cpp - tests that saved images reopen alike in every format, with their layers.
#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "TestImages.h"
#include "platform/picfile/PicFile.h"

namespace {

struct SavedRecord {
    std::array<uint8_t, picrec::kSize> bytes{};
    uint8_t* data() { return bytes.data(); }
};

DibBuffer Reopen(const std::string& path, SavedRecord& rec) {
    return DibBuffer(PicFile_Open(path, rec.data()));
}

struct RoundTripCase {
    const char* name;
    uint16_t bitCount;
    int expectedFormat;
};

class PicFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PicFileRoundTrip, SavedImageReopensWithSameSamples) {
    const RoundTripCase& c = GetParam();
    TempFolder folder;
    DibBuffer image = MakePatternDib(37, 23, c.bitCount);
    SavedRecord save;
    std::string path = folder.File(c.name);
    ASSERT_EQ(PicFile_Save(path, image.get(), save.data()), 1);
    SavedRecord open;
    DibBuffer back = Reopen(path, open);
    ASSERT_TRUE(back);
    EXPECT_EQ(picrec::Get<int32_t>(open.data(), picrec::kFormatId), c.expectedFormat);
    EXPECT_TRUE(SamePixels(image.get(), back.get())) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PicFileRoundTrip,
    ::testing::Values(RoundTripCase{"grey.png", 8, kPicFmtPng}, RoundTripCase{"rgb.png", 24, kPicFmtPng},
                      RoundTripCase{"deep12.png", 12, kPicFmtPng}, RoundTripCase{"rgb48.png", 48, kPicFmtPng},
                      RoundTripCase{"rgb36.png", 36, kPicFmtPng}, RoundTripCase{"grey.tif", 8, kPicFmtTiff},
                      RoundTripCase{"grey16.tif", 16, kPicFmtTiff},
                      RoundTripCase{"rgb48.tif", 48, kPicFmtTiff}, RoundTripCase{"mono.bmp", 1, kPicFmtBmp},
                      RoundTripCase{"nibble.bmp", 4, kPicFmtBmp}, RoundTripCase{"rgb.bmp", 24, kPicFmtBmp},
                      RoundTripCase{"rgbx.bmp", 32, kPicFmtBmp}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == '.') ch = '_';
        return n;
    });

TEST(PicFileJpeg, ColourAndGreyKeepSizeAndStayClose) {
    TempFolder folder;
    for (uint16_t bits : {uint16_t(8), uint16_t(24)}) {
        DibBuffer image = AllocateDib(40, 30, bits);
        std::memset(DibPixels(image.get()), 120, DibStride(*DibHeader(image.get())) * 30);
        SavedRecord save;
        std::string path = folder.File("x" + std::to_string(bits) + ".jpg");
        ASSERT_EQ(PicFile_Save(path, image.get(), save.data()), 1);
        SavedRecord open;
        DibBuffer back = Reopen(path, open);
        ASSERT_TRUE(back);
        EXPECT_EQ(DibHeader(back.get())->biBitCount, bits);
        EXPECT_EQ(DibHeader(back.get())->biWidth, 40);
        EXPECT_NEAR(DibPixels(back.get())[5], 120, 2);
        EXPECT_EQ(IsGray8Dib(back.get()), bits == 8);
    }
}

// A save with no options chosen (a record never filled, as reports, exports and copies for the database
// use) still compresses: a flat 24-bit picture comes out far smaller than its samples.
TEST(PicFilePng, UnchosenOptionsStillCompress) {
    TempFolder folder;
    constexpr int kSide = 512;
    DibBuffer image = AllocateDib(kSide, kSide, 24);
    std::memset(DibPixels(image.get()), 90, DibStride(*DibHeader(image.get())) * kSide);
    SavedRecord save;
    const std::string path = folder.File("flat.png");
    ASSERT_EQ(PicFile_Save(path, image.get(), save.data()), 1);
    std::ifstream written(path, std::ios::binary | std::ios::ate);
    EXPECT_LT(written.tellg(), std::streamoff(kSide * kSide * 3 / 100));
    EXPECT_FALSE(cv::imread(path).empty());
}

// A reader outside the project sees the same size, depth and samples in the TIFF files written here.
TEST(PicFileTiff, OutsideReaderSeesSameDepthAndSamples) {
    TempFolder folder;
    DibBuffer grey = MakePatternDib(21, 9, 16);
    DibBuffer colour = MakePatternDib(21, 9, 48);
    SavedRecord r1, r2;
    ASSERT_EQ(PicFile_Save(folder.File("g.tif"), grey.get(), r1.data()), 1);
    ASSERT_EQ(PicFile_Save(folder.File("c.tif"), colour.get(), r2.data()), 1);
    cv::Mat g = cv::imread(folder.File("g.tif"), cv::IMREAD_UNCHANGED);
    cv::Mat c = cv::imread(folder.File("c.tif"), cv::IMREAD_UNCHANGED);
    ASSERT_EQ(g.type(), CV_16UC1);
    ASSERT_EQ(c.type(), CV_16UC3);
    EXPECT_EQ(g.cols, 21);
    EXPECT_EQ(c.rows, 9);
    // Top-left picture pixel; OpenCV also orders colour samples blue, green, red.
    uint16_t v;
    std::memcpy(&v, PictureRow(grey.get(), 0), 2);
    EXPECT_EQ(g.at<uint16_t>(0, 0), v);
    const uint8_t* px = PictureRow(colour.get(), 8) + 6 * 20;
    cv::Vec3w ocv = c.at<cv::Vec3w>(8, 20);
    for (int i = 0; i < 3; ++i) {
        std::memcpy(&v, px + 2 * i, 2);
        EXPECT_EQ(ocv[i], v);
    }
}

// Compressed TIFF files keep every sample, read by us and by libtiff's own tool; samples of a byte or two
// are compressed as differences of their neighbours, smaller samples and palette indices as they are.
TEST(PicFileTiff, CompressedFilesKeepTheirSamplesAndPredictOnlyWholeBytes) {
    const struct {
        int32_t option;  // 1 LZW, 2 deflate
        uint16_t bitCount;
        bool predicted;
    } cases[] = {{1, 24, true}, {2, 24, true}, {1, 8, true}, {1, 48, true},
                 {2, 16, true}, {1, 4, false}, {1, 1, false}};
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + "/" + std::to_string(c.bitCount));
        DibBuffer image = MakePatternDib(37, 23, c.bitCount);
        SavedRecord save;
        picrec::OptionBlock options;
        std::memcpy(options.bytes, &c.option, sizeof c.option);
        picrec::SetOptions(save.data(), options);
        const std::string path =
            folder.File("c" + std::to_string(c.option) + "-" + std::to_string(c.bitCount) + ".tif");
        ASSERT_EQ(PicFile_Save(path, image.get(), save.data()), 1);
        SavedRecord open;
        DibBuffer back = Reopen(path, open);
        ASSERT_TRUE(back);
        EXPECT_TRUE(SamePixels(image.get(), back.get()));
        FILE* pipe = popen(("tiffinfo " + path + " 2>&1").c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string info;
        char buffer[512];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            info.append(buffer, got);
        EXPECT_EQ(pclose(pipe), 0) << info;
        EXPECT_NE(info.find(c.option == 1 ? "Compression Scheme: LZW" : "Compression Scheme: AdobeDeflate"),
                  std::string::npos)
            << info;
        EXPECT_EQ(info.find("Predictor: horizontal differencing") != std::string::npos, c.predicted) << info;
    }
}

TEST(PicFileDng, RawBayerFrameKeepsCodeDepthAndSamples) {
    TempFolder folder;
    DibBuffer raw = MakePatternDib(16, 8, 12, MakeFourCC("RGGB"));
    SavedRecord save;
    ASSERT_EQ(PicFile_Save(folder.File("r.dng"), raw.get(), save.data()), 1);
    SavedRecord open;
    DibBuffer back = Reopen(folder.File("r.dng"), open);
    ASSERT_TRUE(back);
    EXPECT_EQ(picrec::Get<int32_t>(open.data(), picrec::kFormatId), kPicFmtDng);
    EXPECT_EQ(DibHeader(back.get())->biCompression, MakeFourCC("RGGB"));
    EXPECT_EQ(DibHeader(back.get())->biBitCount, 12);
    EXPECT_EQ(std::memcmp(DibPixels(raw.get()), DibPixels(back.get()), 16 * 8 * 2), 0);
}

TEST(PicFileLayers, JpegAndTiffCarryLayersOnlyWhenAsked) {
    TempFolder folder;
    DibBuffer image = MakePatternDib(8, 8, 24);
    std::vector<uint8_t> layers(3000);
    for (size_t i = 0; i < layers.size(); ++i)
        layers[i] = uint8_t(i * 7);
    for (const char* name : {"l.jpg", "l.tif"}) {
        SavedRecord save;
        picrec::Set<uint8_t*>(save.data(), picrec::kLayerData, layers.data());
        picrec::Set<uint32_t>(save.data(), picrec::kLayerDataSize, uint32_t(layers.size()));
        ASSERT_EQ(PicFile_Save(folder.File(name), image.get(), save.data()), 1);
        SavedRecord asked;
        picrec::Set<uint32_t>(asked.data(), picrec::kLayerDataSize, 1);
        DibBuffer back = Reopen(folder.File(name), asked);
        ASSERT_TRUE(back);
        uint8_t* data = picrec::LayerData(asked.data());
        ASSERT_EQ(picrec::LayerDataSize(asked.data()), layers.size()) << name;
        EXPECT_EQ(std::memcmp(data, layers.data(), layers.size()), 0);
        PicFile_Free(data);
        SavedRecord notAsked;
        DibBuffer again = Reopen(folder.File(name), notAsked);
        EXPECT_EQ(picrec::LayerData(notAsked.data()), nullptr);
        EXPECT_EQ(picrec::LayerDataSize(notAsked.data()), 0u);
    }
}

TEST(PicFileLayers, JpegLeavesOutLayersAtTheSegmentLimit) {
    TempFolder folder;
    DibBuffer image = MakePatternDib(8, 8, 24);
    std::vector<uint8_t> layers(kJpegLayerLimit, 1);
    SavedRecord save;
    picrec::Set<uint8_t*>(save.data(), picrec::kLayerData, layers.data());
    picrec::Set<uint32_t>(save.data(), picrec::kLayerDataSize, uint32_t(layers.size()));
    ASSERT_EQ(PicFile_Save(folder.File("big.jpg"), image.get(), save.data()), 1);
    SavedRecord asked;
    picrec::Set<uint32_t>(asked.data(), picrec::kLayerDataSize, 1);
    DibBuffer back = Reopen(folder.File("big.jpg"), asked);
    ASSERT_TRUE(back);
    EXPECT_EQ(picrec::LayerDataSize(asked.data()), 0u);
}

}  // namespace
