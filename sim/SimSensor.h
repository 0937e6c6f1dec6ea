// SimSensor.h - the sensor behind a simulated camera's FPGA, as the device drives it.
#pragma once

#include <cstdint>

#include "sim/FrameSource.h"

namespace sim {

// The sensor behind a simulated camera's FPGA. The device hands it every register the host writes
// and lets it answer register reads, and the sensor renders the frames with what those registers
// mean. The device calls it with its own lock held, so a sensor never calls back into the device;
// it keeps its state under its own lock so tests may read it at any time.
class SimSensor : public FrameSource {
  public:
    // A write to the FPGA register file (guarded write, register list or FPGA target of a hardware list).
    virtual void fpgaWrite(uint16_t reg, uint16_t value) = 0;
    // A write to the sensor's own register file (sensor target of a hardware list).
    virtual void sensorWrite(uint16_t reg, uint16_t value) = 0;
    // The answer to a guarded read of `reg`; `stored` is what the register file holds.
    virtual uint16_t read(uint16_t reg, uint16_t stored) = 0;
    // The time one frame takes on the sensor (the frame length in lines times the line time), in
    // microseconds; 0 while the registers give none. A frame starts no sooner than this after the last.
    virtual double framePeriodMicros() const = 0;
};

}  // namespace sim
