// CameraState.h - the camera pane's record of the active live frame's camera.
#pragma once

// The camera pane's record of the camera of the active live frame: how it is reached, its device
// family (which decides the pane's layout), its pixel-format class and its capability switches, which
// are also kept in the profile section "CameraPane" so the pane shows the last camera's layout at start.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "capture/CameraKind.h"
#include "driver/include/zenvoycam.h"

class SettingsStore;

// The device type (capability CapDeviceType), which picks the pane's layout. The numbers are kept in the
// profile and named there by keyword (uvc, orielnam, trigger1 ...).
enum DeviceType : int {
    kDeviceDriverCamera = 0,
    kDeviceUvc = 1,
    kDeviceNetwork = 2,       // white balance by one push
    kDeviceNetworkCheck = 3,  // white balance by a switch
    kDeviceNetworkUvc = 4,    // a network camera with UVC-style settings
    kDeviceEngineFbs = 5,
    kDeviceNetworkGain = 6,       // white balance by gains, one push
    kDeviceNetworkCheckGain = 7,  // white balance by gains and a switch
    kDeviceTrigger = 8,           // a trigger camera with gain
    kDeviceUvcWithoutWhiteBalance = 9,
    kDeviceEngineNxp = 10,  // the engine's older his devices
    kDeviceNetwork4k = 11,  // white balance by gains in three modes
    kDeviceEngineSam = 12,
    kDeviceTriggerStill = 13,  // a trigger camera with gain that also takes stills
    kDeviceEngineHis = 14,
    kDeviceTriggerWithoutGain = 15,
};
constexpr int kDeviceTypeCount = 16;

// Driver cameras that take their exposure from a trigger.
constexpr bool IsTriggerCamera(int type) {
    return type == kDeviceTrigger || type == kDeviceTriggerStill || type == kDeviceTriggerWithoutGain;
}
// Cameras the driver runs, trigger cameras among them; they share the driver layout of the pane.
constexpr bool IsDriverDevice(int type) {
    return type == kDeviceDriverCamera || IsTriggerCamera(type);
}
// Network cameras with their own settings (the UVC-style one aside).
constexpr bool IsNetworkCamera(int type) {
    return type == kDeviceNetwork || type == kDeviceNetworkCheck || type == kDeviceNetworkGain ||
           type == kDeviceNetworkCheckGain || type == kDeviceNetwork4k;
}
// Devices of the capture engine: fbs, nxp, sam and his.
constexpr bool IsEngineDevice(int type) {
    return type == kDeviceEngineFbs || type == kDeviceEngineNxp || type == kDeviceEngineSam ||
           type == kDeviceEngineHis;
}
// UVC cameras and UVC-style network cameras.
constexpr bool IsUvcDevice(int type) {
    return type == kDeviceUvc || type == kDeviceUvcWithoutWhiteBalance || type == kDeviceNetworkUvc;
}

// Capability switches in the order they are stored.
enum CameraCap : int {
    CapDeviceType,
    CapFormatType,
    CapColorMode,
    CapIsCool,
    CapIsSampling,
    CapReadout,
    CapIsHeat,
    CapSupportBps,
    CapSupportLightSource,
    CapSupportAF,
    CapSupportAFDM,
    CapSupportEfl,
    CapSupportMotor,
    CapSupportCG,
    CapPrecise,
    CapSupportNR,
    CapSupportCDS,
    CapSupportShutter,
    CapSupportLane,
    CapSupportAntiBlooming,
    CapSupportVoltageBias,
    CapSupportHDR,
    CapSupportCodec,
    CapIsBlackLevel,
    CapSupportOverclock,
    CapSupportBandwidth,
    CapSupportHardwareBin,
    CapFw,
    kCameraCapCount
};

// The profile names of the switches, in storing order.
extern const std::array<const char*, kCameraCapCount> kCameraCapNames;

struct CameraPaneCaps {
    std::array<int, kCameraCapCount> value{};

    int& operator[](CameraCap cap) { return value[cap]; }
    int operator[](CameraCap cap) const { return value[cap]; }
    // Every switch 0 but ColorMode 1; FormatType and DeviceType kept.
    void ClearForProbe();
};

// The pane's defaults before the profile is read.
CameraPaneCaps DefaultCameraPaneCaps();

// The device type of a product file's keyword ("trigger1" 8 ...); 0 for an unknown or empty text.
int DeviceTypeFromKeyword(const std::string& keyword);

// Reads the switches from "CameraPane" with their defaults; a stored device type above 15, or in
// astronomy mode one other than 0, 8, 13 and 15, gives the product default.
CameraPaneCaps ReadCameraPaneCaps(const SettingsStore& store, bool astronomy, int productDeviceType);
void WriteCameraPaneCaps(SettingsStore& store, const CameraPaneCaps& caps);
// Device type, FormatType and SupportCG compared by value, the other switches as booleans.
bool CameraPaneCapsEqual(const CameraPaneCaps& a, const CameraPaneCaps& b);

// A network camera's device record as far as the pane reads it (1672 bytes).
struct NetCameraParam {
    uint32_t unsupported;
    int32_t minimum, maximum, defaultValue;
};
struct NetCameraInfo {
    uint8_t head[644];
    uint32_t flags;
    NetCameraParam params[64];
};
static_assert(sizeof(NetCameraInfo) == 1672);

// The parameter record of a network parameter code; null unless 0 <= code < 64.
const NetCameraParam* NetCameraParamFor(const NetCameraInfo& info, int code);

struct TemperatureSample {
    int64_t time;
    int16_t temperature;
};

struct CameraState {
    int kind = CameraNone;
    void* captureHandle = nullptr;
    void* camera = nullptr;
    uint32_t runMode = 0;
    CameraPaneCaps caps = DefaultCameraPaneCaps();
    CameraPaneCaps previousCaps = DefaultCameraPaneCaps();
    NetCameraInfo netInfo{};
    ZenvoycamModelV2 model{};
    uint32_t family = 0;
    int focusPosition = -1;
    bool rebuildRequested = false;
    std::vector<TemperatureSample> temperatureLog;
};
