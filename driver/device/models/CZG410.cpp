// CZG410.cpp - the ZG410 camera: sensor start, window, exposure, gain and speed through register lists.
#include "driver/device/models/CZG410.h"

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/FamilyRegisters.h"
#include "driver/device/FrameBytes.h"
#include "driver/device/FrameRecord.h"
#include "driver/device/models/SonyCmosGeometry.h"
#include "driver/device/models/Zg410Registers.h"
#include "driver/pipeline/PixelKinds.h"
#include "platform/usb/RegisterGuard.h"
#include "platform/usb/VendorRequests.h"

namespace {

// Runs the camera mostly by sending register lists chosen for the current resolution, window and
// bit depth. StartDevice prepares the pipeline and then StartSensor loads the sensor, sets the
// full-frame window and opens the stream. Window, speed and exposure are linked through shared
// fields: SetWindow stores roiWidth and roiHeight, bSetSpeed derives lineLength, and bSetExpoTime
// computes the shutter from lineLength and roiHeight. Trigger changes and software triggers both
// pass through StreamGate, which stops and flushes before it sets the run register.
constexpr int32_t kZg410MinWidth = 304;

}  // namespace

CZG410::CZG410(const ModelInfo* model, CfgStore* store, const char16_t* path)
    : CSonyCmos(&resolution, kBulkIn, model, store, path), PlUsb<CZG410>(model, store) {
    device = this;
    // Starting values for the shutter calculation in bSetExpoTime, until bSetSpeed replaces the
    // line length and SetWindow the height.
    lineLength = 1000;
    roiHeight = 2250;
}

HRESULT CZG410::CheckDevice() {
    return IdentifyChip(kChipId, 0);
}

int32_t CZG410::GrabFrame(FrameRecord* f, uint32_t width, uint32_t height, usb::SyncEvent* stop) {
    f->trailerSize =
        (Cam::model->flag & ModelFlag::kLevelRangeHardware) ? kLevelRangeTrailerBytes : kStampTrailerBytes;
    BeginStillReadout(*f, width, height);
    const uint32_t bytes = TransferSize(*f, width, height);
    // Based on the longest exposure in the range, not the current one, so the wait does not depend
    // on the present exposure setting.
    const uint32_t timeout = GrabTimeout(exposure.Range().max);
    const int32_t result = GrabWithTrailer(f, bytes, timeout, stop);
    // Only a result of 1 marks the sequence number and timestamp as present.
    if (result == 1) f->info.flags |= FrameFlag::kSequence | FrameFlag::kTimestamp;
    return result;
}

HRESULT CZG410::StartDevice(uint8_t res) {
    InitPipeLineStep1(res);
    return StartSensor();
}

uint64_t CZG410::GetCaps() {
    return CSonyCmos::GetCaps() | 0x1;
}

HRESULT CZG410::Bracket(uint16_t value) {
    // Guarded like a register write, with its own request code.
    const auto f = usb::RegisterGuard::write(guardWord, 0x3000, value);
    return WriteReq(usb::kRequestSensorInit, f.index, f.value);
}

// The sensor lists are sent with the run register at 0 and between Bracket(1) and Bracket(0).
// SendStopRequests returns to that same opening state, stopped and bracketed, so a restart begins
// from familiar ground.
HRESULT CZG410::StartSensor() {
    Wait(50);
    WriteRegister(kRegRun, 0);
    Bracket(1);
    HRESULT hr = WriteRegister(kRegHighBitDepth, HighBitDepth() ? 1 : 0);
    if (Failed(hr)) return hr;
    hr = WriteList(Zg410StartListA());
    if (Failed(hr)) return hr;
    WriteList(Zg410StartListB());
    WriteList(Zg410StartListC());
    SetSensorMode();
    Bracket(0);
    Wait(10);
    // In a trigger mode the run register stays 0 until bTrigger writes a frame count to it.
    if (TriggerMode() == 0) WriteRegister(kRegRun, kRunStreaming);
    return WriteRegister(kRegStart, 1);
}

void CZG410::SendStopRequests() {
    WriteRegister(kRegRun, 0);
    Bracket(1);
}

void CZG410::SetSensorMode() {
    WriteList(Zg410ReadoutList(resolution));
    const ModelResolution r = BinnedSize(resolution);
    SetWindow(static_cast<uint16_t>(r.width), static_cast<uint16_t>(r.height), 0, 0);
}

void CZG410::SetWindow(uint16_t w, uint16_t h, uint16_t x, uint16_t y) {
    // Stored before SetSpeed, because bSetSpeed lays out the frame memory from these two fields.
    roiWidth = w;
    roiHeight = h;
    WriteList(Zg410WindowList(resolution, w, h, x, y, binX));
    SetSpeed(speed, true);
}

