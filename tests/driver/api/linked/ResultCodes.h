// ResultCodes.h - result codes the exports' tests expect.
#pragma once

#include <cstdint>

constexpr int32_t kInvalidArg = static_cast<int32_t>(0x80070057);
constexpr int32_t kNotImpl = static_cast<int32_t>(0x80004001);
constexpr int32_t kPointer = static_cast<int32_t>(0x80004003);
