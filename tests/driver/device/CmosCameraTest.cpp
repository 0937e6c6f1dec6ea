// CmosCameraTest.cpp - tests of the ZG410 and ZC620 camera classes on their simulated sensors.
#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <memory>

#include "driver/core/CfgStore.h"
#include "driver/core/CpuFeatures.h"
#include "driver/core/Log.h"
#include "driver/core/ModelTable.h"
#include "driver/device/FrameRecord.h"
#include "driver/device/models/CZC620.h"
#include "driver/device/models/CZG410.h"
#include "driver/device/usb/UsbPath.h"
#include "platform/usb/RegisterGuard.h"
#include "sim/SimCameras.h"
#include "sim/SimSensorZC620.h"
#include "tests/driver/device/SimulatedCamera.h"

namespace {

// Turns the error log on for one test and captures it.
class ErrorLog {
  public:
    // The former flags are saved before the error level is added, and the capture begins at once.
    // Create the object after the camera, so that the text covers just the call under test.
    ErrorLog() : saved_(logFlags.load()) {
        logFlags |= LOG_ERROR;
        testing::internal::CaptureStderr();
    }
    ~ErrorLog() { logFlags = saved_; }
    // Ends the capture and returns what was written since the constructor, so it can be called
    // once per object.
    std::string Text() { return testing::internal::GetCapturedStderr(); }

