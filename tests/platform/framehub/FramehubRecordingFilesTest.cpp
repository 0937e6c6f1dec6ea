// Recorded video files as ffprobe and ffmpeg read them: an MP4 recording whose process was killed with
// SIGKILL keeps every whole fragment, a finished MP4 file plays with its length and frames, AVI and MP4
// frames keep their colours, and a recording offered frames faster than it writes them holds every frame
// it took and counts every frame it dropped.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../../FfprobeStream.h"
#include "platform/framehub/FramehubRecorder.h"
#include "platform/framehub/FramehubVideoEncoder.h"
#include "platform/framehub/LiveSession.h"

namespace {

constexpr int kMp4Width = 640;
constexpr int kMp4Height = 480;
constexpr auto kMp4OfferPause = std::chrono::milliseconds(20);
// A death test's child runs the test again from its start: it takes the folder its parent made.
constexpr const char* kMp4FolderVariable = "VIREON_MP4_SURVIVAL_FOLDER";

class FramehubRecordingFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (const char* inherited = std::getenv(kMp4FolderVariable)) {
            folder_ = inherited;
        } else {
            folder_ = (std::filesystem::temp_directory_path() / "vireon-mp4-survival-XXXXXX").string();
            ASSERT_NE(mkdtemp(folder_.data()), nullptr);
            setenv(kMp4FolderVariable, folder_.c_str(), 1);
        }
        path_ = folder_ + "/r.mp4";
    }
    void TearDown() override {
        unsetenv(kMp4FolderVariable);
        std::filesystem::remove_all(folder_);
    }

    // Offers moving frames to a running recording until it has written `frames` of them.
    static void OfferUntilWritten(FramehubRecorder& recorder, uint32_t frames) {
        LiveFrame frame;
        frame.width = kMp4Width;
        frame.height = kMp4Height;
        frame.stride = kMp4Width * 3;
        for (uint32_t sequence = 0; recorder.Written() < frames; ++sequence) {
            frame.pixels.assign(size_t(frame.stride) * kMp4Height, uint8_t(sequence * 7));
            frame.sequence = sequence;
            recorder.Offer(frame);
            std::this_thread::sleep_for(kMp4OfferPause);
        }
    }

    // ffprobe's decoded frame count of the file, -1 when it reads nothing.
    int ProbedFrames() const {
        const std::string probe = FfprobeStream(path_, "nb_read_frames", true);
        return probe.empty() ? -1 : std::atoi(probe.c_str());
    }

    std::string folder_;
    std::string path_;
};

