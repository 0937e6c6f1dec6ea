// OrielnamParams.h - the network camera's parameter numbers, as get_Para and put_Para take them.
#pragma once

#include <cstdint>

// Exposure.
inline constexpr uint32_t kNetParaExposureTime = 1;  // microseconds
inline constexpr uint32_t kNetParaGain = 2;
inline constexpr uint32_t kNetParaAeTarget = 3;
inline constexpr uint32_t kNetParaAutoExposure = 11;          // 0 off, 1 on
inline constexpr uint32_t kNetParaExposureCompensation = 17;  // the target where kNetParaAeTarget is missing
// White balance: temperature and tint, the automatic mode, the channel gains.
inline constexpr uint32_t kNetParaWbTemperature = 4;
inline constexpr uint32_t kNetParaWbTint = 5;
inline constexpr uint32_t kNetParaWbMode = 12;
inline constexpr uint32_t kNetParaGainRed = 19;  // green and blue follow it
inline constexpr uint32_t kNetParaGainGreen = 20;
inline constexpr uint32_t kNetParaGainBlue = 21;
// Colour adjustment.
inline constexpr uint32_t kNetParaContrast = 6;
inline constexpr uint32_t kNetParaHue = 7;
inline constexpr uint32_t kNetParaSaturation = 8;
inline constexpr uint32_t kNetParaBrightness = 9;
inline constexpr uint32_t kNetParaGamma = 10;
// The white-balance area of a camera with one of its own: x, y, width, height.
inline constexpr uint32_t kNetParaWbAreaFirst = 32;
inline constexpr uint32_t kNetParaWbAreaLast = 35;
// Picture and stream.
inline constexpr uint32_t kNetParaSampling = 13;
inline constexpr uint32_t kNetParaPowerFrequency = 14;
inline constexpr uint32_t kNetParaBandwidth = 15;
inline constexpr uint32_t kNetParaSharpness = 18;
inline constexpr uint32_t kNetParaDenoise = 22;
inline constexpr uint32_t kNetParaCodec = 24;
inline constexpr uint32_t kNetParaVerticalFlip = 36;
inline constexpr uint32_t kNetParaHorizontalFlip = 37;
inline constexpr uint32_t kNetParaChrome = 38;
inline constexpr uint32_t kNetParaLight = 40;
// Focus, zoom and lens.
inline constexpr uint32_t kNetParaFocus = 25;
inline constexpr uint32_t kNetParaFocusMode = 26;
inline constexpr uint32_t kNetParaFocusZone = 27;
inline constexpr uint32_t kNetParaFocusState = 28;
inline constexpr uint32_t kNetParaFocusDistance = 29;
inline constexpr uint32_t kNetParaZoom = 41;
inline constexpr uint32_t kNetParaLensMode = 42;
inline constexpr uint32_t kNetParaLensAperture = 44;
inline constexpr uint32_t kNetParaLensFixed = 48;
inline constexpr uint32_t kNetParaLensNear = 49;
inline constexpr uint32_t kNetParaLensFar = 50;

// Picture switches the camera leaves to the program for its stills.
inline constexpr uint32_t kNetParaFlipTopBottom = 129;
inline constexpr uint32_t kNetParaFlipLeftRight = 130;
inline constexpr uint32_t kNetParaGrey = 128;
inline constexpr uint32_t kNetParaNegative = 131;
