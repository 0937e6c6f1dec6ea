// ExposureKeys.h - the settings-store keys the exposure part keeps its values under.
#pragma once

inline constexpr char kTriggerModeTimeKey[] = "TriggerModeTime";
inline constexpr char kVideoModeTimeKey[] = "VideoModeTime";
inline constexpr char kAeMaxTimeKey[] = "AeMaxTime";
inline constexpr char kAeMaxGainKey[] = "AeMaxGain";
