// CapabilityBits.h - bits of a device's capability word that the parameter layer tests.
#pragma once

#include <cstdint>

constexpr uint32_t kCapsNoIspGamma = 0x4;
constexpr uint32_t kCapsHardwareSharpening = 0x8;
constexpr uint32_t kCapsSequencerWithoutPrecise = 0x800;
constexpr uint32_t kCapsReadoutMode = 0x2000;
constexpr uint32_t kCapsIspBlackBalance = 0x20000;
constexpr uint32_t kCapsMechanicalShutter = 0x2000000;
constexpr uint32_t kCapsSequencer = 0x10000000;
constexpr uint64_t kCapsBlackLevelAuto = uint64_t{1} << 32;