  private:
    uint32_t saved_;
};

TEST(CmosCamera, ChipIdOnTheThirdPollOpens) {
    // Every poll reads the register twice (latch, then answer): two polls see 0, the third the id.
    SimulatedCamera<Zg410> cam(0x14C8, {4});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(cam.camera().CheckDevice(), S_OK);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_EQ(cam.sensor().chipIdReads(), 6u);
    EXPECT_GE(ms, 300);
    // The upper limit lies well below the two-second timeout: polling must stop as soon as the id
    // appears.
    EXPECT_LT(ms, 1500);
}

TEST(CmosCamera, ChipIdThatNeverAppearsTimesOutAfterTwoSeconds) {
    SimulatedCamera<Zc620> cam(0x1625, {sim::SimSensorOptions::kNever});
    ErrorLog log;
    const auto start = std::chrono::steady_clock::now();
    // 0x8007001F is the Windows error 31, "device not functioning", in HRESULT form. The log line
    // names the id that was read and the one expected.
    EXPECT_EQ(cam.camera().CheckDevice(), static_cast<HRESULT>(0x8007001F));
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    EXPECT_GE(ms, 2000);
    EXPECT_NE(log.Text().find("OpenUSB: chipid timeout, chipid = 0x0000, id = 0x620c"), std::string::npos);
}

TEST(CmosCamera, Zg410WritesTheWorkedExampleRegisters) {
    SimulatedCamera<Zg410> cam(0x14C8);
    CZG410& c = cam.camera();
    ASSERT_EQ(c.CheckDevice(), S_OK);
    c.WriteRoi(CamRect{});  // the full 3840 x 2160 window
    // The width register counts groups of four columns: 3840 / 4 = 960.
    EXPECT_EQ(cam.device().reg(0x0800), 960);
    EXPECT_EQ(cam.device().reg(0x0900), 2160);
    // Sensor registers hold one byte each, so a number is split over two. The width sum 3864 is
    // 0xF18, with low byte 0x18; the height sum 4384 is 0x1120, with high byte 0x11.
    EXPECT_EQ(cam.device().sensorReg(0x3042), (3840 + 24) & 0xFF);
    EXPECT_EQ(cam.device().sensorReg(0x3047), (2 * 2160 + 64) >> 8);
    ASSERT_EQ(c.bSetSpeed(0), S_OK);  // 8 bits, full resolution, USB 3: line length 900
    EXPECT_EQ(cam.device().reg(0x0700), 900);
    EXPECT_EQ(cam.device().reg(0xB600), 60);  // frame slots of 3840 x 2160 at 8 bits
    ASSERT_EQ(c.bSetExpoTime(10000), S_OK);
    EXPECT_EQ(cam.device().reg(0x0600), 2250);
    // The shutter value counts from the start of the frame, so the exposure is what remains of it:
    // 2250 - 1983 = 267 lines of about 37.5 us, close to 10000 us.
    EXPECT_EQ(cam.device().sensorReg(0x3050) | cam.device().sensorReg(0x3051) << 8, 1983);
    EXPECT_NEAR(cam.sensor().exposureMicros(), 10000, 25);
    ASSERT_EQ(c.bSetExpoTime(100000), S_OK);
    // 100000 us do not fit into 2250 lines. The frame is lengthened to 2672 lines and the shutter
    // value falls to 8.
    EXPECT_EQ(cam.device().reg(0x0600), 2672);
    EXPECT_EQ(cam.device().sensorReg(0x3050), 8);
    ASSERT_EQ(c.bSetExpoGain(200), S_OK);
    // Gain is given in percent and written in steps of 0.3 dB, rounded down: 200 is 6.02 dB and
    // gives 20, and 1000 is 20 dB, 66.7 steps, and gives 66 or 0x42.
    EXPECT_EQ(cam.device().sensorReg(0x3090), 20);
    ASSERT_EQ(c.bSetExpoGain(1000), S_OK);
    EXPECT_EQ(cam.device().sensorReg(0x3090), 0x42);
    EXPECT_EQ(cam.device().sensorReg(0x3091), 0);
    ASSERT_EQ(c.bSetBlackLevel(10), S_OK);
    // At 8 bits the black level is written multiplied by four, so 10 becomes 40.
    EXPECT_EQ(cam.device().sensorReg(0x30E2), 40);
}

TEST(CmosCamera, Zc620WritesTheWorkedExampleRegisters) {
    SimulatedCamera<Zc620> cam(0x1625);
    CZC620& c = cam.camera();
    ASSERT_EQ(c.CheckDevice(), S_OK);
    auto& zc = static_cast<sim::SimSensorZC620&>(cam.sensor());
    c.WriteRoi(CamRect{});  // the full 6224 x 4168 window: V = 4224
    EXPECT_EQ(cam.device().reg(0x0800), 6224 / 4);
    // The height sum 4208 is 0x1070, and this port register holds its low byte, 0x70.
    EXPECT_EQ(zc.portRegister(0, 0x0A), (4168 + 40) & 0xFF);
    ASSERT_EQ(c.bSetExpoTime(1000), S_OK);  // line length 1200: 60 lines
    // This sensor counts the shutter in pairs of lines: (4224 - 60) / 2 = 2082.
    EXPECT_EQ(zc.portRegister(0, 0x18) | zc.portRegister(0, 0x19) << 8, 2082);
    EXPECT_EQ(cam.device().reg(0x0600), 4224);
    ASSERT_EQ(c.bSetExpoTime(100000), S_OK);
    // At 1200 / 72 us per line, 100000 us are 6000 lines. The frame grows to 6002, two lines more
    // than the exposure, and the shutter becomes (6002 - 6000) / 2 = 1.
    EXPECT_EQ(cam.device().reg(0x0600), 6002);
    EXPECT_EQ(zc.portRegister(0, 0x18), 1);
    ASSERT_EQ(c.bSetExpoGain(1000), S_OK);
    // The gain register approaches 4096 as the gain rises: 4096 - 4096 / 10 = 3686 for tenfold
    // gain.
    EXPECT_EQ(zc.portRegister(0, 0x30) | zc.portRegister(0, 0x31) << 8, 3686);
    EXPECT_EQ(zc.portRegister(0, 0x4F), 0x04);
    EXPECT_EQ(zc.portRegister(0, 0x2F), 0x11);  // no pipeline yet: the model's conversion gain 1
    ASSERT_EQ(c.bSetExpoGain(100), S_OK);
    EXPECT_EQ(zc.portRegister(0, 0x4F), 0x00);
    ASSERT_EQ(c.bSetSpeed(0), S_OK);
    EXPECT_EQ(cam.device().reg(0x0700), 4800);
    ASSERT_EQ(c.bSetSpeed(1), S_OK);
    EXPECT_EQ(cam.device().reg(0x0700), 3600);
    // The speed was changed just before, so the line time is now 3600 / 72 = 50 us. 200 lines give
    // exactly 10000 us, which is why the tolerance can be so small.
    ASSERT_EQ(c.bSetExpoTime(10000), S_OK);  // 200 lines of 3600 / 72 us
    EXPECT_NEAR(cam.sensor().exposureMicros(), 10000, 1e-6);
    EXPECT_EQ(c.bSetLed(0, 2, 500), E_NOTIMPL);
    ASSERT_EQ(c.bSetTaillight(1), S_OK);
    EXPECT_EQ(cam.device().reg(0x2000), 1);
}

TEST(CmosCamera, Zc620CoolerFanHeaterAndTemperature) {
    SimulatedCamera<Zc620> cam(0x1625);
    CZC620& c = cam.camera();
    ASSERT_EQ(c.CheckDevice(), S_OK);
    int16_t t = 0;
    ASSERT_EQ(c.bGetTemperature(&t), S_OK);
    EXPECT_EQ(t, sim::SimSensorZC620::kAmbient);
    // The target is set before the cooler is switched on, so control starts with the target the
    // test expects.
    ASSERT_EQ(c.bSetTecTarget(-100), S_OK);
    ASSERT_EQ(c.bSetTec(1), S_OK);
    EXPECT_EQ(cam.device().reg(0x4200), 1);
    EXPECT_EQ(cam.device().reg(0x4800), 48);
    // The simulated sensor cools from its ambient value while it is being read; repeated reads
    // bring it to the target without any waiting.
    for (int i = 0; i < 20; ++i)
        c.bGetTemperature(&t);
    EXPECT_EQ(t, -100);
    ASSERT_EQ(c.bSetHeat(3), S_OK);
    EXPECT_EQ(cam.device().reg(0x4E00), 150);
    EXPECT_EQ(cam.device().reg(0x4D00), 1);
    ASSERT_EQ(c.bSetFan(0), S_OK);
    // Switching the cooler on had set this register to 1, and stopping the fan takes it back to 0.
    EXPECT_EQ(cam.device().reg(0x4200), 0);
}

TEST(CmosCamera, FramesFollowTheExposure) {
    SimulatedCamera<Zg410> cam(0x14C8);
    CZG410& c = cam.camera();
    ASSERT_EQ(c.CheckDevice(), S_OK);
    ASSERT_EQ(c.StartDevice(0), S_OK);
    // A small window keeps the simulated frames small and quick to average.
    c.WriteRoi(CamRect{0, 0, 320, 64});
    ASSERT_EQ(c.bSetExpoGain(1000), S_OK);
    ASSERT_EQ(c.bSetExpoTime(5000), S_OK);
    cam.NextFrameMean(320, 64);  // a frame begun before the change may still be on its way
    const double single = cam.NextFrameMean(320, 64);
    ASSERT_EQ(c.bSetExpoTime(10000), S_OK);
    cam.NextFrameMean(320, 64);
    const double doubled = cam.NextFrameMean(320, 64);
    // The limits keep both means away from black and from the 8-bit maximum of 255. Clipped pixels
    // would spoil the ratio of 2.
    EXPECT_GT(single, 10.0);
    EXPECT_LT(doubled, 250.0);
    EXPECT_NEAR(doubled / single, 2.0, 0.15);
    // Cleared so that the journal holds just the two stop requests.
    cam.device().clearJournal();
    c.SendStopRequests();
    EXPECT_EQ(cam.device().reg(0x0100), 0);
    // The sensor initialisation request 0x26 is guarded like a register write of 0x3000.
    const auto requests = cam.device().requests();
    ASSERT_EQ(requests.size(), 2u);
    // The expected index and value are computed from the device's current guard word, because they
    // differ from one session to the next with that word.
    const auto bracket = usb::RegisterGuard::write(cam.device().guardWord(), 0x3000, 1);
    EXPECT_EQ(requests[1].request, 0x26);
    EXPECT_EQ(requests[1].index, bracket.index);
    EXPECT_EQ(requests[1].value, bracket.value);
}

TEST(CmosCamera, Zc620StartsStreamsAndFollowsTheGain) {
    SimulatedCamera<Zc620> cam(0x1625);
    CZC620& c = cam.camera();
    ASSERT_EQ(c.CheckDevice(), S_OK);
    ASSERT_EQ(c.StartDevice(0), S_OK);
    EXPECT_EQ(cam.device().reg(0x0100), 0);  // the stream starts only with bStartStream
    c.WriteRoi(CamRect{0, 0, 320, 64});
    ASSERT_EQ(c.bStartStream(), S_OK);
    EXPECT_EQ(cam.device().reg(0x0100), 0xFFFF);
    ASSERT_EQ(c.bSetExpoTime(10000), S_OK);
    ASSERT_EQ(c.bSetExpoGain(200), S_OK);
    // The first frame after a change is thrown away, as it may have been exposed with the former
    // settings. The same is done after the second gain.
    cam.NextFrameMean(320, 64);
    const double single = cam.NextFrameMean(320, 64);
    ASSERT_EQ(c.bSetExpoGain(400), S_OK);
    cam.NextFrameMean(320, 64);
    const double doubled = cam.NextFrameMean(320, 64);
    EXPECT_GT(single, 10.0);
    // Doubling the gain from 200 to 400 at a fixed exposure time must double the mean, which
    // checks the gain registers by their effect on the image.
    EXPECT_NEAR(doubled / single, 2.0, 0.2);
    c.SendStopRequests();
    EXPECT_EQ(cam.device().reg(0x0100), 0);
}

TEST(CmosCamera, ParameterLayerDrivesTheSensorThroughItsPipeline) {
    SimulatedCamera<Zg410> cam(0x14C8);
    CZG410& c = cam.camera();
    ASSERT_EQ(c.CheckDevice(), S_OK);
    // The pipeline is created after the device check and before the start; InitPipeLineStep2 then
    // follows StartDevice. The other pipeline tests in this file keep the same order.
    c.PLNew(nullptr);
    ASSERT_TRUE(c.pipe8);  // RAW8: the 8-bit pipeline
    int changes = 0;
    // Counts the notifications of the parameter layer. The test asks for at least one and leaves
    // the exact number open.
    c.exposure.SetChangedHook([&] { ++changes; });
    ASSERT_EQ(c.StartDevice(0), S_OK);
    c.InitPipeLineStep2();
    c.WriteRoi(CamRect{0, 0, 320, 64});
    ASSERT_EQ(c.exposure.SetTime(20000), S_OK);
    EXPECT_EQ(c.exposure.AppliedTime(), 20000u);
    EXPECT_EQ(c.exposure.ModeTime(false), 20000u);
    EXPECT_NEAR(cam.sensor().exposureMicros(), 20000, 200);
    EXPECT_GT(changes, 0);
    // 50 Hz light: 25000 us become 30000 us at the sensor.
    ASSERT_EQ(c.exposure.SetLightFrequency(1), S_OK);
    EXPECT_EQ(c.exposure.SetLightFrequency(1), S_FALSE);
    ASSERT_EQ(c.exposure.SetTime(25000), S_OK);
    EXPECT_EQ(c.exposure.AppliedTime(), 30000u);
    EXPECT_NEAR(cam.sensor().exposureMicros(), 30000, 300);
    ASSERT_EQ(c.exposure.SetGain(400), S_OK);
    EXPECT_EQ(c.exposure.AppliedGain(), 400);
    // A gain of 400 percent is 12.04 dB, which is 40 whole steps of 0.3 dB. The sensor therefore
    // applies 12 dB, a factor of 3.98 and not 4.
    EXPECT_NEAR(cam.sensor().gain(), 3.98, 0.01);
    // One microsecond above the range is refused with an error; the time is not pulled back to the
    // maximum.
    EXPECT_EQ(c.exposure.SetTime(c.exposure.Range().max + 1), E_INVALIDARG);
    c.state[5] = 1;  // software trigger: the time is kept for trigger mode
    ASSERT_EQ(c.exposure.SetTime(50000), S_OK);
    EXPECT_EQ(c.exposure.ModeTime(true), 50000u);
    EXPECT_EQ(c.exposure.ModeTime(false), 25000u);  // the video time asked for last, before its rounding
    c.state[5] = 0;
    EXPECT_EQ(c.exposure.SetGain(99), E_INVALIDARG);
    // The gain is already 400, so S_FALSE tells the caller that nothing had to be done.
    EXPECT_EQ(c.exposure.SendBoth(400), S_FALSE);  // nothing changed
    ASSERT_EQ(c.SetBlackLevel(32), S_OK);          // native 12 bits, sent at 8 bits as 2, written as 8
    EXPECT_EQ(cam.device().sensorReg(0x30E2), 8);
}

TEST(CmosCamera, PreciseFrameRateModelFromATestRow) {
    // The helper adds the test row to the model table and returns its product id, which is all the
    // simulated camera needs to find the row.
    SimulatedCamera<Zg410> cam(RegisterPreciseZg410Row());
    CZG410& c = cam.camera();
    ASSERT_EQ(c.CheckDevice(), S_OK);
    c.PLNew(nullptr);
    ASSERT_EQ(c.StartDevice(0), S_OK);
    c.SetSpeed(1, false);
    EXPECT_EQ(c.bandwidth, 40);  // (1 + 1) x 100 / (4 + 1)
    // Until a precise frame rate is set, exposure times are kept but not sent.
    const uint16_t frameLength = cam.device().reg(0x0600);
    EXPECT_EQ(c.PSetExpoTime(20000), S_FALSE);
    ASSERT_EQ(c.exposure.SetTime(20000), S_OK);
    // The parameter layer reports the new time although the device has not received it, so
    // AppliedTime is no proof of a register write here.
    EXPECT_EQ(c.exposure.AppliedTime(), 20000u);
    EXPECT_EQ(cam.device().reg(0x0600), frameLength);
}

TEST(CmosCamera, StillAndLiveFramesPassTheIntake) {
    SimulatedCamera<Zg410> cam(0x14C8);
    CZG410& c = cam.camera();
    ASSERT_EQ(c.CheckDevice(), S_OK);
    c.PLNew(nullptr);
    ASSERT_EQ(c.StartDevice(1), S_OK);  // 1920 x 1080, binned
    c.InitPipeLineStep2();
    usb::SyncEvent stop;
    // One byte per pixel for the binned 1920 x 1080 picture at 8 bits; the buffer must change with
    // the resolution or the pixel format.
    std::vector<uint8_t> raw(1920 * 1080);
    const StillResult still = c.GrabStillFrame(nullptr, raw.data(), 0, &stop, 1);
    ASSERT_EQ(still.result, 1);
    EXPECT_EQ(still.pixelFormat, 0);
    EXPECT_EQ(still.info.width, 1920u);
    EXPECT_TRUE(still.info.flags & FrameFlag::kStill);
    EXPECT_TRUE(still.info.flags & FrameFlag::kSequence);
    std::vector<uint8_t> buffer(1920 * 1080 + 4096);
    FrameRecord live;
    // The record just points at the buffer. The vector owns the memory and has to stay alive while
    // the frame is being filled.
    live.buffer = buffer.data();
    ASSERT_EQ(c.PrepareFrame(&live, &stop), 1);
    // Still and live frames draw their numbers from the same sequence, so the live frame follows
    // the still directly and the frame count is 2.
    EXPECT_EQ(live.info.sequence, still.info.sequence + 1);
    EXPECT_EQ(c.frameCount, 2u);
}

// No shipped row has an on-board image processor; a test row gives the ZG410 one.
TEST(CmosCamera, ImageProcessorRowGetsNeutralTablesAndRectangles) {
    constexpr uint16_t kTestPid = 0x7F11;
    // The model table outlives the test, so a repeated run in the same process finds the row
    // already there and must not register it twice.
    if (!ModelTable::Instance().Find(kVendorFamily, kTestPid)) {
        ModelInfo row = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
        row.name = u"ZG410 processor (test)";
        row.flag |= ModelFlag::kIsp;
        // The copied row needs a product id of its own. The second id is cleared so that the copy
        // does not also claim an id of the original.
        row.pid[0] = kTestPid;
        row.pid[1] = 0;
        ASSERT_TRUE(ModelTable::Instance().Register(row, nullptr));
    }
    SimulatedCamera<Zg410> cam(kTestPid);
    Zg410& c = cam.camera();
    ASSERT_EQ(c.CheckDevice(), S_OK);
    c.PlBase::store->ispEnable = -1;  // the processor is not in use: it gets neutral tables
    c.PLNew(nullptr);
    ASSERT_EQ(c.StartDevice(0), S_OK);
    c.InitPipeLineStep2();
    EXPECT_EQ(c.ispReady, 1);
    // 256 is the value written for a factor of one, which leaves the picture unchanged.
    EXPECT_EQ(cam.device().reg(0xD400), 256);
    EXPECT_EQ(cam.device().reg(0xD800), 256);

    // The numbers are left, top, right and bottom: 80 - 16 = 64 columns and 40 - 8 = 32 rows.
    const int32_t ae[4] = {16, 8, 80, 40};
    ASSERT_EQ(c.SetAEAuxRect(ae), S_OK);
    EXPECT_EQ(c.SetAEAuxRect(ae), S_FALSE);
    // x and width in units of 4 columns, y from the bottom of the (flipped) frame.
    EXPECT_EQ(cam.device().reg(0x7200), 16 / 4);
    EXPECT_EQ(cam.device().reg(0x7600), 64 / 4);
    // The frame is flipped, so the start row is counted from the bottom edge of the rectangle:
    // 2160 - 40 = 2120.
    EXPECT_EQ(cam.device().reg(0x7400), 2160 - 40);
    EXPECT_EQ(cam.device().reg(0x7800), 32);
    // The right edge may be at most the frame width, 3840; one column more is refused.
    const int32_t outside[4] = {0, 0, 3841, 10};
    EXPECT_EQ(c.SetAEAuxRect(outside), E_INVALIDARG);

    // Cleared so that any request caused by the black-balance rectangle would show up in the
    // journal.
    cam.device().clearJournal();
    const int32_t abb[4] = {0, 0, 64, 64};
    ASSERT_EQ(c.SetABBAuxRect(abb), S_OK);  // the device has no black-balance rectangle: kept only
    EXPECT_TRUE(cam.device().requests().empty());
}

TEST(CmosCamera, AlignRoiPerModel) {
    SimulatedCamera<Zc620> zc(0x1625);
    CamRect out;
    zc.camera().AlignRoi(out, CamRect{1, 2, 17, 19});
    EXPECT_EQ(out.right, 96);
    EXPECT_EQ(out.bottom, 32);
    SimulatedCamera<Zg410> zg(0x14C8);
    zg.camera().resolution = 1;
    zg.camera().AlignRoi(out, CamRect{17, 3, 20, 5});  // binned: rounded only
    // Left goes down from 17 to 16 and right goes up from 20 to 32, so the result still encloses
    // the request. The fields left in out by the other camera are overwritten.
    EXPECT_EQ(out.left, 16);
    EXPECT_EQ(out.right, 32);
    EXPECT_EQ(out.bottom, 8);
}

}  // namespace

