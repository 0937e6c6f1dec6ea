// ModelInfo.h - one model record of the model table, with its capability flags and resolutions.
#pragma once

#include <cstddef>
#include <cstdint>

// One model record of the driver's model table. The application reads the public
// part by position, so the layout up to `res` is fixed; the private part follows it
// in the same order and widths so that the whole record keeps one shape everywhere.

// Capability flag bits of ModelInfo::flag.
namespace ModelFlag {
inline constexpr uint64_t kRoiHardware = 0x8;
inline constexpr uint64_t kMono = 0x10;
inline constexpr uint64_t kBinSkip = 0x20;
inline constexpr uint64_t kUsb3 = 0x40;
inline constexpr uint64_t kUsb2 = 0x100;
inline constexpr uint64_t kHighFullwell = 0x800;
inline constexpr uint64_t kRaw10 = 0x1000;
inline constexpr uint64_t kRaw12 = 0x2000;
inline constexpr uint64_t kRaw14 = 0x4000;
inline constexpr uint64_t kRaw16 = 0x8000;
inline constexpr uint64_t kFan = 0x10000;
inline constexpr uint64_t kTec = 0x20000;
inline constexpr uint64_t kIsp = 0x40000;
inline constexpr uint64_t kTriggerSoftware = 0x80000;
inline constexpr uint64_t kTriggerExternal = 0x100000;
inline constexpr uint64_t kTriggerSingle = 0x200000;
inline constexpr uint64_t kBlackLevel = 0x400000;
inline constexpr uint64_t kLens = 0x800000;
inline constexpr uint64_t kDdrShadow = 0x1000000;  // set together with kDdr by the derivation
inline constexpr uint64_t kDdr = 0x2000000;
inline constexpr uint64_t kCg = 0x4000000;
inline constexpr uint64_t kTripleBuffer = 0x60000000;
inline constexpr uint64_t kRaw12Alt1 = 1ULL << 33;
inline constexpr uint64_t kCgHdr = 0x800000000;
inline constexpr uint64_t kBit36 = 1ULL << 36;
inline constexpr uint64_t kFocusMotor = 1ULL << 37;
inline constexpr uint64_t kPrecise = 0x4000000000;
inline constexpr uint64_t kHeater = 0x8000000000;
inline constexpr uint64_t kLowNoise = 0x10000000000;
inline constexpr uint64_t kLevelRangeHardware = 0x20000000000;
inline constexpr uint64_t kEvent = 0x40000000000;
inline constexpr uint64_t kLedLight = 0x80000000000;  // a light source the camera drives
inline constexpr uint64_t kFilterWheel = 0x100000000000;
inline constexpr uint64_t kOtherKindsA = 0x1E00000000000;  // bits 45-48
inline constexpr uint64_t kFocuser = 0x2000000000000;
inline constexpr uint64_t kLightSource = 0x4000000000000;   // also the firmware updater
inline constexpr uint64_t kOtherKindsB = 0x18000000000000;  // bits 51-52
inline constexpr uint64_t kRaw12Alt2 = 1ULL << 53;
inline constexpr uint64_t kRaw11 = 0x80000000000000;
inline constexpr uint64_t kDefectHardware = 0x100000000000000;
inline constexpr uint64_t kRaw10Alt = 0x200000000000000;
inline constexpr uint64_t kNewCommandSet = 0xC00000000000000;

inline constexpr uint64_t kAccessory = kFilterWheel | kFocuser | kLightSource;
inline constexpr uint64_t kNonCamera = kOtherKindsA | kOtherKindsB;
inline constexpr uint64_t kDeeperThan8 = 0x22000061800F000;
inline constexpr uint64_t kAny12 = 0x20000200002000;
inline constexpr uint64_t kAny10 = 0x200000000001000;
}  // namespace ModelFlag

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
