// Frame intake of the parameter layer: the frame record is prepared from the device, the device class
// reads the pixels, and every frame is counted and, at the verbose level, described in the log.
#include <cinttypes>
#include <cstring>
#include <new>
#include <string>

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/FrameBytes.h"
#include "driver/device/FrameRecord.h"
#include "driver/device/NsTime.h"
#include "driver/device/PixelFormats.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/FramePaths.h"
#include "driver/pipeline/PixelKinds.h"
#include "driver/pipeline/kernels/RawConversions.h"

namespace {

// A rectangle that is all zero or covers the whole binned frame means the full frame.
bool smallerThanFrame(const CamRect& r, uint32_t width, uint32_t height) {
    // Has to be tested on its own, since an all-zero rectangle has width 0 and would otherwise
    // count as smaller than the frame.
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) return false;
    // Widening to 64 bits keeps the subtraction from overflowing for extreme coordinates. Only the
    // size is compared, not the position.
    return static_cast<int64_t>(r.right) - r.left < width || static_cast<int64_t>(r.bottom) - r.top < height;
}

std::string timeText(uint64_t ns) {
    NsTime t{};
    char text[64];
    // A time that cannot be split into calendar fields is printed as the plain nanosecond count.
    if (!FormatNsTime(ns, t)) {
        std::snprintf(text, sizeof text, "%" PRIu64, ns);
    } else {
        std::snprintf(text, sizeof text, "%04hu%02hu%02huT%02hu:%02hu:%02hu.%03hu.%03hu.%03hu", t.year,
                      t.month, t.day, t.hour, t.minute, t.second, t.millisecond, t.microsecond, t.nanosecond);
    }
    return text;
}

// Writes at most one line a frame, picking the richest form its flags allow: GPS before focus
// before sequence or timestamp. Frames with none of these flags are logged only at every hundredth
// count.
void logFrame(uint32_t count, const FrameInfo& info) {
    if (info.flags & FrameFlag::kGps) {
        LogPrintf(
            "%s: %u, seq = %u, ts = %llu, utcstart = %s, utcend = %s, longitude = %.6f, latitude = %.6f, "
            "altitude = %.3f, satellite = %hu",
            "GrabFrame", count, info.sequence, static_cast<unsigned long long>(info.timestamp),
            timeText(info.utcStart).c_str(), timeText(info.utcEnd).c_str(), info.longitude / 1e6,
            info.latitude / 1e6, info.altitude / 1e3, info.satellites);
    } else if (info.flags & FrameFlag::kFocus) {
        LogPrintf("%s: %u, seq = %u, ts = %llu, fv = %llu, lum = %u", "GrabFrame", count, info.sequence,
                  static_cast<unsigned long long>(info.timestamp),
                  static_cast<unsigned long long>(info.focus), info.luminance);
    } else if (info.flags & (FrameFlag::kSequence | FrameFlag::kTimestamp)) {
        LogPrintf("%s: %u, seq = %u, ts = %llu", "GrabFrame", count, info.sequence,
                  static_cast<unsigned long long>(info.timestamp));
    } else if (count % 100 == 0) {
        LogPrintf("%s: %u", "GrabFrame", count);
    }
}

}  // namespace

// zeroOffset records the request in both cases. With deviceOffset the device does the work and
// must exist; otherwise softZeroOffset takes the value and the device is left alone.
HRESULT PlBase::SetZeroOffset(uint8_t on, bool deviceOffset) {
    zeroOffset = on;
    if (deviceOffset) return device->SetZeroOffset(on);
    softZeroOffset = on;
    return S_OK;
}

// Gives the byte count of one transfer. With roiFlag set, the readout window replaces the whole
// frame: a window from (100, 50) to (740, 530) counts 640 * 480 = 307200 pixels. FillFrameInfo
// must have set the flag, format and trailer size before.
uint32_t PlBase::TransferSize(const FrameRecord& f, uint32_t width, uint32_t height) const {
    uint32_t pixels = width * height;
    if (f.roiFlag)
        pixels =
            static_cast<uint32_t>((f.readout.right - f.readout.left) * (f.readout.bottom - f.readout.top));
    return FrameTransferBytes(f.pixelFormat, pixels, f.trailerSize);
}

