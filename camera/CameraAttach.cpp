// CameraAttach - probing an attached camera for the pane's capability switches and device type.
#include "camera/CameraAttach.h"

#include "camera/optics/FilterWheelGroup.h"
#include "capture/CaptureFamilyFlags.h"
#include "driver/include/ModelFlags.h"
#include "platform/orielnam/OrielnamParams.h"

namespace {

constexpr int32_t kAttachNotImpl = static_cast<int32_t>(0x80004001);

bool AttachBit(uint64_t flags, int bit) {
    return (flags >> bit) & 1u;
}

// The pixel-format bits of the model flags and whether each names a raw format.
struct AttachFormatBit {
    int bit;
    bool raw;
};
constexpr AttachFormatBit kAttachFormatBits[] = {
    {31, true},  {12, true},  {55, true},  {13, true},  {53, true},  {57, true},  {14, true}, {15, true},
    {27, false}, {28, false}, {29, false}, {30, false}, {32, false}, {33, false}, {34, false}};

bool AttachSupported(DriverCameraProbe& probe, uint32_t option) {
    return probe.GetOption(option, nullptr) != kAttachNotImpl;
}

bool AttachSupportedWithValue(DriverCameraProbe& probe, uint32_t option) {
    int32_t value = 0;
    return probe.GetOption(option, &value) >= 0;
}

}  // namespace

uint64_t IcamProbe::ModelFlags() {
    const ZenvoycamModelV2* model = camera_ ? camera_->query_Model() : nullptr;
    if (!model) model = model_;
    return model ? model->flag : 0;
}

int32_t IcamProbe::QueryFeature(const char* name) {
    int32_t value = 0;
    return camera_ ? camera_->query_Feature(name, &value) : kAttachNotImpl;
}

int32_t IcamProbe::DevicePixelFormat(int32_t index, int32_t* format) {
    return camera_ ? camera_->get_DevicePixelFormat(index, format) : kAttachNotImpl;
}

int32_t IcamProbe::GetOption(uint32_t option, int32_t* value) {
    return camera_ ? camera_->get_Option(option, value) : kAttachNotImpl;
}

int32_t IcamProbe::BinningNumber() {
    return camera_ ? camera_->get_BinningNumber() : 0;
}

void IcamProbe::DisableVignetting() {
    if (camera_) camera_->put_VignetEnable(0);
}

bool IcamProbe::AnyFilterWheelListed() {
    return FindFilterWheel().has_value();
}

int DriverFormatType(DriverCameraProbe& probe, uint64_t flags) {
    if (AttachBit(flags, 33)) return 1;
    if (AttachBit(flags, 32)) return 0;
    if (probe.QueryFeature("isepf") == 1) return 3;
    int setBits = 0, rawBits = 0;
    for (const auto& f : kAttachFormatBits) {
        if (!AttachBit(flags, f.bit)) continue;
        ++setBits;
        if (f.raw) ++rawBits;
    }
    int32_t count = 0;
    const int32_t hr = probe.DevicePixelFormat(-1, &count);
    const int32_t n = hr < 0 ? 0 : count;
    if (n > 1) return 3;
    if (n == 1) {
        int32_t format = -1;
        probe.DevicePixelFormat(0, &format);
        const bool deep = format >= 14 && format <= 18;
        return deep && AttachBit(flags, 31) && setBits == 2 && rawBits == 2 ? 2 : 3;
    }
    if (setBits < 2) return 0;
    if (setBits > 2) return 3;
    return rawBits == 2 ? 1 : 3;
}

