// CZC620.cpp - the cooled ZC620 camera: sensor start, window, exposure, cooler, fan, heater, light.
#include "driver/device/models/CZC620.h"

#include <cmath>

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/FamilyRegisters.h"
#include "driver/device/FrameBytes.h"
#include "driver/device/FrameRecord.h"
#include "driver/device/models/SonyCmosGeometry.h"
#include "driver/device/models/Zc620Registers.h"
#include "driver/pipeline/PixelKinds.h"
#include "platform/usb/CoolerRegisters.h"

namespace {

// Drives the ZC620 by turning settings into register lists and writing them in a fixed order.
// Opening goes through CheckDevice, and StartDevice then runs InitSensor, which loads the tables
// for the resolution and bit depth and sets a full window. Window, bit depth and speed changes
// depend on each other through lineLength, roiHeight and resolution, from which the shutter is
// computed. Changes to a running stream go between PauseStream and ResumeStream. The cooler's
// state is shared through tecOn, which the temperature reading also consults.
constexpr uint16_t kRegResolution = 0x0400;
constexpr uint16_t kRegTaillight = 0x2000;
constexpr uint16_t kRegFan = 0x4900;
constexpr uint16_t kRegHeater = 0x4D00;
constexpr uint16_t kRegHeaterLevel = 0x4E00;
constexpr int32_t kZc620MinWidth = 96;
constexpr uint32_t kLongTriggeredExposure = 200000;
constexpr float kNoTemperature = -2732.0f;

}  // namespace

CZC620::CZC620(const ModelInfo* model, CfgStore* store, const char16_t* path)
    : CSonyCmos(&resolution, kBulkIn, model, store, path), PlUsb<CZC620>(model, store) {
    device = this;
    lineLength = 1200;
}

CZC620::~CZC620() {
    // The cooler and fan are switched off while the object is still a ZC620.
    CloseUSB();
}

HRESULT CZC620::CheckDevice() {
    const HRESULT hr = IdentifyChip(kChipId, 30);
    if (Failed(hr)) return hr;
    return ReadRegister(0xFEFF, &fpgaVersion);
}

int32_t CZC620::GrabFrame(FrameRecord* f, uint32_t width, uint32_t height, usb::SyncEvent* stop) {
    // The trailer length goes into the record before TransferSize is given that record to work out
    // the bytes to read.
    f->trailerSize =
        (Cam::model->flag & ModelFlag::kLevelRangeHardware) ? kLevelRangeTrailerBytes : kStampTrailerBytes;
    const uint32_t bytes = TransferSize(*f, width, height);
    // The time-out follows the longest time the range allows, not the current exposure, so a time
    // changed during the wait stays covered.
    const uint32_t timeout = GrabTimeout(exposure.Range().max);
    return GrabWithTrailer(f, bytes, timeout, stop);
}

HRESULT CZC620::StartDevice(uint8_t res) {
    InitPipeLineStep1(res);
    return InitSensor();
}

uint64_t CZC620::GetCaps() {
    return CSonyCmos::GetCaps() | 0x10;
}

uint32_t CZC620::GetLineTime() {
    // The initial line length of 1200 gives 1200 * 1000 / 72 = 16666 after truncation.
    return static_cast<uint32_t>(lineLength * 1000.0 / 72.0);
}

// Option 119 reads the line time.
uint32_t CZC620::GetOption119() {
    return GetLineTime();
}

// The flush gate stays at 1 while the sensor lists, mode tables and bit depth are loaded, and is
// released only after the stream reset.
HRESULT CZC620::InitSensor() {
    WriteRegister(kRegFlushGate, 1);
    Wait(50);
    WriteRegister(0x1F08, 1);
    Wait(50);
    HRESULT hr = WriteList(Zc620PreInitList());
    if (Failed(hr)) return hr;
    WriteRegister(0x1006, 0x7F00);
    LoadModeTables();
    hr = WriteRegister(kRegHighBitDepth, HighBitDepth() ? 1 : 0);
    if (Failed(hr)) return hr;
    Wait(10);
    ResetStream();
    return WriteRegister(kRegFlushGate, 0);
}

