// CameraState - the capability switches of the camera pane and their profile values.
#include "camera/CameraState.h"

#include <algorithm>

#include "files/SettingsStore.h"

namespace {

constexpr const char* kCameraPaneSection = "CameraPane";
constexpr const char* kDeviceTypeKeywords[kDeviceTypeCount] = {
    "",         "uvc",          "orielnam",     "orielnamcheck",
    "netuvc",   "fbs",          "orielnamgain", "orielnamcheckgain",
    "trigger1", "uvcwithoutwb", "nxp",          "4k",
    "sam",      "trigger2",     "his",          "gh"};

}  // namespace

const std::array<const char*, kCameraCapCount> kCameraCapNames = {"DeviceType",
                                                                  "FormatType",
                                                                  "ColorMode",
                                                                  "IsCool",
                                                                  "IsSampling",
                                                                  "Readout",
                                                                  "IsHeat",
                                                                  "SupportBps",
                                                                  "SupportLightSource",
                                                                  "SupportAF",
                                                                  "SupportAFDM",
                                                                  "SupportEfl",
                                                                  "SupportMotor",
                                                                  "SupportCG",
                                                                  "Precise",
                                                                  "SupportNR",
                                                                  "SupportCDS",
                                                                  "SupportShutter",
                                                                  "SupportLane",
                                                                  "SupportAntiBlooming",
                                                                  "SupportVoltageBias",
                                                                  "SupportHDR",
                                                                  "SupportCodec",
                                                                  "IsBlackLevel",
                                                                  "SupportOverclock",
                                                                  "SupportBandwidth",
                                                                  "SupportHardwareBin",
                                                                  "Fw"};

void CameraPaneCaps::ClearForProbe() {
    for (int i = 0; i < kCameraCapCount; ++i)
        if (i != CapDeviceType && i != CapFormatType) value[static_cast<size_t>(i)] = 0;
    value[CapColorMode] = 1;
}

CameraPaneCaps DefaultCameraPaneCaps() {
    CameraPaneCaps caps;
    caps[CapFormatType] = 1;
    caps[CapColorMode] = 1;
    caps[CapIsCool] = 1;
    caps[CapIsSampling] = 1;
    caps[CapIsHeat] = 1;
    caps[CapIsBlackLevel] = 1;
    return caps;
}

int DeviceTypeFromKeyword(const std::string& keyword) {
    if (keyword.empty()) return 0;
    for (int i = 1; i < kDeviceTypeCount; ++i)
        if (keyword == kDeviceTypeKeywords[i]) return i;
    return 0;
}

CameraPaneCaps ReadCameraPaneCaps(const SettingsStore& store, bool astronomy, int productDeviceType) {
    const CameraPaneCaps defaults = DefaultCameraPaneCaps();
    CameraPaneCaps caps;
    for (int i = 0; i < kCameraCapCount; ++i)
        caps.value[static_cast<size_t>(i)] =
            store.GetInt(kCameraPaneSection, kCameraCapNames[static_cast<size_t>(i)],
                         defaults.value[static_cast<size_t>(i)]);
    const int type = store.GetInt(kCameraPaneSection, "DeviceType", productDeviceType);
    // Astronomy mode accepts only the driver's cameras.
    const bool accepted = type >= 0 && type < kDeviceTypeCount && (!astronomy || IsDriverDevice(type));
    caps[CapDeviceType] = accepted ? type : productDeviceType;
    caps[CapFormatType] = std::clamp(caps[CapFormatType], 0, 3);
    caps[CapSupportCG] = std::clamp(caps[CapSupportCG], 0, 3);
    return caps;
}

void WriteCameraPaneCaps(SettingsStore& store, const CameraPaneCaps& caps) {
    for (int i = 0; i < kCameraCapCount; ++i)
        store.WriteInt(kCameraPaneSection, kCameraCapNames[static_cast<size_t>(i)],
                       caps.value[static_cast<size_t>(i)]);
}

bool CameraPaneCapsEqual(const CameraPaneCaps& a, const CameraPaneCaps& b) {
    for (int i = 0; i < kCameraCapCount; ++i) {
        const int x = a.value[static_cast<size_t>(i)], y = b.value[static_cast<size_t>(i)];
        const bool byValue = i == CapDeviceType || i == CapFormatType || i == CapSupportCG;
        if (byValue ? x != y : (x != 0) != (y != 0)) return false;
    }
    return true;
}

const NetCameraParam* NetCameraParamFor(const NetCameraInfo& info, int code) {
    return code >= 0 && code < 64 ? &info.params[code] : nullptr;
}
