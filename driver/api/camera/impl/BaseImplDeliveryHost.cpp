// What the frame delivery asks of the camera object: its parameter layer, its gates, still reads and the
// device steps around them.
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/CfgStore.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/FrameRecord.h"
#include "driver/device/PlBase.h"
#include "driver/device/usb/CUsb.h"
#include "driver/pipeline/PipelineHelpers.h"

namespace {

constexpr uint32_t FourCC(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
           static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

constexpr uint32_t kMono = FourCC('Y', 'Y', 'Y', 'Y');
constexpr uint32_t kBayer[] = {FourCC('G', 'B', 'R', 'G'), FourCC('R', 'G', 'G', 'B'),
                               FourCC('B', 'G', 'G', 'R'), FourCC('G', 'R', 'B', 'G')};

}  // namespace

PlBase& BaseImpl::DeliveryParams() {
    return *params;
}

int32_t BaseImpl::PipelineGateState() {
    return pipelineGate.state();
}

bool BaseImpl::PipelineGateCheck() {
    return pipelineGate.Check();
}

bool BaseImpl::GrabGateStopped() {
    return grabGate.state() == ThreadGate::kStopped;
}

StillResult BaseImpl::ProcessStillFrame(void* out, void* raw, bool, uint32_t bits, uint8_t resolution) {
    return params->GrabStillFrame(out, raw, bits, &interruptEvent, resolution);
}

void BaseImpl::OnStillCapture(uint8_t, bool, bool) {}

void BaseImpl::EndStillDevice() {
    if (usbDevice) usbDevice->EndStillReadout();
    const CamRect& roi = device->roi;
    if (roi.left != 0 || roi.top != 0 || roi.right != 0 || roi.bottom != 0) device->bWriteRoi(roi);
    lastReadTime = lastFrameTime = 0;
}

void BaseImpl::FlushFrameMemory() {
    if (model->flag & ModelFlag::kDdr) device->bFlush();
}

void BaseImpl::GrabFailed(int32_t code) {
    grabStatus = code;
    stopThread();
}

bool BaseImpl::ReleaseTriggerSync() {
    return Satisfy();
}

bool BaseImpl::TriggerSyncWaiting() {
    return Armed();
}

int32_t BaseImpl::RawOption() {
    if (!settings->raw) return 0;
    return settings->rawMinus ? -1 : 1;
}

int32_t BaseImpl::IspSetting() {
    return settings->ispEnable;
}

uint32_t BaseImpl::StillIspValue() {
    return 0;
}

uint32_t BaseImpl::RawFourCC(int32_t dx, int32_t dy) {
    if (model->isMono()) return kMono;
    switch (params->pixelFormat) {
        case 5:
            return FourCC('Y', '4', '1', '1');
        case 6:
            return FourCC('V', 'U', 'Y', 'Y');
        case 7:
            return FourCC('Y', '4', '4', '4');
        case 8:
            return FourCC('R', 'G', 'B', '8');
        case 9:
        case 10:
            return FourCC('R', 'G', 'G', 'B');
        case 11:
            return FourCC('U', 'Y', 'V', 'Y');
        default:
            break;
    }
    const uint8_t code = zv::ShiftBayerPattern(params->bayerPattern, dx, dy);
    return code < 4 ? kBayer[code] : kMono;
}
