// DefectThresholds.h - the dynamic defect correction's two thresholds: their largest value and their
// settings-store keys.
#pragma once

#include <cstdint>

inline constexpr uint8_t kLargestDefectThreshold = 100;
inline constexpr char kDefectT1Key[] = "DefectT1";
inline constexpr char kDefectT2Key[] = "DefectT2";
