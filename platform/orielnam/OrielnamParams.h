// OrielnamParams.h - the network camera's parameter numbers, as get_Para and put_Para take them.
#pragma once

#include <cstdint>

// Picture switches the camera leaves to the program for its stills.
inline constexpr uint32_t kNetParaFlipTopBottom = 129;
inline constexpr uint32_t kNetParaFlipLeftRight = 130;
inline constexpr uint32_t kNetParaGrey = 128;
inline constexpr uint32_t kNetParaNegative = 131;
