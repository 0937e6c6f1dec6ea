// SimSensorTest.cpp - tests of the simulated sensors: exposure, gain, black level, chip id, scene.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numeric>
#include <thread>

#include "platform/usb/CoolerRegisters.h"
#include "platform/usb/RegisterGuard.h"
#include "platform/usb/SyncEvent.h"
#include "platform/usb/UsbError.h"
#include "sim/SimBackend.h"
#include "sim/SimCameras.h"
#include "sim/SimRegisters.h"
#include "sim/SimScene.h"
#include "sim/SimSensorZC620.h"

namespace sim {
namespace {

using usb::UsbSetup;

// A camera driven by raw requests through its USB handle, as the driver would.
class SensorHost {
  public:
    SensorHost(uint16_t productId, const SimSensorOptions& options = {}) {
        backend_ = SimBackend::install();
        camera_ = PlugSimCamera(*backend_, productId, options);
        EXPECT_TRUE(camera_.device);
        EXPECT_EQ(backend_->open(camera_.device->busPath(), false, handle_), usb::kOk);
    }
    ~SensorHost() {
        handle_.reset();
        backend_->removeAll();
    }

    SimCmosSensor& sensor() { return *camera_.sensor; }
    SimDevice& device() { return *camera_.device; }
    usb::UsbDevice& handle() { return *handle_; }

    void writeReg(uint16_t reg, uint16_t value) {
        auto f = usb::RegisterGuard::write(camera_.device->guardWord(), reg, value);
        UsbSetup s{usb::kVendorOut, 0x0B, f.value, f.index, 0};
        ASSERT_EQ(handle_->controlTransfer(s, nullptr, nullptr), usb::kOk);
    }
    uint16_t readReg(uint16_t reg) {
        auto f = usb::RegisterGuard::read(camera_.device->guardWord(), reg);
        uint8_t v[2] = {};
        UsbSetup s{usb::kVendorIn, 0x0A, f.value, f.index, 2};
        EXPECT_EQ(handle_->controlTransfer(s, v, nullptr), usb::kOk);
        return static_cast<uint16_t>(v[0] << 8 | v[1]);
    }
    // One hardware list entry (target, register, value).
    void writeList(uint16_t target, uint16_t reg, uint16_t value) {
        uint8_t e[6] = {static_cast<uint8_t>(target), static_cast<uint8_t>(target >> 8),
                        static_cast<uint8_t>(reg),    static_cast<uint8_t>(reg >> 8),
                        static_cast<uint8_t>(value),  static_cast<uint8_t>(value >> 8)};
        UsbSetup s{usb::kVendorOut, 0x22, 0, 0, 6};
        ASSERT_EQ(handle_->controlTransfer(s, e, nullptr), usb::kOk);
    }
    // Mean sample of one whole frame of width x height (bytes or little-endian 16-bit samples).
    double frameMean(uint32_t width, uint32_t height, bool high) {
        writeReg(kRegWidth, static_cast<uint16_t>(width / 4));
        writeReg(kRegHeight, static_cast<uint16_t>(height));
        writeReg(kRegHighBitDepth, high);
        writeReg(kRegRun, 1);
        const uint32_t n = width * height * (high ? 2 : 1) + SimDevice::kTrailerBytes;
        std::vector<uint8_t> frame(n);
        usb::SyncEvent done;
        usb::BulkRead r;
        r.buffer = frame.data();
        r.length = n;
        r.event = &done;
        EXPECT_EQ(handle_->submitBulkIn(0x81, r), usb::kOk);
        EXPECT_TRUE(done.wait(2000));
        EXPECT_EQ(r.transferred, n);
        double sum = 0;
        const uint32_t samples = width * height;
        for (uint32_t i = 0; i < samples; ++i)
            sum += high ? frame[2 * i] | frame[2 * i + 1] << 8 : frame[i];
        return sum / samples;
    }

