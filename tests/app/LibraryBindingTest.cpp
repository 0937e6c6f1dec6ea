// LibraryBindingTest.cpp - binding the driver and network libraries, their fallbacks and missing files.
#include "app/LibraryBinding.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/framehub/ProgramModule.h"

namespace {

std::string Received(const std::string& libraryName) {
    void* module = LoadProgramLibrary(TEST_LIBRARY_FOLDER, libraryName);
    EXPECT_NE(module, nullptr);
    using Fn = const char* (*)();
    const auto received = reinterpret_cast<Fn>(dlsym(module, "TestDriver_Received"));
    std::string text = received ? received() : "";
    dlclose(module);
    return text;
}

}  // namespace

TEST(LibraryBinding, BindsTheDriverAndTheNetworkLibrary) {
    LibraryBinding binding;
    ZenvoycamApi zen;
    OrielnamApi oriel;
    const auto result = binding.Bind(TEST_LIBRARY_FOLDER, "testdriver.dll", "orielnam.dll", zen, oriel);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(binding.defaultAutoExposureTarget(), 321);
    EXPECT_EQ(binding.autofocusStep(), 7u);
    EXPECT_NE(zen.DllWritePtr, nullptr);
    EXPECT_NE(zen.EnumV2, nullptr);
    EXPECT_EQ(zen.deBayerV2, nullptr);  // not exported: stays null
    EXPECT_NE(Received("testdriver.dll").find("log:exe: 30004.20251116\n"), std::string::npos);

    EXPECT_TRUE(binding.networkHasPrefix());
    const void* entries[] = {(void*)oriel.Open,      (void*)oriel.PriFlag,      (void*)oriel.StartPushMode,
                             (void*)oriel.Stop,      (void*)oriel.get_Chrome,   (void*)oriel.get_Duration,
                             (void*)oriel.get_HFlip, (void*)oriel.get_Device,   (void*)oriel.get_Negative,
                             (void*)oriel.get_Para,  (void*)oriel.get_Size,     (void*)oriel.get_CapSize,
                             (void*)oriel.get_VFlip, (void*)oriel.put_Chrome,   (void*)oriel.put_VFlip,
                             (void*)oriel.put_HFlip, (void*)oriel.put_Negative, (void*)oriel.put_Para,
                             (void*)oriel.get_Pos,   (void*)oriel.Capture,      (void*)oriel.get_Codec,
                             (void*)oriel.Dfc,       (void*)oriel.Step,         (void*)oriel.get_Size_ById};
    for (const void* entry : entries)
        EXPECT_NE(entry, nullptr);
}

TEST(LibraryBinding, NegativeDefaultTargetAndZeroStepTakeTheFallbacks) {
    LibraryBinding binding;
    ZenvoycamApi zen;
    OrielnamApi oriel;
    ASSERT_TRUE(binding.Bind(TEST_LIBRARY_FOLDER, "testdriverbadae.dll", "orielnam.dll", zen, oriel).ok);
    EXPECT_EQ(binding.defaultAutoExposureTarget(), 500);
    EXPECT_EQ(binding.autofocusStep(), 5u);
}

TEST(LibraryBinding, MissingOrRefusedLibrariesAreReportedByTheirConfiguredName) {
    const struct {
        const char* driver;
        const char* network;
        const char* message;
    } cases[] = {
        {"zenvoycam.dll", "orielnam.dll", "zenvoycam.dll is missing."},
        {"../libs/testdriver.dll", "orielnam.dll", "../libs/testdriver.dll is missing."},
        {"testdriver.dll", "none.dll", "none.dll is missing."},
        {"testdriver.dll", "sub\\orielnam.dll", "sub\\orielnam.dll is missing."},
        {"/usr/lib/libc.so.6", "orielnam.dll", "/usr/lib/libc.so.6 is missing."},
    };
    for (const auto& test : cases) {
        LibraryBinding binding;
        ZenvoycamApi zen;
        OrielnamApi oriel;
        const auto result = binding.Bind(TEST_LIBRARY_FOLDER, test.driver, test.network, zen, oriel);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, test.message);
    }
}

TEST(LibraryBinding, ConfiguredNamesMapToFilesInTheProgramFolder) {
    EXPECT_EQ(SharedLibraryFileName("orielcam.dll"), "liborielcam.so");
    EXPECT_EQ(SharedLibraryFileName("Orielcam.DLL"), "libOrielcam.so");
    EXPECT_EQ(SharedLibraryFileName("cam.so"), "cam.so");
    EXPECT_EQ(SharedLibraryFileName("a/b.dll"), "");
    EXPECT_EQ(SharedLibraryFileName(".."), "");
    EXPECT_EQ(SharedLibraryFileName(""), "");
}

TEST(LibraryBinding, PrefixedEntryNamesFitTheBuffer) {
    void* module = LoadProgramLibrary(TEST_LIBRARY_FOLDER, "testdriver.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(BindPrefixedEntry(module, "EnumV2", "Testcam"), nullptr);
    EXPECT_EQ(BindPrefixedEntry(module, "EnumV2", std::string(300, 'x').c_str()), nullptr);
    dlclose(module);
}
