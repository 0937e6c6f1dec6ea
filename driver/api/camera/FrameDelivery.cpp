// FrameDelivery.cpp - hands finished live frames and stills to the push callbacks or the pull queues.
#include "driver/api/camera/FrameDelivery.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "driver/api/camera/FrontBufferPool.h"
#include "driver/api/camera/PullCopy.h"
#include "driver/api/camera/RawFrame.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/FrameBytes.h"
#include "driver/device/PixelFormats.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/FramePaths.h"
#include "driver/pipeline/PipelineSettings.h"
#include "driver/pipeline/PixelKinds.h"
#include "driver/pipeline/kernels/YuvConverters.h"

static_assert(sizeof(FrameInfo) == sizeof(ZenvoycamFrameInfoV4));

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t kFormatGmcy12Code = 10;
// How long the pipeline waits for a pull to offer its buffer before it makes the frame in a back buffer (to
// be copied out) instead: a pull inside its call that copies queued frames out gets longer than a 4K frame's
// copy-out on a loaded machine, after which it offers again and stays with frames made in its buffer; a pull
// that left with a frame gets a short while to come back, so the pipeline does not idle long for a caller
// busy with other work.
constexpr std::chrono::microseconds kTargetCatchUp(10000);
constexpr std::chrono::microseconds kTargetReturn(200);

uint32_t MicrosSince(Clock::time_point start) {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
}

// The preview frame after the device's hardware binning.
void PreviewSize(const PlBase& params, uint32_t& width, uint32_t& height) {
    params.BinnedFrameSize(width, height);
}

// The picture size the RGB path works on: the region's or the preview's, after software binning.
void RgbPathSize(const PlBase& params, const int32_t* rect, uint32_t bin, uint32_t& width, uint32_t& height) {
    width = rect ? static_cast<uint32_t>(rect[2] - rect[0]) : 0;
    height = rect ? static_cast<uint32_t>(rect[3] - rect[1]) : 0;
    if (!rect) PreviewSize(params, width, height);
    width = BinnedDimension(width, bin);
    height = BinnedDimension(height, bin);
}

// A packed 4:2:2 frame into the RGB path's output: rows padded to 4 bytes.
void ConvertPackedYuv(const uint8_t* data, uint8_t* out, uint32_t width, uint32_t height, uint8_t format) {
    const auto convert = format == kFormatUyvy ? zv::UyvyToRgb24 : zv::VuyyToRgb24;
    const uint32_t stride = PaddedStride(width, 24);
    if (stride == width * 3) {
        convert(data, out, width, height);
        return;
    }
    std::vector<uint8_t> packed(size_t{width} * height * 3);
    convert(data, packed.data(), width, height);
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(out + size_t{y} * stride, packed.data() + size_t{y} * width * 3, size_t{width} * 3);
}

bool TriggerModeOn(const PlBase& params) {
    return params.device != nullptr && params.device->TriggerMode() != 0;
}

bool Contains(const CamRect& outer, const CamRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom && inner.left < inner.right && inner.top < inner.bottom;
}

bool SameRect(const CamRect& a, const CamRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool SixteenBitKind(uint32_t kind) {
    return kind == kRgb48 || kind == kGray16 || kind == kRgb64;
}

const ZenvoycamRect* AsRect(const int32_t* rect) {
    return reinterpret_cast<const ZenvoycamRect*>(rect);
}

const ZenvoycamFrameInfoV4* AsInfo(const FrameInfo& info) {
    return reinterpret_cast<const ZenvoycamFrameInfoV4*>(&info);
}

}  // namespace

FrameDelivery::FrameDelivery(DeliveryHost& host, FrontBufferImpl& pool)
    : back(pool), host_(host), pool_(pool) {}

bool FrameDelivery::Rotated() {
    PlBase& params = host_.DeliveryParams();
    if (!params.HasPipeline()) return false;
    const uint32_t flags = params.WithPipeline([](auto& p) { return p.settings.flags; });
    return (flags & (PipelineFlag::kRotate90 | PipelineFlag::kRotate270)) != 0;
}

void FrameDelivery::AllocateConversionBuffer() {
    const PlBase& params = host_.DeliveryParams();
    if (!HasGmcySensor(params.model->flag)) return;
    const size_t bytes = size_t{params.model->res[0].width} * params.model->res[0].height * 2;
    try {
        conversion_ = AlignedBuffer(bytes, 256);
    } catch (const std::bad_alloc&) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: out of memory, size = %zu", "conversionBuffer", bytes);
    }
}

