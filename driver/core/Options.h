// Options.h - the library-wide options read from the INI file and the registry at start-up.
#pragma once

#include <cstdint>
#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

namespace registry {
class RegKey;
}

// Library-wide options. Start-up applies the INI file beside the library, then the machine
// registry key "SYSTEM", whose values override it; each found option takes effect at once.

constexpr int32_t kTecTargetUnset = -2733;  // 0.1 degC below absolute zero: take the model's limit
constexpr uint32_t kHiddenModeCodeDefault = 0x6D1E37;
constexpr uint32_t kHiddenLogLevel = 0x5a91e7;

extern uint32_t optHiddenModeCode;  // value that unlocks "DisableSIMD" and "DisableIPP"
extern uint32_t optFrameRateHistogramV2;
extern bool optCfgEEPROM;
extern uint32_t optAddrEEPROM;
extern std::string optCfgIni;
extern int32_t optIspEnable;
extern int32_t optCpuLatency;
extern uint32_t optCpuPolicy;
extern uint8_t optEnableDefect;
extern bool optZeroPadding;
extern bool optAssertRaw;
extern uint32_t optSlowUsbGrab;
extern uint32_t optFrontEnd;
extern uint32_t optBackEnd;
extern uint32_t optRealTime;
extern uint32_t optThreadPriority;
extern bool raw2;
extern bool optIspGamma;
extern bool optIspMatrix;
extern bool optIspWB;
extern bool optPipelineMatrix;
extern bool optPipelineWB;
extern bool optThisMatrix;
extern bool optTempTint;
extern bool optVFlip;
extern bool optHFlip;
extern bool optTecFan;
extern int32_t optMinTecTarget;  // 0.1 degC
extern int32_t optMaxTecTarget;
extern int32_t optDefTecTarget;
extern int32_t optMaxGamma;
extern bool optFlushTriggerSync;
extern bool optSimulator;  // USB devices come from the simulator instead of libusb

// Apply every option found in one source, in the order of the option table.
void DllCfg(const boost::property_tree::ptree& root);
void DllCfg(const registry::RegKey& key);
// ZENVOYCAM_SIM=1 in the environment switches the simulator on as well.
void ApplyOptionEnvironment();

// The "UsbBlockSize" rule for one model record: its block size scaled by `percent`, rounded down to
// whole USB packets (1024 bytes on USB3, else 512); the old size when the result is below one packet.
uint32_t ScaledUsbBlockSize(uint32_t blockSize, bool usb3, uint32_t percent);
