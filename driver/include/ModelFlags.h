// ModelFlags.h - the capability flag bits of a model record (ModelInfo::flag, ZenvoycamModelV2::flag), named
// once for the driver and for the programs that read a model's flags.
#pragma once

#include <cstdint>

namespace ModelFlag {
inline constexpr uint64_t kRoiHardware = 0x8;
inline constexpr uint64_t kMono = 0x10;
inline constexpr uint64_t kBinSkip = 0x20;
inline constexpr uint64_t kUsb3 = 0x40;
// A thermoelectric cooler; with kTec the parameter layer switches it and reads its temperature.
inline constexpr uint64_t kCooler = 0x80;
inline constexpr uint64_t kUsb2 = 0x100;
inline constexpr uint64_t kGuidePort = 0x200;    // an ST4 guide port on the camera
inline constexpr uint64_t kTemperature = 0x400;  // the sensor temperature can be read
inline constexpr uint64_t kHighFullwell = 0x800;
inline constexpr uint64_t kRaw10 = 0x1000;
inline constexpr uint64_t kRaw12 = 0x2000;
inline constexpr uint64_t kRaw14 = 0x4000;
inline constexpr uint64_t kRaw16 = 0x8000;
inline constexpr uint64_t kFan = 0x10000;
inline constexpr uint64_t kTec = 0x20000;  // the cooler is switched, given a target and its power read
inline constexpr uint64_t kIsp = 0x40000;
inline constexpr uint64_t kTriggerSoftware = 0x80000;
inline constexpr uint64_t kTriggerExternal = 0x100000;
inline constexpr uint64_t kTriggerSingle = 0x200000;
inline constexpr uint64_t kBlackLevel = 0x400000;
inline constexpr uint64_t kLens = 0x800000;
inline constexpr uint64_t kDdrShadow = 0x1000000;  // set together with kDdr by the derivation
inline constexpr uint64_t kDdr = 0x2000000;
inline constexpr uint64_t kCg = 0x4000000;
inline constexpr uint64_t kTripleBuffer = 0x60000000;
inline constexpr uint64_t kRaw12Alt1 = 1ULL << 33;
inline constexpr uint64_t kCgHdr = 0x800000000;
inline constexpr uint64_t kBit36 = 1ULL << 36;
inline constexpr uint64_t kFocusMotor = 1ULL << 37;
inline constexpr uint64_t kPrecise = 0x4000000000;
inline constexpr uint64_t kHeater = 0x8000000000;
inline constexpr uint64_t kLowNoise = 0x10000000000;
inline constexpr uint64_t kLevelRangeHardware = 0x20000000000;
inline constexpr uint64_t kEvent = 0x40000000000;
inline constexpr uint64_t kLedLight = 0x80000000000;  // a light source the camera drives
inline constexpr uint64_t kFilterWheel = 0x100000000000;
inline constexpr uint64_t kOtherKindsA = 0x1E00000000000;  // bits 45-48
inline constexpr uint64_t kFocuser = 0x2000000000000;
inline constexpr uint64_t kLightSource = 0x4000000000000;   // also the firmware updater
inline constexpr uint64_t kOtherKindsB = 0x18000000000000;  // bits 51-52
inline constexpr uint64_t kRaw12Alt2 = 1ULL << 53;
inline constexpr uint64_t kSelfTrigger = 1ULL << 54;
inline constexpr uint64_t kRaw11 = 0x80000000000000;
inline constexpr uint64_t kDefectHardware = 0x100000000000000;
inline constexpr uint64_t kRaw10Alt = 0x200000000000000;
inline constexpr uint64_t kNewCommandSet = 0xC00000000000000;

inline constexpr uint64_t kAccessory = kFilterWheel | kFocuser | kLightSource;
inline constexpr uint64_t kNonCamera = kOtherKindsA | kOtherKindsB;
inline constexpr uint64_t kDeeperThan8 = 0x22000061800F000;
inline constexpr uint64_t kAny12 = 0x20000200002000;
inline constexpr uint64_t kAny10 = 0x200000000001000;
}  // namespace ModelFlag
