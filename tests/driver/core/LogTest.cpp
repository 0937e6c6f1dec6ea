// LogTest.cpp - tests of the driver's log: where it goes, its header, levels and long lines.
#include "driver/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/core/HResult.h"

namespace fs = std::filesystem;

namespace {

// Tests where log output goes, how lines look and how the flag word changes. A log beside the
// module is opened only if a file with a known extension already exists, and the extension sets
// the level, time format and append mode. Without one, output goes to standard error. The
// descriptor, flags and start time are process-wide, so the fixture closes and clears the first
// two around each test. The tests write through the log calls and read the file back as raw bytes
// to see the CR LF line ends.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Touch(const fs::path& path, const std::string& content = {}) {
    std::ofstream(path, std::ios::binary) << content;
}

// Each test starts with no log file and a clean flag word, and gets its own folder.
class LogTest : public ::testing::Test {
  protected:
    // Process id and test name together make the folder unique, so test processes running side by
    // side do not remove each other's files. Leftovers under the same name are deleted first.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("zvlog-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        logFlags = 0;
    }
    void TearDown() override {
        const int fd = logFile.exchange(-1);
        if (fd >= 0) close(fd);
        logFlags = 0;
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(LogTest, BesideModulePicksFirstCandidateAndSetsItsFlags) {
    struct Case {
        const char* existing[2];
        const char* chosen;
        uint32_t flags;
        bool truncated;
    };
    // In the extensions g adds trace, l adds local time, and a appends where the others truncate.
    // Where two candidates exist, the search order decides and not the order in the row: X.gllog
    // wins although X.lgalog is listed first.
    const Case cases[] = {
        {{"X.log", "X.glog"}, "X.log", LOG_VERBOSE, true},
        {{"X.glog", "X.llog"}, "X.glog", LOG_VERBOSE | LOG_TRACE, true},
        {{"X.alog", nullptr}, "X.alog", LOG_VERBOSE, false},
        {{"X.llog", nullptr}, "X.llog", LOG_VERBOSE | LOG_LOCALTIME, true},
        {{"X.lgalog", "X.gllog"}, "X.gllog", LOG_VERBOSE | LOG_TRACE | LOG_LOCALTIME, true},
        {{"X.lgalog", "X"}, "X.lgalog", LOG_VERBOSE | LOG_TRACE | LOG_LOCALTIME, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        for (const char* name : c.existing)
            if (name) Touch(dir_ / name, "old\n");
        // The error and debug bits are stale and must give way to the flags of the file name;
        // 0x40000000 lies outside them and must survive.
        logFlags = LOG_ERROR | LOG_DEBUG | 0x40000000;
        LogOpenBesideModule((dir_ / "X.so").string());
        ASSERT_GE(logFile.load(), 0);
        EXPECT_EQ(logFlags.load(), c.flags | 0x40000000u);
        LogPrintf("%s: hello", "Test");
        const std::string text = ReadAll(dir_ / c.chosen);
        // "old" still leads the text exactly when the file was appended to.
        EXPECT_EQ(text.rfind("old\n", 0) == 0, !c.truncated);
        EXPECT_NE(text.find("]Test: hello\r\n"), std::string::npos);
        // Put back to -1 so the next row starts with no log open.
        close(logFile.exchange(-1));
        for (const char* name : c.existing)
            if (name) fs::remove(dir_ / name);
    }
}

TEST_F(LogTest, NoCandidateLeavesOutputOnStandardError) {
    Touch(dir_ / "X.txt");
    LogOpenBesideModule((dir_ / "X.so").string());
    // A module path without an extension must also leave the log unopened.
    LogOpenBesideModule((dir_ / "noextension").string());
    EXPECT_EQ(logFile.load(), -1);
    EXPECT_EQ(logFlags.load(), 0u);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LogPrintf("%s: %d", "Tag", 7), 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("#:[", 0), 0u);
    EXPECT_NE(err.find("]Tag: 7\n"), std::string::npos);
    EXPECT_EQ(fs::directory_iterator(dir_)->path().filename(), "X.txt");
}

TEST_F(LogTest, LongMessageIsCutAndRelativeHoursDoNotWrap) {
    Touch(dir_ / "X.log");
    LogOpenBesideModule((dir_ / "X.so").string());
    // Moves the start 25 hours back, 90000000 ms, so the hour field has to show 25 and not wrap to
    // 01.
    logStartMs = MonotonicMs() - 25u * 3600000u;
    const std::string longText(3000, 'q');
    LogArgs("Api_put_ExpoAGain", "%u", 100u);
    LogPrintf("%s", longText.c_str());
    const std::string text = ReadAll(dir_ / "X.log");
    EXPECT_EQ(text.rfind("[25:00:", 0), 0u) << text.substr(0, 20);
    const size_t second = text.find("\r\n") + 2;
    EXPECT_TRUE(text.substr(0, second).ends_with("]Api_put_ExpoAGain: arg = (100)\r\n"))
        << text.substr(0, second);
    // Each line opens with [time][thread], so the message of the second line starts after its
    // second closing bracket.
    const size_t start = text.find(']', text.find(']', second) + 1) + 1;
    // Of 3000 characters 2047 remain, and the line end still follows the cut.
    EXPECT_EQ(text.substr(start), std::string(2047, 'q') + "\r\n");
}

TEST_F(LogTest, HeaderNamesVersionAndHost) {
    Touch(dir_ / "X.log");
    LogOpenBesideModule((dir_ / "X.so").string());
    LogHeader(true);
    const std::string text = ReadAll(dir_ / "X.log");
    for (const char* line : {"]sdk: ", "59.30004.20251116",
                             "]exe: ", "]cpu: cores = ", "]mem: ", "]os: linux, ", "]arch: ", "]time: "})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    logFlags = 0;
    LogHeader(false);
    const std::string again = ReadAll(dir_ / "X.log");
    // The search starts at the old length, so the time line from the first header is not found
    // again.
    EXPECT_EQ(again.find("]time: ", text.size()), std::string::npos);
}

TEST_F(LogTest, PrivateFlagAndLevel) {
    logFlags = 0x40000000 | USE_SIMD;
    // The second argument is the mask of bits to change and the first gives their new values, so
    // (0, USE_SIMD) below clears that bit alone.
    PutPrivateFlag(USE_IPP, USE_IPP);
    EXPECT_EQ(logFlags.load(), 0x40000000u | USE_SIMD | USE_IPP);
    PutPrivateFlag(0, USE_SIMD);
    EXPECT_EQ(logFlags.load(), 0x40000000u | USE_IPP);

    // The result is 1 when the level is already set, 0 when it changes and E_INVALIDARG when it is
    // out of range. Levels 1, 2 and 4 map to error, debug and verbose.
    EXPECT_EQ(LogSetLevel(0), 1);
    EXPECT_EQ(LogSetLevel(2), 0);
    EXPECT_EQ(logFlags.load() & LOG_LEVEL_BITS, LOG_DEBUG);
    EXPECT_EQ(LogSetLevel(2), 1);
    EXPECT_EQ(LogSetLevel(4), 0);
    EXPECT_EQ(logFlags.load() & LOG_LEVEL_BITS, LOG_VERBOSE);
    EXPECT_EQ(LogSetLevel(1), 0);
    EXPECT_EQ(logFlags.load() & LOG_LEVEL_BITS, LOG_ERROR);
    EXPECT_EQ(LogSetLevel(5), E_INVALIDARG);
    EXPECT_EQ(LogSetLevel(0), 0);
    // Level 0 clears just the level bits; the private flags set above remain.
    EXPECT_EQ(logFlags.load(), 0x40000000u | USE_IPP);
}

TEST_F(LogTest, ExplicitLogFileUsesLocalTimeAndRefusesASecond) {
    // A failed open must leave no log behind, or the next call would be refused with E_UNEXPECTED.
    EXPECT_EQ(LogOpenFile((dir_ / "missing" / "a.log").string()), E_INVALIDARG);
    ASSERT_EQ(LogOpenFile((dir_ / "a.log").string()), S_OK);
    EXPECT_TRUE(logFlags.load() & LOG_LOCALTIME);
    EXPECT_EQ(LogOpenFile((dir_ / "b.log").string()), E_UNEXPECTED);
    LogText("plain");
    const std::string text = ReadAll(dir_ / "a.log");
    // "[MMDD hh:mm:ss.mmm][tid]plain\r\n"
    ASSERT_GT(text.size(), 20u);
    // The bracket takes index 0 and MMDD indexes 1 to 4, so the space at 5 tells the dated local
    // time from the relative one.
    EXPECT_EQ(text[5], ' ');
    EXPECT_EQ(text.substr(text.size() - 7), "plain\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "b.log"));
}

}  // namespace
