// Options.cpp - the library-wide option values and how each is applied from an INI file or registry key.
#include "driver/core/Options.h"

#include <strings.h>
#include <boost/property_tree/ptree.hpp>
#include <cstdlib>
#include <cstring>

#include "driver/core/Log.h"
#include "driver/core/ModelTable.h"
#include "driver/core/OptionSource.h"
#include "driver/core/PreciseTimer.h"
#include "platform/registry/RegKey.h"

uint32_t optHiddenModeCode = kHiddenModeCodeDefault;
uint32_t optFrameRateHistogramV2 = 0;
bool optCfgEEPROM = false;
uint32_t optAddrEEPROM = 0;
std::string optCfgIni;
int32_t optIspEnable = 0;
int32_t optCpuLatency = 0;
uint32_t optCpuPolicy = 1;
uint8_t optEnableDefect = 3;
bool optZeroPadding = false;
bool optAssertRaw = false;
uint32_t optSlowUsbGrab = 0xFFFFFFFF;
uint32_t optFrontEnd = 4;
uint32_t optBackEnd = 3;
uint32_t optRealTime = 0;
uint32_t optThreadPriority = 1;
bool raw2 = false;
bool optIspGamma = true;
bool optIspMatrix = true;
bool optIspWB = true;
bool optPipelineMatrix = true;
bool optPipelineWB = true;
bool optThisMatrix = true;
bool optTempTint = true;
bool optVFlip = false;
bool optHFlip = false;
bool optTecFan = true;
int32_t optMinTecTarget = kTecTargetUnset;
int32_t optMaxTecTarget = kTecTargetUnset;
int32_t optDefTecTarget = kTecTargetUnset;
int32_t optMaxGamma = 180;
bool optFlushTriggerSync = true;
bool optSimulator = false;

