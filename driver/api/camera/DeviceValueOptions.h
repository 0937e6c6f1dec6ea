// DeviceValueOptions.h - the option codes without a public name: read-only values the device answers.
#pragma once

#include <cstdint>

inline constexpr uint32_t kOptionDevice57 = 57;
inline constexpr uint32_t kOptionDevice76 = 76;
inline constexpr uint32_t kOptionDevice77 = 77;
inline constexpr uint32_t kOptionDevice119 = 119;
inline constexpr uint32_t kOptionDevice121 = 121;
inline constexpr uint32_t kOptionDevice129 = 129;
inline constexpr uint32_t kOptionDevice130 = 130;
inline constexpr uint32_t kOptionDevice131 = 131;
inline constexpr uint32_t kOptionDevice134 = 134;
