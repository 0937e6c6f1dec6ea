// SimulatedCamera.h - camera classes on a simulated device of their product, for the device tests.
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "driver/core/CfgStore.h"
#include "driver/core/ModelTable.h"
#include "driver/device/FrameRecord.h"
#include "driver/device/models/CZC620.h"
#include "driver/device/models/CZG410.h"
#include "driver/device/usb/UsbPath.h"
#include "platform/usb/RegisterGuard.h"
#include "sim/SimCameras.h"

// The camera classes with the EEPROM and defect-block reads answered as a device without them; the
// storage operations of the USB base are not part of these tests.
template <typename Base>
class WithoutStorage : public Base {
  public:
    using Base::Base;
    uint32_t bReadDefect(std::vector<uint8_t>&) override { return 0; }
    int32_t bRdEEPROM(uint32_t, uint8_t*, uint32_t) override { return E_NOTIMPL; }
    int32_t bWrEEPROM(uint32_t, const uint8_t*, uint32_t) override { return E_NOTIMPL; }
    int32_t EepromSize() override { return 0; }
};
using Zg410 = WithoutStorage<CZG410>;
using Zc620 = WithoutStorage<CZC620>;

// A camera class on a simulated device of its product, with the settings store it is built with.
template <typename Camera>
class SimulatedCamera {
  public:
    explicit SimulatedCamera(uint16_t productId, const sim::SimSensorOptions& options = {}) {
        backend_ = sim::SimBackend::install();
        sim_ = sim::PlugSimCamera(*backend_, productId, options);
        model_ = &ModelTable::Instance().Find(kVendorFamily, productId)->info;
        store_ = std::make_unique<CfgStore>(model_, u"");
        camera_ =
            std::make_unique<Camera>(model_, store_.get(), MakeUsbDevicePath(sim_.device->info()).c_str());
    }
    ~SimulatedCamera() {
        camera_.reset();
        backend_->removeAll();
    }

    Camera& camera() { return *camera_; }
    sim::SimDevice& device() { return *sim_.device; }
    sim::SimCmosSensor& sensor() { return *sim_.sensor; }

    // Mean raw sample of the next whole frame of width x height at 8 bits.
    double NextFrameMean(uint32_t width, uint32_t height) {
        std::vector<uint8_t> buffer(width * height + 4096);
        FrameRecord f;
        f.buffer = buffer.data();
        usb::SyncEvent stop;
        EXPECT_EQ(camera_->GrabFrame(&f, width, height, &stop), 1);
        double sum = 0;
        for (uint32_t i = 0; i < width * height; ++i)
            sum += buffer[i];
        return sum / (width * height);
    }

  private:
    std::shared_ptr<sim::SimBackend> backend_;
    sim::SimCamera sim_;
    const ModelInfo* model_ = nullptr;
    std::unique_ptr<CfgStore> store_;
    std::unique_ptr<Camera> camera_;
};

// No shipped row has a precise frame rate: a row of the tests' own gives the ZG410 one, with speed
// levels 0 to 4. Returns its product id.
inline uint16_t RegisterPreciseZg410Row() {
    constexpr uint16_t kTestPid = 0x7F10;
    if (!ModelTable::Instance().Find(kVendorFamily, kTestPid)) {
        ModelInfo row = ModelTable::Instance().Find(kVendorFamily, 0x14C8)->info;
        row.name = u"ZG410 precise (test)";
        row.flag |= ModelFlag::kPrecise;
        row.maxSpeed = 4;
        row.pid[0] = kTestPid;
        row.pid[1] = 0;
        EXPECT_TRUE(ModelTable::Instance().Register(row, nullptr));
    }
    return kTestPid;
}
