// SER recordings that never reach their end: a recording process killed with SIGKILL, and a recording
// that runs into the file size limit, each read back by our SER reader and by ffprobe.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../FfprobeStream.h"
#include "capture/SerRecordSink.h"
#include "driver/include/zenvoycam.h"
#include "files/FileDemosaic.h"
#include "files/SerFile.h"
#include "platform/framehub/FramehubRecorder.h"
#include "platform/framehub/LiveSession.h"

namespace {

constexpr int kSurvivalWidth = 64;
constexpr int kSurvivalHeight = 48;
constexpr uint64_t kSurvivalFrameBytes = uint64_t(kSurvivalWidth) * kSurvivalHeight;  // 8-bit mosaic samples
constexpr auto kSurvivalOfferPause = std::chrono::milliseconds(3);
// A death test's child runs the test again from its start: it takes the folder its parent made.
constexpr const char* kSurvivalFolderVariable = "VIREON_SER_SURVIVAL_FOLDER";

class SerSurvivalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (const char* inherited = std::getenv(kSurvivalFolderVariable)) {
            folder_ = inherited;
        } else {
            folder_ = (std::filesystem::temp_directory_path() / "vireon-ser-survival-XXXXXX").string();
            ASSERT_NE(mkdtemp(folder_.data()), nullptr);
            setenv(kSurvivalFolderVariable, folder_.c_str(), 1);
        }
        path_ = folder_ + "/r.ser";
        SetFileDemosaicRoutine(reinterpret_cast<FileDemosaicRoutine>(&Zenvoycam_deBayerV2));
    }
    void TearDown() override {
        unsetenv(kSurvivalFolderVariable);
        std::filesystem::remove_all(folder_);
    }

    // Whole frames the file holds behind its header.
    uint64_t FramesOnDisk() const {
        struct stat st {};
        if (::stat(path_.c_str(), &st) != 0 || uint64_t(st.st_size) < kSerHeaderSize) return 0;
        return (uint64_t(st.st_size) - kSerHeaderSize) / kSurvivalFrameBytes;
    }

    // Child side: offers frames to a running SER recording until `done` answers true.
    static void OfferUntil(FramehubRecorder& recorder, uint32_t& sequence,
                           const std::function<bool()>& done) {
        LiveFrame frame;
        frame.width = kSurvivalWidth;
        frame.height = kSurvivalHeight;
        frame.stride = kSurvivalWidth * 3;
        while (!done()) {
            frame.pixels.assign(size_t(frame.stride) * kSurvivalHeight, uint8_t(sequence * 7));
            frame.sequence = sequence++;
            recorder.Offer(frame);
            std::this_thread::sleep_for(kSurvivalOfferPause);
        }
    }

    // The file as our reader and ffprobe see it: its frame count, every frame readable, the same count
    // decoded by ffprobe.
    void ExpectReadable(int32_t frames) const {
        SerFile ser;
        ASSERT_EQ(ser.Open(path_), 0);
        EXPECT_EQ(ser.FrameCount(), frames);
        for (int32_t i = 0; i < frames; ++i)
            ASSERT_TRUE(ser.ReadFrame(~i)) << i;
        EXPECT_EQ(FfprobeStream(path_, "width,height,nb_read_frames", true),
                  std::to_string(kSurvivalWidth) + "," + std::to_string(kSurvivalHeight) + "," +
                      std::to_string(frames));
    }

    std::string folder_;
    std::string path_;
};

TEST_F(SerSurvivalTest, AKilledRecordingKeepsTheFramesWrittenASecondBeforeTheKill) {
    const std::string notePath = folder_ + "/noted";
    // The child records, notes how many frames were on disk at one moment, goes on until a frame
    // finished more than a second later, and is killed.
    EXPECT_EXIT(
        {
            FramehubRecorder recorder(path_, FramehubRecorder::Ser, 0, 0);
            if (!recorder.Start(kSurvivalWidth, kSurvivalHeight, MakeSerRecordSink(), nullptr)) std::_Exit(2);
            uint32_t sequence = 0;
            OfferUntil(recorder, sequence, [&] { return FramesOnDisk() >= 5; });
            const uint64_t noted = FramesOnDisk();
            std::ofstream(notePath) << noted;
            const auto notedAt = std::chrono::steady_clock::now();
            OfferUntil(recorder, sequence,
                       [&] { return std::chrono::steady_clock::now() - notedAt > std::chrono::seconds(1); });
            // Two more frames: the first one's header update is over once the second is on disk.
            const uint64_t later = FramesOnDisk();
            OfferUntil(recorder, sequence, [&] { return FramesOnDisk() >= later + 2; });
            ::kill(::getpid(), SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    uint64_t noted = 0;
    std::ifstream(notePath) >> noted;
    ASSERT_GE(noted, 5u);
    SerFile ser;
    ASSERT_EQ(ser.Open(path_), 0);
    const int32_t frames = ser.FrameCount();
    EXPECT_GE(uint64_t(frames), noted);
    EXPECT_LE(uint64_t(frames), FramesOnDisk());
    ExpectReadable(frames);
}

TEST_F(SerSurvivalTest, AFullDiskEndsTheRecordingWithTheWholeFramesAndTheirTimeStamps) {
    // The size limit falls inside the third frame; the time stamps of two frames fit after the
    // second one, or do not.
    constexpr uint64_t kSurvivalTwoFrames = kSerHeaderSize + 2 * kSurvivalFrameBytes;
    const struct {
        uint64_t limit;
        bool stamps;
    } cases[] = {{kSurvivalTwoFrames + kSurvivalFrameBytes / 2, true}, {kSurvivalTwoFrames + 4, false}};
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                signal(SIGXFSZ, SIG_IGN);
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = c.limit;
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(2);
                FramehubRecorder recorder(path_, FramehubRecorder::Ser, 0, 0);
                if (!recorder.Start(kSurvivalWidth, kSurvivalHeight, MakeSerRecordSink(), nullptr))
                    std::_Exit(3);
                uint32_t sequence = 0;
                OfferUntil(recorder, sequence, [&] { return !recorder.Running(); });
                std::_Exit(recorder.Failed() ? 0 : 4);
            },
            ::testing::ExitedWithCode(0), "")
            << c.limit;
        EXPECT_EQ(std::filesystem::file_size(path_), kSurvivalTwoFrames + (c.stamps ? 16 : 0)) << c.limit;
        ExpectReadable(2);
        if (!c.stamps) continue;
        // The trailer holds the two frames' UTC time stamps, in order.
        uint64_t stamps[2] = {};
        std::ifstream file(path_, std::ios::binary);
        file.seekg(std::streamoff(kSurvivalTwoFrames));
        ASSERT_TRUE(file.read(reinterpret_cast<char*>(stamps), sizeof stamps));
        EXPECT_GT(stamps[0], SerTicksFromUnixMicroseconds(0));
        EXPECT_LE(stamps[0], stamps[1]);
    }
}

}  // namespace
