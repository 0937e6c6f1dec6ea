// EventCodes.h - the event codes delivered to the caller's event callback and window message.
#pragma once

#include <cstdint>

// Event codes delivered to the caller's event callback and window message.
namespace EventCode {
inline constexpr uint32_t kExposure = 0x0001;
inline constexpr uint32_t kChrome = 0x0003;
inline constexpr uint32_t kImage = 0x0004;
inline constexpr uint32_t kStillImage = 0x0005;
inline constexpr uint32_t kWbGain = 0x0006;
inline constexpr uint32_t kBlack = 0x0008;
inline constexpr uint32_t kFfc = 0x0009;
inline constexpr uint32_t kDfc = 0x000A;
inline constexpr uint32_t kFpnc = 0x000F;
inline constexpr uint32_t kError = 0x0080;
inline constexpr uint32_t kDisconnected = 0x0081;
inline constexpr uint32_t kNoFrameTimeout = 0x0082;
inline constexpr uint32_t kFocusPosition = 0x0084;
inline constexpr uint32_t kNoPacketTimeout = 0x0085;
inline constexpr uint32_t kExpoStart = 0x4000;
inline constexpr uint32_t kExpoStop = 0x4001;
inline constexpr uint32_t kTriggerAllow = 0x4002;
inline constexpr uint32_t kHeartbeat = 0x4003;
inline constexpr uint32_t kTriggerIn = 0x4004;
inline constexpr uint32_t kFactory = 0x8001;
}  // namespace EventCode
