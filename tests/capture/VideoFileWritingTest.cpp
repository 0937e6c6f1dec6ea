// The engine's AVI and MP4 writing on small synthetic frames, read back by ffprobe.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../FfprobeStream.h"
#include "capture/SerRecordSink.h"
#include "driver/api/zenvoycam.h"
#include "files/FileDemosaic.h"
#include "files/SerFile.h"
#include "platform/framehub/FramehubRecorder.h"
#include "platform/framehub/FramehubVideoEncoder.h"

namespace {

std::string ProbeStream(const std::string& path) {
    return FfprobeStream(path, "codec_name,width,height,avg_frame_rate,nb_read_frames", true);
}

}  // namespace

namespace {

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
        DibBuffer frame = ser.ReadFrame(~i);
        ASSERT_TRUE(frame) << i;
        EXPECT_EQ(DibHeader(frame.get())->biWidth, 64);
        EXPECT_EQ(int(DibHeight(*DibHeader(frame.get()))), 32);
        frames.emplace_back(frame.get(), frame.get() + DibBlockSize(*DibHeader(frame.get())));
    }
    EXPECT_NE(frames[0], frames[4]);
    std::filesystem::remove_all(folder);
}
