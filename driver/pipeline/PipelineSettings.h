// PipelineSettings.h - the pipeline's image settings and their flag bits, as presets store them.
#pragma once

#include <cstddef>
#include <cstdint>

// Bits of PipelineSettings::flags.
namespace PipelineFlag {
inline constexpr uint32_t kNegative = 1u << 0;
inline constexpr uint32_t kLinear = 1u << 1;
inline constexpr uint32_t kRotate90 = 1u << 3;
inline constexpr uint32_t kRotate180 = 1u << 4;
inline constexpr uint32_t kRotate270 = 1u << 5;
inline constexpr uint32_t kCgLow = 1u << 6;  // conversion gain, bit 0
inline constexpr uint32_t kToneMap1 = 1u << 7;
inline constexpr uint32_t kToneMap2 = 1u << 8;
inline constexpr uint32_t kCgHigh = 1u << 9;  // conversion gain, bit 1
inline constexpr uint32_t kDefectCorrection = 1u << 12;
inline constexpr uint32_t kLowNoise = 1u << 14;
}  // namespace PipelineFlag

// Rectangle units: 1/10,000,000 of the frame width or height.
inline constexpr int32_t kRectDefaultLow = 4000000;
inline constexpr int32_t kRectDefaultHigh = 6000000;

// The user's image settings of a pipeline. The record is embedded byte for byte in preset
// records and blobs and copied whole between pipelines, so its layout is fixed (little-endian).
struct PipelineSettings {
    uint8_t stageMask;  // bit 2: apply the caller's raw lookup table
    uint8_t aeTarget;
    uint16_t gain;  // percent, 100 = 1.0x
    int32_t aeEnable;
    uint32_t expoTime;  // microseconds
    int32_t hue;
    int32_t saturation;
    int32_t brightness;
    int32_t contrast;
    int32_t gamma;
    uint8_t mono;
    uint8_t aePercent;
    uint8_t videoDemosaic;
    uint8_t stillDemosaic;
    uint8_t mirror;
    uint8_t antiShutter;
    uint8_t defectT1;
    uint8_t defectT2;
    int32_t wbWord1;       // temperature, or red gain (bits 0-15) and green gain (bits 16-31)
    int32_t wbWord2;       // tint, or blue gain
    uint8_t levelLow[4];   // R, G, B, grey
    uint8_t levelHigh[4];  // R, G, B, grey
    int32_t aeRect[4];     // left, top, right, bottom
    int32_t awbRect[4];
    uint8_t vignetEnable;
    uint8_t reserved89;
    uint16_t expoTimeDamp;
    uint16_t overexposure;
    uint8_t reserved94[2];
    double vignetAmount;
    double vignetMidPoint;
    uint8_t lightFrequency;  // 0: 60 Hz, 1: 50 Hz, 2: no rounding
    uint8_t reserved113;
    uint16_t expoGainDamp;
    uint32_t flags;  // PipelineFlag bits
    int32_t abbRect[4];
    int16_t blackBalance[3];
    uint8_t reserved142[2];
    uint8_t aePolicy;
    uint8_t reserved145[7];
    uint32_t aeThreshold;
    uint32_t aeThldTrigger;
    uint8_t reserved160[8];
    uint32_t pseudoStart;  // red bits 0-7, green 8-15, blue 16-23, bit 31 = set
    uint32_t pseudoEnd;
    int8_t pseudoEnable;  // -1 gradient, 1..26 colour map, else off
    // Unused by the pipeline; a preset record keeps its pixel format in [0] and the letter 'F' in [1].
    uint8_t presetFormat[3];
    int32_t awbContinuous;  // > 0 period in ms, < 0 frame count, 0 off
    uint8_t reserved184[8];
};

static_assert(sizeof(PipelineSettings) == 192);
static_assert(offsetof(PipelineSettings, wbWord1) == 40);
static_assert(offsetof(PipelineSettings, aeRect) == 56);
static_assert(offsetof(PipelineSettings, vignetEnable) == 88);
static_assert(offsetof(PipelineSettings, vignetAmount) == 96);
static_assert(offsetof(PipelineSettings, lightFrequency) == 112);
static_assert(offsetof(PipelineSettings, flags) == 116);
static_assert(offsetof(PipelineSettings, abbRect) == 120);
static_assert(offsetof(PipelineSettings, blackBalance) == 136);
static_assert(offsetof(PipelineSettings, aePolicy) == 144);
static_assert(offsetof(PipelineSettings, aeThreshold) == 152);
static_assert(offsetof(PipelineSettings, pseudoStart) == 168);
static_assert(offsetof(PipelineSettings, pseudoEnable) == 176);
static_assert(offsetof(PipelineSettings, presetFormat) == 177);
static_assert(offsetof(PipelineSettings, awbContinuous) == 180);
