// The device-information lines of the first open: what the model record and the device report.
#include <string>

#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/PlBase.h"
#include "driver/device/usb/CUsb.h"
#include "driver/pipeline/PixelKinds.h"

namespace {

constexpr const char* kTag = "log";

// The 64-bit one is needed because bits 56, 58 and 59 are tested; shifting a plain int that far is
// undefined.
constexpr uint64_t Bit(int n) {
    return uint64_t{1} << n;
}

// The masked value converts to bool, so one set bit of the mask is enough for "support", wherever
// in the 64 bits it lies.
const char* Support(bool on) {
    return on ? "support" : "na";
}

// The first match wins, tested from the newest link down. A model with both bit 58 and kUsb3 is
// logged as "USB3.2", and one with none of the four flags as "USB2.0".
const char* UsbLink(uint64_t flag) {
    if (flag & Bit(58)) return "USB3.2";
    if (flag & Bit(59)) return "USB3.2 over USB3.0";
    if (flag & ModelFlag::kUsb3) return "USB3.0";
    if (flag & ModelFlag::kUsb2) return "USB3.0 over USB2.0";
    return "USB2.0";
}

}  // namespace

void BaseImpl::LogDeviceInfo() {
    // Returns before any device access when debug logging is off, so the reads through ReadPtr and
    // GetLaneList cost nothing then.
    if (!LogOn(LOGMASK_DEBUG) || model->isAccessory()) return;
    const uint64_t flag = model->flag;
    // Two sources feed the lines below: flag comes from the model record and caps from the device.
    // The default values printed as "def" come from the model record even where a caps bit decides
    // whether the line shows them.
    const uint64_t caps = device->GetCaps();
    LogPrintf("%s: sensor = %s", kTag, model->isMono() ? "mono" : "color");
    LogPrintf("%s: preview = %u, still = %u", kTag, model->previewCount, model->stillCount);
    // A device that is not on USB has no usbDevice and is logged with revision 0.
    LogPrintf("%s: revision = %d", kTag, usbDevice ? usbDevice->revision : 0);
    if (params->sn[0] != '\0') LogPrintf("%s: sn = %s", kTag, params->sn);
    // One buffer serves the production date and the three versions. It is printed only after a
    // successful read, so text left by an earlier read does not appear under the wrong label.
    char text[64] = {};
    // A failed read leaves the production date out without a word, while a failed version read
    // below logs its error code.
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
    // The source is chosen from two independent flags, which gives three wordings and the "na"
    // line when both are clear.
    const bool software = (flag & ModelFlag::kTriggerSoftware) != 0;
    const bool external = (flag & ModelFlag::kTriggerExternal) != 0;
    if (software || external) {
        // kTriggerSingle applies to whichever source is present, so the word is chosen once for
        // all three lines.
        const char* kind = (flag & ModelFlag::kTriggerSingle) ? "single" : "multiple";
        // The case with both flags must come first. The last branch needs no test of its own,
        // because the outer condition leaves external alone as the remaining case.
        if (software && external)
            LogPrintf("%s: trigger = software, external, %s", kTag, kind);
        else if (software)
            LogPrintf("%s: trigger = software, %s", kTag, kind);
        else
            LogPrintf("%s: trigger = external, %s", kTag, kind);
        LogPrintf("%s: loop trigger, %s", kTag, Support(caps & 0x40));
        // The I/O line count, trigger mix and uart lines are tied to the external trigger; a model
        // with a software trigger alone logs none of them.
        if (external) {
            LogPrintf("%s: ioctrol = %u", kTag, model->ioctrol);
            LogPrintf("%s: triggermix, %s", kTag, Support(caps & 0x2));
            LogPrintf("%s: uart, %s", kTag, Support(caps & 0x20000000));
        }
    } else {
        LogPrintf("%s: trigger, na", kTag);
    }
    // Logged when present; unlike most features here, a missing ddr gets no "na" line.
    if (flag & ModelFlag::kDdr) LogPrintf("%s: ddr = %s", kTag, "yes");
    // A model with precise frame rate gets this line in place of the speed levels, so its maxSpeed
    // and defSpeed are not logged.
    if (flag & ModelFlag::kPrecise)
        LogPrintf("%s: precise frame rate", kTag);
    else
        LogPrintf("%s: speed, max = %u, def = %hhu", kTag, model->maxSpeed, model->defSpeed);
    LogPrintf("%s: roi = %s", kTag, (flag & ModelFlag::kRoiHardware) ? "hardware" : "software");
    LogPrintf("%s: roin = %hu", kTag, model->roiCount);
    LogPrintf("%s: isp = %s", kTag, (flag & ModelFlag::kIsp) ? "hardware" : "software");
    // The lookup table counts as hardware when kIsp is set and caps bit 0x4 is clear. With kIsp
    // and 0x4 both set it is software, as it is without kIsp.
    LogPrintf("%s: lut = %s", kTag, (!(flag & ModelFlag::kIsp) || (caps & 0x4)) ? "software" : "hardware");
    LogPrintf("%s: usm = %s, def = %hu", kTag, (caps & 0x8) ? "hardware" : "software", model->defUsm);
    // From here on most features follow one pattern: the default is printed when the flag or caps
    // bit is set, and "na" otherwise, so an unused default in the model record does not look like
    // a setting.
    if (flag & ModelFlag::kBlackLevel)
        LogPrintf("%s: black level, def = %hu", kTag, model->defBlackLevel);
    else
        LogPrintf("%s: black level, na", kTag);
    if (caps & 0x20)
        LogPrintf("%s: denoise, def = %hhu", kTag, model->defDenoise);
    else
        LogPrintf("%s: denoise, na", kTag);
    // kCgHdr is tested before kCg, so a model with both flags is logged as cghdr. Both lines print
    // the same defCg field.
    if (flag & ModelFlag::kCgHdr)
        LogPrintf("%s: cghdr, def = %hhu", kTag, model->defCg);
    else if (flag & ModelFlag::kCg)
        LogPrintf("%s: cg, def = %hhu", kTag, model->defCg);
    else
        LogPrintf("%s: cg, na", kTag);
    // The absent case reads "no" here and not the "na" that Support gives, which matters to anyone
    // searching the log.
    LogPrintf("%s: reload, %s", kTag, (caps & 0x1) ? "support" : "no");
    LogPrintf("%s: loop trigger, %s", kTag, Support(caps & 0x40));
    LogPrintf("%s: sequencer, %s", kTag, Support(caps & 0x10000000));
    LogPrintf("%s: sequencer expotime precise, %s", kTag, Support(caps & 0x800));
    LogPrintf("%s: hw percent, %s", kTag, Support(caps & 0x80));
    if (caps & 0x100)
        LogPrintf("%s: anti shutter, def = %hhu", kTag, model->defAntiShutter);
    else
        LogPrintf("%s: anti shutter, na", kTag);
    LogPrintf("%s: delay, %s", kTag, Support(caps & 0x200));
    LogPrintf("%s: global reset, %s", kTag, Support(caps & 0x400));
    if (flag & ModelFlag::kLowNoise)
        LogPrintf("%s: low noise, def = %d", kTag, model->defLowNoise);
    else
        LogPrintf("%s: low noise, na", kTag);
    if (caps & 0x1000)
        LogPrintf("%s: low power, def = %d", kTag, model->defLowPower);
    else
        LogPrintf("%s: low power, na", kTag);
    if (caps & 0x2000)
        LogPrintf("%s: readout, def = %hhu", kTag, model->defReadout);
    else
        LogPrintf("%s: readout, na", kTag);
    // The three values are printed together under one caps bit, in the order K, B and threshold.
    if (caps & 0x4000)
        LogPrintf("%s: hdrkb, def = %hu, %hu, %hu", kTag, model->defHdrK, model->defHdrB,
                  model->defHdrThreshold);
    else
        LogPrintf("%s: hdrkb, na", kTag);
    LogPrintf("%s: hwdefect, %s", kTag, Support(caps & 0x10000));
    LogPrintf("%s: hwfpnc, %s", kTag, Support(caps & 0x8000));
    LogPrintf("%s: expo active mode, %s", kTag, Support(caps & 0x40000));
    // The mask joins 0x40000000 and 0x800000, and either one gives "support". The reset seq
    // timestamp line tests 0x800000 alone, so a device with that bit shows support on both lines.
    LogPrintf("%s: mode seq timestamp, %s", kTag, Support(caps & 0x40800000));
    LogPrintf("%s: timed trigger, %s", kTag, Support(caps & 0x80000000));
    if (caps & 0x100000)
        LogPrintf("%s: cds, def = %hhu", kTag, model->defCds);
    else
        LogPrintf("%s: cds, na", kTag);
    // This feature is decided by the model flag and not by a caps bit, as are low noise, black
    // level, fan, tec and heat.
    if (flag & ModelFlag::kHighFullwell)
        LogPrintf("%s: chigh fullwellds, def = %d", kTag, model->defHighFullwell);
    else
        LogPrintf("%s: high fullwell, na", kTag);
    LogPrintf("%s: zero offset, %s", kTag, Support(caps & 0x400000));
    LogPrintf("%s: tail light, %s", kTag, Support(caps & 0x10));
    LogPrintf("%s: reset seq timestamp, %s", kTag, Support(caps & 0x800000));
    LogPrintf("%s: trigger cancel mode, %s", kTag, Support(caps & 0x1000000));
    LogPrintf("%s: mechanical shutter, %s", kTag, Support(caps & 0x2000000));
    LogPrintf("%s: uptime, %s", kTag, Support(caps & 0x4000000));
    LogPrintf("%s: bit range, %s", kTag, Support(caps & 0x8000000));
    CamList lanes;
    device->GetLaneList(&lanes);
    // An empty list means the lane count cannot be chosen, and the default lane is left out as
    // well.
    if (lanes.count != 0) {
        std::string values;
        // The loop stops after 32 entries even if count is larger. The comma goes before every
        // value but the first, so 1, 2 and 4 become "1,2,4".
        for (uint32_t i = 0; i < lanes.count && i < 32; ++i)
            values += (i ? "," : "") + std::to_string(lanes.values[i]);
        LogPrintf("%s: lane, %s, def = %hhu", kTag, values.c_str(), model->defLane);
    } else {
        LogPrintf("%s: lane, na", kTag);
    }
    if (flag & ModelFlag::kFan)
        LogPrintf("%s: fan, max = %u, def = %hu", kTag, model->fanMaxSpeed, model->defFan);
    else
        LogPrintf("%s: fan, na", kTag);
    if (flag & ModelFlag::kTec) {
        // The default state and the target range are logged together; the range is signed, so
        // targets below zero print correctly.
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
    // The link is worked out from the model flags, and is logged only when the device is on USB.
    if (usbDevice) LogPrintf("%s: %s", kTag, UsbLink(flag));
}
