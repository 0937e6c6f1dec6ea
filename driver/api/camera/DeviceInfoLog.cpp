// The device-information lines of the first open: what the model record and the device report.
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/CUsb.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/PixelKinds.h"

namespace {

constexpr const char* kTag = "log";

constexpr uint64_t Bit(int n) {
    return uint64_t{1} << n;
}

const char* Support(bool on) {
    return on ? "support" : "na";
}

const char* UsbLink(uint64_t flag) {
    if (flag & Bit(58)) return "USB3.2";
    if (flag & Bit(59)) return "USB3.2 over USB3.0";
    if (flag & ModelFlag::kUsb3) return "USB3.0";
    if (flag & ModelFlag::kUsb2) return "USB3.0 over USB2.0";
    return "USB2.0";
}

}  // namespace

void BaseImpl::LogDeviceInfo() {
    if (!LogOn(LOGMASK_DEBUG) || model->isAccessory()) return;
    const uint64_t flag = model->flag;
    const uint64_t caps = device->GetCaps();
    LogPrintf("%s: sensor = %s", kTag, model->isMono() ? "mono" : "color");
    LogPrintf("%s: preview = %u, still = %u", kTag, model->previewCount, model->stillCount);
    LogPrintf("%s: revision = %d", kTag, usbDevice ? usbDevice->revision : 0);
    if (params->sn[0] != '\0') LogPrintf("%s: sn = %s", kTag, params->sn);
    char text[64] = {};
    if (Succeeded(ReadPtr("productiondate", text, sizeof text)))
        LogPrintf("%s: production date = %s", kTag, text);
    struct Version {
        const char* label;
        const char* key;
    };
    for (const Version& v :
         {Version{"hwver", "hwversion"}, Version{"fwver", "fwversion"}, Version{"fpgaver", "fpgaversion"}}) {
        const HRESULT hr = ReadPtr(v.key, text, sizeof text);
        if (Succeeded(hr))
            LogPrintf("%s: %s = %s", kTag, v.label, text);
        else
            LogPrintf("%s: %s, hr = 0x%08x", kTag, v.label, static_cast<uint32_t>(hr));
    }
    LogPrintf("%s: res, def = %hhu", kTag, model->defResolution);
    LogPrintf("%s: pixel format, def = %s", kTag, PixelKindName(model->defPixelFormat));
    LogPrintf("%s: max bitdepth = %hhu", kTag, model->maxBitDepth);
    LogPrintf("%s: autoexpostep = %u", kTag, model->autoExpoStep);
    LogPrintf("%s: ghopto = %s", kTag, (flag & Bit(56)) ? "yes" : "no");
    const bool software = (flag & ModelFlag::kTriggerSoftware) != 0;
    const bool external = (flag & ModelFlag::kTriggerExternal) != 0;
    if (software || external) {
        const char* kind = (flag & ModelFlag::kTriggerSingle) ? "single" : "multiple";
        if (software && external)
            LogPrintf("%s: trigger = software, external, %s", kTag, kind);
        else if (software)
            LogPrintf("%s: trigger = software, %s", kTag, kind);
        else
            LogPrintf("%s: trigger = external, %s", kTag, kind);
        LogPrintf("%s: loop trigger, %s", kTag, Support(caps & 0x40));
        if (external) {
            LogPrintf("%s: ioctrol = %u", kTag, model->ioctrol);
            LogPrintf("%s: triggermix, %s", kTag, Support(caps & 0x2));
            LogPrintf("%s: uart, %s", kTag, Support(caps & 0x20000000));
        }
    } else {
        LogPrintf("%s: trigger, na", kTag);
    }
    if (flag & ModelFlag::kDdr) LogPrintf("%s: ddr = %s", kTag, "yes");
    if (flag & ModelFlag::kPrecise)
        LogPrintf("%s: precise frame rate", kTag);
    else
        LogPrintf("%s: speed, max = %u, def = %hhu", kTag, model->maxSpeed, model->defSpeed);
    LogPrintf("%s: roi = %s", kTag, (flag & ModelFlag::kRoiHardware) ? "hardware" : "software");
    LogPrintf("%s: roin = %hu", kTag, model->roiCount);
    LogPrintf("%s: isp = %s", kTag, (flag & ModelFlag::kIsp) ? "hardware" : "software");
    LogPrintf("%s: lut = %s", kTag, (!(flag & ModelFlag::kIsp) || (caps & 0x4)) ? "software" : "hardware");
    LogPrintf("%s: usm = %s, def = %hu", kTag, (caps & 0x8) ? "hardware" : "software", model->defUsm);
    if (flag & ModelFlag::kBlackLevel)
        LogPrintf("%s: black level, def = %hu", kTag, model->defBlackLevel);
    else
        LogPrintf("%s: black level, na", kTag);
    if (caps & 0x20)
        LogPrintf("%s: denoise, def = %hhu", kTag, model->defDenoise);
    else
        LogPrintf("%s: denoise, na", kTag);
    if (flag & ModelFlag::kCgHdr)
        LogPrintf("%s: cghdr, def = %hhu", kTag, model->defCg);
    else if (flag & ModelFlag::kCg)
        LogPrintf("%s: cg, def = %hhu", kTag, model->defCg);
    else
        LogPrintf("%s: cg, na", kTag);
    LogPrintf("%s: reload, %s", kTag, (caps & 0x1) ? "support" : "no");
    LogPrintf("%s: sequencer, %s", kTag, Support(caps & 0x10000000));
    LogPrintf("%s: hw percent, %s", kTag, Support(caps & 0x80));
    if (flag & ModelFlag::kLowNoise)
        LogPrintf("%s: low noise, def = %d", kTag, model->defLowNoise);
    else
        LogPrintf("%s: low noise, na", kTag);
    if (flag & ModelFlag::kFan)
        LogPrintf("%s: fan, max = %u, def = %hu", kTag, model->fanMaxSpeed, model->defFan);
    else
        LogPrintf("%s: fan, na", kTag);
    if (flag & ModelFlag::kTec) {
        LogPrintf("%s: tec, def = %s", kTag, model->defTec ? "on" : "off");
        LogPrintf("%s: tectarget, range = [%d, %d], def = %d", kTag, model->tecTargetMin, model->tecTargetMax,
                  model->tecTargetDef);
    } else {
        LogPrintf("%s: tec, na", kTag);
    }
    if (flag & ModelFlag::kHeater)
        LogPrintf("%s: heat, max = %hu, def = %hu", kTag, model->heatMax, model->heatDef);
    else
        LogPrintf("%s: heat, na", kTag);
    if (usbDevice) LogPrintf("%s: %s", kTag, UsbLink(flag));
}
