// SimCameras.cpp - picks the sensor emulation of a product and plugs the camera with it.
#include "sim/SimCameras.h"

#include "sim/SimDefectBlock.h"

#include "sim/SimSensorZC620.h"
#include "sim/SimSensorZG410.h"

namespace sim {
namespace {

// Looks a product up by its id, plugs a device for it into the backend, picks the sensor emulation
// by chip id and stores the defect block at the start of the device's memory.
constexpr uint16_t kZg410Chip = 0x410C;
constexpr uint16_t kZc620Chip = 0x620C;

}  // namespace

std::shared_ptr<SimCmosSensor> MakeSimSensor(const SimIdentity& identity, const SimSensorOptions& options) {
    if (identity.chipId == kZg410Chip) return std::make_shared<SimSensorZG410>(identity, options);
    if (identity.chipId == kZc620Chip) return std::make_shared<SimSensorZC620>(identity, options);
    // A chip id that matches neither constant gets no sensor, and the device then renders from its
    // own frame source.
    return nullptr;
}

SimCamera PlugSimCamera(SimBackend& backend, uint16_t productId, const SimSensorOptions& options) {
    auto identity = SimIdentityFor(kVendorId, productId);
    if (!identity) return {};
    auto device = backend.plug(*identity);
    auto sensor = MakeSimSensor(*identity, options);
    if (sensor) device->setSensor(sensor);
    device->writeMemory(0, SimDefectBlock(productId, identity->width, identity->height));
    return {device, sensor};
}

}  // namespace sim
