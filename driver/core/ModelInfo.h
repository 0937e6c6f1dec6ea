// ModelInfo.h - one model record of the model table, with its capability flags and resolutions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/include/ModelFlags.h"

// Width and height of one preview resolution.
struct ModelResolution {
    uint32_t width;
    uint32_t height;
};

// One row of a model's resolution table.
struct ResolutionRow {
    uint32_t width;
    uint32_t height;
    uint32_t maxFps;  // 0 is reported as 25
    uint32_t ratioNum;
    uint32_t ratioDen;
};

// Exposure range of one resolution (minimum, maximum, default in microseconds).
struct ExpoRange {
    uint32_t min;
    uint32_t max;
    uint32_t def;
};

inline constexpr int kModelMaxResolutions = 16;

// Copy of the public fields for callers of the 32-bit model interface.
struct ModelCompactView {
    const char16_t* name;
    uint32_t flag;
    uint32_t maxSpeed;
    uint32_t previewCount;
    uint32_t stillCount;
    ModelResolution res[kModelMaxResolutions];
};

// One model record of the driver's model table. The application reads the public
// part by position, so the layout up to `res` is fixed; the private part follows it
// in the same order and widths so that the whole record keeps one shape everywhere.
struct ModelInfo {
    // Public part.
    const char16_t* name;
    uint64_t flag;
    uint32_t maxSpeed;
    uint32_t previewCount;
    uint32_t stillCount;
    uint32_t fanMaxSpeed;
    uint32_t ioctrol;
    float pixelSizeX;
    float pixelSizeY;
    ModelResolution res[kModelMaxResolutions];

    // Private part.
    uint32_t reserved0;
    uint16_t pid[3];
    uint16_t reserved1;  // 1 in every row
    const char* code;
    const ResolutionRow* resTable;
    const ExpoRange* expoTable;
    uint32_t resSlots;
    uint32_t maxWidth;
    uint32_t maxHeight;
    uint32_t frameBytes;
    uint32_t usbBlockSize;
    uint32_t autoExpoStep;
    uint32_t lowPowerTime;
    uint8_t defResolution;
    uint8_t defPixelFormat;
    uint8_t bayerPattern;
    uint8_t curveCaps;
    uint8_t defLowNoise;
    uint8_t defHighFullwell;
    uint8_t defLowPower;
    uint8_t defTec;
    uint8_t defSkip;
    uint8_t defBlackLevelAuto;
    uint8_t fanOffAtClose;
    uint8_t altContrast;
    uint8_t rawOffset;  // subtracted from deep raw samples while the zero offset is on in software
    uint8_t grabRetries;
    uint8_t ispBitDepth;
    uint8_t maxBitDepth;
    uint8_t defDenoise;
    uint8_t reserved3;        // 100 in every row
    uint8_t antiBloomingMax;  // 0 in every row
    uint8_t defAntiBlooming;
    uint8_t defCg;
    uint8_t defSpeed;
    uint8_t defAntiShutter;
    uint8_t defReadout;
    uint8_t defTriggerCancel;
    uint8_t defCds;
    uint8_t cdsMax;
    uint8_t defLane;
    uint16_t roiCount;
    uint16_t defUsm;
    uint16_t reserved4;  // 500 in every row
    uint16_t defFan;
    uint16_t defTecVoltageLimit;
    uint16_t defHdrK;
    uint16_t defHdrB;
    uint16_t defHdrThreshold;
    uint16_t defBlackLevel;
    uint16_t voltageBiasMin;
    uint16_t voltageBiasMax;
    uint16_t defVoltageBias;
    int32_t tecTargetDef;
    int32_t tecTargetMin;
    int32_t tecTargetMax;
    uint32_t tecVoltageMax;
    double colorMatrix[9];
    uint32_t wbGain[3];
    uint16_t gainMin;
    uint16_t gainMax;
    uint16_t gainDef;
    uint16_t lightSourceMax;
    uint16_t heatMax;
    uint16_t heatDef;
    uint32_t expoMin;
    uint32_t expoMax;
    uint32_t expoDef;
    uint16_t triggerTimeout[3];
    uint8_t reserved5[6];
    ModelCompactView compact;

    bool isAccessory() const { return (flag & ModelFlag::kAccessory) != 0; }
    bool isMono() const { return (flag & ModelFlag::kMono) != 0; }
};

static_assert(offsetof(ModelInfo, flag) == 8);
static_assert(offsetof(ModelInfo, maxSpeed) == 16);
static_assert(offsetof(ModelInfo, pixelSizeX) == 36);
static_assert(offsetof(ModelInfo, res) == 44);
static_assert(offsetof(ModelInfo, pid) == 176);
static_assert(offsetof(ModelInfo, code) == 184);
static_assert(offsetof(ModelInfo, defResolution) == 236);
static_assert(offsetof(ModelInfo, roiCount) == 264);
static_assert(offsetof(ModelInfo, tecTargetDef) == 288);
static_assert(offsetof(ModelInfo, colorMatrix) == 304);
static_assert(offsetof(ModelInfo, triggerTimeout) == 412);
static_assert(offsetof(ModelInfo, compact) == 424);
static_assert(sizeof(ModelCompactView) == 152);
static_assert(sizeof(ModelInfo) == 576);
