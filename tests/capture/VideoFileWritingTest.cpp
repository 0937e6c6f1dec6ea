// The engine's AVI, MP4 and SER writing on small synthetic frames, read back by ffprobe, ffmpeg and our
// SER reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../FfprobeStream.h"
#include "capture/SerRecordSink.h"
#include "driver/include/zenvoycam.h"
#include "files/FileDemosaic.h"
#include "files/SerFile.h"
#include "platform/framehub/FramehubRecorder.h"
#include "platform/framehub/FramehubVideoEncoder.h"

namespace {

// Synthetic BGR frames are written through the video encoder or the SER sink into temporary
// folders, then read back by independent means. AVI and MP4 files are judged by what ffprobe
// reports. SER frames first pass through FramehubBgrToRawDib, which turns them into raw mosaic
// samples, and SerFile turns them back into colour, so the demosaic routine has to be set before a
// frame is read. The colour test also compares that reader with ffmpeg's decoding, to show that
// both agree on the mosaic and the row order.
std::string ProbeStream(const std::string& path) {
    return FfprobeStream(path, "codec_name,width,height,avg_frame_rate,nb_read_frames", true);
}

}  // namespace

namespace {

// Each byte is the sum of its column, row and shift, kept to 8 bits, so 255 + 1 + 0 wraps to 0. A
// different shift gives a different picture, which lets a test tell frames apart.
std::vector<uint8_t> GradientFrame(int width, int height, int shift) {
    std::vector<uint8_t> bgr(size_t(width) * 3 * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            bgr[size_t(y) * width * 3 + x] = uint8_t(x + y + shift);
    return bgr;
}

}  // namespace

TEST(VideoFileWriting, AviAndMp4HoldEveryFrameAtTheRateTheyCameIn) {
    const std::string folder = std::filesystem::temp_directory_path() / "vireon-video-XXXXXX";
    // mkdtemp replaces the X characters in place, so the copy becomes the real folder name while
    // the first string stays a mere template.
    std::string pattern = folder;
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    struct Case {
        bool mp4;
        const char* name;
        const char* expected;
    } cases[] = {{false, "/a.avi", "mjpeg,160,120,10/1,30"}, {true, "/b.mp4", "mpeg4,160,120,10/1,30"}};
    for (const Case& c : cases) {
        FramehubVideoEncoder encoder;
        const std::string path = pattern + c.name;
        ASSERT_TRUE(encoder.Open(path, c.mp4, 160, 120)) << path;
        // Time stamps step by 100, from 0 to 2900, which matches the 10 frames per second given to
        // Close and the 10/1 that ffprobe must report.
        for (int i = 0; i < 30; ++i)
            ASSERT_TRUE(encoder.Write(GradientFrame(160, 120, i).data(), 160 * 3, i * 100)) << i;
        EXPECT_TRUE(encoder.Close(10.0)) << path;
        EXPECT_EQ(ProbeStream(path), c.expected) << path;
    }
    std::filesystem::remove_all(pattern);
}

TEST(VideoFileWriting, SerRecordingsReadBackFrameByFrame) {
    std::string folder = (std::filesystem::temp_directory_path() / "vireon-ser-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/r.ser";
    auto sink = MakeSerRecordSink();
    ASSERT_TRUE(sink->Open(path));
    std::vector<uint8_t> raw;
    for (int i = 0; i < 5; ++i) {
        // The same raw buffer serves every frame; Write has to be done with it before the next
        // pass refills it.
        FramehubBgrToRawDib(GradientFrame(64, 32, i).data(), 64, 32, 64 * 3, raw);
        ASSERT_TRUE(sink->Write(raw.data(), 638000000000000000ull + uint64_t(i)));
    }
    ASSERT_TRUE(sink->Close());
    SetFileDemosaicRoutine(reinterpret_cast<FileDemosaicRoutine>(&Zenvoycam_deBayerV2));
    SerFile ser;
    ASSERT_EQ(ser.Open(path), 0);
    EXPECT_EQ(ser.FrameCount(), 5);
    // Every frame reads back at the recorded size; the frames differ as the recorded ones did.
    std::vector<std::vector<uint8_t>> frames;
    for (int32_t i = 0; i < 5; ++i) {
        // The reader takes the complement of a zero-based index here, so frames 0 to 4 are asked
        // for as -1 to -5.
        DibBuffer frame = ser.ReadFrame(~i);
        ASSERT_TRUE(frame) << i;
        EXPECT_EQ(DibHeader(frame.get())->biWidth, 64);
        EXPECT_EQ(int(DibHeight(*DibHeader(frame.get()))), 32);
        // Copies the whole block, header and pixels, because the DIB buffer is released at the end
        // of each pass.
        frames.emplace_back(frame.get(), frame.get() + DibBlockSize(*DibHeader(frame.get())));
    }
    // Shifts 0 and 4 make these two recorded frames differ, so a reader that returned the same
    // frame for every index would fail here.
    EXPECT_NE(frames[0], frames[4]);
    std::filesystem::remove_all(folder);
}

namespace {

// Three colour blocks in a top-down BGR frame: red top left, green top right, blue below.
std::vector<uint8_t> ColourBlocks(int width, int height) {
    // The strong channel is 220 and the weak ones are 20 for blue, 25 for red and 30 for green.
    // The distinct weak values let a single raw sample show which channel it was taken from.
    std::vector<uint8_t> bgr(size_t(width) * 3 * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* px = bgr.data() + (size_t(y) * width + x) * 3;
            const bool top = y < height / 2, left = x < width / 2;
            px[0] = !top ? 220 : 20;
            px[1] = top && !left ? 220 : 30;
            px[2] = top && left ? 220 : 25;
        }
    return bgr;
}

// The first frame as ffmpeg decodes it: red, green, blue per pixel, top row first.
std::vector<uint8_t> FfmpegRgbFrame(const std::string& path) {
    // The output is bare pixel bytes without a header or row padding, so its size must be exactly
    // width * height * 3. Errors go to /dev/null and show up only as a wrong size.
    const std::string command =
        "ffmpeg -v error -i '" + path + "' -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null";
    std::vector<uint8_t> out;
    // If the pipe cannot be opened the result stays empty, which the caller's size check reports.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        uint8_t buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            out.insert(out.end(), buffer, buffer + n);
        pclose(pipe);
    }
    return out;
}

// "R", "G" or "B" for the channel well above the other two, else "-".
std::string Dominant(int r, int g, int b) {
    // The gap between 80 and 150 leaves room for rounding and colour conversion, while a mixed or
    // swapped colour gives "-" or another letter.
    if (r > 150 && g < 80 && b < 80) return "R";
    if (g > 150 && r < 80 && b < 80) return "G";
    if (b > 150 && r < 80 && g < 80) return "B";
    return "-";
}

}  // namespace

TEST(VideoFileWriting, SerRecordingsKeepTheirColoursInFfmpegAndInOurReader) {
    std::string folder = (std::filesystem::temp_directory_path() / "vireon-ser-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    SetFileDemosaicRoutine(reinterpret_cast<FileDemosaicRoutine>(&Zenvoycam_deBayerV2));
    constexpr int kColourWidth = 64;
    constexpr int32_t kSerRggb = 8;
    // An odd height starts the stored rows on the other row of the mosaic; ffmpeg decodes even
    // heights only.
    for (int height : {32, 33}) {
        // The height is part of the name, so the two recordings lie side by side in the folder.
        const std::string path = folder + "/c" + std::to_string(height) + ".ser";
        auto sink = MakeSerRecordSink();
        ASSERT_TRUE(sink->Open(path));
        std::vector<uint8_t> raw;
        FramehubBgrToRawDib(ColourBlocks(kColourWidth, height).data(), kColourWidth, height, kColourWidth * 3,
                            raw);
        ASSERT_TRUE(sink->Write(raw.data(), 638000000000000000ull));
        ASSERT_TRUE(sink->Close());

        // The header names the mosaic of the rows as they lie in the file: R G first.
        SerFile ser;
        ASSERT_EQ(ser.Open(path), 0);
        EXPECT_EQ(ser.Header().ColorId(), kSerRggb) << height;
        std::ifstream file(path, std::ios::binary);
        // Two bytes past the header are enough to see the first two samples of the first stored
        // row.
        std::vector<char> firstRow(kSerHeaderSize + 2);
        ASSERT_TRUE(file.read(firstRow.data(), std::streamsize(firstRow.size())));
        // The top left block is red, so an R sample reads 220 and the G sample beside it reads 30.
        // The same pair at both heights shows that the file starts on an R G row whether the
        // height is even or odd.
        EXPECT_EQ(uint8_t(firstRow[kSerHeaderSize]), 220) << height;
        EXPECT_EQ(uint8_t(firstRow[kSerHeaderSize + 1]), 30) << height;

        DibBuffer frame = ser.ReadFrame(kSerFirstFrame);
        ASSERT_TRUE(frame);
        // For the odd height this stays empty, and the ffmpeg half of the point checks below is
        // skipped.
        const std::vector<uint8_t> rgb = height % 2 == 0 ? FfmpegRgbFrame(path) : std::vector<uint8_t>();
        if (height % 2 == 0) {
            ASSERT_EQ(rgb.size(), size_t(kColourWidth) * height * 3);
        }
        // DIB rows are padded to a multiple of 4 bytes; 64 pixels take 192 bytes, which needs no
        // padding.
        const size_t stride = (size_t(kColourWidth) * 3 + 3) / 4 * 4;
        // Inside each block, away from the edges where demosaicing mixes colours.
        const struct {
            int x, y;
            const char* colour;
        } points[] = {{kColourWidth / 4, height / 4, "R"},
                      {3 * kColourWidth / 4, height / 4, "G"},
                      {kColourWidth / 2, 3 * height / 4, "B"}};
        for (const auto& p : points) {
            // The DIB keeps its bottom row first, so picture row y lies at height - 1 - y: at
            // height 32, row 8 is stored row 23.
            const uint8_t* own = DibPixels(frame.get()) + stride * size_t(height - 1 - p.y) + size_t(p.x) * 3;
            // DIB pixels are in blue, green, red order, hence the reversed indexes; the ffmpeg
            // bytes below are already red first.
            EXPECT_EQ(Dominant(own[2], own[1], own[0]), p.colour)
                << "reader, height " << height << " at " << p.x << "," << p.y;
            if (rgb.empty()) continue;
            const uint8_t* ff = rgb.data() + (size_t(p.y) * kColourWidth + p.x) * 3;
            EXPECT_EQ(Dominant(ff[0], ff[1], ff[2]), p.colour) << "ffmpeg at " << p.x << "," << p.y;
        }
    }
    std::filesystem::remove_all(folder);
}