void ProbeDriverCamera(DriverCameraProbe& probe, uint32_t stillCount, CameraPaneCaps& caps) {
    const uint64_t flags = probe.ModelFlags();
    caps[CapFormatType] = DriverFormatType(probe, flags);
    probe.DisableVignetting();
    if (flags & ModelFlag::kMono) caps[CapColorMode] = 0;
    if (flags & (ModelFlag::kCooler | ModelFlag::kFan)) caps[CapIsCool] = 1;
    if (flags & ModelFlag::kBinSkip) caps[CapIsSampling] = 1;
    if (AttachSupported(probe, ZENVOYCAM_OPTION_READOUT)) caps[CapReadout] = 1;
    if (flags & ModelFlag::kBlackLevel) caps[CapIsBlackLevel] = 1;
    if (flags & ModelFlag::kHeater) caps[CapIsHeat] = 1;
    if (flags & (ModelFlag::kLens | ModelFlag::kFocusMotor)) {
        int32_t mode = 0;
        if (probe.GetOption(ZENVOYCAM_OPTION_AFMODE, &mode) == kAttachNotImpl)
            caps[CapSupportMotor] = 1;
        else
            caps[CapSupportAF] = 1;
    }
    if (flags & ModelFlag::kCgHdr)
        caps[CapSupportCG] = 2;
    else if (flags & ModelFlag::kCg)
        caps[CapSupportCG] = (flags & ModelFlag::kDefectHardware) ? 3 : 1;
    if (flags & ModelFlag::kPrecise) {
        caps[CapPrecise] = 1;
        if (AttachSupported(probe, ZENVOYCAM_OPTION_BANDWIDTH)) caps[CapSupportBandwidth] = 1;
    }
    if (AttachSupportedWithValue(probe, ZENVOYCAM_OPTION_DENOISE)) caps[CapSupportNR] = 1;
    if (AttachSupportedWithValue(probe, ZENVOYCAM_OPTION_CDS)) caps[CapSupportCDS] = 1;
    if (AttachSupportedWithValue(probe, ZENVOYCAM_OPTION_HDR_KB)) caps[CapSupportHDR] = 1;
    if (AttachSupportedWithValue(probe, ZENVOYCAM_OPTION_OVERCLOCK_MAX)) caps[CapSupportOverclock] = 1;
    for (uint32_t option : {ZENVOYCAM_OPTION_MECHANICAL_SHUTTER, ZENVOYCAM_OPTION_ANTI_SHUTTER,
                            ZENVOYCAM_OPTION_GLOBAL_RESET}) {
        if (!AttachSupported(probe, option)) continue;
        caps[CapSupportShutter] = 1;
        break;
    }
    if (AttachSupported(probe, ZENVOYCAM_OPTION_LANE)) caps[CapSupportLane] = 1;
    if (AttachSupported(probe, ZENVOYCAM_OPTION_ANTI_BLOOMING_MAX)) caps[CapSupportAntiBlooming] = 1;
    if (AttachSupported(probe, ZENVOYCAM_OPTION_VOLTAGE_BIAS)) caps[CapSupportVoltageBias] = 1;
    if (probe.BinningNumber() > 1) caps[CapSupportHardwareBin] = 1;
    if (probe.AnyFilterWheelListed()) caps[CapFw] = 1;
    caps[CapDeviceType] = kDeviceDriverCamera;
    if (flags & (ModelFlag::kTriggerSoftware | ModelFlag::kTriggerExternal)) {
        // Any non-zero answer, an error code included, counts as a camera with gain.
        if (probe.QueryFeature("issupportgain") != 0)
            caps[CapDeviceType] = stillCount ? kDeviceTriggerStill : kDeviceTrigger;
        else
            caps[CapDeviceType] = kDeviceTriggerWithoutGain;
    }
    if (flags & ModelFlag::kLedLight) caps[CapSupportLightSource] = 1;
}

void ProbeNetworkCamera(const NetCameraInfo& info, CameraPaneCaps& caps) {
    const uint32_t f = info.flags;
    if (NetCameraParamFor(info, kNetParaBandwidth)->unsupported == 0) caps[CapSupportBps] = 1;
    if (NetCameraParamFor(info, kNetParaCodec)->unsupported == 0) caps[CapSupportCodec] = 1;
    if (f & 0x10000)
        caps[CapSupportEfl] = 1;
    else if (f & 0x8000)
        caps[CapSupportAFDM] = 1;
    else if (f & 0x100)
        caps[CapSupportAF] = 1;
    if (f & 0x20)
        caps[CapDeviceType] = kDeviceNetworkUvc;
    else if (f & 0x10)
        caps[CapDeviceType] = f & 0x40 ? kDeviceNetworkCheckGain : kDeviceNetworkCheck;
    else if (f & 0x800)
        caps[CapDeviceType] = kDeviceNetwork4k;
    else if (f & 0x40)
        caps[CapDeviceType] = kDeviceNetworkGain;
    else
        caps[CapDeviceType] = kDeviceNetwork;
    if (NetCameraParamFor(info, kNetParaLight)->unsupported == 0) caps[CapSupportLightSource] = 1;
}

uint32_t HisFamilyFlags(int version) {
    if (version >= 11) return kFamilyHisModern;
    if (version == 10) return kFamilyHis | kFamilyHis10;
    return version > 1 ? kFamilyHis | kFamilyHisEarly : kFamilyHis;
}

void ProbeEngineDevice(uint32_t family, bool uvcWhiteBalance, CameraPaneCaps& caps) {
    if (family & kFamilyFbs) {
        caps[CapDeviceType] = kDeviceEngineFbs;
    } else if (family & kFamilyHis10) {
        caps[CapDeviceType] = kDeviceEngineHis;
        if (family & kFamilyLens)
            caps[CapSupportEfl] = 1;
        else if (family & kFamilyZoomFocus)
            caps[CapSupportAFDM] = 1;
        else if (family & kFamilyAutoFocus)
            caps[CapSupportAF] = 1;
    } else if (family & kFamilyHis) {
        caps[CapDeviceType] = kDeviceEngineNxp;
    } else if (family & kFamilySam) {
        caps[CapDeviceType] = kDeviceEngineSam;
    } else {
        caps[CapDeviceType] = uvcWhiteBalance ? kDeviceUvc : kDeviceUvcWithoutWhiteBalance;
    }
}
