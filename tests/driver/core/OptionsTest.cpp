// OptionsTest.cpp - tests of the library options from INI and registry, and USB block scaling.
#include "driver/core/Options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <filesystem>
#include <sstream>

#include "driver/core/Log.h"
#include "platform/registry/RegKey.h"

namespace fs = std::filesystem;

namespace {

// ApplyIni sends the text through the real INI parser and hands the resulting tree to DllCfg, so
// the tests cover parsing and interpretation together. Keys written without a section sit at the
// top of the tree. It resets nothing: options set by one call stay in force for the next call in
// the same test.
void ApplyIni(const std::string& text) {
    std::istringstream in(text);
    boost::property_tree::ptree root;
    boost::property_tree::read_ini(in, root);
    DllCfg(root);
}

class OptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The options are process-wide globals, so known values go in before each test. The
        // expectations on rejected input rely on them, for example 4 for optFrontEnd and 3 for
        // optEnableDefect.
        logFlags = USE_IPP | USE_SIMD;
        optFrontEnd = 4;
        optEnableDefect = 3;
        optMinTecTarget = kTecTargetUnset;
        optCfgEEPROM = false;
        optAddrEEPROM = 0;
        optHiddenModeCode = kHiddenModeCodeDefault;
        // The process id in the directory name keeps test processes that run at the same time from
        // sharing one machine store.
        dir_ = fs::temp_directory_path() / ("zvopt-" + std::to_string(getpid()));
        registry::SetMachineStorePath((dir_ / "machine.reg").string());
    }
    void TearDown() override {
        registry::SetMachineStorePath({});
        fs::remove_all(dir_);
        logFlags = 0;
    }
    fs::path dir_;
};

TEST_F(OptionsTest, IniNumbersAreClampedAndAcceptBasePrefixes) {
    struct Case {
        const char* value;
        uint32_t frontEnd;
    };
    // "010" is read as decimal 10, not as octal 8, while "0x10" is hexadecimal 16. Numbers out of
    // range are moved to the nearest limit (1 to 2, 5000 to 1024); text, a negative number and an
    // empty value leave the option as it was.
    for (const Case& c :
         {Case{"0x10", 16}, {"1", 2}, {"5000", 1024}, {"010", 10}, {"abc", 4}, {"-1", 4}, {"", 4}}) {
        // Set again on each pass, so that an expected 4 means "rejected" and not a leftover of the
        // previous case.
        optFrontEnd = 4;
        ApplyIni(std::string("FrontEnd=") + c.value + "\n");
        EXPECT_EQ(optFrontEnd, c.frontEnd) << c.value;
    }
}

TEST_F(OptionsTest, IniLevelsSwitchesAndTargets) {
    ApplyIni("LogLevel=verbose\n");
    EXPECT_EQ(logFlags & (LOG_LEVEL_BITS | LOG_TRACE), LOG_VERBOSE);
    // A level of 0 does not turn logging off: the verbose level set just before survives.
    ApplyIni("LogLevel=0\n");
    EXPECT_EQ(logFlags & (LOG_LEVEL_BITS | LOG_TRACE), LOG_VERBOSE);
    // This number adds LOG_TRACE on top of the level and leaves the level itself alone.
    ApplyIni("LogLevel=0x5a91e7\n");
    EXPECT_EQ(logFlags & (LOG_LEVEL_BITS | LOG_TRACE), LOG_VERBOSE | LOG_TRACE);
    ApplyIni("LogLevel=Error\n");
    EXPECT_EQ(logFlags & LOG_LEVEL_BITS, LOG_ERROR);

    // A plain 1 does not disable anything; the switch needs the hidden-mode number. 7151159 is the
    // decimal form of the 0x6D1E37 used below, so both spellings are accepted.
    ApplyIni("DisableSIMD=1\nDisableIPP=7151159\n");
    EXPECT_EQ(logFlags & (USE_SIMD | USE_IPP), USE_SIMD);
    ApplyIni("DisableSIMD=0x6D1E37\n");
    EXPECT_EQ(logFlags & USE_SIMD, 0u);

    // -300 is refused and the target stays unset, while -50 is accepted and stored multiplied by
    // ten, as -500.
    ApplyIni("MinTecTarget=-300\n");
    EXPECT_EQ(optMinTecTarget, kTecTargetUnset);
    ApplyIni("MinTecTarget=-50\n");
    EXPECT_EQ(optMinTecTarget, -500);
}

