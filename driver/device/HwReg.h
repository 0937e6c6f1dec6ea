// HwReg.h - one entry of a hardware register list and the register files it targets.
#pragma once

#include <cstdint>

// One entry of a hardware register list (vendor request 0x22): the target register file, the
// register and its value, each sent as a little-endian 16-bit word.
struct HwReg {
    uint16_t target;
    uint16_t reg;
    uint16_t value;
};
static_assert(sizeof(HwReg) == 6);

inline constexpr uint16_t kTargetSensor = 0x0134;  // the ZG410 sensor's own registers
inline constexpr uint16_t kTargetFpga = 0x02BA;    // the FPGA register file
