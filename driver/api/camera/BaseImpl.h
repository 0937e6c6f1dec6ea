// BaseImpl.h - the camera object behind every handle, with its companion interfaces, buffers and threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "driver/api/camera/CallbackRelay.h"
#include "driver/api/camera/CallerThread.h"
#include "driver/api/camera/CamInterfaces.h"
#include "driver/api/camera/FrameDelivery.h"
#include "driver/api/camera/FrontBufferPool.h"
#include "driver/api/camera/PullCopyThreads.h"
#include "driver/api/camera/PullGuard.h"
#include "driver/api/camera/SnapRequest.h"
#include "driver/api/camera/ThreadGate.h"
#include "driver/api/camera/TriggerSync.h"
#include "driver/core/HResult.h"
#include "platform/usb/SyncEvent.h"

struct ModelInfo;
class CfgStore;
class Cam;
class CUsb;
class PlBase;
class CIo;
class IFILTERWHEEL;

// The camera object behind every handle: the camera interface first, then the companion interfaces, the
// front-buffer pool and the notifications of the parameter layer; last, what the frame delivery asks of it.
// The device part and the parameter-layer part are further bases of the final class (ImplUsb). The object
// owns its threads, buffers and settings store; the handle is valid from the open call until Close returns.
// Its methods are defined in BaseImpl*.cpp, one file prefix per concern: Open (lifecycle), Delivery, Threads,
// Options (option codes), Exposure, Colour, Calibration, Lens, Geometry, Device and Persistence.
class BaseImpl : public ImplBase,
                 public ImplTriggerSync,
                 public IStillImage,
                 public ISerialNumber,
                 public IInternal,
                 public IPreset,
                 public ImplCallback,
                 public IVersion,
                 public IST4,
                 public FrontBufferImpl,
                 public IUpdate,
                 public IAF,
                 public DeliveryHost {
  public:
    BaseImpl(const ModelInfo* model, CfgStore* settings);
    virtual ~BaseImpl();
    BaseImpl(const BaseImpl&) = delete;
    BaseImpl& operator=(const BaseImpl&) = delete;

    // Operations of the object itself.
    virtual HRESULT StartDevice(uint8_t resolution) = 0;
    virtual void SendStopRequests() = 0;

    // Lifecycle (BaseImpl.cpp, BaseImplOpen.cpp).
    int32_t QueryInterface(const uint8_t* iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    void Close() override;
    const ZenvoycamModelV2* query_Model() override;
    HRESULT EnsureOpen();
    HRESULT FirstOpen();
    void SaveSettings();
    // The 64-byte statistics record: grab counters, then the transport's retries.
    void GetStatRecord(uint8_t record[64]);
    // Applies the region of interest stored for the current resolution.
    void RestoreRoi();
    // The settings key of a region value `name` ("roi", "xOffset", ...) for the current resolution, and for
    // the hardware binning too when the device offers two or more binning values.
    void RoiSettingKey(char (&key)[32], const char* name);
    // Gives the I/O lines their stored settings: the trigger source of line 0, then every kept row per line.
    void RestoreIoLines();
    void LogDeviceInfo();
    uint32_t FindResolution(uint32_t width, uint32_t height) const;

    // Delivery (BaseImplDeliveryStartStop.cpp, BaseImplDeliveryPulls.cpp).
    int32_t Start(ZenvoycamDataCallbackV1 pushV1, ZenvoycamDataCallbackV2 pushV2,
                  ZenvoycamDataCallbackV3 pushV3, void* ignored, ZenvoycamDataCallbackEx pushEx,
                  ZenvoycamBufferProvider bufferProvider, void* pushContext,
                  ZenvoycamEventCallback eventCallback, ZenvoycamEventCallbackEx eventCallbackEx,
                  void* eventContext, void* window, uint32_t message) override;
    void Stop(int32_t closing) override;
    // Stops a streaming camera as the process exits; left to itself while another call holds it, or when
    // the exit comes from one of its own threads.
    void StopAtExit();
    int32_t Snap(uint32_t resolution, uint32_t count, int32_t raw, uint32_t context) override;
    int32_t Pause(int32_t pause) override;
    int32_t Flush() override;
    int32_t Trigger(uint16_t count) override;
    int32_t TriggerSync(uint32_t waitMs, void* data, int32_t bits, int32_t rowPitch,
                        ZenvoycamFrameInfoV4* info) override;
    int32_t PullImageExt(uint32_t waitMs, void* data, int32_t bits, int32_t rowPitch,
                         ZenvoycamFrameInfoV4* info) override;
    int32_t PullStillImageExt(uint32_t waitMs, void* data, int32_t bits, int32_t rowPitch,
                              ZenvoycamFrameInfoV4* info) override;
    void put_FrameCallback(ZenvoycamFrameCallback callback, void* context) override;
    void put_Process(ZenvoycamProcessCallback callback, void* context) override;
    int32_t PullImagePtr(void* data, int32_t bits, int32_t rowPitch) override;
    int32_t PutImagePtr(const void* data, int32_t bits, int32_t rowPitch) override;
    HRESULT startStep(bool startCamera);
    void stopStep();
    uint32_t FlushMode(uint32_t mode);
    bool IsPullMode() const;

    // Threads (BaseImplThreads*.cpp, BaseImplDeliveryEvents.cpp).
    void StartThreads();
    void JoinThreads();
    void stopThread();
    bool interrupt_grab(bool hold) override;
    void interrupt_pipeline(bool hold);
    HRESULT CheckWrongThread() const;
    // Serialises the calls that start, stop or rebuild the stream. The camera's own threads and callbacks
    // never wait for it, since the call that holds it may be joining them: there it is taken only when free.
    std::unique_lock<std::recursive_mutex> LockState();
    // What a call answers when it could not have the state lock: from the camera's threads or callbacks
    // the refusal such a call gets there, else busy.
    HRESULT StateBusy() const;
    void EvtCallback(uint32_t code, uint32_t length, const void* data) override;
    int32_t PriPreviewFrame(FrontBuffer* entry);
    void thread_grab();
    void thread_pipeline();
    void thread_event();
    void thread_callback();
    void OnExpoChanged() override;
    void OnRawEvent(uint32_t a, uint32_t b) override;
    void OnWbChanged(const int32_t* gains) override;
    void OnChromeChanged() override;
    void OnBlackChanged(const int16_t* values) override;
    void OnEvent9() override;
    void OnEvent10() override;
    void OnEvent15() override;

    const ModelInfo* model;
    CfgStore* settings;          // owned once the final class is constructed
    bool settingsOwned = false;  // until then the open path still owns it
    Cam* device = nullptr;
    CUsb* usbDevice = nullptr;
    PlBase* params = nullptr;
    CIo* io = nullptr;  // the device's I/O-line interface, null when its class has none

    bool started = false;
    std::atomic<bool> deliveryRunning{false};
    std::atomic<bool> eventRunning{false};
    std::atomic<bool> paused{false};
    std::atomic<int32_t> softTriggerCount{0};
    bool callbackThreadEnabled;
    bool hardwareEvents = false;
    bool saveOnStop = true;
    uint32_t noFrameTimeout = 0;
    std::atomic<int32_t> grabStatus{1};
    uint8_t stillResolution = 0;
    usb::SyncEvent interruptEvent;
    PullGuard pullGuard;
    PullCopyThreads pullCopy;  // running while the stream runs in pull mode
    void* hwnd = nullptr;
    uint32_t hwndMessage = 0;
    usb::SyncEvent softTriggerEvent;
    uint16_t focusPosition = 0;
    int16_t lastTemperature = 1001;    // 0.1 degC, the last good reading
    uint32_t lastTemperatureTime = 0;  // ms
    uint32_t grabOk = 0, grabRetry = 0, grabErrors = 0, lastSequenceGap = 0;
    std::atomic<uint32_t> lastReadTime{0}, lastFrameTime{0};
    int32_t lastSequence = -1;
    uint32_t imageEvents = 0, pulledImages = 0, stillEvents = 0, pulledStills = 0;
    std::atomic<int32_t> busy{0};
    ThreadGate grabGate;
    ThreadGate pipelineGate;

    ZenvoycamEventCallback eventCallback = nullptr;
    ZenvoycamEventCallbackEx eventCallbackEx = nullptr;
    void* eventContext = nullptr;
    // Set by the application while the event thread calls it: the pair changes and is read under the lock.
    std::mutex expoCallbackLock;
    ZenvoycamExpoCallback expoCallback = nullptr;
    void* expoContext = nullptr;
    ZenvoycamChromeCallback chromeCallback = nullptr;
    void* chromeContext = nullptr;
    ZenvoycamHistogramCallback histogramCallback = nullptr;
    void* histogramContext = nullptr;

    std::recursive_mutex stateMutex;
    std::mutex snapMutex;
    std::deque<SnapRequest> snapQueue;
    std::atomic<bool> snapPending{false};

    // The lens controller of a camera with a lens mount, made at the first successful open.
    std::unique_ptr<AfCtl> autofocus;
    std::mutex autofocusMutex;
    void EnsureAutofocus();
    // Puts the lens controller in its idle mode and waits up to 1 s for it to get there.
    void StopAutofocus();
    HRESULT AfWriteRegister(uint16_t reg, uint16_t value) override;
    HRESULT AfReadRegister(uint16_t reg, uint16_t* value) override;
    HRESULT PutLensOption(uint32_t option, int32_t value);
    HRESULT GetLensOption(uint32_t option, int32_t* value);
    HRESULT PutLensStateOption(int32_t value);

    std::thread grabThread;
    std::thread pipelineThread;
    std::atomic<int32_t> grabTid{0};  // kernel thread ids while the threads run, for their priority
    std::atomic<int32_t> pipelineTid{0};
    std::thread eventThread;
    std::thread callbackThread;
    std::mutex eventQueueMutex;
    std::deque<uint32_t> eventQueue;
    usb::SyncEvent eventQueueEvent;
    // Callbacks raised on a caller's thread run here, after the call that raised them.
    CallbackRelay relay{this};
    // False on the camera's own threads; else queues `task` on the relay and returns true.
    bool RelayedFromCaller(std::function<void()> task);

    bool SoftwareTriggerPossible() const;
    // Switches the device frame memory between real-time and buffered delivery
    // (BaseImplDeliveryRealTime.cpp).
    HRESULT SetDdrRealtime();

    // The image-setting option codes (BaseImplOptionsImage.cpp): true when `option` is one of them, its code
    // in `result`.
    bool PutImageOption(uint32_t option, int32_t value, HRESULT& result);
    bool GetImageOption(uint32_t option, int32_t* value, HRESULT& result);
    HRESULT PutSoftwareBinning(int32_t value);
    // The pipeline-processing option codes (BaseImplOptionsPipeline.cpp), as above.
    bool PutPipelineOption(uint32_t option, int32_t value, HRESULT& result);
    bool GetPipelineOption(uint32_t option, int32_t* value, HRESULT& result);
    // The automatic-exposure tuning and continuous white-balance option codes
    // (BaseImplOptionsAutoExposure.cpp).
    bool PutAeOption(uint32_t option, int32_t value, HRESULT& result);
    bool GetAeOption(uint32_t option, int32_t* value, HRESULT& result);
    // The option codes of camera, parameter-layer and device state that need no restart
    // (BaseImplOptionsCameraState.cpp).
    bool PutStateOption(uint32_t option, int32_t value, HRESULT& result);
    bool GetStateOption(uint32_t option, int32_t* value, HRESULT& result);
    HRESULT PutHeatOption(int32_t value);
    HRESULT PutTecVoltageMaxOption(int32_t value);
    HRESULT GetTecVoltageOption(int32_t* value);
    void ApplyPriorityToThreads(int32_t value);
    // Curve, conversion gain, denoise and anti-shutter option codes (BaseImplOptionsProcessing.cpp).
    bool PutProcessingOption(uint32_t option, int32_t value, HRESULT& result);
    bool GetProcessingOption(uint32_t option, int32_t* value, HRESULT& result);
    bool histogramOption = false;
    // The pixel-format option codes (BaseImplOptionsPixelFormat.cpp).
    HRESULT PutBitDepthOption(int32_t value);
    HRESULT PutPixelFormatOption(int32_t value);
    HRESULT SwitchPixelFormat(uint8_t format);
    HRESULT PutDemosaicOption(uint32_t option, int32_t value);
    HRESULT PutRotateOption(int32_t value);
    HRESULT PutSharpeningOption(int32_t value);
    HRESULT PutDynamicDefectOption(int32_t value);
    HRESULT PutPseudoOption(uint32_t option, int32_t value);
    HRESULT PutDumpCfg(int32_t value);
    // The options of accessories: a filter wheel's slot and position, nothing else.
    IFILTERWHEEL* FilterWheel();
    HRESULT PutAccessoryOption(uint32_t option, int32_t value);
    HRESULT GetAccessoryOption(uint32_t option, int32_t* value);
    // The trigger-mode and dropped-frame option codes (BaseImplOptionsTrigger.cpp).
    bool PutTriggerOptionCode(uint32_t option, int32_t value, HRESULT& result);
    bool GetTriggerOptionCode(uint32_t option, int32_t* value, HRESULT& result);
    HRESULT PutTriggerOption(int32_t value);
    int32_t FramesDropped();
    // Raw output, output format, byte order, linear tone, black level, frame-memory depth, precise frame
    // rate, bandwidth and zero offset (BaseImplOptionsOutput.cpp).
    bool PutOutputOption(uint32_t option, int32_t value, HRESULT& result);
    bool GetOutputOption(uint32_t option, int32_t* value, HRESULT& result);
    int32_t RawOutputMode() const;
    HRESULT PutRawOption(int32_t value);
    HRESULT PutOutputFormatOption(int32_t value);
    HRESULT PutBlackLevelOption(uint32_t option, int32_t value);
    HRESULT PutByteOrderOption(int32_t value);
    HRESULT PutPreciseOption(int32_t value);
    HRESULT PutBandwidthOption(int32_t value);
    HRESULT PutZeroOffsetOption(int32_t value);
    // The sensor-mode option codes the parameter layer keeps (BaseImplOptionsSensor.cpp).
    bool PutSensorOption(uint32_t option, int32_t value, HRESULT& result);
    bool GetSensorOption(uint32_t option, int32_t* value, HRESULT& result);
    bool SensorOptionValue(uint32_t option, bool& available, int32_t& answer);
    // True when the device's capability word has any bit of `caps`.
    bool HasSensorCaps(uint64_t caps);
    bool HasHdrOption();
    HRESULT PutHdrOption(uint32_t option, int32_t value);
    HRESULT PutCdsOption(int32_t value);
    HRESULT PutStoredSensorOption(uint32_t option, int32_t value);
    HRESULT PutRangedSensorOption(uint32_t option, int32_t value);
    // The option codes the device answers itself (BaseImplOptionsDevice.cpp).
    bool PutDeviceOption(uint32_t option, int32_t value, HRESULT& result);
    bool GetDeviceOption(uint32_t option, int32_t* value, HRESULT& result);
    bool GetDeviceReadOption(uint32_t option, int32_t* value, HRESULT& result);
    // The unnamed read-only device values; 121 is answered before the accessories' codes.
    bool PutDeviceValueOption(uint32_t option, HRESULT& result);
    bool GetDeviceValueOption(uint32_t option, int32_t* value, HRESULT& result);
    HRESULT GetOption121(int32_t* value);
    HRESULT PutDelayOption(uint32_t option, int32_t value);
    HRESULT PutLightSourceOption(int32_t value);
    HRESULT PutFlushOption(int32_t value);
    // The sequencer, timed triggers, motor positions and hardware events (BaseImplOptionsTables.cpp).
    bool PutTableOption(uint32_t option, int32_t value, HRESULT& result);
    bool GetTableOption(uint32_t option, int32_t* value, HRESULT& result);
    HRESULT PutSequencerOption(uint32_t family, uint32_t step, int32_t value);
    HRESULT PutTimedTriggerOption(uint32_t family, uint32_t index, int32_t value);
    HRESULT PutMotorOption(uint32_t family, uint32_t index, int32_t value);
    HRESULT PutHwEventOption(uint32_t type, int32_t value);
    // The sub-indexed codes' get side: the family's support gate, then the pointer, then the entry.
    HRESULT GetFamilyOption(uint32_t family, uint32_t index, int32_t* value);
    HRESULT GetFamilyEntry(uint32_t family, uint32_t index, int32_t* value);
    // A calibration file of a kind of `CalibrationControl::Kind` written or read (BaseImplCalibration.cpp).
    int32_t CalibrationFile(int kind, const char16_t* path, bool save);

    // What the frame delivery asks of the camera (BaseImplDeliveryHost.cpp).
    PlBase& DeliveryParams() override;
    int32_t PipelineGateState() override;
    bool PipelineGateCheck() override;
    bool GrabGateStopped() override;
    StillResult ProcessStillFrame(void* out, void* raw, bool isp, uint32_t bits, uint8_t resolution) override;
    void OnStillCapture(uint8_t resolution, bool enter, bool raw) override;
    void EndStillDevice() override;
    void FlushFrameMemory() override;
    void GrabFailed(int32_t code) override;
    bool ReleaseTriggerSync() override;
    bool TriggerSyncWaiting() override;
    int32_t RawOption() override;
    int32_t IspSetting() override;
    uint32_t StillIspValue() override;
    uint32_t RawFourCC(int32_t dx, int32_t dy) override;

    FrameDelivery delivery{*this, *this};

  private:
    void JoinOne(std::thread& thread, const char* name);
    bool NextSnapRequest(SnapRequest& request);
    void RequeueSnapRequest(const SnapRequest& request);
    // Asks the rate limiter whether a frame may pass now, counting it as passed when asked to.
    bool PassesLimiter(bool force, bool countPassed);
    void DeliverFrame(FrontBuffer* entry, SnapRequest& request, bool& fromLive);
    // One pull attempt; a live pull that waits passes `target`, which it offers for the next frame to be
    // made in its buffer.
    int32_t PullOnce(bool still, void* data, int32_t bits, int32_t rowPitch, ZenvoycamFrameInfoV4* info,
                     bool report, PullTarget* target = nullptr);
    // A pull's frame made in its own buffer: the frame information handed over and the pull counted.
    int32_t PulledIntoTarget(const PullTarget& target, ZenvoycamFrameInfoV4* info);

  public:
    // The camera interface's property operations (the BaseImpl*.cpp files by concern).
    int32_t put_Size(int32_t width, int32_t height) override;
    int32_t get_Size(int32_t* width, int32_t* height) override;
    int32_t put_eSize(uint32_t index) override;
    int32_t get_eSize(uint32_t* index) override;
    int32_t LevelRangeAuto() override;
    int32_t GetHistogram(ZenvoycamHistogramCallback callback, void* context) override;
    int32_t put_ExpoCallback(ZenvoycamExpoCallback callback, void* context) override;
    int32_t get_AutoExpoEnable(int32_t* mode) override;
    int32_t put_AutoExpoEnable(int32_t mode) override;
    int32_t get_AutoExpoTarget(uint16_t* target) override;
    int32_t put_AutoExpoTarget(uint16_t target) override;
    int32_t AwbInit(ZenvoycamWhiteBalanceCallback callback, void* context) override;
    int32_t put_AuxRect(const ZenvoycamRect* rect) override;
    int32_t get_AuxRect(ZenvoycamRect* rect) override;
    int32_t put_AERectDisplay(int32_t show) override;
    int32_t get_AERectDisplay(int32_t* show) override;
    int32_t put_VignetEnable(int32_t enable) override;
    int32_t get_VignetEnable(int32_t* enable) override;
    int32_t put_VignetAmount(double amount) override;
    int32_t get_VignetAmount(double* amount) override;
    int32_t put_VignetMidPoint(double midPoint) override;
    int32_t get_VignetMidPoint(double* midPoint) override;
    int32_t put_WhiteBalanceGain(const int32_t gain[3]) override;
    int32_t get_WhiteBalanceGain(int32_t gain[3]) override;
    int32_t put_Hue(int32_t hue) override;
    int32_t get_Hue(int32_t* hue) override;
    int32_t put_Saturation(int32_t saturation) override;
    int32_t get_Saturation(int32_t* saturation) override;
    int32_t put_Brightness(int32_t brightness) override;
    int32_t get_Brightness(int32_t* brightness) override;
    int32_t get_ExpoTime(uint32_t* time) override;
    int32_t put_ExpoTime(uint32_t time) override;
    int32_t get_ExpoAGain(uint16_t* gain) override;
    int32_t put_ExpoAGain(uint16_t gain) override;
    int32_t put_LevelRange(const uint16_t low[4], const uint16_t high[4]) override;
    int32_t get_LevelRange(uint16_t low[4], uint16_t high[4]) override;
    int32_t get_Contrast(int32_t* contrast) override;
    int32_t put_Contrast(int32_t contrast) override;
    int32_t get_Gamma(int32_t* gamma) override;
    int32_t put_Gamma(int32_t gamma) override;
    int32_t get_Chrome(int32_t* mono) override;
    int32_t put_Chrome(int32_t mono) override;
    int32_t get_VFlip(int32_t* flip) override;
    int32_t put_VFlip(int32_t flip) override;
    int32_t get_HFlip(int32_t* flip) override;
    int32_t put_HFlip(int32_t flip) override;
    int32_t put_Speed(uint16_t speed) override;
    int32_t get_Speed(uint16_t* speed) override;
    int32_t get_MaxSpeed() override;
    int32_t put_HZ(int32_t code) override;
    int32_t get_HZ(int32_t* code) override;
    int32_t put_Mode(int32_t skip) override;
    int32_t get_Mode(int32_t* skip) override;
    int32_t put_ChromeCallback(ZenvoycamChromeCallback callback, void* context) override;
    int32_t get_ExpTimeRange(uint32_t* minimum, uint32_t* maximum, uint32_t* def) override;
    int32_t get_ExpoAGainRange(uint16_t* minimum, uint16_t* maximum, uint16_t* def) override;
    int32_t get_ResolutionNumber() override;
    int32_t get_Resolution(uint32_t index, int32_t* width, int32_t* height) override;
    int32_t put_TempTint(int32_t temperature, int32_t tint) override;
    int32_t get_TempTint(int32_t* temperature, int32_t* tint) override;
    int32_t put_VignetAmountInt(int32_t amount) override;
    int32_t get_VignetAmountInt(int32_t* amount) override;
    int32_t put_VignetMidPointInt(int32_t midPoint) override;
    int32_t get_VignetMidPointInt(int32_t* midPoint) override;
    int32_t AwbOnce(ZenvoycamTempTintCallback callback, void* context) override;
    int32_t put_AWBAuxRect(const ZenvoycamRect* rect) override;
    int32_t get_AWBAuxRect(ZenvoycamRect* rect) override;
    int32_t put_AEAuxRect(const ZenvoycamRect* rect) override;
    int32_t get_AEAuxRect(ZenvoycamRect* rect) override;
    int32_t get_MonoMode() override;
    int32_t put_MaxAutoExpoTimeAGain(uint32_t time, uint16_t gain) override;
    int32_t get_RealExpoTime(uint32_t* time) override;
    int32_t get_MaxBitDepth() override;
    int32_t get_BitDepth() override;
    int32_t put_BitDepth(int32_t high) override;
    int32_t get_Temperature(int16_t* temperature) override;
    int32_t put_Temperature(int16_t temperature) override;
    int32_t put_Roi(uint32_t x, uint32_t y, uint32_t width, uint32_t height) override;
    int32_t get_Roi(uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height) override;
    int32_t get_Fan(int32_t* speed) override;
    int32_t put_Fan(int32_t speed) override;
    int32_t get_TEC(int32_t* on) override;
    int32_t put_TEC(int32_t on) override;
    int32_t get_ResolutionRatio(uint32_t index, int32_t* numerator, int32_t* denominator) override;
    int32_t get_TECTarget(int32_t* target) override;
    int32_t put_TECTarget(int32_t target) override;
    int32_t get_Field() override;
    int32_t get_PixelSize(uint32_t index, float* x, float* y) override;
    int32_t get_FanMaxSpeed() override;
    int32_t get_FrameRate(uint32_t* frames, uint32_t* time, uint32_t* total) override;
    int32_t put_Option(uint32_t option, int32_t value) override;
    int32_t get_Option(uint32_t option, int32_t* value) override;
    int32_t put_Linear(const uint8_t* table8, const uint16_t* table16) override;
    int32_t put_Curve(const uint8_t* curve8, const uint16_t* curve16) override;
    int32_t put_ColorMatrix(const double matrix[9]) override;
    int32_t put_InitWBGain(const uint16_t gain[3]) override;
    int32_t put_BlackBalance(const uint16_t offset[3]) override;
    int32_t get_BlackBalance(uint16_t offset[3]) override;
    int32_t AbbOnce(ZenvoycamBlackBalanceCallback callback, void* context) override;
    int32_t put_ABBAuxRect(const ZenvoycamRect* rect) override;
    int32_t get_ABBAuxRect(ZenvoycamRect* rect) override;
    int32_t get_PixelFormat(int32_t* format) override;
    int32_t put_PixelFormat(int32_t format) override;
    int32_t FfcOnce() override;
    int32_t get_FfcStatus(int32_t* value) override;
    int32_t put_FfcStatus(int32_t value) override;
    int32_t IoControl(uint32_t line, uint32_t code, int32_t value, int32_t* out) override;
    int32_t DfcOnce() override;
    int32_t get_DfcStatus(int32_t* value) override;
    int32_t put_DfcStatus(int32_t value) override;
    int32_t put_RealTime(int32_t mode) override;
    int32_t get_RealTime(int32_t* mode) override;
    int32_t put_Negative(int32_t negative) override;
    int32_t get_Negative(int32_t* negative) override;
    int32_t DfcExport(const char16_t* path) override;
    int32_t DfcImport(const char16_t* path) override;
    int32_t FfcExport(const char16_t* path) override;
    int32_t FfcImport(const char16_t* path) override;
    int32_t get_MaxAutoExpoTimeAGain(uint32_t* time, uint16_t* gain) override;
    int32_t put_MinAutoExpoTimeAGain(uint32_t time, uint16_t gain) override;
    int32_t get_MinAutoExpoTimeAGain(uint32_t* time, uint16_t* gain) override;
    int32_t get_FocusMotor(void* motor) override;
    int32_t get_FinalSize(int32_t* width, int32_t* height) override;
    int32_t put_LevelRangeV2(uint16_t mode, const ZenvoycamRect* rect, const uint16_t low[4],
                             const uint16_t high[4]) override;
    int32_t get_LevelRangeV2(uint16_t* mode, ZenvoycamRect* rect, uint16_t low[4], uint16_t high[4]) override;
    int32_t get_RawFormat(uint32_t* fourcc, uint32_t* bits) override;
    int32_t get_Flags(uint64_t* flags) override;
    int32_t put_RoiN(const uint32_t* x, const uint32_t* y, const uint32_t* width, const uint32_t* height,
                     uint32_t count) override;
    int32_t put_AutoExpoRange(uint32_t maxTime, uint32_t minTime, uint16_t maxGain,
                              uint16_t minGain) override;
    int32_t get_AutoExpoRange(uint32_t* maxTime, uint32_t* minTime, uint16_t* maxGain,
                              uint16_t* minGain) override;
    int32_t put_SelfTrigger(const void* setting) override;
    int32_t get_SelfTrigger(void* setting) override;
    int32_t get_PixelFormatSupport(int8_t index, int32_t* format) override;
    int32_t put_XY(int32_t x, int32_t y) override;
    int32_t FpncOnce() override;
    int32_t get_FpncStatus(int32_t* value) override;
    int32_t put_FpncStatus(int32_t value) override;
    int32_t FpncExport(const char16_t* path) override;
    int32_t FpncImport(const char16_t* path) override;
    int32_t get_BinningNumber() override;
    int32_t get_BinningValue(uint32_t index, const char** value) override;
    int32_t get_BinningMethod(uint32_t index, const char** value) override;
    int32_t get_Binning(const char** value, const char** method) override;
    int32_t put_Binning(const char* value, const char* method) override;
    int32_t put_RoiMode(int32_t mode, uint32_t x, uint32_t y) override;
    int32_t get_RoiMode(int32_t* mode, uint32_t* x, uint32_t* y) override;
    int32_t GetHistogramV2(ZenvoycamHistogramCallbackV2 callback, void* context) override;
    int32_t put_Demosaic(ZenvoycamDemosaicCallback callback, void* context) override;
    int32_t VenReq(uint16_t guard, uint8_t request, uint8_t direction, uint16_t index, uint16_t value,
                   void* buffer, uint32_t length, uint32_t* transferred) override;
    int32_t get_FrameStats(uint32_t* frames, uint32_t* time, uint32_t* total, uint32_t* passed,
                           uint32_t* totalPassed) override;
    int32_t reset_Defect() override;
    int32_t get_DevicePixelFormat(int32_t index, int32_t* format) override;
    int32_t get_LensInfo(void* info) override;
    int32_t get_AFState(void* state) override;
    int32_t put_AFMode(uint32_t mode, int32_t flag, uint32_t nearPosition, uint32_t farPosition) override;
    int32_t put_AFRoi(uint32_t x, uint32_t y, uint32_t width, uint32_t height) override;
    int32_t put_AFAperture(int32_t value) override;
    int32_t put_AFFMPos(int32_t position) override;
    int32_t SetHwEvent(uint16_t type, uint8_t on) override;
    int32_t get_AFRoi(uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height) override;
    int32_t put_StillSize(int32_t width, int32_t height) override;
    int32_t get_StillSize(int32_t* width, int32_t* height) override;
    int32_t put_eStillSize(uint32_t index) override;
    int32_t get_eStillSize(uint32_t* index) override;
    int32_t get_StillResolutionNumber() override;
    int32_t get_StillResolution(uint32_t index, int32_t* width, int32_t* height) override;

    // Device memory, identity, named values and guiding (BaseImplDeviceData.cpp,
    // BaseImplDeviceNamedValues.cpp).
    int32_t put_LEDState(uint16_t led, uint16_t state, uint16_t period) override;
    int32_t read_EEPROM(uint32_t address, uint8_t* buffer, uint32_t length) override;
    int32_t write_EEPROM(uint32_t address, const uint8_t* buffer, uint32_t length) override;
    int32_t read_UART(uint8_t* buffer, uint32_t length) override;
    int32_t write_UART(const uint8_t* buffer, uint32_t length) override;
    int32_t read_Pipe(uint32_t pipe, void* buffer, uint32_t length) override;
    int32_t write_Pipe(uint32_t pipe, const void* buffer, uint32_t length) override;
    int32_t feed_Pipe(uint32_t pipe) override;
    int32_t get_EEPROMSize() override;
    int32_t export_Cfg(const char* path) override;
    int32_t rwc_Flash(uint32_t action, uint32_t address, uint32_t length, void* buffer) override;
    int32_t RdEEPROM(uint32_t address, uint8_t* buffer, uint32_t length) override;
    int32_t WrEEPROM(uint32_t address, const uint8_t* buffer, uint32_t length) override;
    int32_t query_Feature(const char* name, int32_t* value) override;
    int32_t ReadPtr(const char* name, void* value, uint32_t length) override;
    int32_t WritePtr(const char* name, const void* value, uint32_t length) override;
    int32_t get_SerialNumber(char sn[32]) override;
    int32_t get_ModelName(char* name) override;
    int32_t get_FwVersion(char version[16]) override;
    int32_t get_HwVersion(char version[16]) override;
    int32_t get_ProductionDate(char date[10]) override;
    int32_t get_FpgaVersion(char version[16]) override;
    int32_t get_Revision(uint16_t* revision) override;
    int32_t ST4PlusGuide(uint32_t direction, uint32_t duration) override;
    int32_t ST4PlusGuideState() override;

    int32_t AAF(int32_t action, int32_t value, void* out) override;

    // The internal companion (BaseImplExposureInternal.cpp, BaseImplColourHistogram.cpp).
    int32_t get_MaxFrameRate() override;
    int32_t get_MaxFrameRateN(uint32_t index) override;
    int32_t put_HistogramCallback(ZenvoycamHistogramCallback callback, void* context, uint32_t kind) override;
    int32_t put_ModeTime(int32_t trigger, uint32_t time) override;
    int32_t get_ModeTime(int32_t trigger, uint32_t* time) override;
    int32_t put_PipelineMode(uint8_t mode) override;
    int32_t get_PipelineMode(uint8_t* mode) override;
    HRESULT RequestHistogram(ZenvoycamHistogramCallback callback, void* context, uint32_t kind);

    // Parameter presets (BaseImplPersistencePresets.cpp).
    int32_t get_PresetCount() override;
    int32_t get_CurrentPresetName(char16_t name[128]) override;
    int32_t get_PresetName(uint32_t index, void* record) override;
    int32_t AddPreset(const char16_t* name) override;
    int32_t LoadPreset(int32_t index) override;
    int32_t UpdatePreset(uint32_t index) override;
    int32_t put_Presets(const void* records, uint32_t count) override;
    int32_t get_PresetModelName(char16_t tag[64]) override;

    // Firmware-update requests (BaseImplDeviceFirmware.cpp).
    int32_t UpdateWrite(uint32_t bank, const uint8_t* data, uint32_t length, uint32_t address) override;
    int32_t UpdateQuery(uint32_t bank) override;
    int32_t UpdateSelect(uint32_t bank) override;
    int32_t UpdateDeviceOp() override;
    int32_t UpdateReboot() override;
    int32_t UpdateRead(uint32_t bank, uint8_t* buffer, uint32_t length, uint32_t index) override;
    int32_t UpdateCommand(uint32_t bank, uint32_t sector) override;
    int32_t fw_Write(uint32_t length, const uint8_t* data) override;
    int32_t fw_Read(uint32_t length, uint8_t* buffer) override;
    int32_t UpdateProgram(uint32_t action, const uint8_t* image, uint32_t length,
                          void (*progress)(uint32_t percent, void* context), void* context) override;
};

// Thread priority 0 normal to 3 time-critical as a nice level (BaseImplThreads.cpp): of thread `tid`
// (false when refused), or of the calling thread, whose id is returned.
bool SetThreadPriorityOf(int32_t tid, int32_t value);
int32_t ApplyThreadPriority(int32_t value);
