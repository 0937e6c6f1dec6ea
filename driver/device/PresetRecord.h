// PresetRecord.h - one named parameter preset of a camera, stored byte for byte in the blob.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "driver/pipeline/PipelineSettings.h"

// One named parameter preset of a camera. Stored byte for byte in the preset blob, so the
// layout is fixed (little-endian, 520 bytes).
struct PresetRecord {
    char16_t name[128];         // zero-terminated
    PipelineSettings settings;  // rectangles in pixels where they were set
    uint8_t speed;
    uint8_t skip;
    uint8_t lightFrequency;
    uint8_t fan;
    uint8_t tec;
    uint8_t binCode;
    uint16_t blackLevel;
    int32_t tecTarget;  // 0.1 degC
    uint32_t triggerModeTime;
    uint32_t videoModeTime;
    uint32_t aeMaxTime;
    uint32_t aeMaxGain;  // low 16 bits used
    uint32_t precise;
    uint8_t bandwidth;
    uint8_t denoise;
    uint8_t heat;
    uint8_t modeBits;  // bit 0 global reset, bit 1 automatic black level
    uint16_t usmStrength;
    uint8_t usmRadius;
    uint8_t usmThreshold;
    uint8_t levelRangeMode;
    uint8_t lightSource;
    uint8_t highFullwell;
    uint8_t reserved491;
    uint16_t hdrK;
    uint16_t hdrB;
    uint16_t hdrThreshold;
    uint8_t overclock;
    uint8_t lowPower;
    uint8_t readoutMode;
    uint8_t cds;
    uint8_t triggerCancelMode;
    uint8_t bitRange;
    uint32_t lowPowerTime;
    uint8_t taillightOff;
    uint8_t lane;
    uint16_t voltageBias;
    uint8_t antiBlooming;
    uint8_t reserved513[7];

    // The pixel format and its mark live in the embedded settings block (record offsets 433, 434).
    uint8_t& pixelFormat() { return settings.presetFormat[0]; }
    uint8_t& pixelFormatMark() { return settings.presetFormat[1]; }
};

inline constexpr uint8_t kPresetFormatMark = 'F';

static_assert(sizeof(PresetRecord) == 520);
static_assert(offsetof(PresetRecord, settings) == 256);
static_assert(offsetof(PresetRecord, settings) + offsetof(PipelineSettings, presetFormat) == 433);
static_assert(offsetof(PresetRecord, speed) == 448);
static_assert(offsetof(PresetRecord, tecTarget) == 456);
static_assert(offsetof(PresetRecord, aeMaxTime) == 468);
static_assert(offsetof(PresetRecord, bandwidth) == 480);
static_assert(offsetof(PresetRecord, usmStrength) == 484);
static_assert(offsetof(PresetRecord, hdrK) == 492);
static_assert(offsetof(PresetRecord, overclock) == 498);
static_assert(offsetof(PresetRecord, lowPowerTime) == 504);
static_assert(offsetof(PresetRecord, voltageBias) == 510);
static_assert(offsetof(PresetRecord, antiBlooming) == 512);

using PresetList = std::vector<PresetRecord>;
