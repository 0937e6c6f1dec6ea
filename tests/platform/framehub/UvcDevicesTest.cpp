// UVC cameras of the engine: the simulated one is listed only when switched on and answers its controls
// through the three interfaces, its frames follow exposure, gain and white balance; the capture-node
// listing ignores what is not a capture device; frames of every delivered format become BGR rows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/framehub/CameraControl.h"
#include "platform/framehub/Framehub.h"
#include "platform/framehub/LiveSession.h"
#include "platform/framehub/SimUvcDevice.h"
#include "platform/framehub/UvcFrameConvert.h"
#include "platform/framehub/V4l2Device.h"
#include "platform/framehub/VideoProcAmp.h"
#include "tests/TestPaths.h"

namespace {

// These are the COM results E_NOTIMPL and E_INVALIDARG; as signed 32-bit values they are negative,
// hence the casts.
constexpr int32_t kUvcTestNotImpl = static_cast<int32_t>(0x80004001);
constexpr int32_t kUvcTestInvalidArg = static_cast<int32_t>(0x80070057);

}  // namespace

// Each test runs against its own engine start with the simulated camera switched on. A test that
// needs the device calls Open first, since Interface and MeansAfter both work on the handle it
// stores.
class FramehubUvcDevices : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
        // The reset takes no handle, so it acts on state shared by the whole process; the tests
        // count on known starting values, such as automatic white balance.
        ResetSimulatedUvcDevice();
        CaptureEngineInit record{};
        record.company = u"Calvexa";
        record.application = u"Vireon";
        record.driverLibrary = u"none.dll";
        ASSERT_EQ(framehub_init(&record), 0);
    }
    void TearDown() override {
        // The device goes before the engine it belongs to. The handle is still null here when a
        // test opened nothing.
        framehub_free(handle_);
        framehub_fini();
        unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
    }
    // Kind 3 and family 0 are the values the enumeration reports for the simulated camera.
    void Open(const char16_t* id) {
        const FramehubSource source{id, u"uvc", 3, 0, nullptr};
        handle_ = framehub_device(nullptr, nullptr, 0, &source);
        ASSERT_NE(handle_, nullptr);
    }
    // T must be the interface that iid names, because the cast cannot check it. An unknown id
    // gives null, which callers test for.
    template <class T>
    T* Interface(const char* iid) {
        return static_cast<T*>(framehub_get_interface(handle_, iid));
    }
    // Mean of blue, green and red over the frame's left quarter (away from the moving mark), from a
    // frame the engine received after `after` frames.
    std::vector<double> MeansAfter(uint64_t frames) {
        // Counting starts at the call, so frames delivered before a control was changed do not
        // satisfy the wait. Callers ask for two because the first to arrive may have been under
        // way already.
        const uint64_t start = handle_->FramesReceived();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // After ten seconds the wait gives up and the latest frame is measured anyway, so a
        // stalled stream shows up as a failed expectation and not as a hang.
        while (handle_->FramesReceived() < start + frames && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<double> means(3, 0.0);
        handle_->ReadLatestFrame([&](const LiveFrame& f) {
            int count = 0;
            // Every eighth pixel of every eighth row is enough for a mean: a 640 x 480 frame gives
            // 20 x 60 = 1200 samples.
            for (int y = 0; y < f.height; y += 8)
                for (int x = 0; x < f.width / 4; x += 8, ++count)
                    for (int c = 0; c < 3; ++c)
                        means[c] += f.pixels[static_cast<size_t>(y) * f.stride + x * 3 + c];
            for (double& m : means)
                m /= count;
        });
        return means;
    }

    FramehubHandle handle_ = nullptr;
};