// The tables depend on both resolution and bit depth, so a change of either needs them again.
// Loading ends with the full binned window at 0, 0, which replaces any smaller window set before.
void CZC620::LoadModeTables() {
    WriteRegister(kRegResolution, resolution);
    if (resolution == 0) WriteRegister(0x1F02, HighBitDepth() ? 3 : 1);
    WriteList(Zc620ModeTable(resolution, HighBitDepth()));
    const ModelResolution r = BinnedSize(resolution);
    SetWindow(static_cast<uint16_t>(r.width), static_cast<uint16_t>(r.height), 0, 0);
}

void CZC620::SendStopRequests() {
    WriteRegister(kRegRun, 0);
    WriteRegister(usb::kZc620Port0, 1);
}

HRESULT CZC620::bStartStream() {
    // In trigger mode the run register is left alone here, because bTrigger starts the frames
    // through it.
    if (TriggerMode() == 0) {
        const HRESULT hr = WriteRegister(kRegRun, kRunStreaming);
        if (Failed(hr)) return hr;
    }
    return WriteRegister(kRegStart, 1);
}

void CZC620::SetWindow(uint16_t w, uint16_t h, uint16_t x, uint16_t y) {
    SetFrameMemoryLayout(w, h);
    // Recorded before SetSpeed, because the shutter computed for an exposure depends on the window
    // height.
    roiWidth = w;
    roiHeight = h;
    WriteList(Zc620WindowList(resolution, w, h, x, y));
    SetSpeed(speed, true);
}

void CZC620::PauseStream() {
    WriteRegister(kRegFlushGate, 1);
    Wait(1);
    WriteRegister(kRegRun, 0);
}

// Counterpart of PauseStream: the stream is reset while the gate is still at 1, and the run
// register is set again only in video mode. A triggered camera stays idle until the next trigger.
void CZC620::ResumeStream() {
    ResetStream();
    WriteRegister(kRegFlushGate, 0);
    Wait(10);
    if (TriggerMode() == 0) WriteRegister(kRegRun, kRunStreaming);
}

void CZC620::WriteRoi(const CamRect& rect) {
    PauseStream();
    CamRect r = rect;
    const ModelResolution full = BinnedSize(resolution);
    // An all-zero rectangle stands for the whole picture at the current resolution.
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) {
        r.right = static_cast<int32_t>(full.width);
        r.bottom = static_cast<int32_t>(full.height);
    }
    // Only the height decides. With a full height of 2000, rows 100 to 1100 count as a window,
    // while a narrower picture of all 2000 rows does not.
    const bool window = r.bottom - r.top < static_cast<int32_t>(full.height);
    WriteRegister(usb::kZc620Port0, window ? 0x0701 : 0x0700);
    SetWindow(static_cast<uint16_t>(r.right - r.left), static_cast<uint16_t>(r.bottom - r.top),
              static_cast<uint16_t>(r.left), static_cast<uint16_t>(r.top));
    ResumeStream();
}

HRESULT CZC620::SetFrameMemoryLayout(uint32_t w, uint32_t h) {
    return WriteList(FrameMemoryLayout(CmosModel::Zc620, w, h, HighBitDepth(), state[7] != 0, frameSlots));
}

// The shutter is derived from the line length, resolution and window height as well as the time,
// so the same time must be sent again when one of them changes.
HRESULT CZC620::bSetExpoTime(uint32_t us) {
    return WriteList(Zc620ExposureList(Zc620ShutterFor(us, lineLength, resolution, roiHeight)));
}

uint16_t CZC620::ConversionGain() {
    // Without a pipeline there are no settings flags to read, so the model's default stands in.
    if (!HasPipeline()) return PlBase::model->defCg;
    return WithPipeline([](auto& p) -> uint16_t {
        if (!p.modelInfo || !(p.modelInfo->flag & ModelFlag::kCg)) return 0;
        const uint32_t flags = p.settings.flags;
        // Low gives 1, high gives 2, both together 3, and neither 0, the same as for a model
        // without the kCg flag.
        return ((flags & PipelineFlag::kCgLow) ? 1 : 0) | ((flags & PipelineFlag::kCgHigh) ? 2 : 0);
    });
}

