// CoolerRegisters.h - the registers of the family's cooled cameras that their device classes and the
// simulator both use: the sensor temperature, the cooler and the ZC620's sensor ports.
#pragma once

#include <cstdint>

namespace usb {

// Sensor temperature in 0.1 degC (written with 0 first to start a reading on the ZC620).
inline constexpr uint16_t kRegTemperature = 0x4000;
// Cooler on (1) or off (0), and its target in 0.1 degC.
inline constexpr uint16_t kRegCooler = 0x4200;
inline constexpr uint16_t kRegCoolerTarget = 0x4300;
// The cooler's drive reading: the newer command set's register and the older one's.
inline constexpr uint16_t kRegCoolerDrive = 0x4600;
inline constexpr uint16_t kRegCoolerDriveLegacy = 0x7200;

// The ZC620's sensor ports in its FPGA (value = sensor register << 8 | data byte).
inline constexpr uint16_t kZc620Port0 = 0x1000;
inline constexpr uint16_t kZc620Port1 = 0x1001;
inline constexpr uint16_t kZc620SensorPorts[] = {0x1000, 0x1001, 0x1002, 0x1004,
                                                 0x1005, 0x1006, 0x1007, 0x100A};

}  // namespace usb