TEST_F(FramehubUvcDevices, SimulatedCameraIsListedLastOnlyWhenSwitchedOn) {
    FramehubDevice* devices = framehub_enum_device();
    ASSERT_NE(devices, nullptr);
    const FramehubDevice* last = devices;
    // The list ends with an entry whose id is null. Looking one entry ahead stops on the last real
    // one, which needs a list of at least one device.
    while ((last + 1)->id)
        ++last;
    EXPECT_EQ(std::u16string(last->id), kSimUvcDeviceId);
    EXPECT_EQ(std::u16string(last->name), kSimUvcDeviceName);
    EXPECT_EQ(last->kind, 3);
    EXPECT_EQ(last->family, 0);
    framehub_free_dsvi(devices);
    // The engine started with the switch on and is still running, so the checks below show that
    // listing and opening read the switch anew each time.
    unsetenv("FRAMEHUB_SIM_ENGINE_DEVICES");
    // Real cameras may be attached to the machine, so the listing is searched for the simulated id
    // instead of being expected empty.
    for (const UvcListing& listed : EnumerateUvcDevices())
        EXPECT_NE(listed.id, kSimUvcDeviceId);
    const FramehubSource source{kSimUvcDeviceId, u"uvc", 3, 0, nullptr};
    EXPECT_EQ(framehub_device(nullptr, nullptr, 0, &source), nullptr);
}