HRESULT CZC620::bSetExpoGain(uint16_t gain) {
    return WriteList(Zc620GainList(gain, ConversionGain()));
}

HRESULT CZC620::bSetCG(uint8_t flag) {
    // Without a pipeline, or at gain 0, there is no gain code to derive the range from: take the lowest.
    const uint16_t gain = HasPipeline() ? exposure.Gain() : 0;
    return WriteRegister(usb::kZc620Port0, Zc620ConversionGainWord(Zc620GainCode(gain), flag));
}

HRESULT CZC620::bSetSpeed(uint16_t level) {
    lineLength = Zc620LineLength(level, resolution, HighBitDepth(), Usb2());
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "CallExpoTime");
    // Forced, because the time in microseconds may be unchanged while the shutter value depends on
    // the new line length; an unforced call would skip the write. The line length is therefore
    // updated first. The result is not checked, so the line length register is written even
    // without a pipeline.
    exposure.SendTime(true);
    WriteRegister(kRegLineLength, static_cast<uint16_t>(lineLength));
    return WriteRegister(0x1A00, 2000);
}

// The argument is unused: the depth comes from HighBitDepth, so the pixel format must already be
// changed when this is called.
void CZC620::bSetBitDepth(uint8_t) {
    PauseStream();
    if (resolution == 0) LoadModeTables();
    WriteRegister(kRegHighBitDepth, HighBitDepth() ? 1 : 0);
    // Writes the kept region again, since LoadModeTables has just set the full window.
    WriteRoi(roi);
    SetFrameMemoryLayout(roiWidth, roiHeight);
    SetSpeed(speed, true);
    ResumeStream();
}

HRESULT CZC620::bTrigger(uint16_t count) {
    // Without a pipeline the shortest time stands.
    uint32_t exposure = this->exposure.Range().min;
    this->exposure.GetRealTime(&exposure);
    // A count of 0 selects the other control word and ends with 0 in the run register, which is
    // how bSetTriggerMode halts the stream.
    HRESULT hr = WriteRegister(usb::kZc620Port1, count ? 0xEE01 : 0xEE05);
    if (Failed(hr)) return hr;
    // Only a single frame above 200000 microseconds takes the longer pulse: count 1 at 250000
    // does, while exactly 200000, or a count of 2 at any time, uses the short one.
    const bool longSingle = count == 1 && exposure > kLongTriggeredExposure;
    const std::vector<std::pair<uint16_t, uint16_t>> pulse =
        longSingle ? std::vector<std::pair<uint16_t, uint16_t>>{{usb::kZc620Port0, 0},
                                                                {usb::kZc620Port0, 0x0310},
                                                                {kRegRun, 0},
                                                                {kRegRun, 1},
                                                                {usb::kZc620Port0, 0x0310},
                                                                {kRegRun, 0}}
                   : std::vector<std::pair<uint16_t, uint16_t>>{
                         {usb::kZc620Port0, 0}, {usb::kZc620Port0, 0x0310}, {kRegRun, 0}};
    // The order of the writes is the pulse itself, with the same registers written repeatedly, so
    // entries must not be merged or sorted.
    for (const auto& [reg, value] : pulse) {
        hr = WriteRegister(reg, value);
        if (Failed(hr)) return hr;
    }
    Wait(1);
    hr = WriteRegister(kRegRun, longSingle ? 1 : count);
    return Failed(hr) ? hr : S_OK;
}

void CZC620::bSetTriggerMode(uint8_t) {
    // The argument is ignored in favour of TriggerMode, so the new mode must be stored before this
    // call. Video mode starts free running; trigger mode passes 0 and waits for a trigger.
    bTrigger(TriggerMode() == 0 ? kRunStreaming : 0);
    Wait(20);
    ResetStream();
    Wait(30);
}

// This camera has just the one light, so the first and last arguments are ignored.
HRESULT CZC620::bSetLed(uint8_t, uint8_t state, uint16_t) {
    return bSetTaillight(state);
}

