// The dedicated still grab: stills at a still resolution read while the grab thread is held.
#include <algorithm>
#include <cstring>
#include <utility>

#include "driver/api/camera/FrameDelivery.h"
#include "driver/api/camera/FrontBufferPool.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/FrameRecord.h"
#include "driver/device/PixelFormats.h"
#include "driver/device/PlBase.h"

namespace {

// The leading `bytes` of a frame information record with the delivered size.
FrameInfo Leading(const FrameInfo& info, size_t bytes, int32_t width, int32_t height) {
    // Bytes beyond the copied part stay zero, and the size is set after the copy so that it
    // replaces the one in info.
    FrameInfo copy{};
    std::memcpy(&copy, &info, bytes);
    copy.width = static_cast<uint32_t>(width);
    copy.height = static_cast<uint32_t>(height);
    return copy;
}

}  // namespace

bool FrameDelivery::StillIspCheck(bool rawRequest) {
    const ModelInfo& model = *host_.DeliveryParams().model;
    // Bit 15 of the value is ignored: 0x8000 still gives true, 0x0001 gives false. Other models,
    // and requests that are not raw, get true.
    if (rawRequest && (model.flag & ModelFlag::kIsp) != 0) return (host_.StillIspValue() & 0x7FFF) == 0;
    return true;
}

bool FrameDelivery::LiveIsp() {
    const int32_t isp = host_.IspSetting();
    if (isp == 1) return true;
    if (isp == -1) return false;
    // Any setting other than 1 or -1 leaves the choice to the raw option: below 1 means on.
    return host_.RawOption() < 1;
}

// Undoes what still_grab set up, and must run once for a grab hold that still_grab obtained. The
// still state ends first, then the hold is released, and the frame memory is flushed last, on
// models with the kDdr flag only.
void FrameDelivery::end_to_still_grab(uint8_t previewResolution, bool flush) {
    if (LogOn(LOGMASK_DEBUG)) {
        LogPrintf("end_to_still_grab");
        LogPrintf("%s: StillCapture: %hhu, leave", "end_to_still_grab", previewResolution);
    }
    host_.OnStillCapture(previewResolution, false, false);
    host_.EndStillDevice();
    host_.interrupt_grab(false);
    if (flush && (host_.DeliveryParams().model->flag & ModelFlag::kDdr) != 0) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: ddrflush", "end_to_still_grab");
        host_.FlushFrameMemory();
    }
}

void FrameDelivery::DeliverStill(DeliveryHeader header, uint8_t* out, AlignedBuffer& owned, void* rawCopy,
                                 void* out48, uint8_t format, const FrameInfo& info, bool raw,
                                 uint32_t snapContext) {
    // The header is a copy, so the swap does not reach still_grab, which passes the same header
    // again for the next still.
    if (Rotated()) std::swap(header.width, header.height);
    void* context = callbacks.pushContext;
    // The first registered callback in the order Ex, V3, V2, V1 takes the still; with none it is
    // queued for a pull.
    if (callbacks.pushEx) {
        callbacks.pushEx(out, &header, 1, rawCopy, out48,
                         reinterpret_cast<const ZenvoycamFrameInfoV4*>(&info), format, host_.RawFourCC(0, 0),
                         snapContext, context);
    } else if (callbacks.pushV3) {
        const FrameInfo v3 = Leading(info, sizeof(ZenvoycamFrameInfoV3), header.width, header.height);
        callbacks.pushV3(out, reinterpret_cast<const ZenvoycamFrameInfoV3*>(&v3), 1, context);
    } else if (callbacks.pushV2) {
        const FrameInfo v2 = Leading(info, sizeof(ZenvoycamFrameInfoV2), header.width, header.height);
        callbacks.pushV2(out, reinterpret_cast<const ZenvoycamFrameInfoV2*>(&v2), 1, context);
    } else if (callbacks.pushV1) {
        callbacks.pushV1(out, &header, 1, context);
    } else {
        // The pull copies the frame at the size it was delivered in, turned or not.
        FrameInfo queued = info;
        queued.width = static_cast<uint32_t>(header.width);
        queued.height = static_cast<uint32_t>(header.height);
        // The buffer is handed to the queue before the event goes out, so a caller that pulls from
        // its event handler finds the still there.
        QueueStill(out, std::move(owned), nullptr, queued, format, BackEntry::kStill, raw);
        host_.EvtCallback(ZENVOYCAM_EVENT_STILLIMAGE, 0, nullptr);
    }
}