// An all-zero rectangle stands for the full frame of the current resolution. Right and bottom are
// exclusive: {100, 50, 740, 530} becomes a 640 x 480 window at 100, 50.
void CZG410::WriteRoi(const CamRect& rect) {
    CamRect r = rect;
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) {
        const ModelResolution binned = BinnedSize(resolution);
        r.right = static_cast<int32_t>(binned.width);
        r.bottom = static_cast<int32_t>(binned.height);
    }
    SetWindow(static_cast<uint16_t>(r.right - r.left), static_cast<uint16_t>(r.bottom - r.top),
              static_cast<uint16_t>(r.left), static_cast<uint16_t>(r.top));
}

// The still's full frame, read out while `resolution` stays the preview's.
void CZG410::StillReadout(uint8_t res) {
    const ModelResolution r = BinnedSize(res);
    const auto w = static_cast<uint16_t>(r.width);
    const auto h = static_cast<uint16_t>(r.height);
    WriteList(Zg410ReadoutList(res));
    WriteList(Zg410WindowList(res, w, h, 0, 0, binX));
    SetFrameMemoryLayout(w, h);
}

// The preview's full frame; the camera object writes its region of interest again afterwards.
void CZG410::PreviewReadout() {
    SetSensorMode();
}

HRESULT CZG410::SetFrameMemoryLayout(uint32_t w, uint32_t h) {
    return WriteList(FrameMemoryLayout(CmosModel::Zg410, w, h, HighBitDepth(), state[7] != 0, frameSlots));
}

// The same time can need another shutter value after a change of window height, line length or
// resolution, so it must be sent again after such a change.
HRESULT CZG410::bSetExpoTime(uint32_t us) {
    return WriteList(Zg410ExposureList(Zg410ShutterFor(us, lineLength, resolution, roiHeight)));
}

HRESULT CZG410::bSetExpoGain(uint16_t gain) {
    return WriteList(Zg410GainList(gain));
}

// Line length depends on resolution, bit depth and USB speed as well as on the level, which is why
// window and bit-depth changes set the speed again.
HRESULT CZG410::bSetSpeed(uint16_t level) {
    SetFrameMemoryLayout(roiWidth, roiHeight);
    lineLength = Zg410LineLength(level, resolution, HighBitDepth(), Usb2());
    return WriteRegister(kRegLineLength, static_cast<uint16_t>(lineLength));
}

void CZG410::bSetBitDepth(uint8_t) {
    WriteRegister(kRegHighBitDepth, HighBitDepth() ? 1 : 0);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "CallExpoTime");
    exposure.SendTime(true);
    SetSpeed(speed, true);
}

// Stops the run, resets the stream, pulses the flush gate and only then writes the new run value.
// The gate must go 1 then 0 so that it ends released. A failed register write returns early,
// before the run value is written, so the camera is not started on a half-finished flush.
HRESULT CZG410::StreamGate(uint16_t run) {
    HRESULT hr = WriteRegister(kRegRun, 0);
    if (Failed(hr)) return hr;
    Wait(1);
    ResetStream();
    Wait(1);
    for (uint16_t gate : {1, 0}) {
        hr = WriteRegister(kRegFlushGate, gate);
        if (Failed(hr)) return hr;
        Wait(1);
    }
    return WriteRegister(kRegRun, run);
}

void CZG410::bSetTriggerMode(uint8_t) {
    // Mode 0 streams freely; every other mode is left stopped, waiting for bTrigger.
    StreamGate(TriggerMode() == 0 ? kRunStreaming : 0);
    bFlush();
    Wait(20);
    ResetStream();
    Wait(30);
}

HRESULT CZG410::bTrigger(uint16_t count) {
    // The count itself is the run value, so 0 only stops and flushes.
    return StreamGate(count);
}

HRESULT CZG410::bSetBlackLevel(uint16_t level) {
    return WriteList(Zg410BlackLevelList(level, HighBitDepth()));
}

void CZG410::AlignRoi(CamRect& out, const CamRect& in) {
    const CmosRect rect{in.left, in.top, in.right, in.bottom};
    // Only the full resolution takes windows; elsewhere the rectangle is rounded and kept.
    const ModelResolution full = BinnedSize(0);
    const CmosRect r = resolution != 0 ? RoundCmosRoi(rect)
                                       : AlignCmosRoi(rect, kZg410MinWidth, static_cast<int32_t>(full.width),
                                                      static_cast<int32_t>(full.height));
    out = {r.left, r.top, r.right, r.bottom};
}

HRESULT CZG410::GetFpgaVersion(uint16_t* version) {
    return ReadRegister(0xFEFF, version);
}
