// SimSwitch.cpp - installs the simulator when the options switch it on and plugs the listed devices.
#include "sim/SimSwitch.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "driver/core/Options.h"
#include "sim/SimCameras.h"
#include "sim/SimGuideAdapter.h"
#include "sim/SimTestRows.h"

namespace sim {

std::shared_ptr<SimBackend> SimulatorIfSwitchedOn() {
    if (!optSimulator) return nullptr;
    static std::once_flag plugged;
    auto backend = SimBackend::install();
    std::call_once(plugged, [&] {
        RegisterSimTestRowsIfAsked();
        const char* ids = std::getenv("ZENVOYCAM_SIM_DEVICES");
        // Without a list, one camera of each simulated model.
        PlugDevices(*backend, ids && *ids ? ids : "14C8,1625");
    });
    return backend;
}

void PlugDevices(SimBackend& backend, const char* productIds) {
    std::string list = productIds ? productIds : "";
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(start, end - start);
        char* stop = nullptr;
        unsigned long pid = std::strtoul(item.c_str(), &stop, 16);
        const bool valid = !item.empty() && stop && *stop == '\0' && pid > 0 && pid <= 0xFFFF;
        // The ST4 guide adapter is a HID device, not one of the USB backend's.
        if (valid && pid == SimGuideAdapter::kProductId)
            SimGuideAdapter::Plug();
        else if (valid)
            PlugSimCamera(backend, static_cast<uint16_t>(pid));
        start = end + 1;
    }
}

}  // namespace sim
