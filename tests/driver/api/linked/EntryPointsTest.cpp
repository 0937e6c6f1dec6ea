// EntryPointsTest.cpp - tests of the exports that need no camera: ids, lenses, options, flat fields.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ResultCodes.h"
#include "driver/include/zenvoycam.h"

namespace {

TEST(EntryPoints, IdentityAndDefaults) {
    EXPECT_STREQ(DllPrefix(), "Zenvoycam");
    EXPECT_STREQ(DllVersion(), "59.30004.20251116");
    EXPECT_EQ(std::u16string(Zenvoycam_Version()), u"59.30004.20251116");
    EXPECT_EQ(std::u16string(DllCamName()), u"ZenvoyCam");
    EXPECT_EQ(std::u16string(DllMmgrName()), u"ZenvoyCam");
    EXPECT_EQ(std::u16string(DllCompany()), u"Zenvoy");
    EXPECT_EQ(DllAfStep(), 5u);

    int32_t time = 0;
    uint16_t gain = 0;
    // Each output is optional and filled on its own: the calls below pass null for one and then
    // for both, and still answer 0.
    EXPECT_EQ(DllGetDefAE(&time, &gain), 0);
    EXPECT_EQ(time, 350000);
    EXPECT_EQ(gain, 500);
    // Reset so that the 500 below can only come from the second call.
    gain = 0;
    EXPECT_EQ(DllGetDefAE(nullptr, &gain), 0);
    EXPECT_EQ(gain, 500);
    EXPECT_EQ(DllGetDefAE(nullptr, nullptr), 0);
}

TEST(EntryPoints, TransportsThisLibraryLacksAnswerNotImplemented) {
    char buffer[49] = {};
    EXPECT_EQ(DllGigeReadId(nullptr, "ip", 49, buffer), kNotImpl);
    EXPECT_EQ(DllGigeWriteId(nullptr, "ip", 49, buffer), kNotImpl);
    EXPECT_EQ(DllGigeEnable(nullptr, nullptr), kNotImpl);
    EXPECT_EQ(DllInitCti("x"), kNotImpl);
    EXPECT_EQ(DllInitPci(nullptr, nullptr), kNotImpl);
    EXPECT_EQ(Zenvoycam_GigeEnable(nullptr, nullptr), kNotImpl);
    EXPECT_EQ(Zenvoycam_GigeEnableV2(nullptr, nullptr), kNotImpl);
    EXPECT_EQ(Zenvoycam_PciEnable(nullptr, nullptr), kNotImpl);
    EXPECT_EQ(Zenvoycam_CtiEnable(nullptr, nullptr), kNotImpl);
}

// The accepted paths show that the keywords and hex digits may be in either case. Refused are a
// product number of zero, a path that ends right after the product digits, and a short id that is
// no device path.
TEST(EntryPoints, ParsesVendorAndProductFromDevicePaths) {
    const struct {
        const char16_t* path;
        int32_t ok;
        uint16_t vid, pid;
    } cases[] = {
        {u"\\\\?\\usb#vid_0547&pid_14c8#sim:sim-1", 1, 0x0547, 0x14C8},
        {u"\\\\?\\USB#VID_04B4&PID_00E1#5&1", 1, 0x04B4, 0x00E1},
        {u"\\\\?\\usb#vid_0547&pid_0000#x", 0, 0, 0},
        {u"\\\\?\\usb#VID_0547&PID_14c8", 0, 0, 0},
        {u"0-14c8", 0, 0, 0},
    };
    for (const auto& c : cases) {
        uint16_t vid = 0, pid = 0;
        EXPECT_EQ(DllParseToPidVid(c.path, &vid, &pid), c.ok);
        // The outputs are compared only after success; their content after a refusal is left open.
        if (c.ok) {
            EXPECT_EQ(vid, c.vid);
            EXPECT_EQ(pid, c.pid);
        }
    }
}

// An id without a lens gives null rather than an empty text, so callers must test the pointer
// before using the name.
TEST(EntryPoints, LensNamesByTheIdTheLensReports) {
    EXPECT_EQ(DllLensName(0), nullptr);
    EXPECT_EQ(DllLensName(1), nullptr);
    ASSERT_NE(DllLensName(241), nullptr);
    EXPECT_GT(std::strlen(DllLensName(241)), 0u);
}

// The process-wide options: stored and read back, yet every write answers E_INVALIDARG.
TEST(EntryPoints, ProcessWideOptionsWithoutAHandle) {
    // With a null handle Zenvoycam_get_Option also answers kInvalidArg while it fills in the
    // value. The result code therefore cannot tell success from refusal, and the value read back
    // is the real check throughout this test.
    int32_t value = 0;
    EXPECT_EQ(Zenvoycam_get_Option(nullptr, ZENVOYCAM_OPTION_TEC_FAN, &value), kInvalidArg);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(Zenvoycam_get_Option(nullptr, ZENVOYCAM_OPTION_TEC_FAN, nullptr), kPointer);

    // Names and option numbers reach the same setting: 250 is written by name here and read by
    // number further down.
    EXPECT_EQ(DllWritePtr(nullptr, "maxgamma", 250, nullptr), kInvalidArg);
    EXPECT_EQ(DllReadPtr(nullptr, "maxgamma", 0, &value), 0);
    EXPECT_EQ(value, 250);
    // 401 and 179 are both refused, and the value stays at 250. 180 is then accepted, so it is the
    // lowest permitted value. Nothing restores the setting, which stays at 180 after this test.
    EXPECT_EQ(DllWritePtr(nullptr, "maxgamma", 401, nullptr), kInvalidArg);
    EXPECT_EQ(Zenvoycam_put_Option(nullptr, ZENVOYCAM_OPTION_MAX_GAMMA, 179), kInvalidArg);
    EXPECT_EQ(Zenvoycam_get_Option(nullptr, ZENVOYCAM_OPTION_MAX_GAMMA, &value), kInvalidArg);
    EXPECT_EQ(value, 250);
    EXPECT_EQ(Zenvoycam_put_Option(nullptr, ZENVOYCAM_OPTION_MAX_GAMMA, 180), kInvalidArg);
    EXPECT_EQ(DllReadPtr(nullptr, "maxgamma", 0, &value), 0);
    EXPECT_EQ(value, 180);

    // Names must match exactly: with the trailing space nothing is stored and the fan option stays
    // at 1.
    EXPECT_EQ(DllWritePtr(nullptr, "tecfan ", 0, nullptr), kInvalidArg);
    EXPECT_EQ(Zenvoycam_get_Option(nullptr, ZENVOYCAM_OPTION_TEC_FAN, &value), kInvalidArg);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(DllWritePtr(nullptr, "tecfan", 0, nullptr), kInvalidArg);
    EXPECT_EQ(Zenvoycam_get_Option(nullptr, ZENVOYCAM_OPTION_TEC_FAN, &value), kInvalidArg);
    EXPECT_EQ(value, 0);
    // Values other than 0 are not kept as written: 7 reads back as 1.
    EXPECT_EQ(Zenvoycam_put_Option(nullptr, ZENVOYCAM_OPTION_TEC_FAN, 7), kInvalidArg);
    EXPECT_EQ(Zenvoycam_get_Option(nullptr, ZENVOYCAM_OPTION_TEC_FAN, &value), kInvalidArg);
    EXPECT_EQ(value, 1);

    EXPECT_EQ(Zenvoycam_put_Option(nullptr, ZENVOYCAM_OPTION_MIN_TECTARGET, -200), kInvalidArg);
    EXPECT_EQ(DllReadPtr(nullptr, "mintectarget", 0, &value), 0);
    EXPECT_EQ(value, -200);
    EXPECT_EQ(DllWritePtr(nullptr, "mintectarget", -2733, nullptr), kInvalidArg);
    EXPECT_EQ(Zenvoycam_put_Option(nullptr, ZENVOYCAM_OPTION_MAX_TECTARGET, 400), kInvalidArg);
    EXPECT_EQ(Zenvoycam_get_Option(nullptr, ZENVOYCAM_OPTION_MAX_TECTARGET, &value), kInvalidArg);
    EXPECT_EQ(value, 400);
    EXPECT_EQ(Zenvoycam_put_Option(nullptr, ZENVOYCAM_OPTION_MAX_TECTARGET, -2733), kInvalidArg);

    // 9 is a marker: an unknown option number must leave the output untouched.
    value = 9;
    EXPECT_EQ(Zenvoycam_get_Option(nullptr, 0x1000, &value), kInvalidArg);
    EXPECT_EQ(value, 9);
    EXPECT_EQ(DllReadPtr(nullptr, "maxdefectsize", 0, &value), 0);
    EXPECT_EQ(value, 0x400000);
    EXPECT_EQ(DllReadPtr(nullptr, "maxdefectpixel", 0, &value), 0);
    EXPECT_EQ(value, 0xFFFFF);
    // The fan option can be written by name but not read by name; reading it takes
    // Zenvoycam_get_Option.
    EXPECT_EQ(DllReadPtr(nullptr, "tecfan", 0, &value), kInvalidArg);
    EXPECT_EQ(DllReadPtr(nullptr, nullptr, 0, &value), kPointer);
    EXPECT_EQ(DllReadPtr(nullptr, "maxgamma", 0, nullptr), kPointer);
    EXPECT_EQ(DllWritePtr(nullptr, nullptr, 0, nullptr), kPointer);
}

// The gains are integers, so the way back is not exact and the results are compared within a
// tolerance. The second call uses the gains of the first, hence the asserts.
TEST(EntryPoints, TemperatureAndTintRoundTripThroughGains) {
    int32_t gain[3] = {};
    ASSERT_EQ(Zenvoycam_TempTint2Gain(5000, 1200, gain), 0);
    int32_t temperature = 0, tint = 0;
    ASSERT_EQ(Zenvoycam_Gain2TempTint(gain, &temperature, &tint), 0);
    EXPECT_NEAR(temperature, 5000, 50);
    EXPECT_NEAR(tint, 1200, 20);
    EXPECT_EQ(Zenvoycam_TempTint2Gain(5000, 1200, nullptr), kPointer);
    EXPECT_EQ(Zenvoycam_Gain2TempTint(gain, nullptr, &tint), kPointer);
}

TEST(EntryPoints, FocusMeasureOfAnImage) {
    // An even image has no contrast, so its measure is exactly 0.
    const std::vector<uint8_t> grey(20 * 10, 77);
    EXPECT_EQ(Zenvoycam_calc_ClarityFactor(grey.data(), 8, 20, 10), 0.0);
    EXPECT_EQ(Zenvoycam_calc_ClarityFactorV2(grey.data(), 8, 20, 10, 0, 0, 20, 10), 0.0);
    // Errors come back as -1.0, which keeps them apart from the valid 0.0 of a flat image.
    EXPECT_EQ(Zenvoycam_calc_ClarityFactor(nullptr, 8, 20, 10), -1.0);
    // The region starts at column 19 and is 2 wide, so it would end at 21 in an image only 20
    // wide.
    EXPECT_EQ(Zenvoycam_calc_ClarityFactorV2(grey.data(), 8, 20, 10, 19, 0, 2, 2), -1.0);
}

// Setting mode 1 is accepted with 0, and so is a null output on reading. The variable starts at 3
// so that the 0 read back must come from the call.
TEST(EntryPoints, ProcessModeIsFixed) {
    int32_t mode = 3;
    EXPECT_EQ(Zenvoycam_get_ProcessMode(nullptr, &mode), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(Zenvoycam_get_ProcessMode(nullptr, nullptr), 0);
    EXPECT_EQ(Zenvoycam_put_ProcessMode(nullptr, 1), 0);
}

// Reads a flat-field file back: its gains after the 25-byte head, or nothing when it is not 25 + 4 per pixel.
std::vector<uint32_t> ReadFlatFieldGains(const std::filesystem::path& path, size_t pixels) {
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration. A file that cannot be opened yields no bytes and so fails the size check.
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() != 25 + 4 * pixels) return {};
    std::vector<uint32_t> gains(pixels);
    // Copied bytewise because offset 25 is not aligned for a 32-bit value.
    std::memcpy(gains.data(), bytes.data() + 25, 4 * pixels);
    return gains;
}

// A flat field from frames without a camera: each colour class of the Bayer cell is evened out on its own
// mean, a pixel that saw no light gets the capped gain, and frames without light or missing arguments
// write no file.
TEST(EntryPoints, FlatFieldFileFromFrames) {
    const std::filesystem::path path = std::filesystem::path(TEST_BINARY_DIR) / "flat_field.ffc";
    // A file left by an earlier run must not pass for the result of this one.
    std::filesystem::remove(path);
    // 4 x 2 RGGB, red and green sites alternating in row 0, green and blue in row 1.
    const uint8_t first[8] = {100, 200, 50, 100, 100, 50, 100, 150};
    const uint8_t second[8] = {100, 200, 250, 100, 100, 50, 200, 150};
    const void* frames[2] = {first, second};
    // The format code holds the letters R, G, G, B from its lowest byte up, matching the cell
    // layout above.
    ASSERT_EQ(Zenvoycam_FfcFile(frames, 2, 4, 2, 0x42474752, 8, path.string().c_str()), 0);
    const std::vector<uint32_t> gains = ReadFlatFieldGains(path, 8);
    ASSERT_EQ(gains.size(), 8u);
    // Sums: red 200 and 300 (mean 250), greens 400, 200, 200, 300 (mean 275), blues 100 and 300 (mean 200).
    const std::vector<uint32_t> expected = {5120, 2816, 3413, 5632, 5632, 8192, 3754, 2730};
    // A gain is the class mean divided by the pixel's sum, times 4096, with the fraction cut off.
    // The first red pixel gives 250 / 200 * 4096 = 5120; the third green gives 275 / 300 * 4096 =
    // 3754.67, stored as 3754.
    EXPECT_EQ(gains, expected);

    // Format 0 treats all pixels as one class, here with mean 4000 / 4 = 1000. The lit pixel gets
    // 1000 / 4000 * 4096 = 1024, and the dark ones, which would divide by zero, get the cap.
    const uint16_t dark[4] = {0, 0, 0, 4000};
    const void* mono[1] = {dark};
    ASSERT_EQ(Zenvoycam_FfcFile(mono, 1, 2, 2, 0, 12, path.string().c_str()), 0);
    const std::vector<uint32_t> capped = ReadFlatFieldGains(path, 4);
    ASSERT_EQ(capped.size(), 4u);
    EXPECT_EQ(capped[0], 1048575u) << "0xFFFFFFFF >> 12";
    EXPECT_EQ(capped[3], 1024u);

    // Removed again so that the check for a missing file below covers every refused call in
    // between.
    std::filesystem::remove(path);
    const uint8_t black[8] = {};
    const void* unlit[1] = {black};
    EXPECT_EQ(Zenvoycam_FfcFile(unlit, 1, 4, 2, 0x42474752, 8, path.string().c_str()), kInvalidArg);
    EXPECT_EQ(Zenvoycam_FfcFile(frames, 0, 4, 2, 0x42474752, 8, path.string().c_str()), kInvalidArg);
    EXPECT_EQ(Zenvoycam_FfcFile(frames, 2, 4, 2, 0x42474752, 8, nullptr), kInvalidArg);
    const void* missing[2] = {first, nullptr};
    EXPECT_EQ(Zenvoycam_FfcFile(missing, 2, 4, 2, 0x42474752, 8, path.string().c_str()), kInvalidArg);
    EXPECT_FALSE(std::filesystem::exists(path));
    // A path that cannot be written gives the same code as a bad argument.
    EXPECT_EQ(Zenvoycam_FfcFile(frames, 2, 4, 2, 0x42474752, 8, "/nonexistent-folder/x.ffc"), kInvalidArg);
}

}  // namespace
