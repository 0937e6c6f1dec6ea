// FrameDelivery.h - the caller's data callbacks and the delivery of frames and stills to them.
#pragma once

#include <cstdint>

#include "driver/api/camera/BackBuffers.h"
#include "driver/api/camera/DeliveryHeader.h"
#include "driver/include/zenvoycam.h"
#include "driver/pipeline/kernels/AlignedBuffer.h"

class FrontBufferImpl;
class PlBase;
struct FrontBuffer;
struct StillResult;

// The caller's data callbacks, set by Start.
struct DeliveryCallbacks {
    ZenvoycamDataCallbackV1 pushV1 = nullptr;
    ZenvoycamDataCallbackV2 pushV2 = nullptr;
    ZenvoycamDataCallbackV3 pushV3 = nullptr;
    ZenvoycamDataCallbackEx pushEx = nullptr;
    ZenvoycamBufferProvider bufferProvider = nullptr;
    void* pushContext = nullptr;
    ZenvoycamFrameCallback frameCallback = nullptr;
    void* frameContext = nullptr;

    bool AnyPush() const { return pushV1 || pushV2 || pushV3 || pushEx; }
};

// What the frame delivery needs of the camera object it delivers for. All of it is called on the
// pipeline thread.
class DeliveryHost {
  public:
    virtual PlBase& DeliveryParams() = 0;
    // Raises an event to the caller (event callback, callback thread or window message).
    virtual void EvtCallback(uint32_t code, uint32_t length, const void* data) = 0;
    // 0 while the pipeline thread runs freely; a hold or a stop under way otherwise.
    virtual int32_t PipelineGateState() = 0;
    // Passes the pipeline gate (parking there during a hold); false once it is stopped.
    virtual bool PipelineGateCheck() = 0;
    virtual bool interrupt_grab(bool hold) = 0;
    // True once the grab gate was told to stop (a stop or a failed read).
    virtual bool GrabGateStopped() = 0;
    // Reads one still at `resolution` into `out` (a picture of `bits`, 0 for none) and `raw`.
    virtual StillResult ProcessStillFrame(void* out, void* raw, bool isp, uint32_t bits,
                                          uint8_t resolution) = 0;
    virtual void OnStillCapture(uint8_t resolution, bool enter, bool raw) = 0;
    // The device side of the end of a still grab: the stored region written again where needed, the still
    // mode left, and the no-frame timer started afresh.
    virtual void EndStillDevice() = 0;
    virtual void FlushFrameMemory() = 0;
    // A failed read: stores the code as the grab status and stops the threads.
    virtual void GrabFailed(int32_t code) = 0;
    // Hands the frame to a waiting TriggerSync instead of announcing it; false when nobody waits.
    virtual bool ReleaseTriggerSync() = 0;
    // True while a TriggerSync waits for the next live frame (which is then not made in a pull's buffer).
    virtual bool TriggerSyncWaiting() = 0;
    // The raw option: 0 processed output, 1 raw output, -1 raw output with the pipeline's measurements.
    virtual int32_t RawOption() = 0;
    // The stored ISP setting: 1, -1, or anything else for "follow the raw option".
    virtual int32_t IspSetting() = 0;
    // The device's still-ISP value of the current mode (15 bits).
    virtual uint32_t StillIspValue() = 0;
    virtual uint32_t RawFourCC(int32_t dx, int32_t dy) = 0;

  protected:
    ~DeliveryHost() = default;
};

// Turns filled front buffers into delivered frames: unpacking, complementary-colour conversion, cropping,
// raw post-processing with software binning and the software pipeline, then the push callbacks or the
// pull queues. Runs on the pipeline thread.
class FrameDelivery {
  public:
    FrameDelivery(DeliveryHost& host, FrontBufferImpl& pool);
    FrameDelivery(const FrameDelivery&) = delete;
    FrameDelivery& operator=(const FrameDelivery&) = delete;

    // Pull mode: no push callback and an event callback.
    bool IsPullMode(bool eventCallbackSet) const { return eventCallbackSet && !callbacks.AnyPush(); }

