// DeliveryFixture.h - the camera object's side of frame delivery, played by tests over a simulated ZG410.
#pragma once

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "driver/api/camera/FrameDelivery.h"
#include "driver/api/camera/FrontBufferPool.h"
#include "tests/driver/device/SimulatedCamera.h"

// The camera object's side of delivery, played by the test over a simulated ZG410: frames are read by the
// camera class into front buffers of a real pool, then handed to the delivery as the pipeline thread does.
class DeliveryFixture : public ::testing::Test, public DeliveryHost {
  protected:
    static constexpr uint32_t kFourCC = 0x47425247;  // what this host answers for every shift

    DeliveryFixture() : cam_(0x14C8), pool_(&ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info) {}

    // Streams resolution 1 (1920 x 1080) of the camera in the pixel format through a small window.
    void Stream(uint8_t format, const CamRect& window) {
        CZG410& c = cam_.camera();
        ASSERT_EQ(c.CheckDevice(), S_OK);
        c.resolution = 1;
        c.pixelFormat = format;
        c.PLNew(nullptr);
        ASSERT_TRUE(c.HasPipeline());
        ASSERT_EQ(c.StartDevice(1), S_OK);
        c.InitPipeLineStep2();
        c.roi = window;
        c.roiRecord = window;
        c.WriteRoi(window);
        pool_.frontEnd = 4;
        pool_.init_frontbuffer(1, format, 0, rawOption_ != 0);
    }

    // One frame read from the device into a front buffer.
    FrontBuffer* Grab() {
        FrontBuffer* entry = pool_.TakeFree();
        EXPECT_NE(entry, nullptr);
        if (entry == nullptr) return nullptr;
        usb::SyncEvent stop;
        for (int tries = 0; tries < 50; ++tries) {
            if (cam_.camera().PrepareFrame(entry, &stop) == 1) return entry;
        }
        ADD_FAILURE() << "no frame";
        pool_.ReleaseFront(entry);
        return nullptr;
    }

    PlBase& DeliveryParams() override { return cam_.camera(); }
    void EvtCallback(uint32_t code, uint32_t, const void*) override { events_.push_back(code); }
    int32_t PipelineGateState() override { return gateState_; }
    bool PipelineGateCheck() override { return gateState_ != 2; }
    bool interrupt_grab(bool hold) override {
        calls_.push_back(hold ? "hold" : "release");
        return grabHoldable_;
    }
    bool GrabGateStopped() override { return grabStopped_; }
    StillResult ProcessStillFrame(void* out, void* raw, bool, uint32_t bits, uint8_t resolution) override {
        calls_.push_back("read");
        StillResult r;
        r.result = stillResult_;
        r.pixelFormat = cam_.camera().pixelFormat;
        r.info.width = cam_.camera().PlBase::model->res[resolution].width;
        r.info.height = cam_.camera().PlBase::model->res[resolution].height;
        r.info.flags = FrameFlag::kStill;
        stillBits_ = bits;
        if (out) std::memset(out, 0x5A, 16);
        if (raw) std::memset(raw, 0x33, 16);
        return r;
    }
    void OnStillCapture(uint8_t resolution, bool enter, bool) override {
        calls_.push_back(enter ? "enter " + std::to_string(resolution)
                               : "leave " + std::to_string(resolution));
    }
    void EndStillDevice() override { calls_.push_back("device"); }
    void FlushFrameMemory() override { calls_.push_back("flush"); }
    void GrabFailed(int32_t code) override {
        failure_ = code;
        grabStopped_ = true;
    }
    bool ReleaseTriggerSync() override {
        if (triggerWaiting_ < 1) return false;
        triggerWaiting_ = 0;
        return true;
    }
    bool TriggerSyncWaiting() override { return triggerWaiting_ >= 1; }
    int32_t RawOption() override { return rawOption_; }
    int32_t IspSetting() override { return 0; }
    uint32_t StillIspValue() override { return 0; }
    uint32_t RawFourCC(int32_t, int32_t) override { return kFourCC; }

    SimulatedCamera<Zg410> cam_;
    FrontBufferImpl pool_;
    FrameDelivery delivery_{*this, pool_};
    std::vector<uint32_t> events_;
    std::vector<std::string> calls_;
    int32_t gateState_ = 0;
    int32_t rawOption_ = 0;
    int32_t triggerWaiting_ = 0;
    int32_t stillResult_ = 1;
    int32_t failure_ = 0;
    uint32_t stillBits_ = 0;
    bool grabHoldable_ = true;
    bool grabStopped_ = false;
};
