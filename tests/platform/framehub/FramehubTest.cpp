// FramehubTest.cpp - tests of the capture engine's set-up, enumeration and markers, and the network library.
#include "platform/framehub/Framehub.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/orielnam/Orielnam.h"
#include "platform/orielnam/OrielnamParams.h"
#include "platform/orielnam/SimNetCamera.h"

namespace {

// The record borrows both strings rather than copying them, so the arrays behind them must outlive
// it; fields not set here are zero.
CaptureEngineInit Record(char16_t* company, const char16_t* driver) {
    CaptureEngineInit r{};
    r.company = company;
    r.application = u"Vireon";
    r.driverLibrary = driver;
    r.msgDeviceList = 1164;
    return r;
}

}  // namespace

TEST(Framehub, InitOnceKeepsItsOwnCopyOfTheRecord) {
    char16_t company[] = u"Calvexa";
    const CaptureEngineInit record = Record(company, u"none.dll");
    EXPECT_EQ(framehub_init(nullptr), -1);
    ASSERT_EQ(framehub_init(&record), 0);
    EXPECT_EQ(framehub_init(&record), -1);
    // Changing the caller's array after init tells a copy from a kept pointer: a shared buffer
    // would read Xalvexa below.
    company[0] = u'X';
    const CaptureEngineInit* kept = framehub_record();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(std::u16string(kept->company), u"Calvexa");
    EXPECT_EQ(kept->msgDeviceList, 1164u);
    framehub_fini();
    EXPECT_EQ(framehub_record(), nullptr);
    // Ending an engine that has already ended must be harmless.
    framehub_fini();
}

TEST(Framehub, EnumerationNeedsARunningEngineAndAUsableDriver) {
    EXPECT_EQ(framehub_enum_device(), nullptr);
    framehub_free_dsvi(nullptr);
    // Each driver name must yield null, not an empty list. The simulated devices stay switched off
    // here, since with them on the same none.dll gives a list in FramehubUvcDevices.
    for (const char16_t* driver : {u"none.dll", u"../libzenvoycam.so", u""}) {
        char16_t company[] = u"Calvexa";
        const CaptureEngineInit record = Record(company, driver);
        ASSERT_EQ(framehub_init(&record), 0);
        EXPECT_EQ(framehub_enum_device(), nullptr);
        framehub_fini();
    }
}

TEST(Framehub, MarkerSupportStartsAndEnds) {
    EXPECT_FALSE(marker_running());
    EXPECT_EQ(marker_init(kCaptureRootCurrentUser, u"Calvexa", u"Vireon"), 0);
    EXPECT_TRUE(marker_running());
    marker_fini();
    EXPECT_FALSE(marker_running());
}

TEST(Orielnam, ReachesNoNetworkCameraAndKeepsItsPrivateFlags) {
    EXPECT_STREQ(DllPrefix(), "Orielnam");
    EXPECT_EQ(Orielnam_Open("rtsp://camera"), nullptr);
    int32_t value = 0;
    EXPECT_LT(Orielnam_get_Duration(nullptr, &value), 0);
    EXPECT_LT(Orielnam_StartPushMode(nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(Orielnam_get_Device(nullptr, nullptr), nullptr);
    // The first argument gives the bits and the second says which of them to change; the flags
    // carry over from call to call. They go from 1 to 0x21, and clearing bit 0 then leaves 0x20.
    EXPECT_EQ(Orielnam_PriFlag(1, 1) & 1u, 1u);
    EXPECT_EQ(Orielnam_PriFlag(0x20, 0x20) & 0x21u, 0x21u);
    EXPECT_EQ(Orielnam_PriFlag(0, 1) & 0x21u, 0x20u);
}

TEST(Orielnam, TheSimulatedCameraListsItsCodecsAndStreamsTheOneIndexed) {
    setenv("ORIELNAM_SIM", "1", 1);
    OrielnamHandle camera = Orielnam_Open(kSimNetCameraId);
    ASSERT_NE(camera, nullptr);
    std::vector<uint8_t> record(1672);
    ASSERT_NE(Orielnam_get_Device(record.data(), camera), nullptr);
    int32_t codes[65] = {};
    ASSERT_EQ(Orielnam_get_Codec(record.data(), codes), 3);
    // The code is packed with its first letter in the lowest byte, so H264 is 0x34363248.
    EXPECT_EQ(static_cast<uint32_t>(codes[0]), 'H' | '2' << 8 | '6' << 16 | uint32_t{'4'} << 24);
    EXPECT_EQ(static_cast<uint32_t>(codes[2]), 'M' | 'J' << 8 | 'P' << 16 | uint32_t{'G'} << 24);
    EXPECT_EQ(Orielnam_get_Codec(nullptr, codes), 0);
    EXPECT_EQ(Orielnam_get_Codec(record.data(), nullptr), 0);
    int32_t index = -1;
    EXPECT_EQ(Orielnam_put_Para(camera, kNetParaCodec, 2), 0);
    EXPECT_EQ(Orielnam_get_Para(camera, kNetParaCodec, &index), 0);
    EXPECT_EQ(index, 2);
    // Three codecs give indexes 0 to 2, so 3 is one past the end.
    EXPECT_LT(Orielnam_put_Para(camera, kNetParaCodec, 3), 0);
    // A record that claims more codes than the list holds gives the list's worth and no more.
    const uint32_t claimed = 1000;
    std::memcpy(record.data() + kSimNetCodecCountOffset, &claimed, sizeof claimed);
    // The array has 65 places for a list of at most 64, so the last is a sentinel: a copy that
    // trusted the claimed 1000 would overwrite it.
    codes[64] = 12345;
    EXPECT_EQ(Orielnam_get_Codec(record.data(), codes), 64);
    EXPECT_EQ(codes[64], 12345);
    Orielnam_Close(camera);
    unsetenv("ORIELNAM_SIM");
}
