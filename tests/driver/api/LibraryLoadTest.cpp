// LibraryLoadTest.cpp - tests of the library's start-up from fresh copies: exports, log, options, host name.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

#include "driver/include/zenvoycam.h"
#include "platform/registry/RegKey.h"

#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Every test loads its own copy of the library from a folder of its own, so each copy starts up
// afresh with the files placed beside it.
class LibraryLoadTest : public ::testing::Test {
  protected:
    // Everything here must be in place before Load(), because the library reads it while starting
    // up. The store path is given twice: the environment variable reaches the loaded copy, the
    // call sets it for the registry code linked into the test itself.
    void SetUp() override {
        fs::create_directories(dir_ / "lib");
        library_ = dir_ / "lib" / "libzenvoycam.so";
        fs::copy_file(ZENVOYCAM_LIBRARY, library_);
        machine_ = dir_ / "machine.reg";
        setenv("ZENVOYCAM_MACHINE_REGISTRY", machine_.c_str(), 1);
        registry::SetMachineStorePath(machine_.string());
    }
    void TearDown() override {
        // Both settings belong to the whole process, so without this a later test would still
        // point at this test's store.
        unsetenv("ZENVOYCAM_MACHINE_REGISTRY");
        registry::SetMachineStorePath({});
    }
    // Callers must check the result for null themselves, since a failed EXPECT does not stop the
    // test. RTLD_NOW makes an unresolved function fail here rather than at its first call.
    void* Load() {
        void* handle = dlopen(library_.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << dlerror();
        return handle;
    }
    // F is a plain function type such as uint32_t(), not a pointer. Nothing checks it against the
    // real signature, and a missing name gives null.
    template <typename F>
    F* Symbol(void* handle, const char* name) {
        return reinterpret_cast<F*>(dlsym(handle, name));
    }
    // Must stay declared before dir_, which is initialised from it; members are initialised in
    // declaration order.
    TestFolder folder_{"zvapi"};
    const fs::path dir_ = folder_.path();
    fs::path library_;
    fs::path machine_;
};

TEST_F(LibraryLoadTest, ExportsOnlyTheCEntryPoints) {
    FILE* nm = popen(("nm -D --defined-only " + library_.string()).c_str(), "r");
    ASSERT_NE(nm, nullptr);
    std::set<std::string> names;
    char line[512];
    while (fgets(line, sizeof line, nm)) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name) names.insert(name);
    }
    // popen succeeds as soon as the shell starts, so only the exit status shows that nm itself ran
    // and could read the library.
    ASSERT_EQ(pclose(nm), 0);
    // Only the C entry points: the camera exports and the "Dll" and "Handle" ones, no C++ names of the
    // driver's code.
    for (const std::string& name : names)
        EXPECT_TRUE(name.rfind("Zenvoycam_", 0) == 0 || name.rfind("Dll", 0) == 0 ||
                    name.rfind("Handle", 0) == 0)
            << name;
    for (const char* name :
         {"DllAppName", "DllgetPrivateFlag", "DllputPrivateFlag", "DllPrefix", "Zenvoycam_Version",
          "Zenvoycam_log_File", "Zenvoycam_log_Level", "Zenvoycam_EnumV2", "Zenvoycam_Open",
          "Zenvoycam_Replug", "DllReplug", "Zenvoycam_Enable", "DllDumpStack"})
        EXPECT_EQ(names.count(name), 1u) << name;
    // What the program binds by name at start-up.
    for (const char* name : {"Dlllogstr", "DllGetDefAE", "DllAwbOnce", "DllGigeWriteId", "DllGigeReadId",
                             "DllWritePtr", "DllReadPtr", "DllLensName", "DllAfStep", "Zenvoycam_deBayerV2",
                             "Zenvoycam_write_UART", "Zenvoycam_read_UART"})
        EXPECT_EQ(names.count(name), 1u) << name;
}