TEST_F(OptionsTest, HiddenModeCodeIsAnOption) {
    // Once the code is 42, the former number no longer works, even when it stands in the same INI
    // text as the change.
    ApplyIni("HiddenModeCode=42\nDisableSIMD=0x6D1E37\n");
    EXPECT_NE(logFlags & USE_SIMD, 0u);
    ApplyIni("DisableSIMD=42\n");
    EXPECT_EQ(logFlags & USE_SIMD, 0u);
}

TEST_F(OptionsTest, EnableDefectTextIsCaseSensitive) {
    // The message about the rejected word is looked for in stderr, so debug logging is turned on
    // before the capture starts.
    logFlags |= LOG_DEBUG;
    ::testing::internal::CaptureStderr();
    ApplyIni("EnableDefect=software\n");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("DllCfg: EnableDefect, bad, software"), std::string::npos) << err;
    EXPECT_EQ(optEnableDefect, 3);
    ApplyIni("EnableDefect=Hardware\n");
    EXPECT_EQ(optEnableDefect, 1);
    // 258 is 0x102, and the expected 2 is its low byte.
    ApplyIni("EnableDefect=258\n");
    EXPECT_EQ(optEnableDefect, 2);
}

TEST_F(OptionsTest, MachineRegistryOverridesIniWithTypedValues) {
    auto key = registry::RegKey::Create(registry::Hive::LocalMachine, "SYSTEM");
    ASSERT_TRUE(key);
    // The lower-case name still matches FrontEnd. BackEnd is stored below as text where a number
    // is wanted, so it is ignored and the 5 from the INI stands.
    key->SetDword("frontend", 6);
    key->SetStringUtf8("EnableDefect", "Software");
    key->SetStringUtf8("BackEnd", "9");
    key->SetDword("AddrEEPROM", 512);
    // The INI is applied first and the registry second; that order is what lets the registry's 6
    // replace the INI's 8.
    ApplyIni("FrontEnd=8\nBackEnd=5\n");
    DllCfg(*key);
    EXPECT_EQ(optFrontEnd, 6u);
    EXPECT_EQ(optBackEnd, 5u);
    EXPECT_EQ(optEnableDefect, 2);
    EXPECT_EQ(optAddrEEPROM, 0u);

    // AddrEEPROM has been in the key since the first pass but takes effect only once CfgEEPROM is
    // set as well.
    key->SetDword("CfgEEPROM", 1);
    DllCfg(*key);
    EXPECT_TRUE(optCfgEEPROM);
    EXPECT_EQ(optAddrEEPROM, 512u);
}

// The scaled size is rounded up to whole packets of 1024 bytes with true and 512 with false. 1000
// at 50 percent is 500, which becomes 1024; 1000 at 10 percent is 100, which becomes 512. 0x80000
// at 150 percent is already a multiple and stays 0xC0000.
TEST(UsbBlockSizeTest, ScalesToWholePackets) {
    EXPECT_EQ(ScaledUsbBlockSize(0x80000, true, 150), 0xC0000u);
    EXPECT_EQ(ScaledUsbBlockSize(0x40000, false, 150), 0x60000u);
    EXPECT_EQ(ScaledUsbBlockSize(1000, true, 50), 1024u);
    EXPECT_EQ(ScaledUsbBlockSize(1000, false, 10), 512u);
    EXPECT_EQ(ScaledUsbBlockSize(4000, true, 10), 1024u);
}

}  // namespace
