// CameraState.h - the camera pane's record of the active live frame's camera.
#pragma once

// The camera pane's record of the camera of the active live frame: how it is reached, its device
// family (which decides the pane's layout), its pixel-format class and its capability switches, which
// are also kept in the profile section "CameraPane" so the pane shows the last camera's layout at start.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/include/zenvoycam.h"

class SettingsStore;

// How the camera is reached: 0 none, 1 driver camera, 2 network camera, 3 capture-engine device,
// 4 video file, 5 broadcast stream, 6 URL stream.
enum CameraKind : int { CameraNone = 0, CameraDriver = 1, CameraNetwork = 2, CameraEngine = 3 };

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