  private:
    std::shared_ptr<SimBackend> backend_;
    SimCamera camera_;
    std::unique_ptr<usb::UsbDevice> handle_;
};

void setZg410Exposure(SensorHost& host, uint32_t frameLength, uint16_t shutter, uint16_t lineLength) {
    host.writeReg(0x0500, static_cast<uint16_t>(frameLength >> 16));
    host.writeReg(0x0600, static_cast<uint16_t>(frameLength));
    host.writeReg(0x0700, lineLength);
    host.writeList(kTargetSensor, 0x3050, shutter & 0xFF);
    host.writeList(kTargetSensor, 0x3051, shutter >> 8);
}

TEST(SimSensorTest, Zg410ExposureAndGainFollowItsRegisters) {
    SensorHost host(0x14C8);
    // Frame length 2250, shutter 1983, line length 900: 267 lines.
    setZg410Exposure(host, 2250, 1983, 900);
    EXPECT_NEAR(host.sensor().exposureMicros(), 267 * 900 / 24.0079, 1e-6);
    host.writeList(kTargetSensor, 0x3090, 20);  // 6 dB
    EXPECT_NEAR(host.sensor().gain(), 1.995, 0.01);
    host.writeList(kTargetSensor, 0x3090, 0x2C);
    host.writeList(kTargetSensor, 0x3091, 1);  // bit 8: 300 steps, 90 dB
    EXPECT_NEAR(std::log10(host.sensor().gain()), 4.5, 1e-6);
}

TEST(SimSensorTest, FrameMeanFollowsExposureGainAndBlackLevel) {
    SensorHost host(0x14C8);
    host.writeReg(0x0400, 0);
    setZg410Exposure(host, 2250, 2250 - 400, 900);
    double one = host.frameMean(256, 64, false);
    setZg410Exposure(host, 2250, 2250 - 800, 900);
    double two = host.frameMean(256, 64, false);
    EXPECT_GT(one, 5.0);
    EXPECT_NEAR(two / one, 2.0, 0.1);
    host.writeList(kTargetSensor, 0x3090, 20);
    EXPECT_NEAR(host.frameMean(256, 64, false) / two, 2.0, 0.15);

    // Black level 10 at 8 bits: the host writes 40.
    host.writeList(kTargetSensor, 0x3090, 0);
    host.writeList(kTargetSensor, 0x30E2, 40);
    EXPECT_EQ(host.sensor().blackLevel(), 10u);
    EXPECT_NEAR(host.frameMean(256, 64, false) - two, 10.0, 1.0);

    // At high bit depth the samples span 12 bits.
    double high = host.frameMean(256, 64, true);
    EXPECT_GT(high, 16 * two - 40);
    EXPECT_LT(high, 4096);
}

TEST(SimSensorTest, LongExposureSaturatesWithoutWrapping) {
    SensorHost host(0x14C8);
    setZg410Exposure(host, 0x100000, 8, 2000);
    EXPECT_NEAR(host.frameMean(64, 16, false), 255.0, 1.0);
}

// A streaming frame starts one sensor frame time (frame length times line time) after the one before, so
// a long exposure slows the stream as it would on the camera; an abort ends a read's wait at once.
TEST(SimSensorTest, FramesComeNoFasterThanTheSensorsFrameTime) {
    SensorHost host(0x14C8);
    host.writeReg(0x0400, 0);
    // 1334 lines of 900 clocks: 50 ms a frame.
    setZg410Exposure(host, 1334, 1000, 900);
    EXPECT_NEAR(host.sensor().framePeriodMicros(), 1334 * 900 / 24.0079, 1e-6);
    const auto first = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 3; ++frame)
        host.frameMean(64, 16, false);
    // The first frame starts at once, each later one 50 ms after the one before.
    EXPECT_GE(std::chrono::steady_clock::now() - first, std::chrono::milliseconds(100));
    EXPECT_EQ(host.device().framesStarted(), 3u);