void FrameDelivery::FreeBuffers() {
    privateFrame_ = AlignedBuffer();
    back.FreeAll();
}

uint8_t* FrameDelivery::PrivateFrame() {
    if (!privateFrame_) {
        const PlBase& params = host_.DeliveryParams();
        uint32_t w = 0, h = 0;
        PreviewSize(params, w, h);
        const uint32_t bits = OutputKindBits(params.rgb);
        // Room for a quarter turn, whose rows pad differently.
        const size_t bytes = std::max(size_t{PaddedStride(w, bits)} * h, size_t{PaddedStride(h, bits)} * w);
        try {
            privateFrame_ = AlignedBuffer(bytes, 256);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        std::memset(privateFrame_.data(), 0, bytes);
    }
    return privateFrame_.data();
}

void FrameDelivery::init_backbuffer(bool rawOutput, uint32_t frontNum, uint32_t backEnd) {
    if (rawOutput) {
        back.init_backbuffer(frontNum, 0);
        return;
    }
    const PlBase& params = host_.DeliveryParams();
    uint32_t w = 0, h = 0;
    PreviewSize(params, w, h);
    const uint32_t bits = OutputKindBits(params.rgb);
    back.init_backbuffer(backEnd,
                         std::max(size_t{PaddedStride(w, bits)} * h, size_t{PaddedStride(h, bits)} * w));
}

bool FrameDelivery::pop_backbuffer(BackEntryPtr& entry) {
    const uint32_t before = back.backOverflows;
    while (!entry) {
        if (!host_.PipelineGateCheck()) return false;
        entry = back.TakeFreeOrWait();
    }
    if (back.backOverflows != before && LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: back buffer overflow, %u", "pop_backbuffer", back.backOverflows);
    return true;
}

void FrameDelivery::ConvertGmcy(uint8_t* data, uint32_t width, uint32_t height, uint8_t format) {
    const size_t bytes = size_t{width} * height * PixelFormatBytes(format);
    if (!HasGmcySensor(host_.DeliveryParams().model->flag) || width < 4 || height < 4 ||
        conversion_.size() < bytes)
        return;
    if (format == kFormatGmcy12Code) {
        GmcyToBayer16(reinterpret_cast<const uint16_t*>(data),
                      reinterpret_cast<uint16_t*>(conversion_.data()), width, height);
    } else {
        GmcyToBayer8(data, conversion_.data(), width, height);
    }
    std::memcpy(data, conversion_.data(), bytes);
}

void FrameDelivery::Unpack(FrontBuffer& entry, uint32_t width, uint32_t height) {
    if (!UnpackPackedFrame(host_.DeliveryParams(), entry, width, height))
        ConvertGmcy(entry.data, width, height, entry.pixelFormat);
}

FrameDelivery::Geometry FrameDelivery::PrepareRaw(FrontBuffer& entry) {
    const PlBase& params = host_.DeliveryParams();
    uint32_t wb = 0, hb = 0;
    PreviewSize(params, wb, hb);
    Geometry g;
    const CamRect whole{0, 0, static_cast<int32_t>(wb), static_cast<int32_t>(hb)};
    CamRect& captured = entry.readout;
    if (captured.left == 0 && captured.top == 0 && captured.right == 0 && captured.bottom == 0)
        captured = whole;
    // A region the device reports outside its captured rectangle, or a captured rectangle outside the
    // frame, would move bytes beyond the buffer; such a frame is delivered whole.
    if (!entry.regionFlag || !Contains(whole, captured) || !Contains(captured, entry.region)) {
        g.width = wb;
        g.height = hb;
        Unpack(entry, wb, hb);
        return g;
    }
    const CamRect& roi = entry.region;
    const uint32_t cw = static_cast<uint32_t>(captured.right - captured.left);
    const uint32_t ch = static_cast<uint32_t>(captured.bottom - captured.top);
    g.width = static_cast<uint32_t>(roi.right - roi.left);
    g.height = static_cast<uint32_t>(roi.bottom - roi.top);
    Unpack(entry, cw, ch);
    if (!SameRect(roi, captured))
        CropInPlace(entry.data, cw, ch, g.width, g.height, static_cast<uint32_t>(roi.left - captured.left),
                    static_cast<uint32_t>(roi.top - captured.top), PixelFormatBytes(entry.pixelFormat),
                    entry.trailerSize);
    g.rect[0] = roi.left;
    g.rect[1] = roi.top;
    g.rect[2] = roi.right;
    g.rect[3] = roi.bottom;
    // The region in the picture's rows, which run last to first while upside down is clear.
    if (!params.upsideDown) {
        g.rect[1] = static_cast<int32_t>(hb) - roi.bottom;
        g.rect[3] = static_cast<int32_t>(hb) - roi.top;
    }
    g.region = true;
    return g;
}

void FrameDelivery::DispatchFrame8(uint8_t* data, uint8_t* out, const int32_t* rect, uint32_t bin, bool still,
                                   const FrameInfo& info, uint8_t format) {
    PlBase& params = host_.DeliveryParams();
    if (!params.pipe8) return;
    Pipeline8& p = *params.pipe8;
    if (params.model->isMono()) {
        if (params.model->flag & ModelFlag::kLevelRangeHardware) {
            uint32_t w = 0, h = 0;
            PreviewSize(params, w, h);
            params.ApplyDeviceLevelRange(data, rect, w, h, 1);
        }
        PL_ProcessMono(p, data, out, rect, bin, still, info.flags);
    } else if (format == kFormatUyvy || format == kFormatVuyy) {
        if (out == nullptr) return;
        uint32_t w = 0, h = 0;
        RgbPathSize(params, rect, bin, w, h);
        ConvertPackedYuv(data, out, w, h, format);
        PL_ProcessRgbFrame(p, out, rect, bin, data, info.flags);
    } else if (format == kFormatRgb888) {
        if (out == nullptr) return;
        uint32_t w = 0, h = 0;
        RgbPathSize(params, rect, bin, w, h);
        const uint32_t stride = PaddedStride(w, 24);
        for (uint32_t y = 0; y < h; ++y)
            std::memcpy(out + size_t{y} * stride, data + size_t{y} * w * 3, w * 3);
        PL_ProcessRgbFrame(p, out, rect, bin, data, info.flags);
    } else {
        PL_ProcessFrame(p, data, out, rect, bin, still, info.flags);
    }
}

void FrameDelivery::DoPipeLine(uint8_t* data, const FrameInfo& info, uint8_t format, uint8_t* out,
                               uint8_t* out48, const int32_t* rect, uint32_t bin, bool still) {
    const bool timed = LogOn(LOGMASK_VERBOSE);
    const Clock::time_point start = timed ? Clock::now() : Clock::time_point{};
    PlBase& params = host_.DeliveryParams();
    if (format != kFormatRgb888) params.FixDefects(data, format, rect, bin);
    if (PixelKindBits(format) <= 8) {
        DispatchFrame8(data, out, rect, bin, still, info, format);
    } else if (params.model->maxBitDepth > 8 && params.pipe16) {
        Pipeline16& p = *params.pipe16;
        uint16_t* wide = reinterpret_cast<uint16_t*>(
            out48 != nullptr ? out48 : (SixteenBitKind(params.rgb) ? out : nullptr));
        uint16_t* samples = reinterpret_cast<uint16_t*>(data);
        if (params.model->isMono()) {
            if (params.model->flag & ModelFlag::kLevelRangeHardware) {
                uint32_t w = 0, h = 0;
                PreviewSize(params, w, h);
                params.ApplyDeviceLevelRange(data, rect, w, h, 2);
            }
            PL_ProcessMono(p, samples, out, wide, rect, bin, still, info.flags);
        } else {
            PL_ProcessFrame(p, samples, out, wide, rect, bin, still, info.flags);
        }
    }
    ++pipelineFrames;
    if (!timed) return;
    const uint32_t us = MicrosSince(start);
    if (pipelineFrames <= 100) {
        LogPrintf("%s: cnt = %u, us = %u", "DoPipeLine", pipelineFrames, us);
        return;
    }
    pipelineMicros += us;
    if (pipelineFrames % 100 == 0) {
        LogPrintf("%s: cnt = %u, us = %u", "DoPipeLine", pipelineFrames,
                  static_cast<uint32_t>(pipelineMicros / 100));
        pipelineMicros = 0;
    }
}

void FrameDelivery::Push(const void* data, const DeliveryHeader& header, const FrameInfo& info, bool still,
                         const void* rawCopy, const void* out48, uint8_t format, uint32_t fourcc,
                         uint32_t snapContext) {
    const int32_t flag = still ? 1 : 0;
    void* context = callbacks.pushContext;
    if (callbacks.pushEx) {
        callbacks.pushEx(data, &header, flag, rawCopy, out48, AsInfo(info), format, fourcc, snapContext,
                         context);
        return;
    }
    const bool timed = LogOn(LOGMASK_VERBOSE);
    const Clock::time_point start = timed ? Clock::now() : Clock::time_point{};
    if (callbacks.pushV3) {
        callbacks.pushV3(data, reinterpret_cast<const ZenvoycamFrameInfoV3*>(&info), flag, context);
    } else if (callbacks.pushV2) {
        callbacks.pushV2(data, reinterpret_cast<const ZenvoycamFrameInfoV2*>(&info), flag, context);
    } else if (callbacks.pushV1) {
        callbacks.pushV1(data, &header, flag, context);
    }
    ++callbackFrames;
    if (timed) LogPrintf("%s: cnt = %u, us = %u", "DoCallback", callbackFrames, MicrosSince(start));
}

void FrameDelivery::DoCallback(FrontBuffer* entry, BackEntryPtr outEntry, uint8_t* out, uint8_t* out48,
                               uint8_t* rawCopy, bool still) {
    PlBase& params = host_.DeliveryParams();
    const int32_t rawOption = host_.RawOption();
    const bool rawOutput = rawOption != 0;
    const uint8_t format = entry->pixelFormat;
    const uint32_t bin = entry->binFactor;
    DeliveryHeader header;
    Geometry g = PrepareRaw(*entry);
    const int32_t* rect = g.region ? g.rect : nullptr;
    const uint32_t fourcc =
        g.region ? host_.RawFourCC(entry->region.left, entry->region.top) : host_.RawFourCC(0, 0);
    PostProcessRaw(params, *entry, g.width, g.height, rawOutput);
    const uint32_t w = BinnedDimension(g.width, bin);
    const uint32_t h = BinnedDimension(g.height, bin);
    // A live frame a pull waits for in a buffer of the frame's layout is made right there.
    PullTarget* target = nullptr;
    if (outEntry && !still && !rawOutput && params.HasPipeline() && !host_.TriggerSyncWaiting()) {
        const uint32_t kind = params.rgb;
        // The pipeline waits for a pull's buffer while a pull is inside its call and shortly after one left
        // with a frame, not while a hold or a stop is under way. In real-time mode too: without the wait, a
        // pull still copying one frame out when the next is begun never catches up, and every later frame
        // is made ahead and copied, which delivers it later than the wait would.
        const bool free = host_.PipelineGateState() == 0;
        const auto none = std::chrono::microseconds(0);
        target = back.ClaimTarget(
            [&](const PullTarget& t) {
                return t.kind == kind && SameLayoutAsCopy(kind, t.bits, t.rowPitch, w, h);
            },
            free ? kTargetReturn : none, free ? kTargetCatchUp : none);
        if (target != nullptr) out = target->data;
    }
    if (!rawOutput) {
        SetProcessedHeader(header, w, h, params.rgb);
        if (callbacks.frameCallback)
            callbacks.frameCallback(entry->data, AsRect(rect), format, callbacks.frameContext);
        if (rawCopy != nullptr) std::memcpy(rawCopy, entry->data, size_t{w} * h * PixelFormatBytes(format));
        DoPipeLine(entry->data, entry->info, format, out, out48, rect, bin, still);
    } else {
        SetRawHeader(header, w, h, format, fourcc);
        if (rawOption == -1) DoPipeLine(entry->data, entry->info, format, nullptr, nullptr, rect, bin, still);
    }
    if (Rotated()) std::swap(header.width, header.height);
    FrameInfo info = entry->info;
    info.width = static_cast<uint32_t>(header.width);
    info.height = static_cast<uint32_t>(header.height);
    const bool running = host_.PipelineGateState() == 0;
    // The pull waits for its target whatever else changed meanwhile.
    if (target != nullptr) {
        back.FillTarget(info);
        back.Return(std::move(outEntry));
        if (running) host_.EvtCallback(ZENVOYCAM_EVENT_IMAGE, 0, nullptr);
        return;
    }

    if (callbacks.AnyPush()) {
        // Raw output hands the frame data itself; the extended callback gets it as its raw copy and no
        // processed output.
        const void* data = rawOutput ? (callbacks.pushEx ? nullptr : entry->data) : out;
        const void* raw = rawOutput ? entry->data : rawCopy;
        if (running) Push(data, header, info, still, raw, out48, format, fourcc, 0);
        if (rawOutput) pool_.ReleaseFront(entry);
        return;
    }
    if (!outEntry) return;
    outEntry->info = info;
    outEntry->format = format;
    if (rawOutput) outEntry->front = entry;
    if (still) {
        back.QueueStill(std::move(outEntry));
        if (running) host_.EvtCallback(ZENVOYCAM_EVENT_STILLIMAGE, 0, nullptr);
        return;
    }
    const bool replace = params.realTime != 0 && !TriggerModeOn(params);
    back.QueueLive(std::move(outEntry), replace);
    if (host_.ReleaseTriggerSync()) return;
    if (running) host_.EvtCallback(ZENVOYCAM_EVENT_IMAGE, 0, nullptr);
}

bool FrameDelivery::DeliverPush(FrontBuffer* entry, bool still) {
    PlBase& params = host_.DeliveryParams();
    const bool rawOutput = host_.RawOption() != 0;
    void* out = nullptr;
    void* raw = nullptr;
    void* out48 = nullptr;
    if (callbacks.bufferProvider) {
        callbacks.bufferProvider(0, &out, &raw, &out48, params.pixelFormat, callbacks.pushContext);
    } else if (!rawOutput) {
        out = PrivateFrame();
        if (out == nullptr) {
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "GrabError", -1);
            pool_.ReleaseFront(entry);
            host_.GrabFailed(-1);
            return false;
        }
    }
    if (rawOutput || out != nullptr)
        DoCallback(entry, nullptr, static_cast<uint8_t*>(out), static_cast<uint8_t*>(out48),
                   static_cast<uint8_t*>(raw), still);
    if (!rawOutput) pool_.ReleaseFront(entry);
    return true;
}

bool FrameDelivery::DeliverPull(FrontBuffer* entry, bool still) {
    BackEntryPtr slot;
    if (!pop_backbuffer(slot)) {
        pool_.RequeueReady(entry);
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(pool_.lock);
        pool_.RecordAccepted(MonotonicMs());
    }
    const bool rawOutput = host_.RawOption() != 0;
    uint8_t* data = slot->data;
    DoCallback(entry, std::move(slot), data, nullptr, nullptr, still);
    if (!rawOutput) pool_.ReleaseFront(entry);
    return true;
}

FrameDelivery::Geometry FrameDelivery::BuildHeader(FrontBuffer& entry, DeliveryHeader& header) {
    PlBase& params = host_.DeliveryParams();
    Geometry g = PrepareRaw(entry);
    PostProcessRaw(params, entry, g.width, g.height, true);
    // The frame is raw and binned by now; the header says so.
    const uint32_t w = BinnedDimension(g.width, entry.binFactor);
    const uint32_t h = BinnedDimension(g.height, entry.binFactor);
    const uint32_t fourcc =
        g.region ? host_.RawFourCC(entry.region.left, entry.region.top) : host_.RawFourCC(0, 0);
    SetRawHeader(header, w, h, entry.pixelFormat, fourcc);
    entry.info.width = w;
    entry.info.height = h;
    return g;
}

void FrameDelivery::FrameOnly(FrontBuffer* entry) {
    if (!callbacks.frameCallback) return;
    DeliveryHeader header;
    const Geometry g = BuildHeader(*entry, header);
    callbacks.frameCallback(entry->data, AsRect(g.region ? g.rect : nullptr), entry->pixelFormat,
                            callbacks.frameContext);
}

void FrameDelivery::DeliverRawStill(FrontBuffer* entry) {
    DeliveryHeader header;
    BuildHeader(*entry, header);
    const bool running = host_.PipelineGateState() == 0;
    if (callbacks.AnyPush()) {
        if (running) {
            if (callbacks.pushEx) {
                callbacks.pushEx(nullptr, &header, 1, entry->data, nullptr, AsInfo(entry->info),
                                 entry->pixelFormat, header.compression, 0, callbacks.pushContext);
            } else {
                Push(entry->data, header, entry->info, true, nullptr, nullptr, entry->pixelFormat,
                     header.compression, 0);
            }
        }
        pool_.ReleaseFront(entry);
        return;
    }
    QueueStill(nullptr, AlignedBuffer(), entry, entry->info, entry->pixelFormat, BackEntry::kLiveRaw, true);
    if (running) host_.EvtCallback(ZENVOYCAM_EVENT_STILLIMAGE, 0, nullptr);
}

void FrameDelivery::QueueStill(uint8_t* data, AlignedBuffer storage, FrontBuffer* entry,
                               const FrameInfo& info, uint8_t format, char kind, bool raw) {
    auto still = std::make_unique<BackEntry>();
    if (entry != nullptr && (raw || host_.RawOption() != 0)) {
        still->front = entry;
        still->data = entry->data;
    } else {
        still->storage = std::move(storage);
        still->data = data;
    }
    still->kind = kind;
    still->info = info;
    still->format = format;
    still->raw = raw;
    back.QueueStill(std::move(still));
}