TEST_F(LibraryLoadTest, LogBesideLibraryWinsOverLettersAndOptionsApply) {
    // The two log files compete: the .log one must be chosen and emptied, while the .glog one must
    // keep its text.
    WriteAll(dir_ / "lib" / "libzenvoycam.log", "earlier content\n");
    WriteAll(dir_ / "lib" / "libzenvoycam.glog", "kept\n");
    WriteAll(dir_ / "lib" / "libzenvoycam.ini", "FrontEnd=0x10\nBackEnd=1\nLogLevel=2\n");
    auto key = registry::RegKey::Create(registry::Hive::LocalMachine, "SYSTEM");
    ASSERT_TRUE(key);
    // Differs from the INI file's BackEnd=1 so that the two sources can be told apart in the log.
    key->SetDword("BackEnd", 9);

    void* handle = Load();
    ASSERT_NE(handle, nullptr);
    const std::string log = ReadAll(dir_ / "lib" / "libzenvoycam.log");
    EXPECT_EQ(log.find("earlier content"), std::string::npos);
    EXPECT_EQ(ReadAll(dir_ / "lib" / "libzenvoycam.glog"), "kept\n");
    EXPECT_NE(log.find("]sdk: libzenvoycam.so, 59.30004.20251116\r\n"), std::string::npos) << log;
    // Finding the text before the first line break proves that the version line opens the log.
    EXPECT_LT(log.find("]sdk: "), log.find('\n'));
    // The hexadecimal 0x10 is logged as 16 and the INI file's BackEnd=1 as 2, while the 9 comes
    // from the registry. Only presence is checked, not order.
    for (const char* line : {"]DllCfg: frontend = 16\r\n", "]DllCfg: backend = 2\r\n",
                             "]DllCfg: backend = 9\r\n", "]log: debug\r\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;

    auto get = Symbol<uint32_t()>(handle, "DllgetPrivateFlag");
    ASSERT_NE(get, nullptr);
    // Of the masked bits, 0x4000, 0x2000 and 0x200 must be set, and 0x8000 and 0x100 clear.
    EXPECT_EQ(get() & 0xE300u, 0x6200u);  // both kits allowed, debug level from the option
}

// The raw-variant switch follows the host program's name. The test checks the line for its own host
// and, unless it is already the renamed copy, runs itself again under a host name that turns it on.
TEST_F(LibraryLoadTest, RawVariantFollowsTheHostName) {
    // Set only in the second run, where it carries the expected value and also marks the process
    // as the renamed copy.
    const char* expected = getenv("ZV_EXPECT_RAW2");
    WriteAll(dir_ / "lib" / "libzenvoycam.log", "");
    ASSERT_NE(Load(), nullptr);
    const std::string line = std::string("]raw2: ") + (expected ? expected : "false") + "\r\n";
    EXPECT_NE(ReadAll(dir_ / "lib" / "libzenvoycam.log").find(line), std::string::npos) << line;
    // Without this return the renamed copy would start itself again without end.
    if (expected) return;

    const fs::path host = dir_ / "SharpCap";
    // Copies the running test program itself, so the second run has a real executable under the
    // new name.
    fs::copy_file("/proc/self/exe", host);
    // The filter keeps the second run to this one test. Its output is dropped, so its exit status
    // alone carries the result.
    const std::string command =
        "ZV_EXPECT_RAW2=true " + host.string() +
        " --gtest_filter=LibraryLoadTest.RawVariantFollowsTheHostName >/dev/null 2>&1";
    EXPECT_EQ(system(command.c_str()), 0);
}

TEST_F(LibraryLoadTest, WithoutLogFileNothingIsWritten) {
    // Capturing has to start before Load(), because the line is written during loading.
    testing::internal::CaptureStderr();
    void* handle = Load();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(handle, nullptr);
    // The one entry allowed is the library copy itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "lib"), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(machine_));
    // On stderr the line ends in a bare line feed, unlike the carriage return and line feed in the
    // log file.
    EXPECT_NE(err.find("]sdk: libzenvoycam.so, 59.30004.20251116\n"), std::string::npos) << err;
}

TEST_F(LibraryLoadTest, FlagWordLogLevelVersionAndLogFile) {
    void* handle = Load();
    ASSERT_NE(handle, nullptr);
    auto put = Symbol<int32_t(uint32_t, uint32_t)>(handle, "DllputPrivateFlag");
    auto get = Symbol<uint32_t()>(handle, "DllgetPrivateFlag");
    auto level = Symbol<int(int)>(handle, "Zenvoycam_log_Level");
    auto version = Symbol<const char16_t*()>(handle, "Zenvoycam_Version");
    auto logFile = Symbol<int32_t(const char16_t*)>(handle, "Zenvoycam_log_File");
    ASSERT_TRUE(put && get && level && version && logFile);

    EXPECT_EQ(std::u16string(version()), u"59.30004.20251116");
    EXPECT_EQ(put(0x2000, 0x2000), 0);
    EXPECT_TRUE(get() & 0x2000);
    // The results fit "clear the second argument's bits, then set the first's": 0x2000 given as
    // both ends up set, and this call sets 0x40000000, clears 0x4000 and leaves 0x2000 alone.
    put(0x40000000, 0x4000);
    EXPECT_EQ(get() & 0x40006000u, 0x40002000u);
    EXPECT_EQ(level(0), 1);
    EXPECT_EQ(level(3), 0);
    EXPECT_EQ(level(4), 1);
    // Level 4 shows as 0x8000 with 0x200 and 0x100 clear, whereas the debug level in the start-up
    // test has 0x200 set and 0x8000 clear.
    EXPECT_EQ(get() & 0x8300u, 0x8000u);
    EXPECT_EQ(level(7), static_cast<int>(0x80070057));

    // The folder "no" is never created, so the file cannot be opened.
    const std::u16string missing = (dir_ / "no" / "a.log").u16string();
    EXPECT_EQ(logFile(missing.c_str()), static_cast<int32_t>(0x80070057));
    EXPECT_EQ(logFile(nullptr), static_cast<int32_t>(0x80070057));
    const std::u16string path = (dir_ / "a.log").u16string();
    // The two refused calls must leave no trace, or this first valid one would fail as well.
    EXPECT_EQ(logFile(path.c_str()), 0);
    EXPECT_TRUE(get() & 0x20000);
    // Once a log file is open another call is refused, even for the same path, and with a
    // different code than a bad argument.
    EXPECT_EQ(logFile(path.c_str()), static_cast<int32_t>(0x8000FFFF));
    EXPECT_TRUE(fs::exists(dir_ / "a.log"));
}

// The log entry points write by their level against the library's level; a suppressed line answers 0.
TEST_F(LibraryLoadTest, LogLinesFollowTheirLevel) {
    void* handle = Load();
    ASSERT_NE(handle, nullptr);
    auto level = Symbol<int(int)>(handle, "Zenvoycam_log_Level");
    auto logFile = Symbol<int32_t(const char16_t*)>(handle, "Zenvoycam_log_File");
    // The two "str" functions take finished text, the other two a printf format with arguments;
    // each kind is tried under both of its exported names.
    auto logstr = Symbol<uint8_t(int32_t, const char*)>(handle, "Dlllogstr");
    auto logStr = Symbol<uint8_t(int32_t, const char*)>(handle, "Zenvoycam_log_str");
    auto log = Symbol<uint8_t(int32_t, const char*, ...)>(handle, "Dlllog");
    auto logFormat = Symbol<uint8_t(int32_t, const char*, ...)>(handle, "Zenvoycam_log");
    ASSERT_TRUE(level && logFile && logstr && logStr && log && logFormat);
    const std::u16string path = (dir_ / "lines.log").u16string();
    ASSERT_EQ(logFile(path.c_str()), 0);

    level(0);
    // A line of level 0 is written even when the library's level is 0.
    EXPECT_EQ(logstr(0, "always"), 1);
    EXPECT_EQ(logstr(1, "error-none"), 0);
    level(1);
    EXPECT_EQ(logStr(1, "error-at-error"), 1);
    EXPECT_EQ(logStr(2, "debug-at-error"), 0);
    level(2);
    EXPECT_EQ(log(2, "debug %s %d", "at-debug", 2), 1);
    EXPECT_EQ(logFormat(3, "verbose-at-debug"), 0);
    // A level outside 0 to 3 counts as neither error nor debug: -1 is held back at level 2, while
    // 7 is written once the level is 4.
    EXPECT_EQ(logFormat(-1, "other-at-debug"), 0);
    level(4);
    EXPECT_EQ(logFormat(7, "other %u", 7u), 1);
    EXPECT_EQ(logStr(1, "error-at-verbose"), 1);

    // The library still has the file open here, so each line must have reached it by the time its
    // call returned.
    const std::string text = ReadAll(dir_ / "lines.log");
    for (const char* line : {"]always\r\n", "]error-at-error\r\n", "]debug at-debug 2\r\n", "]other 7\r\n",
                             "]error-at-verbose\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Searched without the leading bracket, so the text must not appear anywhere in the file.
    for (const char* line : {"error-none", "debug-at-error", "verbose-at-debug", "other-at-debug"})
        EXPECT_EQ(text.find(line), std::string::npos) << line;
}

}  // namespace
