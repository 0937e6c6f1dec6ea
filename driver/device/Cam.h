// Cam.h - the device interface: one operation per device command, with its rectangle and list types.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "driver/core/HResult.h"
#include "driver/core/ModelInfo.h"
#include "platform/usb/SyncEvent.h"

struct ModelInfo;
class CfgStore;

// Rectangle of the device commands: left, top, right, bottom; all zero means the whole frame.
struct CamRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A list answered by the list and record queries: the queries that have nothing to report clear
// its count.
struct CamList {
    uint32_t count = 0;
    uint32_t values[32] = {};
};

// Device event callback: event code, a 32-bit and a 64-bit argument.
using CamEventCallback = std::function<void(uint32_t code, uint32_t arg, uint64_t arg64)>;

// The device interface: one operation per device command. The parameter layer and the camera object
// reach a device only through these operations; a device class overrides what its hardware answers,
// everything else keeps the default (mostly E_NOTIMPL).
// The most pixel formats a device lists.
inline constexpr uint32_t kDevicePixelFormatsMax = 8;
// The most hardware binning values, and methods, a device lists.
inline constexpr uint32_t kBinningListMax = 64;

// The frame size of resolution `res` after hardware binning by binX x binY: each side divided by its factor
// and rounded down to even when the factor is not 1. Every frame size of the device and the camera object
// comes from here, so that the frames, the regions and the pipeline agree with what the sensor delivers.
ModelResolution BinnedResolution(const ModelInfo& model, uint8_t res, uint8_t binX, uint8_t binY);

class Cam {
  public:
    Cam(std::atomic<uint8_t>* resolutionRef, const ModelInfo* model, CfgStore* store);
    virtual ~Cam();
    Cam(const Cam&) = delete;
    Cam& operator=(const Cam&) = delete;

