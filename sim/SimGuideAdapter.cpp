// The simulated ST4 guide adapter behind the HID layer.
#include "sim/SimGuideAdapter.h"

#include <mutex>

namespace sim {
namespace {

constexpr char kGuideAdapterPath[] = "sim-hid/10c4:82cd";
constexpr uint8_t kGuidePulseReport = 3;
constexpr uint8_t kGuideStateReport = 5;
constexpr uint8_t kGuideStop = 0x86;

std::shared_ptr<SimGuideAdapter>& PluggedAdapter() {
    static std::shared_ptr<SimGuideAdapter> adapter;
    return adapter;
}

std::mutex& PlugMutex() {
    static std::mutex m;
    return m;
}

class SimGuideHandle final : public hid::HidDevice {
  public:
    explicit SimGuideHandle(std::shared_ptr<SimGuideAdapter> adapter) : adapter_(std::move(adapter)) {}
    bool SetOutputReport(const uint8_t* report, size_t length) override {
        if (length < 4 || report[0] != kGuidePulseReport) return false;
        adapter_->receive(report, length);
        return true;
    }
    bool GetInputReport(uint8_t* report, size_t length) override {
        if (length < 2 || report[0] != kGuideStateReport) return false;
        report[1] = adapter_->pulseActive() ? 1 : 0;
        return true;
    }

  private:
    std::shared_ptr<SimGuideAdapter> adapter_;
};

}  // namespace

std::shared_ptr<SimGuideAdapter> SimGuideAdapter::Plug() {
    std::lock_guard lock(PlugMutex());
    auto& adapter = PluggedAdapter();
    if (!adapter) {
        adapter = std::make_shared<SimGuideAdapter>();
        hid::AddHidBackend(adapter);
    }
    return adapter;
}

std::shared_ptr<SimGuideAdapter> SimGuideAdapter::Plugged() {
    std::lock_guard lock(PlugMutex());
    return PluggedAdapter();
}

std::vector<hid::HidDeviceInfo> SimGuideAdapter::Enumerate() {
    return {{kGuideAdapterPath, kVendorId, kProductId}};
}

std::unique_ptr<hid::HidDevice> SimGuideAdapter::Open(const std::string& path) {
    if (path != kGuideAdapterPath) return nullptr;
    return std::make_unique<SimGuideHandle>(Plugged());
}

std::vector<std::vector<uint8_t>> SimGuideAdapter::reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

void SimGuideAdapter::clearReports() {
    std::lock_guard lock(mutex_);
    reports_.clear();
}

void SimGuideAdapter::receive(const uint8_t* report, size_t length) {
    std::lock_guard lock(mutex_);
    reports_.emplace_back(report, report + length);
    const uint32_t duration = report[2] | report[3] << 8;
    pulseEnd_ = report[1] == kGuideStop
                    ? std::chrono::steady_clock::time_point{}
                    : std::chrono::steady_clock::now() + std::chrono::milliseconds(duration);
}

bool SimGuideAdapter::pulseActive() const {
    std::lock_guard lock(mutex_);
    return std::chrono::steady_clock::now() < pulseEnd_;
}

}  // namespace sim
