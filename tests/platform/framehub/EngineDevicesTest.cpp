// The engine's simulated fbs, his and sam devices: listed only when switched on, the family calls
// refuse other families and bad values, their frames follow exposure and white balance, and their
// region of interest, mirrors, negative and grey video shape the frames; a sam device streams in a choice
// of formats, and the sam and newer his devices drive a lamp.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/FramehubSizes.h"
#include "platform/framehub/LiveSession.h"

namespace {

constexpr int32_t kTestNotImpl = static_cast<int32_t>(0x80004001);
constexpr int32_t kTestInvalidArg = static_cast<int32_t>(0x80070057);

// The camera event bits the engine posted (message 2138), from its thread.
std::mutex engineEventsLock;
std::vector<intptr_t> engineEvents;

void RecordEngineEvent(void*, uint32_t message, intptr_t wParam, intptr_t) {
    std::lock_guard lock(engineEventsLock);
    if (message == 2138) engineEvents.push_back(wParam);
}

size_t EngineEventCount() {
    std::lock_guard lock(engineEventsLock);
    return engineEvents.size();
}

class FramehubEngineDevices : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
        ResetSimulatedEngineDevices();
        CaptureEngineInit record{};
        record.company = u"Calvexa";
        record.application = u"Vireon";
        record.driverLibrary = u"none.dll";
        record.msgFrameEvent = 2124;
        record.msgCameraParameter = 2138;
        ASSERT_EQ(framehub_init(&record), 0);
        framehub_put_post(&RecordEngineEvent);
    }
    void TearDown() override {
        for (FramehubHandle h : handles_)
            framehub_free(h);
        framehub_put_post(nullptr);
        framehub_fini();
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
    }
    FramehubHandle Open(const char16_t* id, int family) {
        const FramehubSource source{id, u"engine", 3, family, nullptr};
        FramehubHandle h = framehub_device(nullptr, nullptr, 0, &source);
        if (h) handles_.push_back(h);
        return h;
    }
    // Channel means (red, green, blue) of the latest frame outside the moving mark's band.
    static std::array<double, 3> Means(FramehubHandle h) {
        std::array<double, 3> means{};
        h->ReadLatestFrame([&](const LiveFrame& f) {
            const uint8_t* px = f.pixels.data() + static_cast<size_t>(f.stride) * 10 + 30;
            means = {double(px[2]), double(px[1]), double(px[0])};
        });
        return means;
    }
    static bool WaitFrames(FramehubHandle h, uint64_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        FramehubInfo info{};
        while (framehub_info(h, &info) && info.framesReceived < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    std::vector<FramehubHandle> handles_;
};

}  // namespace

TEST_F(FramehubEngineDevices, ListedAfterTheOtherCamerasOnlyWhenSwitchedOn) {
    FramehubDevice* devices = framehub_enum_device();
    ASSERT_NE(devices, nullptr);
    int listed = 0;
    for (FramehubDevice* d = devices; d->id; ++d, ++listed)
        EXPECT_EQ(d->kind, 3);
    // The four families, the his 40 camera and the his 80 camera with a lens, then the simulated UVC camera.
    EXPECT_EQ(listed, 7);
    EXPECT_EQ(std::u16string(devices[1].id), u"engine:his5");
    EXPECT_EQ(devices[1].family, 2);
    EXPECT_EQ(devices[3].family, 3);
    framehub_free_dsvi(devices);
    unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
    EXPECT_EQ(framehub_enum_device(), nullptr);
    EXPECT_EQ(Open(u"engine:sam", 3), nullptr);
}

