// SimRegisters.h - the registers of the simulated devices that the simulator itself acts on.
#pragma once

#include <cstdint>

namespace sim {

// Registers of the simulated devices' register file that the simulator itself acts on.
inline constexpr uint16_t kRegRun = 0x0100;  // 0xFFFF streams, 0 stops, n sends n frames
inline constexpr uint16_t kRegHighBitDepth = 0x0200;
inline constexpr uint16_t kRegWidth = 0x0800;  // width / 4
inline constexpr uint16_t kRegHeight = 0x0900;
inline constexpr uint16_t kRegFlushGate = 0xB200;
inline constexpr uint16_t kRegFpgaVersion = 0xFEFF;
inline constexpr uint16_t kRegUpdaterFpgaVersion = 0xFE00;  // the firmware updater's
inline constexpr uint16_t kRegChipId = 0xFF00;
// Monochrome models whose image processor finds the level range: its mode, 0 fixed limits, 1 once and
// 2 continuous; 0xFFFF only moves the measured window and keeps the mode.
inline constexpr uint16_t kRegLevelRangeMode = 0x4E00;
// The micro-controller's version words: major and minor, patch and year - 2000, month and day.
inline constexpr uint16_t kRegMcuVersionA = 0xFD00;
inline constexpr uint16_t kRegMcuVersionB = 0xFB00;
inline constexpr uint16_t kRegMcuVersionC = 0xF900;

// Targets of the hardware register list (request 0x22).
inline constexpr uint16_t kTargetSensor = 0x0134;
inline constexpr uint16_t kTargetFpga = 0x02BA;

}  // namespace sim
