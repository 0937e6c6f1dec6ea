// The HID backend registry and the host backend over hidapi.
#include "platform/hid/HidDevices.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <mutex>

namespace hid {
namespace {

class HidapiDevice final : public HidDevice {
  public:
    explicit HidapiDevice(hid_device* device) : device_(device) {}
    ~HidapiDevice() override { hid_close(device_); }
    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;

    bool SetOutputReport(const uint8_t* report, size_t length) override {
        return hid_write(device_, report, length) == static_cast<int>(length);
    }
    bool GetInputReport(uint8_t* report, size_t length) override {
        return hid_get_input_report(device_, report, length) >= 0;
    }

  private:
    hid_device* device_;
};

class HidapiBackend final : public HidBackend {
  public:
    std::vector<HidDeviceInfo> Enumerate() override {
        std::vector<HidDeviceInfo> out;
        if (!Ready()) return out;
        hid_device_info* list = hid_enumerate(0, 0);
        for (const hid_device_info* d = list; d; d = d->next)
            if (d->path) out.push_back({d->path, d->vendor_id, d->product_id});
        hid_free_enumeration(list);
        return out;
    }
    std::unique_ptr<HidDevice> Open(const std::string& path) override {
        if (!Ready()) return nullptr;
        hid_device* device = hid_open_path(path.c_str());
        return device ? std::make_unique<HidapiDevice>(device) : nullptr;
    }

  private:
    static bool Ready() {
        static const bool ok = hid_init() == 0;
        return ok;
    }
};

struct HidRegistry {
    std::mutex mutex;
    std::vector<std::shared_ptr<HidBackend>> added;
    HidapiBackend host;
};

HidRegistry& Registry() {
    static HidRegistry registry;
    return registry;
}

std::vector<std::shared_ptr<HidBackend>> AddedBackends() {
    std::lock_guard lock(Registry().mutex);
    return Registry().added;
}

}  // namespace

void AddHidBackend(std::shared_ptr<HidBackend> backend) {
    std::lock_guard lock(Registry().mutex);
    Registry().added.push_back(std::move(backend));
}

void RemoveHidBackend(const HidBackend* backend) {
    std::lock_guard lock(Registry().mutex);
    std::erase_if(Registry().added, [backend](const auto& b) { return b.get() == backend; });
}

std::vector<HidDeviceInfo> EnumerateHid() {
    std::vector<HidDeviceInfo> out;
    for (const auto& backend : AddedBackends()) {
        auto devices = backend->Enumerate();
        out.insert(out.end(), devices.begin(), devices.end());
    }
    auto host = Registry().host.Enumerate();
    out.insert(out.end(), host.begin(), host.end());
    return out;
}

std::unique_ptr<HidDevice> OpenHid(const std::string& path) {
    for (const auto& backend : AddedBackends())
        if (auto device = backend->Open(path)) return device;
    return Registry().host.Open(path);
}

}  // namespace hid