TEST_F(FramehubRecordingFilesTest, AKilledRecordingKeepsEveryFragmentWrittenBeforeTheKill) {
    constexpr uint32_t kWrittenBeforeKill = 30;
    const std::string notePath = folder_ + "/noted";
    EXPECT_EXIT(
        {
            FramehubRecorder recorder(path_, FramehubRecorder::Mp4, 0, 0);
            if (!recorder.Start(kMp4Width, kMp4Height, nullptr, nullptr)) std::_Exit(2);
            OfferUntilWritten(recorder, kWrittenBeforeKill);
            std::ofstream(notePath) << recorder.Written();
            ::kill(::getpid(), SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    uint32_t written = 0;
    std::ifstream(notePath) >> written;
    ASSERT_GE(written, kWrittenBeforeKill);
    // Every whole fragment stays: at most the frames of the one being gathered are lost.
    const int frames = ProbedFrames();
    EXPECT_GE(frames, int(written) - FramehubVideoEncoder::kFragmentFrames) << written;
    EXPECT_LE(frames, int(written));
}

// A finished file is an ordinary fragmented MP4: ffprobe gives its frames and its length, the last frame
// lasting as long as the one before it, whether or not the last fragment is full.
TEST_F(FramehubRecordingFilesTest, AFinishedRecordingKeepsItsFramesAndLength) {
    constexpr int kFrameMillis = 40;
    for (const int frames :
         {3 * FramehubVideoEncoder::kFragmentFrames, 3 * FramehubVideoEncoder::kFragmentFrames + 4}) {
        FramehubVideoEncoder encoder;
        ASSERT_TRUE(encoder.Open(path_, true, kMp4Width, kMp4Height));
        std::vector<uint8_t> picture(size_t(kMp4Width) * 3 * kMp4Height);
        for (int i = 0; i < frames; ++i) {
            std::fill(picture.begin(), picture.end(), uint8_t(i * 9));
            ASSERT_TRUE(encoder.Write(picture.data(), kMp4Width * 3, int64_t(i) * kFrameMillis));
        }
        ASSERT_TRUE(encoder.Close(1000.0 / kFrameMillis));
        EXPECT_EQ(encoder.Muxed(), frames);
        EXPECT_EQ(ProbedFrames(), frames);
        const std::string duration = FfprobeFormat(path_, "duration");
        EXPECT_NEAR(std::atof(duration.c_str()), frames * kFrameMillis / 1000.0, 0.002) << duration;
    }
}

// The first frame of a video file as ffmpeg decodes it: RGB rows, top row first; empty when it decodes none.
std::vector<uint8_t> FfmpegFirstFrame(const std::string& path) {
    const std::string command = "ffmpeg -v error -i '" + path + "' -frames:v 1 -f rawvideo -pix_fmt rgb24 -";
    std::vector<uint8_t> rgb;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::vector<uint8_t> buffer(1 << 16);
        while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
            rgb.insert(rgb.end(), buffer.begin(), buffer.begin() + ptrdiff_t(n));
        pclose(pipe);
    }
    return rgb;
}

// Black, white, red and grey bands, each a quarter of the rows, decode to their own levels in AVI (JPEG
// pictures, the whole range of levels) and MP4 (video levels) alike.
TEST_F(FramehubRecordingFilesTest, FramesDecodeToTheColoursWritten) {
    struct Band {
        uint8_t b, g, r;
    };
    constexpr Band kBands[] = {{0, 0, 0}, {255, 255, 255}, {0, 0, 220}, {128, 128, 128}};
    constexpr int kBandRows = kMp4Height / 4;
    std::vector<uint8_t> picture(size_t(kMp4Width) * 3 * kMp4Height);
    for (int y = 0; y < kMp4Height; ++y)
        for (int x = 0; x < kMp4Width; ++x) {
            const Band& band = kBands[y / kBandRows];
            uint8_t* p = picture.data() + (size_t(y) * kMp4Width + size_t(x)) * 3;
            p[0] = band.b;
            p[1] = band.g;
            p[2] = band.r;
        }
    for (const bool mp4 : {false, true}) {
        const std::string path = folder_ + (mp4 ? "/bands.mp4" : "/bands.avi");
        FramehubVideoEncoder encoder;
        ASSERT_TRUE(encoder.Open(path, mp4, kMp4Width, kMp4Height));
        ASSERT_TRUE(encoder.Write(picture.data(), kMp4Width * 3, 0));
        ASSERT_TRUE(encoder.Close(25));
        const std::vector<uint8_t> rgb = FfmpegFirstFrame(path);
        ASSERT_EQ(rgb.size(), picture.size()) << path;
        for (int i = 0; i < 4; ++i) {
            // The middle of the band, away from the blur of the edges between bands.
            const uint8_t* p =
                rgb.data() + (size_t(i * kBandRows + kBandRows / 2) * kMp4Width + kMp4Width / 2) * 3;
            EXPECT_NEAR(p[0], kBands[i].r, 6) << path << " band " << i;
            EXPECT_NEAR(p[1], kBands[i].g, 6) << path << " band " << i;
            EXPECT_NEAR(p[2], kBands[i].b, 6) << path << " band " << i;
        }
    }
}

// A burst of full-size frames, as fast as they can be copied: whatever the writer keeps up with, each frame
// is either in the file or counted as dropped, in AVI and MP4 alike.
TEST_F(FramehubRecordingFilesTest, EveryOfferedFrameIsWrittenOrCountedAsDropped) {
    constexpr int kWidth = 3840, kHeight = 2160;
    constexpr uint32_t kOffered = 40;
    LiveFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.stride = kWidth * 3;
    frame.pixels.resize(size_t(frame.stride) * kHeight);
    // Fine detail everywhere, so the encoder has work to do.
    for (size_t i = 0; i < frame.pixels.size(); ++i)
        frame.pixels[i] = uint8_t((i * 7 + i / 11520) & 0xFF);
    for (const auto& [container, name] :
         {std::pair{FramehubRecorder::Avi, "burst.avi"}, std::pair{FramehubRecorder::Mp4, "burst.mp4"}}) {
        const std::string path = folder_ + "/" + name;
        FramehubRecorder recorder(path, container, 0, 0);
        ASSERT_TRUE(recorder.Start(kWidth, kHeight, nullptr, nullptr)) << name;
        for (uint32_t i = 0; i < kOffered; ++i) {
            frame.pixels[i] ^= 0xFF;
            frame.sequence = i;
            recorder.Offer(frame);
        }
        recorder.Stop();
        EXPECT_FALSE(recorder.Failed()) << name;
        EXPECT_EQ(recorder.Frames() + recorder.Dropped(), kOffered) << name;
        EXPECT_EQ(recorder.Written(), recorder.Frames()) << name;
        EXPECT_EQ(FfprobeStream(path, "nb_read_frames", true), std::to_string(recorder.Frames())) << name;
        std::filesystem::remove(path);
    }
}

}  // namespace