void PlBase::BinnedFrameSize(uint32_t& width, uint32_t& height) const {
    const ModelResolution r = FrameSizeOf(resolution);
    width = r.width;
    height = r.height;
}

ModelResolution PlBase::FrameSizeOf(uint8_t res) const {
    // Without a device the size comes from the model table with no binning.
    return device ? device->BinnedSize(res) : BinnedResolution(*model, res, 1, 1);
}

// Prepares a record for one grab from the current device and format settings. The caller supplies
// only the buffer; the rest that the grab relies on is set here.
void PlBase::FillFrameInfo(FrameRecord& f) {
    f.data = f.buffer;
    // The low four bits of softBin are the factor and the high four the mode: 0x83 gives factor 3
    // and mode 0x80. Factors 0 and 1 both become 1.
    f.binFactor = device && (device->softBin & 0x0F) > 1 ? device->softBin & 0x0F : 1;
    f.binMode = device ? device->softBin & 0xF0 : 0;
    f.trailerSize = 0;
    if (device) {
        // The device reads its own window, which may be wider than the region the caller asked for.
        f.readout = device->roi;
        f.region = device->roiRecord;
    }
    uint32_t width = 0, height = 0;
    BinnedFrameSize(width, height);
    // Both flags are measured against the binned size, so they follow the copies of readout and
    // region. TransferSize uses roiFlag, PrepareFrame uses regionFlag.
    f.roiFlag = smallerThanFrame(f.readout, width, height) ? 1 : 0;
    f.regionFlag = smallerThanFrame(f.region, width, height) ? 1 : 0;
    f.pixelFormat = pixelFormat;
    // A record may be reused, and stale flags would make the log and later steps read fields this
    // frame never filled.
    std::memset(&f.info, 0, sizeof f.info);
}

// Counts only grabs with a positive result, so timeouts and errors leave frameCount alone. They
// still show up in the log at the verbose level.
int32_t PlBase::GrabFrameCounted(FrameRecord* f, uint32_t width, uint32_t height, usb::SyncEvent* stop) {
    const int32_t result = GrabFrame(f, width, height, stop);
    if (result > 0) {
        ++frameCount;
        if (LogOn(LOGMASK_VERBOSE)) logFrame(frameCount, f->info);
    } else if (LogOn(LOGMASK_VERBOSE)) {
        LogPrintf("%s: %d", "GrabFrame", result);
    }
    return result;
}

// Grabs one frame and, when that succeeds, runs automatic exposure on it before the caller gets
// it. Results other than 1 are passed through with no exposure step.
int32_t PlBase::PrepareFrame(FrameRecord* f, usb::SyncEvent* stop) {
    FillFrameInfo(*f);
    uint32_t width = 0, height = 0;
    BinnedFrameSize(width, height);
    const int32_t result = GrabFrameCounted(f, width, height, stop);
    if (result != 1) return result;
    // Triggered frames skip automatic exposure unless autoExpoTrigger asks for it.
    if (device && device->TriggerMode() && !autoExpoTrigger) return result;
    int32_t rect[4] = {f->region.left, f->region.top, f->region.right, f->region.bottom};
    // The region in the picture's rows, which run last to first while upside down is clear.
    if (!upsideDown) {
        // Mirrors the rows: with a height of 1000, a region from row 100 to 300 becomes 700 to
        // 900. Top and bottom trade places so that the first stays the smaller.
        rect[1] = static_cast<int32_t>(height) - f->region.bottom;
        rect[3] = static_cast<int32_t>(height) - f->region.top;
    }
    // A null region stands for the full frame.
    const int32_t* roi = f->regionFlag ? rect : nullptr;
    if (model->maxBitDepth > 8 && PixelKindBits(f->pixelFormat) > 8) {
        if (pipe16) PL_AutoExposure(*pipe16, reinterpret_cast<const uint16_t*>(f->data), roi, &f->info);
    } else if (pipe8) {
        PL_AutoExposure(*pipe8, f->data, roi, &f->info);
    }
    return 1;
}