TEST_F(FramehubEngineDevices, FamilyCallsReachOnlyTheirFamilyAndRefuseBadValues) {
    FramehubHandle his = Open(u"engine:his5", 2);
    ASSERT_NE(his, nullptr);
    int32_t value = 0, low = 0, high = 0, def = 0;
    EXPECT_EQ(framehub_get_his(his, 20, &value), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(framehub_put_his(his, 20, 12), kTestInvalidArg);  // the version is read-only
    EXPECT_EQ(framehub_put_his(his, 14, 25 * 256 + 40), 0);
    EXPECT_EQ(framehub_get_his(his, 14, &value), 0);
    EXPECT_EQ(value, 6440);
    EXPECT_EQ(framehub_put_his(his, 14, 25 * 256 + 200), kTestInvalidArg);  // red beyond its byte range
    EXPECT_EQ(framehub_range_his(his, 17, &low, &high, &def), 0);
    EXPECT_LT(low, high);
    EXPECT_EQ(framehub_get_his(his, 28, &value), kTestInvalidArg);  // only from version 10 on
    EXPECT_EQ(framehub_get_sam(his, 6, &value), kTestNotImpl);
    EXPECT_EQ(framehub_put_fbs(his, 12, 5), kTestNotImpl);
    EXPECT_EQ(framehub_get_his(nullptr, 20, &value), kTestNotImpl);
    auto* amp = static_cast<IVideoProcAmp*>(framehub_get_interface(his, kIidVideoProcAmp));
    ASSERT_NE(amp, nullptr);
    EXPECT_EQ(amp->put_Gain(101, 2), kTestInvalidArg);
    EXPECT_EQ(framehub_get_interface(his, "{00000000-0000-0000-0000-000000000000}"), nullptr);
    FramehubHandle fbs = Open(u"engine:fbs", 1);
    ASSERT_NE(fbs, nullptr);
    EXPECT_EQ(framehub_put_fbs(fbs, 12, 1000), kTestInvalidArg);
    EXPECT_EQ(framehub_range_his(fbs, 17, &low, &high, &def), kTestNotImpl);
    int w = 0, h = 0;
    EXPECT_TRUE(framehub_video_size(fbs, &w, &h));
    EXPECT_EQ(w, EngineDevice::kWidth);
}

TEST_F(FramehubEngineDevices, FramesFollowExposureAndTheAutomaticWhiteBalance) {
    FramehubHandle sam = Open(u"engine:sam", 3);
    ASSERT_NE(sam, nullptr);
    ASSERT_EQ(framehub_put_sam(sam, 13, 0), 0);  // manual: the warm light shows
    ASSERT_EQ(framehub_start(sam, 0, 0, 0), 0);
    ASSERT_TRUE(WaitFrames(sam, 2));
    const auto warm = Means(sam);
    EXPECT_GT(warm[0], warm[2] * 1.4);
    EXPECT_EQ(EngineEventCount(), 0u);
    ASSERT_EQ(framehub_put_sam(sam, 6, 20000), 0);
    ASSERT_EQ(framehub_put_sam(sam, 13, 1), 0);
    FramehubInfo info{};
    framehub_info(sam, &info);
    ASSERT_TRUE(WaitFrames(sam, info.framesReceived + 2));
    const auto balanced = Means(sam);
    EXPECT_NEAR(balanced[1], warm[1] * 2, 2);
    EXPECT_NEAR(balanced[0], balanced[1], balanced[1] * 0.03);
    EXPECT_NEAR(balanced[2], balanced[1], balanced[1] * 0.03);
    int32_t red = 0;
    EXPECT_EQ(framehub_get_sam(sam, 18, &red), 0);
    EXPECT_LT(red, 128);
    // The balance changed the gains once, which the engine reported with event bit 1.
    std::lock_guard lock(engineEventsLock);
    EXPECT_EQ(engineEvents, std::vector<intptr_t>{1});
}

// Counts of the histogram callback: how many calls, and the pixels the last luminance histogram held.
struct SamHistogramCalls {
    std::atomic<int> calls{0};
    std::atomic<uint64_t> pixels{0};
};

TEST_F(FramehubEngineDevices, SamLevelRangeStretchesTheFramesAndItsHistogramsReachTheCallback) {
    FramehubHandle sam = Open(u"engine:sam", 3);
    ASSERT_NE(sam, nullptr);
    ASSERT_EQ(framehub_put_sam(sam, 13, 0), 0);  // manual white balance: a steady picture
    SamHistogramCalls seen;
    ASSERT_EQ(framehub_hist_sam(
                  sam,
                  [](const uint32_t* histograms[4], void* context) {
                      uint64_t pixels = 0;
                      for (int i = 0; i < 256; ++i)
                          pixels += histograms[0][i];
                      auto* calls = static_cast<SamHistogramCalls*>(context);
                      calls->pixels = pixels;
                      ++calls->calls;
                  },
                  &seen),
              0);
    ASSERT_EQ(framehub_start(sam, 0, 0, 0), 0);
    ASSERT_TRUE(WaitFrames(sam, 2));
    EXPECT_GT(seen.calls.load(), 0);
    EXPECT_EQ(seen.pixels.load(), uint64_t(EngineDevice::kWidth) * EngineDevice::kHeight);
    const auto full = Means(sam);

    // Blue, green and red stretched from 0..127 onto the full range; the luminance byte stays full.
    ASSERT_EQ(framehub_put_sam(sam, kSamLevelHigh, int32_t(0xFF7F7F7Fu)), 0);
    FramehubInfo info{};
    framehub_info(sam, &info);
    ASSERT_TRUE(WaitFrames(sam, info.framesReceived + 2));
    const auto stretched = Means(sam);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(stretched[size_t(c)], std::min(255.0, double(int(full[size_t(c)]) * 255 / 127))) << c;

    // One automatic level: a range from the last frame, and the request still reads 1.
    ASSERT_EQ(framehub_put_sam(sam, kSamAutoLevel, 0), 0);
    int32_t once = 0, high = -1;
    EXPECT_EQ(framehub_get_sam(sam, kSamAutoLevel, &once), 0);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(framehub_get_sam(sam, kSamLevelHigh, &high), 0);
    EXPECT_NE(uint32_t(high) & 0xFFFFFFu, 0x7F7F7Fu);

    // Removed, the callback is called no more.
    ASSERT_EQ(framehub_hist_sam(sam, nullptr, nullptr), 0);
    const int calls = seen.calls.load();
    framehub_info(sam, &info);
    ASSERT_TRUE(WaitFrames(sam, info.framesReceived + 2));
    EXPECT_EQ(seen.calls.load(), calls);
    EXPECT_EQ(framehub_hist_sam(Open(u"engine:his5", 2), nullptr, nullptr), kTestNotImpl);
}

TEST_F(FramehubEngineDevices, RegionMirrorsAndNegativeShapeTheFrames) {
    FramehubHandle his = Open(u"engine:his5", 2);
    ASSERT_NE(his, nullptr);
    ASSERT_EQ(framehub_put_his(his, 16, 0), 0);  // manual white balance: frames of one number agree
    EngineDevice* device = his->Engine();
    ASSERT_NE(device, nullptr);
    constexpr uint32_t kFrameNumber = 3;  // puts the dark mark inside the region below
    std::vector<uint8_t> plain, again, shaped;
    EngineSize full{}, size{};
    device->Render(plain, kFrameNumber, &full);
    device->Render(again, kFrameNumber, &size);
    ASSERT_EQ(plain, again);

    // A region outside the frame is refused and changes nothing; a fitting one is what the frames show.
    int32_t x = -1, y = -1, w = -1, h = -1;
    EXPECT_EQ(framehub_put_roi(his, 400, 0, 320, 240), kTestInvalidArg);
    EXPECT_EQ(framehub_put_roi(his, -2, 0, 320, 240), kTestInvalidArg);
    EXPECT_EQ(framehub_put_roi(his, 16, 120, 0, 240), kTestInvalidArg);
    ASSERT_EQ(framehub_get_roi(his, &x, &y, &w, &h), 0);
    EXPECT_EQ((std::array<int32_t, 4>{x, y, w, h}), (std::array<int32_t, 4>{0, 0, full.width, full.height}));
    ASSERT_EQ(framehub_put_roi(his, 16, 120, 320, 240), 0);
    ASSERT_EQ(framehub_get_roi(his, &x, &y, &w, &h), 0);
    EXPECT_EQ((std::array<int32_t, 4>{x, y, w, h}), (std::array<int32_t, 4>{16, 120, 320, 240}));

    // Both mirrors and the negative on top of the region, each pixel checked against the plain frame.
    EXPECT_EQ(framehub_put_flip(his, 1, 1), 0);
    EXPECT_EQ(framehub_put_flip(his, 2, 2), 0);
    EXPECT_EQ(framehub_get_flip(his), 3u);
    EXPECT_EQ(framehub_put_negative(his, 1), 0);
    EXPECT_EQ(framehub_get_negative(his), 1);
    device->Render(shaped, kFrameNumber, &size);
    ASSERT_EQ(size, (EngineSize{320, 240}));
    const size_t fullStride = (full.width * 3 + 3) / 4 * 4, stride = (size.width * 3 + 3) / 4 * 4;
    ASSERT_EQ(shaped.size(), stride * size.height);
    long wrong = 0, dark = 0;
    for (int row = 0; row < size.height; ++row)
        for (int col = 0; col < size.width; ++col)
            for (int c = 0; c < 3; ++c) {
                const uint8_t source =
                    plain[(120 + size.height - 1 - row) * fullStride + (16 + size.width - 1 - col) * 3 + c];
                const uint8_t shown = shaped[row * stride + col * 3 + c];
                wrong += shown != 255 - source;
                dark += source < plain[c];  // the mark is darker than the surface
            }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(dark, 0);

    // Only the masked bit changes; four zeros return to the whole frame.
    EXPECT_EQ(framehub_put_flip(his, 0, 1), 0);
    EXPECT_EQ(framehub_get_flip(his), 2u);
    EXPECT_EQ(framehub_put_flip(his, 0, 3), 0);
    EXPECT_EQ(framehub_put_flip(his, 3, 1), 0);
    EXPECT_EQ(framehub_get_flip(his), 1u) << "flip 3 under mask 1 sets the horizontal bit alone";
    EXPECT_EQ(framehub_put_flip(his, 2, 2), 0);
    ASSERT_EQ(framehub_put_roi(his, 0, 0, 0, 0), 0);
    device->Render(shaped, kFrameNumber, &size);
    EXPECT_EQ(size, full);

    // Handles without an engine device of their own.
    EXPECT_EQ(framehub_put_roi(nullptr, 0, 0, 0, 0), kTestNotImpl);
    EXPECT_EQ(framehub_get_flip(nullptr), 0u);
    EXPECT_EQ(framehub_get_negative(nullptr), 0);
    EXPECT_EQ(framehub_put_negative(nullptr, 1), kTestNotImpl);
}

// Grey video: a sam device's tinted scene becomes its luminance in all three channels, and colour returns.
TEST_F(FramehubEngineDevices, GreyVideoGivesEveryPixelItsLuminance) {
    FramehubHandle sam = Open(u"engine:sam", 3);
    ASSERT_NE(sam, nullptr);
    ASSERT_EQ(framehub_put_sam(sam, 13, 0), 0);  // manual white balance: the warm light shows
    EngineDevice* device = sam->Engine();
    ASSERT_NE(device, nullptr);
    std::vector<uint8_t> colour, grey;
    EngineSize size{};
    EXPECT_EQ(framehub_get_chrome(sam), 0);
    device->Render(colour, 1, &size);
    ASSERT_NE(colour[0], colour[2]);
    ASSERT_EQ(framehub_put_chrome(sam, 1), 0);
    EXPECT_NE(framehub_get_chrome(sam), 0);
    device->Render(grey, 1, &size);
    const int luminance = (29 * colour[0] + 150 * colour[1] + 77 * colour[2]) >> 8;
    EXPECT_EQ((std::array<int, 3>{grey[0], grey[1], grey[2]}),
              (std::array<int, 3>{luminance, luminance, luminance}));
    EXPECT_EQ(framehub_put_chrome(sam, 2), kTestInvalidArg);
    EXPECT_NE(framehub_get_chrome(sam), 0);
    ASSERT_EQ(framehub_put_chrome(sam, 0), 0);
    device->Render(colour, 1, &size);
    EXPECT_NE(colour[0], colour[2]);
    EXPECT_EQ(framehub_get_chrome(nullptr), 0);
    EXPECT_EQ(framehub_put_chrome(nullptr, 1), kTestNotImpl);
}

TEST_F(FramehubEngineDevices, SamListsEachSizeInEveryStreamFormatAndStreamsTheOneChosen) {
    constexpr uint32_t kMjpg = 'M' | 'J' << 8 | 'P' << 16 | uint32_t{'G'} << 24;
    constexpr uint32_t kYuy2 = 'Y' | 'U' << 8 | 'Y' << 16 | uint32_t{'2'} << 24;
    constexpr uint32_t kH264 = 'H' | '2' << 8 | '6' << 16 | uint32_t{'4'} << 24;
    FramehubHandle sam = Open(u"engine:sam", 3);
    ASSERT_NE(sam, nullptr);
    FramehubCapability* list = nullptr;
    ASSERT_EQ(framehub_get_capability(sam, &list), 6);
    // The record's code sits at byte 16, as the lists are handed over.
    const auto* bytes = reinterpret_cast<const uint8_t*>(list);
    const uint32_t expected[] = {0, kMjpg, kYuy2, 0, kMjpg, kYuy2};
    for (size_t i = 0; i < 6; ++i) {
        uint32_t code = 0;
        std::memcpy(&code, bytes + i * sizeof(FramehubCapability) + 16, sizeof code);
        EXPECT_EQ(code, expected[i]) << i;
        EXPECT_EQ(list[i].width, i < 3 ? EngineDevice::kWidth : EngineDevice::kWidth / 2) << i;
    }
    framehub_free_capability(list);
    EXPECT_EQ(framehub_get_fourcc(sam), 0u);
    EXPECT_EQ(framehub_put_codec(sam, static_cast<int>(kMjpg)), 1);
    EXPECT_EQ(framehub_get_fourcc(sam), kMjpg);
    EXPECT_EQ(framehub_put_codec(sam, static_cast<int>(kH264)), 0);
    EXPECT_EQ(framehub_get_fourcc(sam), kMjpg);

    // The his devices stream RGB alone; a null handle has no format.
    FramehubHandle his = Open(u"engine:his12", 2);
    ASSERT_NE(his, nullptr);
    ASSERT_EQ(framehub_get_capability(his, &list), 2);
    EXPECT_EQ(list[0].fourcc, 0u);
    EXPECT_EQ(list[1].fourcc, 0u);
    framehub_free_capability(list);
    EXPECT_EQ(framehub_put_codec(his, static_cast<int>(kMjpg)), 0);
    EXPECT_EQ(framehub_get_fourcc(nullptr), 0u);
    EXPECT_EQ(framehub_put_codec(nullptr, 0), 0);
}

TEST_F(FramehubEngineDevices, SamAndNewerHisDevicesDriveALamp) {
    int32_t low = -1, high = -1, def = -1, value = -1;
    FramehubHandle sam = Open(u"engine:sam", 3);
    ASSERT_NE(sam, nullptr);
    ASSERT_EQ(framehub_range_sam(sam, kSamLightSource, &low, &high, &def), 0);
    EXPECT_EQ(high, 255);
    EXPECT_EQ(framehub_put_sam(sam, kSamLightSource, 200), 0);
    EXPECT_EQ(framehub_get_sam(sam, kSamLightSource, &value), 0);
    EXPECT_EQ(value, 200);
    EXPECT_EQ(framehub_put_sam(sam, kSamLightSource, 256), kTestInvalidArg);
    FramehubHandle his12 = Open(u"engine:his12", 2);
    ASSERT_NE(his12, nullptr);
    ASSERT_EQ(framehub_range_his(his12, kHisLightSource, &low, &high, &def), 0);
    EXPECT_LT(low, high);
    FramehubHandle his5 = Open(u"engine:his5", 2);
    ASSERT_NE(his5, nullptr);
    EXPECT_LT(framehub_range_his(his5, kHisLightSource, &low, &high, &def), 0);
}