namespace {

constexpr const char* kCfgTag = "DllCfg";
// Lens, autofocus and accessory devices keep their block size (flag bits 45-48 and 51-52).
constexpr uint64_t kNoBlockScaling = (0xFull << 45) | (0x3ull << 51);

void ApplyLevel(uint32_t level) {
    switch (level) {
        case 1:
            PutPrivateFlag(LOG_ERROR, LOG_DEBUG | LOG_VERBOSE);
            break;
        case 2:
            PutPrivateFlag(LOG_DEBUG, LOG_ERROR | LOG_VERBOSE);
            break;
        case 3:
        case 4:
            PutPrivateFlag(LOG_VERBOSE, LOG_ERROR | LOG_DEBUG);
            break;
        case kHiddenLogLevel:
            PutPrivateFlag(LOG_VERBOSE | LOG_TRACE, LOG_ERROR | LOG_DEBUG);
            break;
        default:
            break;
    }
}

void ApplyLogLevel(const OptionSource& src) {
    if (const auto level = src.UInt("LogLevel", 0, UINT32_MAX)) {
        ApplyLevel(*level);
        return;
    }
    const std::string text = src.Text("LogLevel");
    if (strcasecmp(text.c_str(), "error") == 0) ApplyLevel(1);
    if (strcasecmp(text.c_str(), "debug") == 0) ApplyLevel(2);
    if (strcasecmp(text.c_str(), "verbose") == 0) ApplyLevel(3);
    if (strcasecmp(text.c_str(), "0x5a91e7") == 0) ApplyLevel(kHiddenLogLevel);
}

void ApplyEnableDefect(const OptionSource& src) {
    if (const auto number = src.UInt("EnableDefect", 0, UINT32_MAX)) {
        optEnableDefect = static_cast<uint8_t>(*number);
        if (LogDebugOn()) LogPrintf("%s: EnableDefect = %hhu", kCfgTag, optEnableDefect);
        return;
    }
    const std::string text = src.Text("EnableDefect");
    if (text.empty()) return;
    if (text == "Hardware")
        optEnableDefect = 1;
    else if (text == "Software")
        optEnableDefect = 2;
    else if (text == "Both")
        optEnableDefect = 3;
    else if (LogDebugOn())
        LogPrintf("%s: EnableDefect, bad, %s", kCfgTag, text.c_str());
    if (LogDebugOn()) LogPrintf("%s: EnableDefect = %hhu", kCfgTag, optEnableDefect);
}

void ApplyTecTarget(const OptionSource& src, const char* key, int32_t& target) {
    const auto t = src.Int(key, INT32_MIN, INT32_MAX);
    if (!t || static_cast<int64_t>(*t) * 10 < -2730 || static_cast<int64_t>(*t) * 10 > INT32_MAX) return;
    if (LogDebugOn()) LogPrintf("%s: %s = %d", kCfgTag, key, *t);
    target = *t * 10;
}

void ApplyBool(const OptionSource& src, const char* key, const char* format, bool& option) {
    const auto value = src.Bool(key);
    if (!value) return;
    option = *value;
    if (LogDebugOn()) LogPrintf(format, kCfgTag, static_cast<int>(option));
}

void ApplyUInt(const OptionSource& src, const char* key, uint32_t min, uint32_t max, const char* format,
               uint32_t& option) {
    const auto value = src.UInt(key, min, max);
    if (!value) return;
    option = *value;
    if (LogDebugOn()) LogPrintf(format, kCfgTag, option);
}

void ApplyUsbBlockSize(const OptionSource& src) {
    const auto percent = src.UInt("UsbBlockSize", 0, UINT32_MAX);
    if (!percent || *percent == 100 || *percent < 10 || *percent > 1000) return;
    if (LogDebugOn()) LogPrintf("%s: %u", "CfgUsbBlockSize", *percent);
    const ModelInfo* const* infos = ModelTable::Instance().Infos();
    for (int i = 0; i < ModelTable::kCapacity; ++i) {
        if (!infos[i] || !infos[i]->code || (infos[i]->flag & kNoBlockScaling)) continue;
        // The records live in the table's writable storage; options rescale them before any camera opens.
        auto* info = const_cast<ModelInfo*>(infos[i]);
        info->usbBlockSize = ScaledUsbBlockSize(info->usbBlockSize, info->flag & ModelFlag::kUsb3, *percent);
    }
}

void ApplyFlags(const OptionSource& src) {
    if (const auto v = src.UInt("LogDefect", 0, UINT32_MAX); v && *v) {
        PutPrivateFlag(LOG_DEFECT, 0);
        if (LogDebugOn()) LogPrintf("%s: LogDefect = %u", kCfgTag, *v);
    }
    if (const auto v = src.UInt("LogLut", 0, UINT32_MAX); v && *v) {
        PutPrivateFlag(LOG_LUT, 0);
        if (LogDebugOn()) LogPrintf("%s: LogLut = %u", kCfgTag, *v);
    }
}

void ApplyStoreDefaults(const OptionSource& src) {
    if (const auto v = src.Bool("CfgEEPROM")) {
        optCfgEEPROM = *v;
        if (LogDebugOn()) LogPrintf("%s: CfgEEPROM = %s", kCfgTag, optCfgEEPROM ? "true" : "false");
    }
    if (optCfgEEPROM) ApplyUInt(src, "AddrEEPROM", 0, UINT32_MAX, "%s: AddrEEPROM = %u", optAddrEEPROM);
    if (const std::string dir = src.Text("CfgIni"); !dir.empty()) {
        optCfgIni = dir;
        if (LogDebugOn()) LogPrintf("%s: CfgIni = %s", kCfgTag, optCfgIni.c_str());
    }
}

void ApplyUnlockedSwitches(const OptionSource& src) {
    if (src.UInt("DisableSIMD", 0, UINT32_MAX) == optHiddenModeCode) {
        PutPrivateFlag(0, USE_SIMD);
        if (LogDebugOn()) LogPrintf("%s: DisableSIMD", kCfgTag);
    }
    if (src.UInt("DisableIPP", 0, UINT32_MAX) == optHiddenModeCode) {
        PutPrivateFlag(0, USE_IPP);
        if (LogDebugOn()) LogPrintf("%s: DisableIPP", kCfgTag);
    }
}

void ApplyProcessPolicies(const OptionSource& src) {
    if (const auto v = src.Int("IspEnable", -1, 1)) {
        optIspEnable = *v;
        if (LogDebugOn()) LogPrintf("%s: IspEnable = %d", kCfgTag, optIspEnable);
    }
    if (const auto v = src.Int("CpuLatency", INT32_MIN, INT32_MAX)) optCpuLatency = *v;
    ApplyUInt(src, "CpuPolicy", 0, 2, "%s: CpuPolicy = %u", optCpuPolicy);
    if (const auto v = src.Bool("SetPreciseTimer")) {
        if (LogDebugOn()) LogPrintf("%s: SetPreciseTimer = %d", kCfgTag, static_cast<int>(*v));
        if (*v) SetPreciseTimer();
    }
    ApplyEnableDefect(src);
    ApplyBool(src, "ZeroPadding", "%s: ZeroPadding = %d", optZeroPadding);
    ApplyBool(src, "AssertRaw", "%s: AssertRaw = %d", optAssertRaw);
    ApplyUInt(src, "SlowUsbGrab", 0, UINT32_MAX, "%s: SlowUsbGrab = %u", optSlowUsbGrab);
    ApplyUInt(src, "FrontEnd", 2, 1024, "%s: frontend = %d", optFrontEnd);
    ApplyUInt(src, "BackEnd", 2, 1024, "%s: backend = %d", optBackEnd);
    ApplyUInt(src, "RealTime", 0, 2, "%s: realtime = %d", optRealTime);
    ApplyUInt(src, "ThreadPriority", 0, 2, "%s: ThreadPriority = %d", optThreadPriority);
    if (const auto v = src.Bool("Raw2")) {
        raw2 = *v;
        if (LogDebugOn()) LogPrintf("%s: raw2 = %s", kCfgTag, raw2 ? "true" : "false");
    }
}

void ApplyImageDefaults(const OptionSource& src) {
    ApplyBool(src, "IspGamma", "%s: IspGamma = %d", optIspGamma);
    ApplyBool(src, "IspMatrix", "%s: IspMatrix = %d", optIspMatrix);
    ApplyBool(src, "IspWB", "%s: IspWB = %d", optIspWB);
    ApplyBool(src, "PipelineMatrix", "%s: PipelineMatrix = %d", optPipelineMatrix);
    ApplyBool(src, "PipelineWB", "%s: PipelineWB = %d", optPipelineWB);
    ApplyBool(src, "ThisMatrix", "%s: ThisMatrix = %d", optThisMatrix);
    ApplyBool(src, "TempTint", "%s: TempTint = %d", optTempTint);
    ApplyBool(src, "VFlip", "%s: VFlip = %d", optVFlip);
    ApplyBool(src, "HFlip", "%s: HFlip = %d", optHFlip);
    ApplyBool(src, "TecFan", "%s: TecFan = %d", optTecFan);
    ApplyTecTarget(src, "MinTecTarget", optMinTecTarget);
    ApplyTecTarget(src, "MaxTecTarget", optMaxTecTarget);
    ApplyTecTarget(src, "DefTecTarget", optDefTecTarget);
    if (const auto v = src.Int("MaxGamma", 180, 400)) {
        optMaxGamma = *v;
        if (LogDebugOn()) LogPrintf("%s: MaxGamma = %d", kCfgTag, optMaxGamma);
    }
    if (const auto v = src.Bool("FlushTriggerSync")) {
        optFlushTriggerSync = *v;
        if (LogDebugOn())
            LogPrintf("%s: FlushTriggerSync = %u", kCfgTag, static_cast<unsigned>(optFlushTriggerSync));
    }
}

void ApplyAll(const OptionSource& src) {
    if (const auto code = src.UInt("HiddenModeCode", 0, UINT32_MAX)) optHiddenModeCode = *code;
    ApplyLogLevel(src);
    ApplyFlags(src);
    ApplyUInt(src, "FrameRateHistogramV2", 0, UINT32_MAX, "%s: FrameRateHistogramV2 = %u",
              optFrameRateHistogramV2);
    ApplyStoreDefaults(src);
    ApplyUnlockedSwitches(src);
    ApplyProcessPolicies(src);
    ApplyImageDefaults(src);
    ApplyUsbBlockSize(src);
    ApplyBool(src, "Simulator", "%s: Simulator = %d", optSimulator);
}

}  // namespace

void DllCfg(const boost::property_tree::ptree& root) {
    ApplyAll(IniOptionSource(root));
}

void DllCfg(const registry::RegKey& key) {
    ApplyAll(RegistryOptionSource(key));
}

void ApplyOptionEnvironment() {
    const char* sim = std::getenv("ZENVOYCAM_SIM");
    if (sim && std::strcmp(sim, "1") == 0) optSimulator = true;
}

uint32_t ScaledUsbBlockSize(uint32_t blockSize, bool usb3, uint32_t percent) {
    const uint64_t unit = usb3 ? 1024 : 512;
    const uint64_t scaled = (static_cast<uint64_t>(blockSize) * percent / 100 + unit - 1) / unit * unit;
    return scaled < unit ? blockSize : static_cast<uint32_t>(scaled);
}