    virtual HRESULT bWriteRoi(const CamRect* rects, uint32_t count, const CamRect& real);
    virtual HRESULT bWriteRoi(const CamRect& rect);
    virtual uint64_t GetCaps();
    // The pixel-format codes the device itself offers, at most kDevicePixelFormatsMax; their count.
    virtual uint32_t DevicePixelFormats(const int32_t** codes);
    // The hardware binning values ("2x2", horizontal x vertical factor) and methods ("Average") the device
    // offers, at most kBinningListMax each; their count. The device reads binX and binY at its next start.
    virtual uint32_t BinningValues(const char* const** values);
    virtual uint32_t BinningMethods(const char* const** methods);
    // The size of resolution `res` after this device's hardware binning.
    ModelResolution BinnedSize(uint8_t res) const;
    virtual bool IsOpen() = 0;
    virtual HRESULT DeviceReset() = 0;
    virtual HRESULT bIspEn(uint8_t on) = 0;
    virtual HRESULT bSetExpoTime(uint32_t us);
    virtual HRESULT bSetExpoGain(uint16_t gain);
    virtual HRESULT bSetExpoBoth(uint32_t us, uint16_t gain);
    virtual HRESULT bSetSpeed(uint16_t speed);
    virtual int32_t bReadDefect(uint32_t length, uint8_t* buffer);
    virtual uint32_t bReadDefect(std::vector<uint8_t>& block) = 0;
    virtual HRESULT bStartStream();
    virtual void bSetBitDepth(uint8_t highBitDepth);
    virtual void bSetTriggerMode(uint8_t mode);
    virtual HRESULT bTrigger(uint16_t count);
    virtual void AlignRoi(CamRect& out, const CamRect& rect) = 0;
    virtual HRESULT bSetLed(uint8_t led, uint8_t state, uint16_t period) = 0;
    virtual int32_t bRdEEPROM(uint32_t address, uint8_t* buffer, uint32_t length) = 0;
    virtual int32_t bWrEEPROM(uint32_t address, const uint8_t* buffer, uint32_t length) = 0;
    virtual int32_t EepromSize() = 0;
    virtual HRESULT bRwcFlash(uint32_t command, uint32_t address, uint32_t length, uint8_t* buffer);
    virtual HRESULT bSetBinSkip(uint8_t skip);
    virtual HRESULT bSetHeat(uint16_t level);
    virtual HRESULT bSetTec(uint8_t on);
    virtual HRESULT bSetTecTarget(int16_t target);
    virtual HRESULT bSetFan(uint16_t speed);
    virtual HRESULT bSetCG(uint8_t cg);
    virtual HRESULT bSetBlackLevel(uint16_t level);
    virtual HRESULT bGetTemperature(int16_t* temperature);
    virtual HRESULT bIspSetWB(int32_t r, int32_t g, int32_t b) = 0;
    virtual HRESULT bIspSetBB(uint16_t r, uint16_t g, uint16_t b) = 0;
    virtual HRESULT bIspSetMatrix(const double matrix[9]) = 0;
    virtual HRESULT bIspSetAWBRect(uint16_t a, uint16_t b, uint16_t c, uint16_t d) = 0;
    virtual HRESULT bIspSetAERect(uint16_t a, uint16_t b, uint16_t c, uint16_t d) = 0;
    virtual HRESULT bIspSetABBRect(uint16_t a, uint16_t b, uint16_t c, uint16_t d) = 0;
    virtual HRESULT bIspSetGamma(const uint16_t* table, uint32_t bitDepth) = 0;
    virtual HRESULT bPause(uint8_t pause) = 0;
    virtual HRESULT bFlush() = 0;
    virtual HRESULT SetDdrRealtime(uint8_t realtime) = 0;
    // The range of precise frame rates the device takes.
    virtual uint32_t PreciseMax();
    virtual uint32_t PreciseMin();
    virtual HRESULT bSetPrecise(uint32_t value);
    virtual HRESULT bSetBandwidth(uint32_t value);
    virtual HRESULT bSetUsm(uint16_t value);
    virtual HRESULT bSetDenoise(uint8_t value);
    virtual HRESULT Reload();
    virtual HRESULT bSetAePercent(uint8_t value);
    virtual HRESULT bSetAntiShutter(uint8_t value);
    virtual CamList* GetReadoutOffsets(CamList* list);
    virtual HRESULT bSetGlobalReset(uint8_t value);
    virtual HRESULT GetSequencerOn(uint8_t* on);
    virtual HRESULT SetSequencer(uint8_t on);
    virtual HRESULT SetSequencerNumber(uint16_t n) = 0;
    virtual HRESULT bSetSeqExpoTime(uint32_t index, uint32_t us);
    virtual HRESULT bSetSeqExpoGain(uint32_t index, uint16_t gain);
    virtual HRESULT GetHeartbeat(uint16_t* heartbeat);
    virtual HRESULT SetHeartbeat(uint16_t heartbeat);
    virtual HRESULT GetHwEvent(uint16_t type) = 0;
    virtual HRESULT SetHwEvent(uint16_t type, uint8_t on) = 0;
    virtual HRESULT SetTestPattern(uint16_t pattern) = 0;
    virtual HRESULT bEnableLevelRange(uint8_t on);
    virtual uint32_t GetLevelRangeAlign();
    virtual HRESULT bWriteLevelRange(uint16_t enable, const CamRect* rect, const uint16_t* low,
                                     const uint16_t* high);
    virtual HRESULT GetTecReading(uint16_t* reading);
    virtual HRESULT bSetTecVoltageMax(uint16_t limit);
    virtual HRESULT bSetLightSource(uint16_t level);
    virtual HRESULT bFeedPipe(uint32_t argument);
    virtual int32_t bReadPipe(uint32_t pipe, uint8_t* buffer, uint32_t size, usb::SyncEvent* abortEvent);
    virtual int32_t bWritePipe(uint32_t pipe, const uint8_t* buffer, uint32_t size);
    virtual int32_t bWriteUart(const uint8_t* bytes, uint32_t length);
    virtual int32_t bReadUart(uint8_t* bytes, uint32_t length);
    virtual HRESULT ST4Guide(uint32_t direction, uint32_t durationMs);
    virtual HRESULT ST4GuideState();
    virtual HRESULT SetHdrKb(double k, uint16_t b);
    virtual HRESULT SetHdrThreshold(uint16_t threshold);
    virtual int32_t bWriteDefect(uint32_t length, const uint8_t* buffer);
    virtual HRESULT bSetOverclock(uint32_t value);
    virtual HRESULT bSetBitRange(uint8_t value);
    virtual CamList* GetValueList(CamList* list);
    virtual CamList* GetSecondList(CamList* list);
    virtual HRESULT bSetSelfTrigger(uint8_t value);
    virtual HRESULT bSetLowPower(uint8_t value);
    virtual HRESULT WriteRegister(uint16_t reg, uint16_t value);
    virtual HRESULT ReadRegister(uint16_t reg, uint16_t* value);
    virtual HRESULT bPixelFormatChanged(uint8_t format);
    virtual HRESULT SetReadoutMode(uint8_t mode);
    virtual HRESULT bSetTaillight(uint8_t on);
    virtual HRESULT GetInfo(const char* name, void* out);
    virtual HRESULT PutInfo(const char* name, const void* argument);
    // Puts the sensor's analogue offset into effect; no device of this library can.
    virtual HRESULT ApplyAdOffset(uint16_t value);
    // The AD-offset record at EEPROM byte 72: "$1A", `n` data bytes (at most 14), "#2D", zeros up to 20
    // bytes. The write answers the EEPROM write's code; the read copies the data bytes only when both
    // marks stand where `n` puts them.
    int32_t WriteAdOffset(const uint8_t* data, uint32_t n);
    int32_t ReadAdOffset(uint8_t* data, uint32_t n);
    virtual HRESULT bSetCds(uint8_t value);
    virtual HRESULT bSetTriggerCancel(uint8_t value);
    virtual uint32_t GetLineTime();
    virtual uint32_t GetLineLength();
    virtual HRESULT bSetLane(uint8_t lane);
    virtual CamList* GetLaneList(CamList* list);
    virtual HRESULT bSetVoltageBias(uint16_t bias);
    virtual HRESULT bSetBlackLevelAuto(uint8_t on);
    virtual HRESULT bSetAntiBlooming(uint8_t value);
    virtual HRESULT SetZeroOffset(uint8_t on);
    virtual HRESULT SetMotorNumber(uint16_t count);
    virtual HRESULT SetMotorPos(uint32_t index, uint32_t position);
    virtual HRESULT SetTimedTriggerNum(uint32_t count);
    // Sensor and readout controls that the option codes forward; no device class of this library has them.
    virtual HRESULT SetFocusPos(int32_t position);
    virtual HRESULT GetFocusPos(int32_t* position);
    // The focus motor's position a focus report announces; 0 without a motor.
    virtual uint16_t GetFocusPosition();
    virtual HRESULT SetExposurePreDelay(uint32_t us);
    virtual HRESULT SetExposurePostDelay(uint32_t us);
    virtual HRESULT SetLinePreDelay(uint32_t us);
    virtual HRESULT SetLinePostDelay(uint32_t us);
    virtual HRESULT ApplyHighFullwell();
    virtual uint8_t GetMaxOverclock();
    virtual HRESULT ResetSensor();
    virtual HRESULT ResetSeqTimestamp(int32_t value);
    virtual HRESULT SetMechanicalShutter(uint8_t value);
    virtual HRESULT SetModeSeqTimestamp(uint8_t mode);
    virtual HRESULT SetLineLength(uint32_t length);
    virtual HRESULT SetScanDirection(uint32_t direction);
    virtual HRESULT GetScanDirection(int32_t* direction);
    virtual uint32_t GetUserSetCount();
    // Read-only device values the option codes of the same numbers forward; no meaning is fixed for them.
    // 119 is 0, 129 to 131 are -1 and 134 is 0 where the device has no such value; 57, 76, 77 and 121 answer
    // E_NOTIMPL.
    virtual uint32_t GetOption119();
    virtual int32_t GetOption129();
    virtual int32_t GetOption130();
    virtual int32_t GetOption131();
    virtual uint32_t GetOption134();
    virtual HRESULT GetOption57(int32_t* value);
    virtual HRESULT GetOption76(int32_t* value);
    virtual HRESULT GetOption77(int32_t* value);
    virtual HRESULT GetOption121(int32_t* value);
    virtual HRESULT PutUserSet(uint32_t number);
    virtual HRESULT GetUserSet(uint32_t number);
    virtual HRESULT SetDigitalGain(int32_t gain);
    virtual HRESULT GetDigitalGain(int32_t* gain);
    virtual HRESULT SetFpncHw(int32_t value);
    virtual HRESULT SetHdrGain(uint16_t high, uint16_t low);
    // `record`: year - 2000, month, day, hour, minute, second, millisecond, microsecond, nanosecond.
    virtual HRESULT SetTimedTrigger(uint32_t index, const uint16_t record[9]);

