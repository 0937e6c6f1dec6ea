// FamilyRegisters.h - register addresses and values every camera of the family shares.
#pragma once

#include <cstdint>

constexpr uint8_t kBulkIn = 1;
constexpr uint16_t kRegRun = 0x0100;
constexpr uint16_t kRegHighBitDepth = 0x0200;
constexpr uint16_t kRegLineLength = 0x0700;
constexpr uint16_t kRegFlushGate = 0xB200;
constexpr uint16_t kRegStart = 0xEE00;
constexpr uint16_t kRunStreaming = 0xFFFF;