TEST_F(FramehubUvcDevices, ControlsAnswerThroughAllThreeInterfaces) {
    Open(kSimUvcDeviceId);
    auto* exposure = Interface<ICameraControl>(kIidCameraControl);
    auto* camera = Interface<IAMCameraControl>(kIidAMCameraControl);
    auto* amp = Interface<IVideoProcAmp>(kIidVideoProcAmp);
    ASSERT_TRUE(exposure && camera && amp);
    EXPECT_EQ(framehub_get_interface(handle_, "{00000000-0000-0000-0000-000000000000}"), nullptr);
    EXPECT_EQ(framehub_get_interface(handle_, nullptr), nullptr);

    int32_t minimum = 0, maximum = 0, step = 0, defaultValue = 0, flags = 0, value = 0;
    // Exposure is in log2 seconds, so -13 is 1/8192 s and -2 is a quarter of a second. Flag 1
    // means automatic and 2 manual; 3 says the control offers both.
    ASSERT_EQ(exposure->getRange_Exposure(&minimum, &maximum, &step, &defaultValue, &flags), 0);
    EXPECT_EQ(minimum, -13);
    EXPECT_EQ(maximum, -2);
    EXPECT_EQ(defaultValue, -6);
    EXPECT_EQ(flags, 3);
    EXPECT_EQ(exposure->put_Exposure(-4, 2), 0);
    // Reading through the other interface shows that both act on the same control.
    EXPECT_EQ(camera->Get(kCameraControlExposure, &value, &flags), 0);
    EXPECT_EQ(value, -4);
    EXPECT_EQ(flags, 2);
    // In manual mode the value must lie in the range, and -1 is just above the maximum of -2.
    EXPECT_EQ(exposure->put_Exposure(-1, 2), kUvcTestInvalidArg);
    // Zero is outside the range too, yet it is accepted, because with the automatic flag the value
    // is not held to the range.
    EXPECT_EQ(camera->Set(kCameraControlExposure, 0, 1), 0);
    EXPECT_EQ(exposure->get_Exposure(&value, &flags), 0);
    EXPECT_EQ(flags, 1);
    // Low-light compensation is property 19; the general control answers nothing else.
    EXPECT_EQ(camera->Set(kCameraControlLowLight, 1, 2), 0);
    EXPECT_EQ(camera->Get(kCameraControlLowLight, &value, &flags), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(camera->GetRange(7, &minimum, &maximum, &step, &defaultValue, &flags), kUvcTestNotImpl);

    ASSERT_EQ(amp->getRange_Gain(&minimum, &maximum, &step, &defaultValue, &flags), 0);
    EXPECT_EQ(flags, 2);
    EXPECT_EQ(amp->put_Gain(maximum + 1, 2), kUvcTestInvalidArg);
    EXPECT_EQ(amp->put_Gain(1, 1), kUvcTestInvalidArg);  // no automatic gain
    ASSERT_EQ(amp->getRange_WhiteBalance(&minimum, &maximum, &step, &defaultValue, &flags), 0);
    EXPECT_EQ(flags, 3);
    EXPECT_EQ(amp->get_WhiteBalance(&value, &flags), 0);
    EXPECT_EQ(flags, 1);
    EXPECT_EQ(amp->get_WhiteBalance(nullptr, &flags), kUvcTestInvalidArg);
}

TEST_F(FramehubUvcDevices, FramesMoveAndFollowExposureGainAndWhiteBalance) {
    Open(kSimUvcDeviceId);
    auto* exposure = Interface<ICameraControl>(kIidCameraControl);
    auto* amp = Interface<IVideoProcAmp>(kIidVideoProcAmp);
    int width = 0, height = 0;
    ASSERT_TRUE(framehub_video_size(handle_, &width, &height));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // Manual mode also keeps the automatic white balance from shifting the colours between the
    // measurements below.
    ASSERT_EQ(amp->put_WhiteBalance(4000, 2), 0);  // the scene's light: grey stays grey
    ASSERT_EQ(framehub_start(handle_, 0, 0, 0), 0);
    const std::vector<double> before = MeansAfter(2);
    EXPECT_NEAR(before[0], before[2], 1.0);
    // The mark moves: two frames apart the middle band differs.
    std::vector<uint8_t> band;
    // One row halfway down the 480 is copied, so that it can be compared after newer frames have
    // replaced this one.
    handle_->ReadLatestFrame([&](const LiveFrame& f) {
        band.assign(f.pixels.begin() + f.stride * 240, f.pixels.begin() + f.stride * 241);
    });
    MeansAfter(2);
    bool moved = false;
    handle_->ReadLatestFrame([&](const LiveFrame& f) {
        moved = !std::equal(band.begin(), band.end(), f.pixels.begin() + f.stride * 240);
    });
    EXPECT_TRUE(moved);
    // One step of log2 seconds doubles the light, and so does gain 25 at the first exposure.
    ASSERT_EQ(exposure->put_Exposure(-5, 2), 0);
    // Going from -6 to -5 doubles the time, as 2^-5 / 2^-6 = 2. Only green is compared, against
    // the mean taken at the start.
    EXPECT_NEAR(MeansAfter(2)[1] / before[1], 2.0, 0.05);
    // Exposure returns to its first value so that the next doubling comes from the gain alone.
    ASSERT_EQ(exposure->put_Exposure(-6, 2), 0);
    ASSERT_EQ(amp->put_Gain(25, 2), 0);
    EXPECT_NEAR(MeansAfter(2)[1] / before[1], 2.0, 0.05);
    ASSERT_EQ(amp->put_Gain(0, 2), 0);
    // A white balance set above the light's temperature leaves the picture red.
    ASSERT_EQ(amp->put_WhiteBalance(6500, 2), 0);
    const std::vector<double> warm = MeansAfter(2);
    // At 4000 blue and red agreed to within 1; now red must exceed blue by more than a fifth.
    EXPECT_GT(warm[2], warm[0] * 1.2);
    framehub_stop(handle_);
}

TEST_F(FramehubUvcDevices, AutomaticsConvergeAndLowLightAllowsLongerExposures) {
    Open(kSimUvcDeviceId);
    auto* exposure = Interface<ICameraControl>(kIidCameraControl);
    auto* camera = Interface<IAMCameraControl>(kIidAMCameraControl);
    auto* amp = Interface<IVideoProcAmp>(kIidVideoProcAmp);
    // A manual -13 puts the exposure at its darkest end, so the automatic mode switched on below
    // has a long way to climb and cannot pass by starting at its goal.
    ASSERT_EQ(exposure->put_Exposure(-13, 2), 0);
    ASSERT_EQ(amp->put_WhiteBalance(6500, 1), 0);
    ASSERT_EQ(exposure->put_Exposure(0, 1), 0);
    ASSERT_EQ(framehub_start(handle_, 0, 0, 0), 0);
    int32_t value = 0, flags = 0;
    // The condition is checked once more after the loop, so the result is right both on success
    // and on time-out. The conditions write to value and flags by reference, leaving the last
    // reading there.
    auto waitFor = [&](auto done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return done();
    };
    // Without low-light compensation the exposure stops at 2^-6 s, which keeps the frame rate, though
    // the picture stays below the target; with it the exposure goes on to 2^-5 s.
    EXPECT_TRUE(waitFor([&] { return exposure->get_Exposure(&value, &flags) == 0 && value == -6; }));
    EXPECT_TRUE(waitFor([&] { return amp->get_WhiteBalance(&value, &flags) == 0 && value == 4000; }));
    ASSERT_EQ(amp->put_Gain(0, 2), 0);
    ASSERT_EQ(camera->Set(kCameraControlLowLight, 1, 2), 0);
    // The climb starts again from the dark end, so reaching -5 proves the new limit under the same
    // automatic mode.
    ASSERT_EQ(exposure->put_Exposure(-13, 2), 0);
    ASSERT_EQ(exposure->put_Exposure(0, 1), 0);
    EXPECT_TRUE(waitFor([&] { return exposure->get_Exposure(&value, &flags) == 0 && value == -5; }));
    framehub_stop(handle_);
}

TEST(V4l2Listing, NodesThatAreNoCaptureDevicesAreNotListed) {
    // The process id keeps test runs that share the temporary folder apart.
    const auto folder = std::filesystem::temp_directory_path() / ("uvc-nodes-" + std::to_string(getpid()));
    // The folder holds names that look like nodes but are not: a directory, a text file and a name
    // without a number.
    std::filesystem::create_directories(folder / "video1");
    std::ofstream(folder / "video0") << "not a device";
    std::ofstream(folder / "videoX") << "";
    EXPECT_TRUE(EnumerateV4l2Devices(folder.string()).empty());
    EXPECT_TRUE(EnumerateV4l2Devices((folder / "missing").string()).empty());
    // Opening checks the node for itself and does not rely on the listing having filtered it.
    EXPECT_EQ(OpenV4l2Device((folder / "video0").u16string()), nullptr);
    EXPECT_EQ(OpenV4l2Device(u"/etc/passwd"), nullptr);
    std::filesystem::remove_all(folder);
}

TEST(V4l2Listing, ExposureUnitsBecomeLog2Seconds) {
    // Units are 100 microseconds, so 10000 is one second, or 2^0. 156 units are 15.6 ms, close to
    // 2^-6 s = 15.625 ms. Zero has no logarithm and is answered like the shortest exposure, 1.
    const struct {
        int32_t units, log2;
    } cases[] = {{1, -13}, {0, -13}, {156, -6}, {313, -5}, {10000, 0}, {5000, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(V4l2ExposureToLog2(c.units), c.log2) << c.units;
    // The way back rounds to whole units: 10000 / 64 = 156.25 becomes 156, and 10000 / 8192 = 1.22
    // becomes 1. However short the request, the result stays at least 1.
    EXPECT_EQ(V4l2ExposureFromLog2(-6), 156);
    EXPECT_EQ(V4l2ExposureFromLog2(-13), 1);
    EXPECT_EQ(V4l2ExposureFromLog2(0), 10000);
    EXPECT_EQ(V4l2ExposureFromLog2(-40), 1);
}

// Where this machine has a capture node (a loopback device, a webcam), the engine opens and streams it.
TEST(V4l2Listing, AnExistingCaptureNodeOpensAndStreams) {
    const std::vector<V4l2Listing> nodes = EnumerateV4l2Devices("/dev");
    if (nodes.empty()) GTEST_SKIP() << "no video capture device on this machine";
    CaptureEngineInit record{};
    record.company = u"Calvexa";
    record.application = u"Vireon";
    record.driverLibrary = u"none.dll";
    ASSERT_EQ(framehub_init(&record), 0);
    // The source only points at the strings, so the list of nodes has to live as long as the
    // source is used.
    const FramehubSource source{nodes[0].id.c_str(), nodes[0].name.c_str(), 3, 0, nullptr};
    FramehubHandle handle = framehub_device(nullptr, nullptr, 0, &source);
    ASSERT_NE(handle, nullptr);
    int width = 0, height = 0;
    EXPECT_TRUE(framehub_video_size(handle, &width, &height));
    ASSERT_EQ(framehub_start(handle, 0, 0, 0), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (handle->FramesReceived() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GT(handle->FramesReceived(), 0u);
    framehub_free(handle);
    framehub_fini();
}

TEST(UvcFrameConversion, PackedFormatsBecomePaddedBgrRows) {
    // Two pixels a row, two rows: black and white, then red and (in the second pixel) the same chroma.
    const uint8_t yuyv[] = {16, 128, 235, 128, 81, 90, 81, 240};
    // The bytes run Y, U, Y, V, and two pixels share one chroma pair, so a line is 4 bytes. Luma
    // 16 and 235 are the video range's black and white, and chroma 128 is neutral.
    UvcFrameConverter converter(UvcPixelFormat::Yuyv, 2, 2, 4);
    std::vector<uint8_t> bgr;
    ASSERT_TRUE(converter.Convert(yuyv, sizeof yuyv, bgr));
    ASSERT_EQ(bgr.size(), 16u);  // rows padded to 8 bytes
    EXPECT_EQ((std::vector<uint8_t>(bgr.begin(), bgr.begin() + 6)),
              (std::vector<uint8_t>{0, 0, 0, 255, 255, 255}));
    // Byte 8 starts the second row, blue first. Small tolerances allow for rounding in the colour
    // conversion.
    EXPECT_LE(bgr[8], 2);
    EXPECT_LE(bgr[9], 2);
    EXPECT_GE(bgr[10], 253);
    // Two lines of 4 bytes need all 8, so a buffer one byte short is refused.
    EXPECT_FALSE(converter.Convert(yuyv, sizeof yuyv - 1, bgr));

    const uint8_t rgb[] = {10, 20, 30, 40, 50, 60, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0};  // lines of 8 bytes
    // Red and blue change places within each pixel, 10 20 30 becoming 30 20 10, while the two
    // padding bytes of each line stay at its end.
    UvcFrameConverter swap(UvcPixelFormat::Rgb24, 2, 2, 8);
    ASSERT_TRUE(swap.Convert(rgb, sizeof rgb, bgr));
    EXPECT_EQ((std::vector<uint8_t>(bgr.begin(), bgr.end())),
              (std::vector<uint8_t>{30, 20, 10, 60, 50, 40, 0, 0, 3, 2, 1, 6, 5, 4, 0, 0}));
    UvcFrameConverter keep(UvcPixelFormat::Bgr24, 2, 2, 8);
    ASSERT_TRUE(keep.Convert(rgb, sizeof rgb, bgr));
    EXPECT_EQ(bgr[0], 10);
    // The second line's pixels end at 8 + 6 = 14 bytes, so 13 cut the last one short.
    EXPECT_FALSE(keep.Convert(rgb, 13, bgr));
}

TEST(UvcFrameConversion, MotionJpegDecodesAndDamagedPicturesAreRefused) {
    std::ifstream file(SourcePath("tests/platform/framehub/fixtures/uvc-frame-64x48.jpg"), std::ios::binary);
    const std::vector<uint8_t> jpeg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A fixture that could not be opened gives an empty vector and stops the test here, before the
    // 20-byte head is taken from it below.
    ASSERT_GT(jpeg.size(), 100u);
    // A compressed picture has no fixed line length, so zero is passed for it.
    UvcFrameConverter converter(UvcPixelFormat::Mjpeg, 64, 48, 0);
    std::vector<uint8_t> bgr;
    ASSERT_TRUE(converter.Convert(jpeg.data(), jpeg.size(), bgr));
    // 64 pixels of 3 bytes make 192, already a multiple of four, so these rows carry no padding.
    ASSERT_EQ(bgr.size(), size_t{192} * 48);
    // The picture is the colour 0xC03020 all over.
    const uint8_t* centre = bgr.data() + 192 * 24 + 32 * 3;
    // The rows are blue first, so 0xC03020 reads 0x20, 0x30, 0xC0. JPEG is lossy, hence the margin
    // of 6.
    EXPECT_NEAR(centre[0], 0x20, 6);
    EXPECT_NEAR(centre[1], 0x30, 6);
    EXPECT_NEAR(centre[2], 0xC0, 6);
    // A picture of another size, its head alone, or random bytes give no frame; the stream goes on.
    UvcFrameConverter other(UvcPixelFormat::Mjpeg, 32, 32, 0);
    EXPECT_FALSE(other.Convert(jpeg.data(), jpeg.size(), bgr));
    EXPECT_FALSE(converter.Convert(jpeg.data(), 20, bgr));
    std::vector<uint8_t> noise(4096);
    // A fixed seed makes the same noise in every run, and the unsigned arithmetic wraps by
    // definition.
    uint32_t seed = 12345;
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    EXPECT_FALSE(converter.Convert(noise.data(), noise.size(), bgr));
    // The converter that has just refused two damaged inputs must still decode a good one.
    EXPECT_TRUE(converter.Convert(jpeg.data(), jpeg.size(), bgr));
}