HRESULT CZC620::bSetTaillight(uint8_t on) {
    if (on == 2) return E_NOTIMPL;  // blinking
    // Values other than 1 switch the light off; 2 has already been refused above.
    return WriteRegister(kRegTaillight, on == 1 ? 1 : 0);
}

HRESULT CZC620::bSetHeat(uint16_t level) {
    if (level == 0) {
        WriteRegister(kRegHeater, 0);
        return S_OK;
    }
    // The level is written before the heater is switched on, so it does not start at an earlier
    // level.
    WriteRegister(kRegHeaterLevel, Zc620HeaterValue(level));
    return WriteRegister(kRegHeater, 1);
}

HRESULT CZC620::bSetTec(uint8_t on) {
    // The cooler is switched off first in either case, so the writes that prepare it are made
    // while it is off.
    tecOn = 0;
    WriteRegister(usb::kRegCooler, 0);
    if (!on) {
        WriteRegister(0x4500, 0);
        return S_OK;
    }
    for (const auto& [reg, value] : {std::pair<uint16_t, uint16_t>{kRegFan, 0}, {0x4400, 0}, {0x4800, 48}}) {
        if (Failed(WriteRegister(reg, value))) break;
    }
    tecOn = 1;
    WriteRegister(usb::kRegCooler, 1);
    return S_OK;
}

HRESULT CZC620::bSetTecTarget(int16_t target) {
    Wait(20);
    // The cast keeps the two's complement bits of a negative target: -100 is written as 0xFF9C.
    return WriteRegister(usb::kRegCoolerTarget, static_cast<uint16_t>(target));
}

// Stopping the fan also stops the cooler and clears tecOn, so the cooler does not run without it.
// Starting the fan again does not bring the cooler back; that takes a call to bSetTec.
HRESULT CZC620::bSetFan(uint16_t speed) {
    if (speed) return WriteRegister(kRegFan, 0);
    tecOn = 0;
    WriteRegister(usb::kRegCooler, 0);
    WriteRegister(0x4A00, 0);
    return WriteRegister(0x4500, 0);
}

HRESULT CZC620::bSetBlackLevel(uint16_t level) {
    return WriteList(Zc620BlackLevelList(level, HighBitDepth()));
}

float CZC620::ReadSensorTemperature() {
    if (!tecOn) {
        for (int i = 0; i < 2; ++i) {
            if (Failed(WriteRegister(usb::kRegTemperature, 0))) break;
            Wait(1);
        }
    }
    uint16_t raw = 0;
    // A failed read is reported as a value far below any real temperature, which bGetTemperature
    // turns into E_FAIL.
    if (Failed(ReadRegister(usb::kRegTemperature, &raw))) return kNoTemperature;
    // The register holds signed tenths of a degree: 0xFF38 is -200, hence -20.0.
    return static_cast<int16_t>(raw) * 0.1f;
}

HRESULT CZC620::bGetTemperature(int16_t* temperature) {
    const float t = ReadSensorTemperature();
    // Compared with a limit slightly above the failure value of -2732, which avoids an exact test
    // on a float.
    if (t <= -2730.0f) return E_FAIL;
    // Tenths of a degree, as the register holds them; rounding undoes the float's inexact tenth.
    if (temperature) *temperature = static_cast<int16_t>(std::lround(t * 10.0f));
    return S_OK;
}

// The limits are the binned size of the current resolution, so a region must be aligned again
// after the resolution changes.
void CZC620::AlignRoi(CamRect& out, const CamRect& in) {
    const ModelResolution r = BinnedSize(resolution);
    const CmosRect a = AlignCmosRoi({in.left, in.top, in.right, in.bottom}, kZc620MinWidth,
                                    static_cast<int32_t>(r.width), static_cast<int32_t>(r.height));
    out = {a.left, a.top, a.right, a.bottom};
}

HRESULT CZC620::GetFpgaVersion(uint16_t* version) {
    // Answers from the value CheckDevice read at opening, without asking the device. A null
    // pointer is accepted.
    if (version) *version = fpgaVersion;
    return S_OK;
}
