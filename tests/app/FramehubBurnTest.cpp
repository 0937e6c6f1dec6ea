// A capture grabbed from a live video carries the marker the engine draws over it unless the user asked for
// the bare picture; the pipette's pixel reading of the same point does not.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "WxTestApp.h"
#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/FramehubCapture.h"
#include "platform/framehub/FramehubMarkers.h"
#include "platform/framehub/FramehubSamples.h"
#include "platform/picfile/DibLayout.h"

namespace {

class FramehubBurnedCapture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()) << "needs an X display"; }
    void SetUp() override {
        setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
        ResetSimulatedEngineDevices();
        CaptureEngineInit record{};
        record.company = u"Calvexa";
        record.application = u"Vireon";
        record.driverLibrary = u"none.dll";
        ASSERT_EQ(framehub_init(&record), 0);
        const FramehubSource source{u"engine:fbs", u"engine", 3, 1, nullptr};
        handle_ = framehub_device(nullptr, nullptr, 0, &source);
        ASSERT_NE(handle_, nullptr);
        ASSERT_EQ(framehub_start(handle_, 0, 0, 0), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        FramehubInfo info{};
        while (framehub_info(handle_, &info) && info.framesReceived < 2 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GE(info.framesReceived, 2u);
    }
    void TearDown() override {
        framehub_free(handle_);
        framehub_fini();
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
    }
    // The colour of pixel (x, y) of a grab in the format.
    std::vector<uint8_t> Grab(int format) {
        const size_t size = framehub_grab_size(640, 480, format);
        std::vector<uint8_t> dib(size);
        EXPECT_EQ(framehub_grab(handle_, dib.data(), size, 640, 480, nullptr, format, 0, 0, 0, 0, 0), 0);
        return dib;
    }
    static const uint8_t* Pixel(const std::vector<uint8_t>& dib, int x, int y) {
        const BitmapInfoHeader& h = *DibHeader(dib.data());
        return DibPixels(dib.data()) + DibStride(h) * size_t(int(DibHeight(h)) - 1 - y) + size_t(x) * 3;
    }
    FramehubHandle handle_ = nullptr;
};

}  // namespace

TEST_F(FramehubBurnedCapture, GrabsCarryTheMarkerButThePixelReadingDoesNot) {
    // A pure blue cross over the whole picture, through its centre (320, 240).
    MarkerGeometry cross{};
    cross.type = 1;
    cross.colour = 0xFF0000;
    cross.size1 = cross.size2 = 100;
    framehub_put_markergeo(handle_, &cross);
    const std::vector<uint8_t> rgb = Grab(kFramehubRgb24);
    bool blue = false;
    for (int x = 319; x <= 321; ++x) {
        const uint8_t* p = Pixel(rgb, x, 100);
        blue = blue || (p[0] == 255 && p[1] == 0 && p[2] == 0);
    }
    EXPECT_TRUE(blue);
    // Off the cross the scene's warm grey stays, and the reading on the cross gives the scene too.
    const uint8_t* scene = Pixel(rgb, 100, 100);
    EXPECT_LT(scene[0], 200);
    uint16_t sample[3] = {};
    ASSERT_EQ(framehub_get_pt(handle_, 320, 100, sample), 0);
    EXPECT_EQ(sample[0], scene[2]);
    EXPECT_EQ(sample[1], scene[1]);
    EXPECT_EQ(sample[2], scene[0]);
    EXPECT_LT(framehub_get_pt(handle_, 640, 0, sample), 0);
    EXPECT_LT(framehub_get_pt(handle_, 0, -1, sample), 0);
    // Without "Capture with Marker and Watermark" the grab is the bare picture.
    ASSERT_EQ(marker_get_captureafter(), 1);
    marker_set_captureafter(0);
    const std::vector<uint8_t> bare = Grab(kFramehubRgb24);
    marker_set_captureafter(1);
    for (int x = 319; x <= 321; ++x)
        EXPECT_LT(Pixel(bare, x, 100)[0], 200) << x;
    framehub_forget_markers(handle_);
}

TEST_F(FramehubBurnedCapture, ProfilePointsAreSampledFromTheLatestFrame) {
    const int32_t points[] = {100, 100, 101, 100, 639, 479, 640, 0, -1, 3};
    uint16_t samples[3 * 5] = {};
    uint16_t fullScale = 0;
    void* slot = nullptr;
    ASSERT_EQ(framehub_get_pixel(handle_, points, 5, samples, &fullScale, &slot), 3);
    EXPECT_EQ(fullScale, 255);
    EXPECT_EQ(slot, nullptr);
    uint16_t one[3] = {};
    ASSERT_EQ(framehub_get_pt(handle_, 639, 479, one), 0);
    EXPECT_EQ(samples[6], one[0]);
    EXPECT_EQ(samples[7], one[1]);
    EXPECT_EQ(samples[8], one[2]);
    EXPECT_LT(framehub_get_pixel(nullptr, points, 5, samples, &fullScale, nullptr), 0);
}