// Grabs one still at resolution res, which need not be the current one, and delivers it raw,
// converted, or both. Packed samples are unpacked first, so both outputs start from the same data.
// Either pointer may be null, and a non-null one must have room for the full picture.
StillResult PlBase::GrabStillFrame(void* image, void* raw, uint32_t output, usb::SyncEvent* stop,
                                   uint8_t res) {
    StillResult still;
    // The buffer is made on the first still and kept for later ones. Its size comes from the
    // model's frameBytes rather than from res, so it need not be made again when the resolution
    // changes.
    if (!grabBuffer) {
        try {
            grabBuffer = AlignedBuffer(model->frameBytes, 256);
        } catch (const std::bad_alloc&) {
            return still;
        }
    }
    const ModelResolution binned = FrameSizeOf(res);
    const uint32_t width = binned.width;
    const uint32_t height = binned.height;
    FrameRecord f;
    f.buffer = f.data = grabBuffer.data();
    f.pixelFormat = pixelFormat;
    f.info.width = width;
    f.info.height = height;
    f.info.flags = FrameFlag::kStill;
    still.pixelFormat = pixelFormat;
    // A result of 0 means no frame yet and the grab is repeated. Only a frame, a negative result
    // or a set stop event ends the loop; with a null stop the last way out does not exist.
    for (;;) {
        still.result = GrabFrameCounted(&f, width, height, stop);
        if (still.result < 0) return still;
        if (still.result > 0) break;
        if (stop && stop->isSet()) {
            still.result = 0;
            return still;
        }
    }
    const uint32_t pixels = width * height;
    if (pixelFormat == kFormatRaw12Pack || pixelFormat == kFormatRaw10Pack) {
        const uint32_t trailing = f.trailerSize;
        if (pixelFormat == kFormatRaw12Pack) {
            // The unpacking works on the grab buffer itself, so it must precede the copies below.
            // USE_SIMD is tested through LogOn, which means the log mask also carries the switch
            // for the SIMD path.
            UnpackRaw12(f.data, trailing, width, height, LogOn(USE_SIMD));
        } else {
            UnpackRaw10(f.data, trailing, width, height);
        }
    }
    const size_t bytes = size_t{pixels} * PixelFormatBytes(pixelFormat);
    if (raw) std::memcpy(raw, f.data, bytes);
    if (image) {
        // Copied as it is, without conversion, if no output format is asked for or the data is
        // YUV.
        if (output == 0 || IsYuvFormat(pixelFormat)) {
            std::memcpy(image, f.data, bytes);
        } else if (pixelFormat == kFormatRgb888) {
            // Destination rows are padded to a multiple of 4 bytes while source rows are packed
            // tight, hence the copy row by row. For a width of 5: (120 + 31) / 8 = 18, rounded
            // down to 16, which holds the 15 bytes of pixels.
            const size_t row = (24 * size_t{width} + 31) / 8 & ~size_t{3};
            for (uint32_t y = 0; y < height; ++y)
                std::memcpy(static_cast<uint8_t*>(image) + y * row, f.data + size_t{y} * 3 * width,
                            3 * width);
        } else {
            // The sample width picks the pipeline as in PrepareFrame. The && makes a missing
            // pipeline count as a failed conversion instead of being dereferenced.
            const bool done =
                model->maxBitDepth > 8 && PixelKindBits(pixelFormat) > 8
                    ? pipe16 && PL_ProcessRgb(*pipe16, reinterpret_cast<uint16_t*>(f.data), image, output,
                                              static_cast<int>(width), static_cast<int>(height))
                    : pipe8 && PL_ProcessRgb(*pipe8, f.data, image, output, static_cast<int>(width),
                                             static_cast<int>(height));
            if (!done) return still;
        }
    }
    // Whatever positive value the grab returned, a finished still reports 1, and info is filled
    // only on this path.
    still.result = 1;
    still.info = f.info;
    return still;
}
