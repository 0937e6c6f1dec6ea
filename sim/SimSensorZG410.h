// SimSensorZG410.h - the simulated ZG410 sensor, written through the hardware register lists.
#pragma once

#include "sim/SimCmosSensor.h"

namespace sim {

// The 3840 x 2160 sensor of the ZG410 camera, written directly through the sensor target of the
// hardware register lists. Exposure = (V - S) x L / 24.0079 us with V the frame length (FPGA 0x0500,
// 0x0600), S the shutter (sensor 0x3050, 0x3051) and L the line length (FPGA 0x0700); gain =
// 10^(c / 66.67) with c in sensor 0x3090, 0x3091. Samples of at most 12 bits, colour filter GB/RG.
class SimSensorZG410 : public SimCmosSensor {
  public:
    SimSensorZG410(const SimIdentity& identity, const SimSensorOptions& options);

  protected:
    double exposureLocked() const override;
    double lineMicrosLocked() const override;
    double gainLocked() const override;
    uint32_t blackLocked() const override;
    Window windowLocked() const override;
};

}  // namespace sim