    // A frame of about 87 s: the read waiting for it ends aborted as soon as the pipe is aborted.
    setZg410Exposure(host, 0x100000, 8, 2000);
    std::vector<uint8_t> frame(64 * 16 + SimDevice::kTrailerBytes);
    usb::SyncEvent done;
    usb::BulkRead read;
    read.buffer = frame.data();
    read.length = static_cast<uint32_t>(frame.size());
    read.event = &done;
    std::thread reader([&] { EXPECT_EQ(host.handle().submitBulkIn(0x81, read), usb::kOk); });
    EXPECT_FALSE(done.wait(50));
    ASSERT_EQ(host.handle().abortPipe(0x81), usb::kOk);
    EXPECT_TRUE(done.wait(5000));
    reader.join();
    EXPECT_EQ(read.error, usb::kErrAborted);
    EXPECT_EQ(host.device().framesStarted(), 3u);
}

// While streaming, the next frame is rendered as soon as the last one starts; a frame whose exposure was
// written after that still shows the new exposure, and frames without a change in between still differ in
// their noise.
TEST(SimSensorTest, StreamedFramesShowTheRegistersOfTheirOwnStart) {
    SensorHost host(0x14C8);
    host.writeReg(0x0400, 0);
    const uint32_t width = 256, height = 64;
    host.writeReg(kRegWidth, width / 4);
    host.writeReg(kRegHeight, height);
    host.writeReg(kRegHighBitDepth, 0);
    setZg410Exposure(host, 2250, 2250 - 400, 900);
    host.writeReg(kRegRun, 0xFFFF);
    const auto frame = [&] {
        std::vector<uint8_t> bytes(width * height + SimDevice::kTrailerBytes);
        usb::SyncEvent done;
        usb::BulkRead read;
        read.buffer = bytes.data();
        read.length = static_cast<uint32_t>(bytes.size());
        read.event = &done;
        EXPECT_EQ(host.handle().submitBulkIn(0x81, read), usb::kOk);
        EXPECT_TRUE(done.wait(2000));
        EXPECT_EQ(read.transferred, bytes.size());
        bytes.resize(width * height);
        return bytes;
    };
    const auto mean = [](const std::vector<uint8_t>& samples) {
        return std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    };
    const std::vector<uint8_t> first = frame();
    while (!host.device().frameRenderedAhead())
        std::this_thread::yield();
    setZg410Exposure(host, 2250, 2250 - 800, 900);
    const std::vector<uint8_t> doubled = frame();
    const std::vector<uint8_t> again = frame();
    EXPECT_GT(mean(first), 5.0);
    EXPECT_NEAR(mean(doubled) / mean(first), 2.0, 0.1);
    EXPECT_NEAR(mean(again), mean(doubled), 0.5);
    EXPECT_NE(again, doubled);
    EXPECT_EQ(host.device().framesStarted(), 3u);
}

TEST(SimSensorTest, ChipIdAppearsAfterTheConfiguredPolls) {
    struct Case {
        uint32_t delay;
        std::vector<uint16_t> answers;
    };
    const Case cases[] = {
        {0, {0x410C, 0x410C}},
        {2, {0, 0, 0x410C, 0x410C}},
        {SimSensorOptions::kNever, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SensorHost host(0x14C8, {c.delay});
        for (size_t i = 0; i < c.answers.size(); ++i)
            EXPECT_EQ(host.readReg(kRegChipId), c.answers[i]) << "delay " << c.delay << ", poll " << i;
        EXPECT_EQ(host.sensor().chipIdReads(), c.answers.size());
    }
}

TEST(SimSensorTest, Zc620DecodesItsSensorPorts) {
    SensorHost host(0x1625);
    auto& zc = static_cast<SimSensorZC620&>(host.sensor());
    host.writeReg(0x0400, 0);
    host.writeReg(0x0500, 0);
    host.writeReg(0x0600, 4224);
    host.writeReg(0x0700, 1200);
    // Shutter 2082 pairs of lines: 4224 - 4164 = 60 lines of 1200 / 72 us.
    host.writeReg(0x1000, 0x1800 + (2082 & 0xFF));
    host.writeReg(0x1000, 0x1900 + (2082 >> 8));
    EXPECT_EQ(zc.portRegister(0, 0x18), 2082 & 0xFF);
    EXPECT_NEAR(host.sensor().exposureMicros(), 60 * 1200 / 72.0, 1e-6);
    // In bin 2 the shutter counts single lines.
    host.writeReg(0x0400, 1);
    host.writeReg(0x0600, 2140);
    host.writeReg(0x1000, 0x1800 + (2040 & 0xFF));
    host.writeReg(0x1000, 0x1900 + (2040 >> 8));
    EXPECT_NEAR(host.sensor().exposureMicros(), 100 * 1200 / 72.0, 1e-6);
    // Gain code 3686 is 10x.
    host.writeReg(0x1000, 0x3000 + (3686 & 0xFF));
    host.writeReg(0x1000, 0x3100 + (3686 >> 8));
    EXPECT_NEAR(host.sensor().gain(), 4095.0 / 409, 1e-9);
    host.writeReg(0x1006, 0x7F00);
    EXPECT_EQ(zc.portRegister(6, 0x7F), 0);
    // Black level at 8 bits: marker in 0x42, level in 0x43.
    host.writeReg(0x1000, 0x4280);
    host.writeReg(0x1000, 0x4300 + 12);
    EXPECT_EQ(host.sensor().blackLevel(), 12u);
}

TEST(SimSensorTest, Zc620TemperatureDriftsToTheCoolerTarget) {
    SensorHost host(0x1625);
    EXPECT_EQ(static_cast<int16_t>(host.readReg(usb::kRegTemperature)), SimSensorZC620::kAmbient);
    EXPECT_EQ(host.readReg(0x4600), 0);
    host.writeReg(0x4300, static_cast<uint16_t>(-100));
    host.writeReg(0x4200, 1);
    int16_t last = SimSensorZC620::kAmbient;
    for (int i = 0; i < 60; ++i) {
        auto t = static_cast<int16_t>(host.readReg(usb::kRegTemperature));
        EXPECT_LE(t, last);
        last = t;
    }
    EXPECT_EQ(last, -100);
    EXPECT_GT(host.readReg(0x4600), 0);
    host.writeReg(0x4200, 0);
    EXPECT_GT(static_cast<int16_t>(host.readReg(usb::kRegTemperature)), -100);
}

TEST(SimSensorTest, SceneHasItsGreyPatchAndDefects) {
    constexpr uint32_t w = 200, h = 100;
    SceneShot shot;
    shot.fullWidth = w;
    shot.fullHeight = h;
    shot.exposureMicros = kSceneFullWellMicros;
    shot.maxValue = 4095;
    shot.twoBytes = true;
    std::vector<uint8_t> pixels(w * h * 2);
    RenderScene(pixels.data(), w, h, shot);
    auto at = [&](uint32_t x, uint32_t y) {
        return pixels[2 * (y * w + x)] | pixels[2 * (y * w + x) + 1] << 8;
    };
    EXPECT_NEAR(at(100, 50), 2048, 60);  // grey patch, half of full scale
    EXPECT_NEAR(at(101, 51), 2048, 60);
    EXPECT_EQ(at(26, 21), 4095);                      // hot pixel at (0.13, 0.21)
    EXPECT_EQ(at(74, 62), 0);                         // dead pixel at (0.37, 0.62)
    EXPECT_EQ(SceneRadiance(40, 30, 0, w, h), 0.8f);  // red disk: red channel bright
    EXPECT_EQ(SceneRadiance(40, 30, 2, w, h), 0.1f);
}

TEST(SimSensorTest, AccessoriesPlugWithoutSensor) {
    auto backend = SimBackend::install();
    SimCamera light = PlugSimCamera(*backend, 0x14D4);
    EXPECT_TRUE(light.device);
    EXPECT_FALSE(light.sensor);
    EXPECT_FALSE(PlugSimCamera(*backend, 0x4242).device);
    backend->removeAll();
}

}  // namespace
}  // namespace sim
