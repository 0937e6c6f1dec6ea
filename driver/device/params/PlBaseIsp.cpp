// The measuring rectangles of automatic exposure, white balance and black balance, and the neutral
// tables a device with its own image processor gets for what it does not take over.
#include <mutex>
#include <vector>

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/Options.h"
#include "driver/device/Cam.h"
#include "driver/device/CapabilityBits.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/tone/ToneTables.h"

namespace {

// Sends the measuring rectangles and the tables of the image processor to the device. A rectangle
// is checked and kept in the pipeline first, then WriteIspRect converts it from picture to region
// coordinates and writes it. WriteIspTables fills in neutral values for the functions the image
// processor does not take over, and then has the pipeline rebuild its own tables. The writes
// depend on ispReady, apart from the exposure rectangle of models with these packed formats, which
// needs only a started camera.
constexpr uint64_t kPackedFormats = ModelFlag::kRaw12Alt2 | ModelFlag::kRaw10Alt;
constexpr int32_t kNeutralGain = 256;
constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

}  // namespace

// The four values are left, top, right and bottom in picture pixels, with right and bottom
// exclusive: on a picture 1920 wide, right may be 1920. Empty rectangles and ones reaching outside
// the picture are refused before anything is stored.
HRESULT PlBase::SetAuxRect(AuxRect kind, const int32_t* r) {
    if (!HasPipeline()) return E_UNEXPECTED;
    const HRESULT hr = WithPipeline([&](auto& p) {
        if (r[0] >= r[2] || r[1] >= r[3] || r[0] < 0 || r[1] < 0 || r[2] > p.width || r[3] > p.height)
            return E_INVALIDARG;
        std::lock_guard lock(p.settingsLock);
        int32_t* stored = kind == AuxRect::Ae ? p.aeRectPx : kind == AuxRect::Awb ? p.awbRectPx : p.abbRectPx;
        bool& set = kind == AuxRect::Ae ? p.aeRectSet : kind == AuxRect::Awb ? p.awbRectSet : p.abbRectSet;
        // S_FALSE is not a failure, so an unchanged rectangle is still written to the device
        // below.
        if (std::equal(r, r + 4, stored)) return S_FALSE;
        std::copy(r, r + 4, stored);
        set = true;
        return S_OK;
    });
    if (Failed(hr)) return hr;
    const bool isp = model->flag & ModelFlag::kIsp;
    // Models with the packed formats take the exposure rectangle even without an image processor;
    // the two balance rectangles need kIsp.
    if (kind == AuxRect::Ae && (isp || (model->flag & kPackedFormats))) WriteIspRect(AuxRect::Ae);
    if (kind != AuxRect::Ae && isp) WriteIspRect(kind);
    return hr;
}

HRESULT PlBase::SetAEAuxRect(const int32_t* r) {
    return SetAuxRect(AuxRect::Ae, r);
}

HRESULT PlBase::SetAWBAuxRect(const int32_t* r) {
    return SetAuxRect(AuxRect::Awb, r);
}

HRESULT PlBase::SetABBAuxRect(const int32_t* r) {
    return SetAuxRect(AuxRect::Abb, r);
}

void PlBase::WriteIspRect(AuxRect kind) {
    if (!HasPipeline() || !device) return;
    int32_t rect[4];
    WithPipeline([&](auto& p) {
        const int32_t* src = kind == AuxRect::Ae    ? p.aeRectPx
                             : kind == AuxRect::Awb ? p.awbRectPx
                                                    : p.abbRectPx;
        std::copy(src, src + 4, rect);
    });
    uint32_t width = 0, height = 0;
    BinnedFrameSize(width, height);
    CamRect roi = device->roi;
    // A region of all zeros stands for the whole frame.
    if (roi.left == 0 && roi.top == 0 && roi.right == 0 && roi.bottom == 0)
        roi = {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    // The region in the picture's rows, which run last to first while upside down is clear.
    if (!upsideDown) {
        // Top and bottom swap roles in the flip: with a height of 1000, a region from row 200 to
        // 600 becomes 400 to 800.
        const int32_t h = static_cast<int32_t>(height);
        roi = {roi.left, h - roi.bottom, roi.right, h - roi.top};
    }
    const auto [l, t, r, b] = rect;
    // A rectangle that is not wholly inside the region is not sent, and the device keeps the one
    // it had.
    if (l < roi.left || r > roi.right || t < roi.top || b > roi.bottom) return;
    // x and width from the region's left, y from its bottom edge.
    const auto x = static_cast<uint16_t>(l - roi.left), w = static_cast<uint16_t>(r - l);
    // With the region's bottom at 800, a rectangle from row 450 to 550 gives y = 250 and h = 100.
    // The device calls below take x, w, y, h in that order.
    const auto y = static_cast<uint16_t>(roi.bottom - b), h = static_cast<uint16_t>(b - t);
    switch (kind) {
        case AuxRect::Ae:
            if (ispReady || (started && (model->flag & kPackedFormats))) device->bIspSetAERect(x, w, y, h);
            break;
        case AuxRect::Awb:
            if (ispReady) device->bIspSetAWBRect(x, w, y, h);
            break;
        case AuxRect::Abb:
            if (ispReady && (device->GetCaps() & kCapsIspBlackBalance)) device->bIspSetABBRect(x, w, y, h);
            break;
    }
}

void PlBase::ApplyAuxRects() {
    if (model->flag & ModelFlag::kIsp) {
        WriteIspRect(AuxRect::Ae);
        // Mono models have no use for the two balance rectangles, so only the exposure one is
        // written.
        if (model->isMono()) return;
        WriteIspRect(AuxRect::Awb);
        WriteIspRect(AuxRect::Abb);
    } else if (model->flag & kPackedFormats) {
        WriteIspRect(AuxRect::Ae);
    }
}

// Runs after ispReady is set in InitPipeLineStep2; before that the writes to the device are
// skipped. Neutral values keep the device from applying a correction that is left to the software
// pipeline.
void PlBase::WriteIspTables() {
    if (!(model->flag & ModelFlag::kIsp) || !device) return;
    const bool inUse = IspInUse();
    if (!(inUse && optIspWB) && ispReady) device->bIspSetWB(kNeutralGain, kNeutralGain, kNeutralGain);
    if (!inUse && ispReady) device->bIspSetBB(0, 0, 0);
    if (!(inUse && optIspMatrix) && ispReady) device->bIspSetMatrix(kIdentity);
    if (!(device->GetCaps() & kCapsNoIspGamma) && !(inUse && optIspGamma)) {
        const uint32_t bits = model->ispBitDepth ? model->ispBitDepth : model->maxBitDepth;
        if (bits <= 8) {
            std::vector<uint8_t> table(256);
            for (size_t i = 0; i < table.size(); ++i)
                table[i] = static_cast<uint8_t>(i);
            SendIspGamma(table.data());
        } else {
            // An identity table with one entry per sample value: 12 bits give 4096 entries, the
            // last holding 4095.
            std::vector<uint16_t> table(size_t{1} << bits);
            for (size_t i = 0; i < table.size(); ++i)
                table[i] = static_cast<uint16_t>(i);
            SendIspGamma(table.data());
        }
    }
    if (!HasPipeline()) return;
    WithPipeline([](auto& p) {
        if (!(p.modelInfo->flag & ModelFlag::kIsp)) return;
        // The hook tests IspInUse and the matrix option itself, so the identity written above
        // stays in place when the image processor is not to apply the matrix.
        if (p.hooks.ispMatrix) p.hooks.ispMatrix(p.colorMatrix);
        PL_UpdateLut(p);
        PL_UpdateWbLut(p);
    });
}
