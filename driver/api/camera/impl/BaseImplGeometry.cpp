// Frame geometry: the resolution table, the region of interest, the flips, the final output size, pixel size,
// bin or skip and bit depth.
#include <utility>

#include "driver/api/camera/BaseImpl.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"
#include "driver/device/geometry/GeometryControl.h"
#include "driver/pipeline/PipelineSettings.h"
#include "driver/pipeline/PixelKinds.h"

namespace {

constexpr uint8_t kSoftBinFactorMask = 0x0F;

void LogGeometryOp(const char* format, auto... args) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, args...);
}

bool IsWholeFrameRect(const CamRect& r) {
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

// True for a rectangle that reaches every edge of a frame of width x height.
bool CoversFrame(const CamRect& r, uint32_t width, uint32_t height) {
    return r.left <= 0 && r.top <= 0 && r.right >= static_cast<int32_t>(width) &&
           r.bottom >= static_cast<int32_t>(height);
}

bool Encloses(const CamRect& outer, const CamRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

bool SameCamRect(const CamRect& a, const CamRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// The frame size every region is checked against: the resolution's after the device's hardware binning.
static void BinnedSizeOf(const Cam& device, uint8_t resolution, uint32_t& width, uint32_t& height) {
    const ModelResolution r = device.BinnedSize(resolution);
    width = r.width;
    height = r.height;
}

int32_t BaseImpl::get_ResolutionNumber() {
    return static_cast<int32_t>(model->previewCount);
}

int32_t BaseImpl::get_Resolution(uint32_t index, int32_t* width, int32_t* height) {
    if (index >= model->previewCount) return E_INVALIDARG;
    if (width != nullptr) *width = static_cast<int32_t>(model->res[index].width);
    if (height != nullptr) *height = static_cast<int32_t>(model->res[index].height);
    return S_OK;
}

int32_t BaseImpl::get_ResolutionRatio(uint32_t index, int32_t* numerator, int32_t* denominator) {
    if (index >= model->previewCount) return E_INVALIDARG;
    const ResolutionRow* row = model->resTable ? &model->resTable[index] : nullptr;
    if (numerator != nullptr) *numerator = row ? static_cast<int32_t>(row->ratioNum) : 1;
    if (denominator != nullptr) *denominator = row ? static_cast<int32_t>(row->ratioDen) : 1;
    return S_OK;
}

int32_t BaseImpl::put_Roi(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const auto state = LockState();
    if (!state.owns_lock()) return StateBusy();
    uint32_t fullWidth = 0, fullHeight = 0;
    BinnedSizeOf(*device, params->resolution, fullWidth, fullHeight);
    const auto refuse = [&](const char* why) {
        LogGeometryOp("%s: %u, %u, %u, %u, %s", "put_Roi", x, y, width, height, why);
        return E_INVALIDARG;
    };
    if ((x | y | width | height) & 1) return refuse("odd number");
    if (width * height == 0 && (width != 0 || height != 0)) return refuse("bad width or height");
    const bool allZero = x == 0 && y == 0 && width == 0 && height == 0;
    if (!allZero && (width < 8 || height < 8 || x >= fullWidth || y >= fullHeight || width > fullWidth ||
                     height > fullHeight || x + width > fullWidth || y + height > fullHeight))
        return refuse("overflow");
    LogGeometryOp("%s: %u, %u, %u, %u", "put_Roi", x, y, width, height);
    const HRESULT wrongThread = CheckWrongThread();
    if (Failed(wrongThread)) return wrongThread;

    const uint32_t res = params->resolution;
    char key[32];
    CamRect record{};
    const bool whole =
        x == 0 && y == 0 && ((width == 0 && height == 0) || (width == fullWidth && height == fullHeight));
    if (whole) {
        RoiSettingKey(key, "roi");
        settings->PutInt(key, -1);
    } else {
        record = CamRect{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + width),
                         static_cast<int32_t>(y + height)};
        // Pictures keep the sensor's row order while upside down is set (the default), so the rows asked
        // for are the sensor's; with it clear the rows come last to first and count from the sensor's
        // bottom row.
        if (!params->upsideDown) {
            record.top = static_cast<int32_t>(fullHeight - y - height);
            record.bottom = static_cast<int32_t>(fullHeight - y);
        }
        if (settings->tree) {
            const struct {
                const char* name;
                uint32_t value;
            } keys[] = {{"roi", res}, {"xOffset", x}, {"xWidth", width}, {"yOffset", y}, {"yHeight", height}};
            for (const auto& k : keys) {
                RoiSettingKey(key, k.name);
                settings->PutUInt(key, k.value);
            }
        }
    }
    if (SameCamRect(record, device->roiRecord)) return S_FALSE;
    // The record keeps the region asked for, which is what the frames hold; the sensor reads the region
    // widened to its own steps, and each frame is cut down to the record.
    CamRect aligned{};
    if (!IsWholeFrameRect(record)) device->AlignRoi(aligned, record);
    // A region that reaches rows or columns off the sensor's steps (the last ones of some resolutions) is
    // cut from the whole frame.
    if (CoversFrame(aligned, fullWidth, fullHeight) || !Encloses(aligned, record)) aligned = CamRect{};
    device->roiRecord = record;
    device->roi = aligned;
    if (started) {
        stopStep();
        startStep(true);
    }
    LogGeometryOp("%s: ok", "put_Roi");
    return S_OK;
}

int32_t BaseImpl::get_Roi(uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height) {
    uint32_t fullWidth = 0, fullHeight = 0;
    BinnedSizeOf(*device, params->resolution, fullWidth, fullHeight);
    CamRect r = device->roiRecord;
    if (IsWholeFrameRect(r))
        r = CamRect{0, 0, static_cast<int32_t>(fullWidth), static_cast<int32_t>(fullHeight)};
    if (x != nullptr) *x = static_cast<uint32_t>(r.left);
    if (width != nullptr) *width = static_cast<uint32_t>(r.right - r.left);
    if (height != nullptr) *height = static_cast<uint32_t>(r.bottom - r.top);
    if (y != nullptr)
        *y =
            !params->upsideDown ? fullHeight - static_cast<uint32_t>(r.bottom) : static_cast<uint32_t>(r.top);
    return S_OK;
}

int32_t BaseImpl::get_FinalSize(int32_t* width, int32_t* height) {
    if (width == nullptr || height == nullptr) return E_POINTER;
    uint32_t fullWidth = 0, fullHeight = 0;
    BinnedSizeOf(*device, params->resolution, fullWidth, fullHeight);
    const CamRect& r = device->roiRecord;
    int32_t w = static_cast<int32_t>(fullWidth), h = static_cast<int32_t>(fullHeight);
    if (!IsWholeFrameRect(r) && (r.right - r.left < w || r.bottom - r.top < h)) {
        w = r.right - r.left;
        h = r.bottom - r.top;
    }
    const int32_t factor = device->softBin & kSoftBinFactorMask;
    if (factor > 1) {
        w = (w / factor) & ~1;
        h = (h / factor) & ~1;
    }
    if (params->geometry.QuarterTurned()) std::swap(w, h);
    *width = w;
    *height = h;
    return S_OK;
}

int32_t BaseImpl::put_VFlip(int32_t on) {
    return params->geometry.SetFlip(GeometryControl::kVertical, on != 0);
}

int32_t BaseImpl::get_VFlip(int32_t* on) {
    return params->geometry.GetFlip(GeometryControl::kVertical, on);
}

int32_t BaseImpl::put_HFlip(int32_t on) {
    return params->geometry.SetFlip(GeometryControl::kHorizontal, on != 0);
}

int32_t BaseImpl::get_HFlip(int32_t* on) {
    return params->geometry.GetFlip(GeometryControl::kHorizontal, on);
}

int32_t BaseImpl::get_PixelSize(uint32_t index, float* x, float* y) {
    if (index >= model->previewCount) return E_INVALIDARG;
    if (x == nullptr && y == nullptr) return E_POINTER;
    const ResolutionRow* row = model->resTable ? &model->resTable[index] : nullptr;
    const float num = row ? static_cast<float>(row->ratioNum) : 1.0f;
    const float den = row && row->ratioDen ? static_cast<float>(row->ratioDen) : 1.0f;
    if (x != nullptr) *x = num * model->pixelSizeX * device->binX / den;
    if (y != nullptr) *y = num * model->pixelSizeY * device->binY / den;
    return S_OK;
}

int32_t BaseImpl::get_MaxBitDepth() {
    return model->maxBitDepth;
}

// The sensor's field count: the parts a frame arrives in, which is also the number of restarts a frame
// transfer is allowed.
int32_t BaseImpl::get_Field() {
    return model->grabRetries;
}

// Bin or skip on the reduced resolutions of models that offer both; only on and off are told apart.
int32_t BaseImpl::put_Mode(int32_t skip) {
    if (!(model->flag & ModelFlag::kBinSkip)) return E_NOTIMPL;
    LogGeometryOp("%s: %d", "SetBinSkipMode", skip);
    return params->SetBinSkip(static_cast<uint32_t>(skip));
}

int32_t BaseImpl::get_Mode(int32_t* skip) {
    if (!(model->flag & ModelFlag::kBinSkip)) return E_NOTIMPL;
    if (skip == nullptr) return E_POINTER;
    *skip = static_cast<int32_t>(params->skip);
    return S_OK;
}

int32_t BaseImpl::put_BitDepth(int32_t deep) {
    if (model->isAccessory()) return E_NOTIMPL;
    return put_Option(ZENVOYCAM_OPTION_BITDEPTH, deep != 0 ? 1 : 0);
}

int32_t BaseImpl::get_BitDepth() {
    return PixelKindBits(params->pixelFormat) > 8 ? 1 : 0;
}

// No model of this driver takes a list of regions: up to one region is an ordinary region of interest.
int32_t BaseImpl::put_RoiN(const uint32_t* x, const uint32_t* y, const uint32_t* width,
                           const uint32_t* height, uint32_t count) {
    if (count != 0 && (x == nullptr || y == nullptr || width == nullptr || height == nullptr))
        return E_POINTER;
    if (model->roiCount == 0 && count == 0) return put_Roi(0, 0, 0, 0);
    if (model->roiCount == 0 && count == 1) return put_Roi(x[0], y[0], width[0], height[0]);
    LogGeometryOp("%s: notimpl", "put_RoiN");
    return E_NOTIMPL;
}