// The calling thread's processors narrowed to the first `count` it may use, put back on destruction.
class NarrowedAffinity {
  public:
    // The object is usable only if ok() is true. When the thread has fewer processors than asked
    // for, its affinity is left as it was and the destructor has nothing to put back.
    explicit NarrowedAffinity(int count) {
        CPU_ZERO(&saved_);
        ok_ = sched_getaffinity(0, sizeof saved_, &saved_) == 0 && CPU_COUNT(&saved_) >= count;
        if (!ok_) return;
        cpu_set_t narrow;
        CPU_ZERO(&narrow);
        // The first processors are taken from the saved set, not simply numbered from 0, because
        // the process may already be confined to others.
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
            if (CPU_ISSET(cpu, &saved_)) CPU_SET(cpu, &narrow), ++taken;
        // Process id 0 means the calling thread. Threads it creates later inherit the narrowed
        // set, so the narrowing must come before the camera and its workers.
        ok_ = sched_setaffinity(0, sizeof narrow, &narrow) == 0;
    }
    ~NarrowedAffinity() {
        if (ok_) sched_setaffinity(0, sizeof saved_, &saved_);
    }
    bool ok() const { return ok_; }

  private:
    cpu_set_t saved_;
    bool ok_ = false;
};

TEST(CmosCamera, PipelineWorkersNeverOutnumberTheProcessorsTheProcessMayUse) {
    // With one processor the frame thread does all the work and there are 0 workers; with two
    // there is 1.
    for (const int allowed : {1, 2}) {
        NarrowedAffinity narrowed(allowed);
        // Skipping leaves the whole test, not just this pass of the loop.
        if (!narrowed.ok()) GTEST_SKIP() << "cannot narrow the affinity to " << allowed << " processors";
        EXPECT_EQ(AllowedCpuCount(), static_cast<uint32_t>(allowed));
        SimulatedCamera<Zg410> cam(0x14C8);
        CZG410& c = cam.camera();
        ASSERT_EQ(c.CheckDevice(), S_OK);
        c.PLNew(nullptr);
        ASSERT_TRUE(c.pipe8);
        ASSERT_EQ(c.StartDevice(0), S_OK);
        c.InitPipeLineStep2();
        // The frame thread takes one processor, the workers the others.
        EXPECT_EQ(c.pipe8->band.workerCount(), static_cast<uint32_t>(allowed - 1)) << allowed;
        // The camera is stopped before it is destroyed at the end of the pass. The affinity object
        // was created first, so it restores the processors last.
        c.SendStopRequests();
    }
}
