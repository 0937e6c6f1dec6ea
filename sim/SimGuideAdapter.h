// The simulated ST4 guide adapter: a HID device 0x10C4:0x82CD that takes guide-pulse output reports and
// answers the guide-state input report.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/hid/HidDevices.h"

namespace sim {

class SimGuideAdapter final : public hid::HidBackend {
  public:
    static constexpr uint16_t kVendorId = 0x10C4;
    static constexpr uint16_t kProductId = 0x82CD;

    // Adds the adapter to the HID devices of the process (once).
    static std::shared_ptr<SimGuideAdapter> Plug();
    // The adapter plugged so far, or null.
    static std::shared_ptr<SimGuideAdapter> Plugged();

    std::vector<hid::HidDeviceInfo> Enumerate() override;
    std::unique_ptr<hid::HidDevice> Open(const std::string& path) override;

    // Every output report received, oldest first.
    std::vector<std::vector<uint8_t>> reports() const;
    void clearReports();
    // Takes a guide-pulse report: a pulse runs for its duration, direction 4 stops it.
    void receive(const uint8_t* report, size_t length);
    bool pulseActive() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::vector<uint8_t>> reports_;
    std::chrono::steady_clock::time_point pulseEnd_{};
};

}  // namespace sim