    // Back buffers for a pull-mode start: `frontNum` slots that reference front buffers with raw output,
    // else backEnd buffers of the binned frame at the output kind, room left for a quarter turn.
    void init_backbuffer(bool rawOutput, uint32_t frontNum, uint32_t backEnd);
    // A free back buffer for the next frame, waiting while none is free; false when the gate stopped.
    bool pop_backbuffer(BackEntryPtr& entry);

    // One frame to the caller. `outEntry` receives it in pull mode (null in push mode); out, out48 and
    // rawCopy are the output buffers (each may be null).
    void DoCallback(FrontBuffer* entry, BackEntryPtr outEntry, uint8_t* out, uint8_t* out48, uint8_t* rawCopy,
                    bool still);
    // Push mode after the rate limiter let the frame pass: output buffers, DoCallback, and the front buffer
    // back to the pool. False when the private output frame could not be allocated (the grab then failed).
    bool DeliverPush(FrontBuffer* entry, bool still);
    // Pull mode: a back buffer, then DoCallback; false when the gate stopped before a back buffer came
    // (the entry is then ready again at the head of the queue).
    bool DeliverPull(FrontBuffer* entry, bool still);
    // A frame the rate limiter held back: to the frame callback only.
    void FrameOnly(FrontBuffer* entry);
    // A raw still taken from the live stream.
    void DeliverRawStill(FrontBuffer* entry);
    // A still grab of its own at `resolution` while the grab thread is held.
    void still_grab(uint32_t context, uint32_t count, uint8_t resolution, bool raw);
    // Whether a raw still request can take the live frames as they are.
    bool StillIspCheck(bool rawRequest);
    // Whether live frames pass through the device's processor: the ISP setting, else the raw option.
    bool LiveIsp();
    // A still request at the preview resolution is served from the live stream when this holds.
    bool StillFromLive(bool rawRequest) { return StillIspCheck(rawRequest) == LiveIsp(); }

    // The complementary-colour work buffer, for a start and a stop.
    void AllocateConversionBuffer();
    void FreeConversionBuffer() { conversion_ = AlignedBuffer(); }
    // Stop: every delivery buffer freed.
    void FreeBuffers();

    DeliveryCallbacks callbacks;
    BackBuffers back;
    uint32_t callbackFrames = 0;
    uint32_t pipelineFrames = 0;
    uint64_t pipelineMicros = 0;

  private:
    struct Geometry {
        uint32_t width = 0;  // before software binning
        uint32_t height = 0;
        int32_t rect[4] = {};
        bool region = false;  // rect is the delivered region
    };
    // Unpacking, complementary-colour conversion and cropping, in place.
    Geometry PrepareRaw(FrontBuffer& entry);
    void Unpack(FrontBuffer& entry, uint32_t width, uint32_t height);
    void ConvertGmcy(uint8_t* data, uint32_t width, uint32_t height, uint8_t format);
    // The raw frame made ready for the caller without the pipeline; the header describes it.
    Geometry BuildHeader(FrontBuffer& entry, DeliveryHeader& header);
    void DoPipeLine(uint8_t* data, const FrameInfo& info, uint8_t format, uint8_t* out, uint8_t* out48,
                    const int32_t* rect, uint32_t bin, bool still);
    void DispatchFrame8(uint8_t* data, uint8_t* out, const int32_t* rect, uint32_t bin, bool still,
                        const FrameInfo& info, uint8_t format);
    void Push(const void* data, const DeliveryHeader& header, const FrameInfo& info, bool still,
              const void* rawCopy, const void* out48, uint8_t format, uint32_t fourcc, uint32_t snapContext);
    void QueueStill(uint8_t* data, AlignedBuffer storage, FrontBuffer* entry, const FrameInfo& info,
                    uint8_t format, char kind, bool raw);
    void DeliverStill(DeliveryHeader header, uint8_t* out, AlignedBuffer& owned, void* rawCopy, void* out48,
                      uint8_t format, const FrameInfo& info, bool raw, uint32_t snapContext);
    void end_to_still_grab(uint8_t previewResolution, bool flush);
    bool Rotated();
    uint8_t* PrivateFrame();

    DeliveryHost& host_;
    FrontBufferImpl& pool_;
    AlignedBuffer conversion_;
    AlignedBuffer privateFrame_;
};
