// RealDriverBindingTest.cpp - the shipped driver bound as start-up binds it, from a folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/LibraryBinding.h"
#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// The driver the program ships, bound the way start-up binds it: from a folder of its own, so that its log
// beside it starts empty and this copy starts up afresh.
TEST(RealDriverBinding, DefaultsAndTheBuildLineComeFromTheDriver) {
    TestFolder folder("realdriver");
    fs::copy_file(ZENVOYCAM_LIBRARY, folder / "libzenvoycam.so");
    fs::copy_file(fs::path(TEST_LIBRARY_FOLDER) / "liborielnam.so", folder / "liborielnam.so");
    WriteAll(folder / "libzenvoycam.log", "");

    LibraryBinding binding;
    ZenvoycamApi zen;
    OrielnamApi oriel;
    const auto result = binding.Bind(folder.path().string(), "zenvoycam.dll", "orielnam.dll", zen, oriel);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(binding.driverHasPrefix());
    EXPECT_EQ(binding.defaultAutoExposureTarget(), 500);
    EXPECT_EQ(binding.autofocusStep(), 5u);
    for (const void* entry :
         {(const void*)zen.DllputPrivateFlag, (const void*)zen.DllgetPrivateFlag,
          (const void*)zen.DllGetDefAE, (const void*)zen.DllWritePtr, (const void*)zen.DllLensName,
          (const void*)zen.DllGigeReadId, (const void*)zen.DllGigeWriteId, (const void*)zen.EnumV2,
          (const void*)zen.Open, (const void*)zen.deBayerV2, (const void*)zen.write_UART,
          (const void*)zen.read_UART, (const void*)zen.DllAwbOnce})
        EXPECT_NE(entry, nullptr);

    // The driver's own default limits, and its stand-in answer for the network settings it lacks.
    int32_t time = 0;
    uint16_t gain = 0;
    EXPECT_EQ(zen.DllGetDefAE(&time, &gain), 0);
    EXPECT_EQ(gain, 500);
    char settings[49] = {};
    EXPECT_EQ(zen.DllGigeReadId(nullptr, "ip", 49, settings), static_cast<int32_t>(0x80004001));

    const std::string log = ReadAll(folder / "libzenvoycam.log");
    EXPECT_EQ(Occurrences(log, "]exe: 30004.20251116\r\n"), 1u) << log;
}

}  // namespace
