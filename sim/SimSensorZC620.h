// SimSensorZC620.h - the simulated cooled ZC620 sensor and its FPGA extras.
#pragma once

#include "sim/SimCmosSensor.h"

namespace sim {

// The cooled 6224 x 4168 sensor of the ZC620 camera. Its registers are reached through the FPGA
// sensor ports 0x1000-0x100A (value = register << 8 | byte; port 0x10pp is page pp). Exposure =
// lines x L / 72 us, lines = V - S (bin 2) or V - 2S; gain = 4095 / (4095 - G). The FPGA side adds
// the cooler (0x4200 on, 0x4300 target), fan (0x4900), heater (0x4D00, 0x4E00), tail light (0x2000)
// and the temperature in 0x4000 (0.1 degC, signed), which drifts towards the cooler's target.
class SimSensorZC620 : public SimCmosSensor {
  public:
    static constexpr int16_t kAmbient = 250;  // 0.1 degC

    SimSensorZC620(const SimIdentity& identity, const SimSensorOptions& options);

    // Byte `reg` of sensor page `page` as last written through the ports.
    uint8_t portRegister(uint8_t page, uint8_t reg) const;
    int16_t temperature() const;

  protected:
    void onFpgaWrite(uint16_t reg, uint16_t value) override;
    uint16_t answerRead(uint16_t reg, uint16_t stored) override;
    double exposureLocked() const override;
    double lineMicrosLocked() const override;
    double gainLocked() const override;
    uint32_t blackLocked() const override;
    Window windowLocked() const override;

  private:
    uint8_t page0(uint8_t reg) const { return static_cast<uint8_t>(sensor(reg)); }

    int16_t temperature_ = kAmbient;
};

}  // namespace sim
