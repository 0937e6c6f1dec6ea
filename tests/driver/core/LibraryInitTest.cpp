// LibraryInitTest.cpp - tests of the library's start-up options from the INI file and the registry.
#include "driver/core/LibraryInit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "driver/core/Log.h"
#include "driver/core/Options.h"
#include "platform/registry/RegKey.h"

#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// A library path in a folder of its own; the library file itself need not exist for start-up.
class LibraryInitTest : public ::testing::Test {
  protected:
    // Options, log flags and the registry store are process-wide, so each test points the store
    // into its own folder and starts from known values.
    void SetUp() override {
        registry::SetMachineStorePath((dir_ / "machine.reg").string());
        logFlags = 0;
        optFrontEnd = 4;
        optCpuPolicy = 1;
    }
    void TearDown() override {
        // The descriptor is swapped for -1 before the close, so the global never holds a closed
        // one.
        const int fd = logFile.exchange(-1);
        if (fd >= 0) close(fd);
        registry::SetMachineStorePath({});
        logFlags = 0;
        optFrontEnd = 4;
        optCpuPolicy = 1;
    }
    std::string Library() const { return (dir_ / "libzv.so").string(); }
    // Must stay declared before dir_, because members are initialised in declaration order and
    // dir_ takes its path from this folder.
    TestFolder folder_{"zvinit"};
    const fs::path dir_ = folder_.path();
};

TEST_F(LibraryInitTest, OptionsFromIniThenMachineRegistryAreLogged) {
    // Both log names exist; .log is chosen and emptied, while .glog must keep its content.
    WriteAll(dir_ / "libzv.log", "earlier content\n");
    WriteAll(dir_ / "libzv.glog", "kept\n");
    WriteAll(dir_ / "libzv.ini", "FrontEnd=0x10\nBackEnd=1\n");
    auto key = registry::RegKey::Create(registry::Hive::LocalMachine, "SYSTEM");
    ASSERT_TRUE(key);
    key->SetDword("BackEnd", 7);

    InitDll(Library());
    EXPECT_EQ(optFrontEnd, 16u);
    // The registry is read after the INI file, so its 7 replaces the value from there.
    EXPECT_EQ(optBackEnd, 7u);
    // Neither source names the CPU policy. It moves from 1 to 2 because powrprof cannot be
    // initialised, as the last expected log line says.
    EXPECT_EQ(optCpuPolicy, 2u);
    EXPECT_TRUE(LogOn(USE_SIMD) && LogOn(USE_IPP) && LogOn(LOG_VERBOSE));
    EXPECT_FALSE(LogOn(LOG_TRACE));

    const std::string log = ReadAll(dir_ / "libzv.log");
    EXPECT_EQ(log.find("earlier content"), std::string::npos);
    EXPECT_EQ(ReadAll(dir_ / "libzv.glog"), "kept\n");
    const size_t sdk = log.find("]sdk: ");
    ASSERT_NE(sdk, std::string::npos);
    EXPECT_LT(sdk, log.find('\n'));  // the header's first line
    EXPECT_NE(log.find("59.30004.20251116"), std::string::npos);
    // BackEnd=1 in the INI file is logged as 2, while the registry's 7 passes unchanged.
    const size_t fromIni = log.find("]DllCfg: backend = 2\r\n");
    const size_t fromMachine = log.find("]DllCfg: backend = 7\r\n");
    ASSERT_NE(fromIni, std::string::npos);
    ASSERT_NE(fromMachine, std::string::npos);
    EXPECT_LT(fromIni, fromMachine);
    for (const char* line :
         {"]DllCfg: frontend = 16\r\n", "]raw2: false\r\n", "]simd: true\r\n", "]log: verbose\r\n",
          "]time: ", "]InitDll: failed to init powrprof, force cpu policy to usage\r\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(LibraryInitTest, UnreadableIniIsLoggedAndMachineOptionsStillApply) {
    WriteAll(dir_ / "libzv.llog", "");
    // The section bracket is never closed, so parsing fails and FrontEnd=8 must not count.
    WriteAll(dir_ / "libzv.ini", "[open\nFrontEnd=8\n");
    auto key = registry::RegKey::Create(registry::Hive::LocalMachine, "SYSTEM");
    ASSERT_TRUE(key);
    key->SetDword("FrontEnd", 12);
    key->SetDword("CpuPolicy", 0);

    InitDll(Library());
    EXPECT_EQ(optFrontEnd, 12u);
    EXPECT_EQ(optCpuPolicy, 0u);
    const std::string log = ReadAll(dir_ / "libzv.llog");
    EXPECT_NE(log.find("]InitDll: err = "), std::string::npos) << log;
    // The .llog name selects local time, and the header then carries no separate time line.
    EXPECT_EQ(log.find("]time: "), std::string::npos);
    // With policy 0 from the registry, the powrprof fallback is not reported.
    EXPECT_EQ(log.find("powrprof"), std::string::npos);
}

TEST_F(LibraryInitTest, WithoutLogFileNothingIsWritten) {
    testing::internal::CaptureStderr();
    InitDll(Library());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logFile.load(), -1);
    // An empty folder shows that neither a log nor a registry store file was created.
    EXPECT_TRUE(fs::is_empty(dir_));
    EXPECT_NE(err.find("]sdk: driver_core_tests, 59.30004.20251116\n"), std::string::npos) << err;
    // rfind with position 0 matches only at the start, so this checks the prefix of the first
    // line.
    EXPECT_EQ(err.rfind("#:[", 0), 0u);
}

}  // namespace
