// PlBase.h - the parameter layer of an open camera: its parameters, pipeline and settings store.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "driver/core/HResult.h"
#include "driver/device/DefectTable.h"
#include "driver/device/PixelFormats.h"
#include "driver/device/Preset.h"
#include "driver/device/calibration/CalibrationControl.h"
#include "driver/device/colour/ColourControl.h"
#include "driver/device/exposure/ExposureControl.h"
#include "driver/device/geometry/GeometryControl.h"
#include "driver/device/persistence/PersistenceControl.h"
#include "driver/device/processing/ProcessingControl.h"
#include "driver/pipeline/Pipeline.h"
#include "driver/pipeline/kernels/AlignedBuffer.h"

struct ModelInfo;
struct ModelResolution;
class CfgStore;
class Cam;
struct FrameRecord;
struct PreciseRange;
struct StillResult;
namespace usb {
class SyncEvent;
}

// The parameter layer of one open camera: every image and sensor parameter, checked against the
// model, sent to the device while the camera runs, handed to the pipeline it owns and kept in the
// camera's settings store. Device classes embed it through PlUsb.
// The accessories' settings record in the EEPROM: version 0 and no body when none was found.
struct EepromCfg {
    uint8_t version = 0;
    std::vector<uint8_t> body;
};

class PlBase : public Preset,
               private ExposureHost,
               private CalibrationHost,
               private ColourHost,
               private PersistenceHost {
  public:
    PlBase(const ModelInfo* model, CfgStore* store);
    virtual ~PlBase();
    PlBase(const PlBase&) = delete;
    PlBase& operator=(const PlBase&) = delete;

    virtual HRESULT CheckDevice();
    virtual HRESULT SetSpeed(uint16_t speed, bool force);
    // 1 a frame, 0 none, negative on failure.
    virtual int32_t GrabFrame(FrameRecord* record, uint32_t width, uint32_t height, usb::SyncEvent* stop);
    virtual void EnableIsp();
    virtual bool LoadDefectsAtStart();
    virtual void SetLightFrequency(uint8_t code);
    // Fills the 28-byte statistics record of the last frames.
    virtual HRESULT GetFrameStats(uint8_t* record);
    virtual void SetThreadPriority(int32_t priority);
    virtual void SetRealTime(int32_t realTime);
    virtual void SetReservedEeprom(uint32_t length, uint32_t address);
    // Fills the focus motor's seven words (largest and smallest position, then the distance range);
    // zeros for a device without a readable motor.
    virtual HRESULT GetFocusMotor(int32_t* record);

    // First part of the first open, right after the device was opened.
    void PlbFirstOpen1();
    // Second part: the stored settings, clamped to the model, then the first pipeline.
    void PlbFirstOpen2();
    // Writes the current settings to the store.
    void FlushCfg();

    // Presets (PlBasePresets.cpp): records of the current and of the factory settings, a stored record
    // made valid for resolution `res`, and applying record n (-1 the factory settings): 0, or -1.
    void CapturePreset(PresetRecord& record);
    void DefaultPreset(PresetRecord& record);
    void SanitizePreset(PresetRecord& record, uint8_t res);
    int ApplyPreset(int32_t n);

    // The accessories' settings record at EEPROM byte 0 (PlBaseEepromCfg.cpp). A record over 128 bytes
    // (header included) is not written.
    EepromCfg LoadEEPROMCfg();
    void SaveEEPROMCfg(uint8_t version, const uint8_t* body, uint32_t length, uint32_t maximum);
    // Drops the defect tables of every resolution slot, here and in the pipeline.
    void DefectClear();
    // Reads the device's factory defect block into the tables (PlBaseDefects.cpp); true when loaded.
    bool InitDefect();
    // The table slot of the current resolution.
    uint32_t DefectSlot() const;
    // Repairs the listed defects of a raw frame of the current resolution (not binned) before the pipeline.
    void FixDefects(uint8_t* data, uint8_t format, const int32_t* rect, uint32_t bin);
    // The level range a device with its own level stretch reports in the trailer behind a frame of width x
    // height samples (the region's size when `rect` is given) of `sampleBytes` bytes each
    // (PlBaseLevelRange.cpp). The pipeline takes it; the second result after automatic mode is chosen is
    // stored as a fixed range for the next open.
    void ApplyDeviceLevelRange(const uint8_t* frame, const int32_t* rect, uint32_t width, uint32_t height,
                               uint32_t sampleBytes);
    bool HasHdrFormat() const;

    // Runs `body` on the pipeline that exists, preferring the 8-bit one; one of them must exist.
    template <typename F>
    decltype(auto) WithPipeline(F&& body) {
        if (pipe8) return body(*pipe8);
        return body(*pipe16);
    }
    bool HasPipeline() const { return pipe8 || pipe16; }

    // Speed, bandwidth and the device side of exposure time and gain (PlBaseFrameRate.cpp).
    HRESULT SetBandwidthLoose(uint32_t bandwidth);
    HRESULT SetBandwidth(uint8_t bandwidth, bool precise);
    HRESULT PSetExpoTime(uint32_t time);
    HRESULT PSetExpoGain(uint16_t gain);
    // Clamps a precise frame rate into the device's range and applies it; 0 changes nothing.
    void SetPrecise(uint32_t rate);
    // Whether the precise frame rate or the bandwidth was asked for, rather than a speed level.
    void SetPreciseOn(bool on) { preciseOn = on ? 1 : 0; }
    // The frame memory's depth option (-1, 0 or 1; the caller checks it): S_FALSE when it is so already.
    HRESULT SetDdrDepth(int32_t depth);
    // The sequencer's number of entries (the first is the exposure part's time and gain; every other kept
    // one starts at 0), and the time or gain of entry `step` (from 1; checked by the caller): E_INVALIDARG
    // past the number, sent while the device is open unless it takes sequencer times only with the precise
    // frame rate set, and kept when the device took it.
    HRESULT SetSequencerCount(uint16_t count);
    HRESULT SetSequencerStep(bool time, uint32_t step, uint32_t value);
    // Whether the automatic exposure also runs in trigger mode: S_FALSE when it is so already.
    HRESULT SetAutoExpoTrigger(bool on);
    // The rate clamped into the device's range; 0 asks for 90 percent of the maximum.
    uint32_t FixPrecise(uint32_t rate);
    uint32_t GetPreciseMax();
    uint32_t GetPreciseMin();

    // Sensor modes and black level (PlBaseSensorModes.cpp).
    uint8_t GetLowNoise();
    HRESULT SetLowNoise(uint8_t on, uint8_t value);
    HRESULT SetLowPower(uint8_t on);
    HRESULT SetReadoutMode(uint8_t mode);
    HRESULT SetTriggerCancelMode(uint8_t mode);
    // Bin (0) or skip on the reduced resolutions: sent while started at one, kept in the store; S_FALSE
    // when it was so already.
    HRESULT SetBinSkip(uint32_t mode);
    // The exposure time below which the sensor saves power: S_FALSE when it is so already.
    HRESULT SetLowPowerTime(uint32_t time);
    HRESULT GetBlackLevel(uint32_t* value);
    HRESULT SetBlackLevel(uint32_t value);
    HRESULT ApplyBlackLevel();

    // Measuring rectangles {left, top, right, bottom} in pixels and the device processor's tables
    // (PlBaseIsp.cpp).
    HRESULT SetAEAuxRect(const int32_t* rect);
    HRESULT SetAWBAuxRect(const int32_t* rect);
    HRESULT SetABBAuxRect(const int32_t* rect);
    void ApplyAuxRects();
    void WriteIspTables();

    // Frame intake (PlBaseFrameIntake.cpp). The zero offset is the device's when `deviceOffset`, else taken
    // off the raw samples here.
    HRESULT SetZeroOffset(uint8_t on, bool deviceOffset);
    uint32_t TransferSize(const FrameRecord& frame, uint32_t width, uint32_t height) const;
    void FillFrameInfo(FrameRecord& frame);
    int32_t GrabFrameCounted(FrameRecord* frame, uint32_t width, uint32_t height, usb::SyncEvent* stop);
    // One live frame from the device to the pipeline's statistics: 1 a frame, 0 none, negative an error.
    int32_t PrepareFrame(FrameRecord* frame, usb::SyncEvent* stop);
    // One still frame at resolution res into `raw` (samples) and `image` (samples for output 0, else a
    // picture of `output` bits); until a frame comes or `stop` is signalled.
    StillResult GrabStillFrame(void* image, void* raw, uint32_t output, usb::SyncEvent* stop, uint8_t res);

    // Pipeline creation and start (PlBasePipelineStart.cpp); the pipeline's hooks (PlBaseHooks.cpp).
    // saved: settings of the pipeline the new one replaces, or null.
    void PLNew(const PipelineSettings* saved);
    // Re-creates the pipeline when anything it was built from changed; true when it did.
    bool PLInit(uint8_t newFormat);
    // Called by the device class when it starts streaming at resolution res.
    void InitPipeLineStep1(uint8_t res);
    // Called by the camera start once the device streams.
    void InitPipeLineStep2();
    // Records a new pixel format; while started, replaces and restarts the pipeline when it must change.
    void SwitchPipeline(uint8_t newFormat, bool started);
    // A new preview resolution while stopped: its exposure range, the precise frame rate read again from
    // the store, and a pipeline for its frame size.
    void SelectResolution(uint8_t index);
    // What the next pipeline is built with: band workers, output format (0 "rgb24" ... 5 "rgb64").
    void SetMultithread(bool on) { multithread = on ? 1 : 0; }
    void SetOutputFormat(uint32_t format) { rgb = format; }
    // Output rows bottom first (set) or top first; zero padding of the samples. S_FALSE when already so.
    HRESULT SetUpsideDown(bool on);
    HRESULT SetZeroPadding(bool on);
    // The camera stopped streaming: the device's image processor is no longer ready.
    void MarkStopped();
    // Installed by the camera object at each start: the events the layer raises.
    void SetEventHook(std::function<void(uint32_t code, uint32_t arg, uint64_t arg64)> hook) {
        eventHook = std::move(hook);
    }
    HRESULT SendIspGamma(const void* table);

    // Curve tables and self trigger (PlBaseColourTables.cpp).
    void SetCurveTables(const uint8_t* table8, const uint16_t* table16);
    // Conversion gain (bits 0 and 1), denoise level, anti shutter, curve mode 0-2
    // (PlBaseProcessingControls.cpp): stored, then sent to the device while started (S_FALSE when not).
    HRESULT SetCG(uint8_t mode);
    uint8_t GetCG();
    HRESULT SetDenoise(uint8_t level);
    HRESULT SetAntiShutter(uint8_t value);
    HRESULT SetCurve(int32_t mode);
    int32_t GetCurve();
    // Sensor options only the device applies (PlBaseSensorOptions.cpp): each is kept here and under its
    // settings-store key. Overclock, bit range, CDS and global reset reach the device only while started
    // (S_FALSE otherwise; start sends them); the others at once.
    HRESULT PSetHdrKb(uint16_t k, uint16_t b);
    HRESULT PSetHdrThreshold(uint16_t threshold);
    HRESULT SetGlobalReset(uint8_t mode);
    HRESULT SetOverclock(uint8_t level);
    HRESULT SetBitRange(uint8_t range);
    HRESULT SetCDS(uint8_t mode);
    // `*value`: 0xFF in the high byte asks for the number of lanes, 0xFE for the lane listed at the low
    // byte; anything else for the current lane index.
    HRESULT GetLane(uint32_t* value);
    HRESULT SetLane(int32_t index);
    HRESULT SetAntiBlooming(uint8_t level);
    HRESULT SetVoltageBias(uint16_t bias);
    HRESULT SetBlacklevelAuto(uint8_t mode);
    // Kept here and sent while the device is open (S_FALSE otherwise); the test pattern and the sequence
    // time stamps give S_FALSE when they are so already, and the mechanical shutter and the high full-well
    // mode E_NOTIMPL when the device has none. The taillight is kept in the store too.
    HRESULT SetTestPattern(uint32_t pattern);
    HRESULT SetHighFullwell(uint8_t on);
    HRESULT SetTaillight(uint8_t on);
    HRESULT SetMechanicalShutter(uint8_t value);
    HRESULT SetModeSeqTimestamp(uint8_t mode);
    // The device's motors: their number (every position kept starts at 0) and a motor's position, kept
    // when the device took it; E_INVALIDARG for a motor past the number.
    HRESULT SetMotorCount(uint16_t count);
    HRESULT SetMotorPosition(uint32_t index, uint32_t position);
    // Sends every sensor mode above the device has; the pipeline start calls it.
    void SendSensorModes();
    // 0.1 degC; S_FALSE while the device is closed.
    HRESULT ReadTemperature(int16_t* temperature);
    // The same for a camera with a cooler, never while the cooler is switched (PlBaseCooling.cpp).
    HRESULT ReadCoolerTemperature(int16_t* temperature);
    // The cooler's voltage limit, sent to the device and kept when it took it.
    HRESULT SetTecVoltageLimit(uint16_t limit);
    // Cooler, fan, heater and light source (PlBaseCooling.cpp): checked against the model, kept here and
    // sent while the device is open (S_FALSE otherwise; start sends them). With the store's tecFan, the fan
    // stopping switches the cooler off and the cooler starting a stopped fan runs it at full speed.
    HRESULT SetFan(uint16_t speed);
    HRESULT SetTec(uint32_t on);
    HRESULT SetTECTarget(int32_t target);
    HRESULT SetHeat(uint16_t level);
    HRESULT SetLightSource(uint16_t level);
    // The 34-byte record: sensing rectangle, two thresholds, exposure time, gain, two counts (1..1000).
    HRESULT SetSelfTrigger(const void* setting);

    const uint8_t* curve8 = nullptr;
    const uint16_t* curve16 = nullptr;
    uint32_t rgb = 0;  // output format 0 "rgb24" ... 5 "rgb64"
    uint8_t multithread = 1;
    uint8_t upsideDown = 1;
    uint8_t started = 0;
    uint8_t ispReady = 0;
    uint8_t roiOffsets = 0;
    uint8_t supported[kPixelFormatCount] = {};
    uint8_t formatCount = 0;
    uint8_t eepromCfgLoaded = 0;  // an accessory read its settings record
    uint8_t autoExpoTrigger = 0;
    uint8_t preciseOn = 0;
    uint8_t zeroOffset = 0;
    uint8_t softZeroOffset = 0;
    uint8_t zeroPadding = 0;
    char sn[32] = {};
    uint16_t blackLevel = 0;  // in the model's native bit depth
    int32_t snLen = 0;
    // The exposure time and range, the gain, the mode times, what the device was given and the automatic
    // exposure's limits and settings: the one writer of them.
    ExposureControl exposure{*this};
    // Colour, tone, white and black balance and the level range: the one writer of their settings.
    ColourControl colour{*this};
    // The flip and rotation of the picture: the one writer of their settings.
    GeometryControl geometry{*this};
    // The flat-field, dark-field and fixed-pattern calibrations, the defect and vignetting corrections.
    CalibrationControl calibration{*this};
    // Demosaic, sharpening, pseudo colour, linear output, mode byte, byte order, callbacks, interrupt, stop.
    ProcessingControl processing{*this};
    // The one writer of the preset list and the current preset's name.
    PersistenceControl persistence{*this};
    int32_t threadPriority = 0;
    uint32_t lowPowerTime = 0;
    uint32_t frameCount = 0;
    uint8_t selfTrigger[36] = {};
    DefectTable defects[kDefectTableSlots];
    DefectTable shiftedDefects[kDefectTableSlots];

    // Notifications installed by the camera object.
    std::function<void(uint32_t code, uint32_t arg, uint64_t arg64)> eventHook;

    const ModelInfo* model;
    CfgStore* store;
    Cam* device = nullptr;               // the embedding device object
    std::atomic<uint8_t> resolution{0};  // read by the capture and pipeline threads, set on a restart
    uint8_t bayerPattern = 0;
    uint8_t pixelFormat = 0;
    uint8_t defectLoaded = 0;
    uint8_t highFullwell = 0;
    uint8_t denoise = 0;
    uint8_t bandwidth = 100;  // percent
    uint8_t overclock = 0;
    uint8_t bitRange = 0;
    uint8_t modeSeqTimestamp = 0;
    uint8_t cds = 0;
    uint8_t taillight = 1;
    uint8_t lane = 0;
    uint8_t antiBlooming = 0;
    uint8_t globalReset = 0;
    uint8_t lowPower = 0;
    uint8_t blackLevelAuto = 0;
    uint8_t readoutMode = 0;
    uint8_t triggerCancelMode = 0;
    uint8_t mechanicalShutter = 0;
    uint16_t fan = 0;
    uint16_t heat = 0;
    uint16_t speed = 0;
    uint16_t hdrKDefault = 0;
    uint16_t hdrBDefault = 0;
    uint16_t hdrThresholdDefault = 0;
    uint16_t hdrK = 0;
    uint16_t hdrB = 0;
    uint16_t hdrThreshold = 0;
    uint16_t voltageBias = 0;
    uint16_t voltageBiasDefault = 0;
    uint16_t tecVoltageLimit = 0;
    uint16_t lightSource = 0;
    // Set by the application's thread, read by the grab and pipeline threads for every frame.
    std::atomic<int32_t> realTime{0};
    uint32_t ddrDepth = 0;
    uint32_t precise = 0;
    std::vector<uint32_t> seqExpoTimes;   // position k: the time of sequencer entry k + 1
    std::vector<uint16_t> seqGains;       // position k: the gain of sequencer entry k + 1
    std::vector<uint64_t> timedTriggers;  // UTC times in ns
    std::vector<uint32_t> motorPositions;
    uint32_t tec = 0;
    uint32_t skip = 0;
    uint32_t testPattern = 0;
    int32_t tecTarget = 0;  // 0.1 degC
    AlignedBuffer grabBuffer;
    std::unique_ptr<Pipeline8> pipe8;  // at most one of the two exists
    std::unique_ptr<Pipeline16> pipe16;

    // The current resolution's frame size after the device's hardware binning.
    void BinnedFrameSize(uint32_t& width, uint32_t& height) const;
    // The frame size of resolution `res` after the device's hardware binning.
    ModelResolution FrameSizeOf(uint8_t res) const;

  private:
    // What the colour, geometry, processing and persistence parts ask of the layer.
    Pipeline8* Pipe8() override { return pipe8.get(); }
    Pipeline16* Pipe16() override { return pipe16.get(); }
    CfgStore& Store() override { return *store; }
    const ModelInfo& Model() override { return *model; }
    bool BlueFirst() override { return processing.ByteOrder() != 0; }
    // Nothing unless the device's image processor is in use and ready (PlBaseHooks.cpp).
    HRESULT SendIspBlackBalance(const int16_t levels[3]) override;
    bool CaptureCurrent(PresetRecord& record) override {
        CapturePreset(record);
        return HasPipeline();
    }
    Preset& Presets() override { return *this; }
    // What the exposure and calibration parts ask of the layer.
    bool PipelineExists() const override { return HasPipeline(); }
    // The exposure part's (PlBaseExposureHost.cpp).
    void OnPipeline(const std::function<void(ExposurePipeline&)>& body) override;
    void PipelineTakeTime(uint32_t time) override;
    void PipelineAutoRange(uint32_t maxTime, uint32_t minTime, uint16_t maxGain, uint16_t minGain) override;
    uint32_t PipelineRealTime(uint32_t time) override;
    bool DeviceTriggerMode() override;
    HRESULT DeviceTime(uint32_t time) override { return PSetExpoTime(time); }
    HRESULT DeviceGain(uint16_t gain) override { return PSetExpoGain(gain); }
    bool DeviceSetsBoth() override;
    HRESULT DeviceBoth(uint32_t time, uint16_t gain) override;
    CfgStore* ExposureStore() override { return store; }
    // What the calibration part asks of the layer (PlBaseCalibrationHost.cpp).
    void OnSettings(const std::function<void(CalibrationSettings&)>& body) override;
    HRESULT PipelineCalibrate(int kind) override;
    int32_t PipelineCalibrationStatus(int kind) override;
    HRESULT PipelineSetCalibrationStatus(int kind, int32_t status) override;
    HRESULT PipelineExportCalibration(int kind, const std::filesystem::path& file) override;
    HRESULT PipelineImportCalibration(int kind, const std::filesystem::path& file) override;
    void PipelineVignet(bool enable) override;
    HRESULT PipelineVignetParams(double amount, double midPoint) override;
    CfgStore* CalibrationStore() override { return store; }

    void InitFromModel();
    bool HasSensor() const;
    bool HasPreciseFrameRate() const;
    PreciseRange DevicePreciseRange();
    uint32_t BlackLevelSeen() const;
    bool UsesEightBitPipeline(uint8_t format) const;
    // The precise frame rate stored for the current format and resolution, when the model has one.
    void ReadStoredPrecise();
    bool IspInUse() const;
    void DeliverEvent(uint32_t code);
    HookSlots MakeHooks();
    enum class AuxRect { Ae, Awb, Abb };
    HRESULT SetAuxRect(AuxRect kind, const int32_t* rect);
    void WriteIspRect(AuxRect kind);
    void DropPipelines();
    void ReadStoredSensorSettings();
    void ReadStoredImageSettings();
    void ChooseStoredPixelFormat();
    void SendStoredToAccessory();
    uint8_t DefaultPixelFormat() const;
    void ApplyPresetCooling(const PresetRecord& record);
    void ReadDefectBlockTail(const uint8_t* block, uint32_t readable);

    // Held while the cooler is switched or its temperature read, from whichever thread.
    std::mutex coolerLock_;
};
