// SimulatedHandle.h - a camera object opened on a simulated product for tests, settings in its own folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/DeviceList.h"
#include "driver/api/camera/ImplModels.h"
#include "driver/device/usb/UsbPath.h"
#include "platform/registry/RegKey.h"
#include "sim/SimCameras.h"

// A camera object opened on a simulated device of one product through the open path, with the settings
// kept in a folder of the test's own.
class SimulatedHandle {
  public:
    explicit SimulatedHandle(uint16_t productId, const sim::SimSensorOptions& options = {},
                             const std::u16string& args = u"") {
        const std::string folder = std::string(TEST_BINARY_DIR) + "/settings";
        std::filesystem::create_directories(folder);
        registry::SetUserConfigRoot(folder);
        backend_ = sim::SimBackend::install();
        sim_ = sim::PlugSimCamera(*backend_, productId, options);
        RegisterCameraClasses();
        handle_ = OpenUsb(MakeUsbDevicePath(sim_.device->info()), args);
    }
    ~SimulatedHandle() {
        if (handle_) handle_->Close();
        backend_->removeAll();
    }

    ICam* handle() { return handle_; }
    BaseImpl& camera() { return *static_cast<BaseImpl*>(handle_); }
    sim::SimDevice& device() { return *sim_.device; }
    // Closes the handle; the test must not use it afterwards.
    void Close() {
        handle_->Close();
        handle_ = nullptr;
    }

  private:
    std::shared_ptr<sim::SimBackend> backend_;
    sim::SimCamera sim_;
    ICam* handle_ = nullptr;
};
