// SimCameras.h - plugs simulated cameras together with the sensor behind their FPGA.
#pragma once

#include <cstdint>
#include <memory>

#include "sim/SimBackend.h"
#include "sim/SimCmosSensor.h"

namespace sim {

// A plugged camera and the sensor that answers behind its FPGA.
struct SimCamera {
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<SimCmosSensor> sensor;
};

// The sensor emulation of a product, or null for a product without one (accessories, boot loader).
std::shared_ptr<SimCmosSensor> MakeSimSensor(const SimIdentity& identity,
                                             const SimSensorOptions& options = {});

// Plugs a device of the family with its sensor attached when the product has one; both empty for a
// product the model table does not know.
SimCamera PlugSimCamera(SimBackend& backend, uint16_t productId, const SimSensorOptions& options = {});

}  // namespace sim
