// OpenSaveRoundTripTest.cpp - tests that grey, colour and deep images open and save as TIFF unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "FileTestSupport.h"
#include "files/PackedDib.h"
#include "platform/picfile/Codec.h"

namespace {

// A pattern whose every sample differs from its neighbours, in the depth and channels asked for.
cv::Mat Pattern(int type, int width, int height) {
    cv::Mat m(height, width, type);
    int channels = m.channels();
    bool deep = m.depth() == CV_16U;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // Steps of 37, 101 and 1013 keep neighbours apart even after the remainder by 256,
                // where 1013 becomes 245. In the 61 by 37 picture deep samples reach 60 * 37 + 36
                // * 101 + 2 * 1013 = 7882, so both of their bytes are in use.
                int v = (x * 37 + y * 101 + c * 1013) % (deep ? 65536 : 256);
                if (deep)
                    m.ptr<uint16_t>(y)[x * channels + c] = uint16_t(v);
                else
                    m.ptr<uint8_t>(y)[x * channels + c] = uint8_t(v);
            }
        }
    }
    return m;
}

// The document's image as an OpenCV matrix in the reader's channel order (blue, green, red).
cv::Mat AsMat(const uint8_t* dib) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    int bits = h.biBitCount;
    // Every depth not named here, 12 and 16 bits among them, is taken as one 16-bit grey channel.
    int type = bits == 8 ? CV_8UC1 : bits == 24 ? CV_8UC3 : IsDeepRgbBitCount(bits) ? CV_16UC3 : CV_16UC1;
    cv::Mat m(int(DibHeight(h)), h.biWidth, type);
    // Only the samples are copied. A 61-pixel colour row has 183 bytes, while a DIB row is padded
    // to 184.
    size_t rowBytes = size_t(h.biWidth) * m.elemSize();
    for (int y = 0; y < m.rows; ++y)
        std::memcpy(m.ptr(y), PictureRow(dib, uint32_t(y)), rowBytes);
    return m;
}

std::string CommandOutput(const std::string& command) {
    std::string out;
    // The pointer closes the pipe on every way out. If popen fails it is null, the loop does not
    // run and the caller gets an empty string; the exit status of the command is not passed on.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buf[256];
    while (pipe && fgets(buf, sizeof buf, pipe.get()))
        out += buf;
    return out;
}

// The extension in the name selects the format OpenCV writes, type is the OpenCV sample type, and
// expectedBits is the bit count the opened picture must have.
struct Case {
    const char* name;
    int type;
    int expectedBits;
};

TEST(OpenSaveRoundTripTest, ImagesOpenAndSaveAsTiffWithTheirSamples) {
    ScratchFolder folder;
    for (Case c : {Case{"grey8.png", CV_8UC1, 8}, Case{"colour.jpg", CV_8UC3, 24},
                   Case{"grey16.tif", CV_16UC1, 16}, Case{"colour48.tif", CV_16UC3, 48}}) {
        SCOPED_TRACE(c.name);
        cv::Mat source = Pattern(c.type, 61, 37);
        std::string input = folder.File(c.name);
        ASSERT_TRUE(cv::imwrite(input, source));

        DocumentRig rig;
        ASSERT_TRUE(rig.doc.LoadFile(input));
        EXPECT_TRUE(rig.ui.warnings.empty());
        EXPECT_EQ(rig.host.title, c.name);
        EXPECT_EQ(rig.host.closed, 0);
        const uint8_t* image = rig.doc.Image();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(DibHeader(image)->biBitCount, c.expectedBits);
        cv::Mat opened = AsMat(image);
        if (c.type == CV_8UC3) {
            // JPEG loses detail, so the original pattern is no yardstick. The file is decoded a
            // second time by OpenCV, and each sample may differ by at most 2.
            cv::Mat outside = cv::imread(input, cv::IMREAD_UNCHANGED);
            EXPECT_LE(cv::norm(opened, outside, cv::NORM_INF), 2.0);  // two JPEG decoders
        } else {
            EXPECT_EQ(cv::norm(opened, source, cv::NORM_INF), 0.0);
        }

        std::string output = folder.File(std::string(c.name) + ".saved.tif");
        rig.host.saveAsChoices = {output};
        rig.doc.MarkImageModified();
        ASSERT_TRUE(rig.doc.SaveStillImageAs());
        EXPECT_EQ(rig.doc.Path(), input);  // a file-backed view keeps its own path
        cv::Mat saved = cv::imread(output, cv::IMREAD_UNCHANGED);
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(saved.type(), source.type());
        EXPECT_EQ(saved.size(), source.size());
        // The saved file is compared with the opened picture, not with the source, because for the
        // JPEG those two already differ. TIFF itself must add no loss.
        EXPECT_EQ(cv::norm(saved, opened, cv::NORM_INF), 0.0);

        // A third program reads the header as well. If tiffinfo cannot be run its output is empty,
        // and the three checks below fail.
        std::string info = CommandOutput("tiffinfo '" + output + "' 2>/dev/null");
        int bitsPerSample = c.type == CV_16UC1 || c.type == CV_16UC3 ? 16 : 8;
        int samples = source.channels();
        EXPECT_NE(info.find("Image Width: 61 Image Length: 37"), std::string::npos) << info;
        EXPECT_NE(info.find("Bits/Sample: " + std::to_string(bitsPerSample)), std::string::npos) << info;
        EXPECT_NE(info.find("Samples/Pixel: " + std::to_string(samples)), std::string::npos) << info;
    }
}

// Another program's 12-bit PNG (samples scaled to 16 bits, sBIT 12) opens as a 12-bit picture, and the
// conversion the view draws from shows its ramp 255, 3, 7, 11, ... as the 12-bit samples shifted by 4.
TEST(OpenSaveRoundTripTest, OtherProgramsTwelveBitPngDrawsItsRamp) {
    ScratchFolder folder;
    const std::string input = folder.File("ramp12.png");
    // The script's output is kept so that it can be shown if the picture cannot be loaded.
    const std::string made =
        CommandOutput("/usr/bin/python3 '" + std::string(SourcePath("tests/platform/picfile")) +
                      "/outside_file.py' make ramp12 '" + input + "'");
    DocumentRig rig;
    ASSERT_TRUE(rig.doc.LoadFile(input)) << made;
    const uint8_t* image = rig.doc.Image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(DibHeader(image)->biBitCount, 12);
    DibBuffer drawn = DibGray16ToGray8(image);
    ASSERT_TRUE(drawn);
    const uint8_t* top = PictureRow(drawn.get(), 0);
    EXPECT_EQ(top[0], 255);
    // The first sample stands apart from the ramp and is checked above. From x = 1 the values are
    // 3, 7, 11, reaching 255 at x = 64, so the formula holds only for a picture up to 65 pixels
    // wide.
    for (int32_t x = 1; x < DibHeader(image)->biWidth; ++x)
        EXPECT_EQ(top[x], 4 * x - 1) << x;
}

}  // namespace