    // Device state bytes; byte 5 is the trigger mode (0 video, 1 software, 2 external), byte 7 the
    // frame-memory real-time flag.
    uint8_t state[8] = {1, 0, 0, 1, 1, 0, 5, 0};
    uint8_t triggerMix = 0;        // external trigger mixed with the software trigger
    uint32_t noPacketTimeout = 0;  // ms, 0 = none
    // The delays the device accepted last, microseconds.
    uint32_t exposurePreDelay = 0;
    uint32_t exposurePostDelay = 0;
    uint32_t linePreDelay = 0;
    uint32_t linePostDelay = 0;
    HRESULT hrOpen = E_UNEXPECTED;
    CamRect roi;          // the region the device reads
    CamRect roiRecord;    // the caller's region, in device rows; all zero = whole frame
    uint8_t softBin = 1;  // software binning: factor in bits 0-3, method in bits 4-7
    // Hardware binning: the indexes of the value and method chosen from the device's lists, and the value's
    // factors (1 = none).
    uint8_t binValue = 0;
    uint8_t binMethod = 0;
    uint8_t binX = 1;
    uint8_t binY = 1;
    std::vector<uint32_t> deviceClasses;
    std::vector<uint32_t> roiColumns;  // pairs x offset, x width
    std::vector<uint32_t> roiRows;     // pairs y offset, y height
    CamEventCallback evtCallback;
    std::atomic<uint8_t>* resolutionRef;
    const ModelInfo* model;
    CfgStore* store;

    uint8_t TriggerMode() const { return state[5]; }
};

// The shared trivial body of the operations and exports this system does not implement.
HRESULT NotImplemented();
