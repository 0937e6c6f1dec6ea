// FramehubRecordOptionsTest.cpp - the engine's recording options: where quick recordings go and how they
// are named, the options kept among the program's settings, and the MP4 files' key-frame interval.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/framehub/CaptureEngineInit.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/FramehubRecorder.h"
#include "platform/framehub/FramehubVideoEncoder.h"
#include "platform/registry/RegKey.h"
#include "platform/registry/Utf16Text.h"

namespace {

class FramehubRecordOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("framehub-record-options-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfig_ = old;
        setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        CaptureEngineInit record{};
        record.company = u"Calvexa";
        record.application = u"RecordOptionsTest";
        record.driverLibrary = u"none.dll";
        ASSERT_EQ(framehub_init(&record), 0);
    }
    void TearDown() override {
        FramehubPutRecordOptions({});
        framehub_fini();
        if (oldConfig_.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path QuickPath(const std::filesystem::path& planned) {
        return registry::Utf16ToUtf8(framehub_quick_record_path(registry::Utf8ToUtf16(planned.string())));
    }

    std::filesystem::path folder_;
    std::string oldConfig_;
};

// How many of the first video stream's frames are key frames, as ffprobe reads them.
int KeyFrames(const std::filesystem::path& path) {
    const std::string command =
        "ffprobe -v error -select_streams v:0 -show_entries frame=key_frame -of csv=p=0 '" + path.string() +
        "' 2>/dev/null";
    int keys = 0;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[64];
        while (fgets(line, sizeof line, pipe))
            keys += line[0] == '1' ? 1 : 0;
        pclose(pipe);
    }
    return keys;
}

}  // namespace

// Without options a quick recording keeps the program's path; a folder and a prefix move it there under
// the prefix and the time, a taken name gets " (1)", and a sub-folder per day goes between.
TEST_F(FramehubRecordOptionsTest, QuickRecordingsGoWhereTheOptionsSay) {
    const std::filesystem::path planned = folder_ / "records" / "V-0001.avi";
    EXPECT_EQ(QuickPath(planned), planned);

    FramehubRecordOptions options;
    options.quickFolder = (folder_ / "quick").string();
    FramehubPutRecordOptions(options);
    EXPECT_EQ(QuickPath(planned), folder_ / "quick" / "V-0001.avi");
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "quick"));

    options.quickPrefix = "Q";
    FramehubPutRecordOptions(options);
    const std::filesystem::path named = QuickPath(planned);
    EXPECT_EQ(named.parent_path(), folder_ / "quick");
    EXPECT_TRUE(std::regex_match(named.filename().string(), std::regex(R"(Q-\d{8}-\d{6}\.avi)"))) << named;
    std::ofstream(named).put('x');
    const std::filesystem::path second = QuickPath(planned);
    // The clock may have moved on to the next second meanwhile.
    if (second.stem().string().rfind(named.stem().string(), 0) == 0) {
        EXPECT_EQ(second.filename(), named.stem().string() + " (1).avi");
    }

    options.quickDaily = true;
    FramehubPutRecordOptions(options);
    const std::filesystem::path daily = QuickPath(planned);
    EXPECT_EQ(daily.parent_path().parent_path(), folder_ / "quick");
    EXPECT_TRUE(
        std::regex_match(daily.parent_path().filename().string(), std::regex(R"(\d{4}-\d{2}-\d{2})")));
}

// The options are kept among the program's own settings; values out of range are brought into it and a
// prefix with a slash is dropped.
TEST_F(FramehubRecordOptionsTest, OptionsAreKeptAmongTheProgramsSettings) {
    FramehubRecordOptions options;
    options.mp4Quality = 70;
    options.keyFrameInterval = 25;
    options.quickPrefix = "Q";
    options.quickFolder = "/videos";
    options.quickDaily = true;
    FramehubPutRecordOptions(options);
    const auto key = registry::RegKey::Open(registry::Hive::CurrentUser,
                                            "Software\\Calvexa\\RecordOptionsTest\\Framehub\\Record");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->QueryDword("Mp4Quality").value_or(0), 70u);
    EXPECT_EQ(key->QueryDword("KeyFrameInterval").value_or(0), 25u);
    EXPECT_EQ(key->QueryStringUtf8("QuickPrefix").value_or(""), "Q");
    EXPECT_EQ(key->QueryStringUtf8("QuickFolder").value_or(""), "/videos");
    EXPECT_EQ(key->QueryDword("QuickDaily").value_or(0), 1u);

    options.mp4Quality = 0;
    options.keyFrameInterval = 1000;
    options.quickPrefix = "a/b";
    FramehubPutRecordOptions(options);
    const FramehubRecordOptions kept = FramehubGetRecordOptions();
    EXPECT_EQ(kept.mp4Quality, FramehubRecordOptions::kLowestQuality);
    EXPECT_EQ(kept.keyFrameInterval, FramehubRecordOptions::kLongestKeyInterval);
    EXPECT_TRUE(kept.quickPrefix.empty());
}

// An MP4 file takes a key frame every so many frames: twenty frames hold four key frames at an interval of
// five and two at the default ten.
TEST_F(FramehubRecordOptionsTest, Mp4KeyFrameIntervalSpacesTheKeyFrames) {
    constexpr int kWidth = 64, kHeight = 48, kFrames = 20, kFrameMillis = 40;
    const std::vector<uint8_t> grey(size_t(kWidth) * 3 * kHeight, 128);
    for (const auto& [interval, keys] :
         {std::pair{5, 4}, std::pair{FramehubVideoEncoder::kDefaultKeyInterval, 2}}) {
        const std::filesystem::path path = folder_ / ("keys-" + std::to_string(interval) + ".mp4");
        FramehubVideoEncoder encoder;
        ASSERT_TRUE(encoder.Open(path.string(), true, kWidth, kHeight, FramehubVideoEncoder::kDefaultQuality,
                                 interval));
        for (int i = 0; i < kFrames; ++i)
            ASSERT_TRUE(encoder.Write(grey.data(), kWidth * 3, int64_t(i) * kFrameMillis));
        ASSERT_TRUE(encoder.Close(1000.0 / kFrameMillis));
        EXPECT_EQ(KeyFrames(path), keys) << interval;
    }
}