// Holds the grab thread, switches to the still resolution, reads up to count frames and delivers
// them, then returns to the preview. A still that fails or gets no buffer uses up its turn; the
// loop does not make up for it.
void FrameDelivery::still_grab(uint32_t context, uint32_t count, uint8_t resolution, bool raw) {
    PlBase& params = host_.DeliveryParams();
    const ModelInfo& model = *params.model;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: size = %hhu, num = %u", "still_grab", resolution, count);
    const ModelResolution binned = params.FrameSizeOf(resolution);
    const uint32_t width = binned.width;
    const uint32_t height = binned.height;
    const bool rawMode = host_.RawOption() != 0 || raw;
    const uint32_t kindBits = OutputKindBits(params.rgb);
    DeliveryHeader header;
    if (rawMode) {
        SetRawHeader(header, width, height, params.pixelFormat, host_.RawFourCC(0, 0));
    } else {
        SetProcessedHeader(header, width, height, params.rgb);
    }
    // Without the hold nothing has been changed yet, so there is nothing to undo.
    if (!host_.interrupt_grab(true)) return;

    // Saved before the switch, because end_to_still_grab needs the resolution to go back to.
    const uint8_t previewResolution = params.resolution;
    const bool live = LiveIsp();
    const bool isp = StillIspCheck(raw);
    // True when the still uses the other ISP state at an unchanged resolution, for example live
    // on, still off, both at resolution 0.
    const bool flush = isp != live && previewResolution == resolution;
    // Keeps the return to preview to a single run: inside the loop for one still, after it for
    // several, for a count of 0, or when the only still was skipped.
    bool endPending = true;
    if (count != 0) {
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: StillCapture: res = %hhu, isp = %s, enter", "still_grab", resolution,
                      isp ? "true" : "false");
        host_.OnStillCapture(resolution, true, raw);
    }
    const uint32_t w0 = model.res[0].width;
    const uint32_t h0 = model.res[0].height;
    // Room for the largest resolution upright, turned, or at 8 bytes per pixel. For 4000 x 3000 at
    // 24 bits that is the larger of 36,000,000 and 96,000,000 bytes, so one size serves all stills
    // of the request.
    const size_t stillBytes = std::max({size_t{PaddedStride(w0, kindBits)} * h0,
                                        size_t{PaddedStride(h0, kindBits)} * w0, size_t{8} * w0 * h0});
    for (uint32_t i = 0; i < count && !host_.GrabGateStopped(); ++i) {
        void* out = nullptr;
        void* rawBuffer = nullptr;
        void* out48 = nullptr;
        AlignedBuffer owned;
        uint8_t* still = nullptr;
        if (callbacks.bufferProvider) {
            callbacks.bufferProvider(1, &out, &rawBuffer, &out48, params.pixelFormat, callbacks.pushContext);
            still = static_cast<uint8_t*>(out);
        } else {
            owned = back.TakeStillBuffer(stillBytes);
            still = owned.data();
        }
        // A provider has to set the first pointer even for a raw or 48-bit still, or the still is
        // skipped.
        if (still == nullptr) continue;
        void* output = still;
        void* rawTarget = nullptr;
        uint32_t bits = kindBits;
        if (callbacks.bufferProvider) {
            // A raw request suppresses the processed output; otherwise the 48-bit buffer wins over
            // the plain one, and bits follows that choice.
            output = raw ? nullptr : (out48 != nullptr ? out48 : still);
            rawTarget = rawBuffer;
            bits = out48 != nullptr ? 48 : 24;
        } else if (rawMode) {
            output = nullptr;
            rawTarget = still;
            bits = 0;
        }
        const StillResult result = host_.ProcessStillFrame(output, rawTarget, isp, bits, resolution);
        // A single still ends the hold before delivery, so its callback runs with the grab thread
        // released. With more stills the hold lasts through the deliveries.
        if (count == 1) {
            endPending = false;
            end_to_still_grab(previewResolution, flush);
        }
        // Zero is logged and skipped, while a negative result is also reported through GrabFailed.
        // Neither is delivered.
        if (result.result < 1) {
            if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: ret = %d", "still_grab", result.result);
            if (result.result < 0) {
                if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "GrabError", result.result);
                host_.GrabFailed(result.result);
            }
        } else {
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: ret = %d", "still_grab", result.result);
            DeliverStill(header, still, owned, rawBuffer, out48, result.pixelFormat, result.info, raw,
                         context);
        }
        // A pushed still from the pool is taken back here, so a callback must copy it before
        // returning.
        back.ReturnStillBuffer(std::move(owned));
    }
    if (endPending) end_to_still_grab(previewResolution, flush);
}
