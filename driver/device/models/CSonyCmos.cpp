// CSonyCmos.cpp - chip identification, register lists, trailer grabs and fan of the CMOS cameras.
#include "driver/device/models/CSonyCmos.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/FamilyRegisters.h"
#include "driver/device/FrameRecord.h"
#include "driver/pipeline/PixelKinds.h"
#include "platform/usb/CoolerRegisters.h"

namespace {

// Supplies the steps the CMOS camera classes share: opening the device and waiting for its chip
// id, bulk register writes, frame reads with a trailer, and fan, cooler and flush handling. A
// derived class calls IdentifyChip before it sets up the sensor, and passes its frame reads
// through GrabWithTrailer with a time-out from GrabTimeout. Settling times between register writes
// are plain sleeps on the calling thread.
constexpr uint16_t kRegChipId = 0xFF00;
constexpr uint16_t kRegFrameSlots = 0xB600;
constexpr uint32_t kPollMs = 100;
constexpr uint32_t kIdentifyMs = 1999;
constexpr uint32_t kTrailerBytes = 68;
constexpr double kTicksPerMicrosecond = 180.0;

// Little-endian: the loop starts at the last byte, so 34 12 in memory becomes 0x1234. At most 8
// bytes fit the result.
uint64_t readLe(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

}  // namespace

void CSonyCmos::Wait(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

HRESULT CSonyCmos::IdentifyChip(uint16_t chipId, uint32_t extraWaitMs) {
    const HRESULT opened = bOpenUSB(true);
    if (Failed(opened)) return opened;
    const auto start = std::chrono::steady_clock::now();
    uint16_t chip = 0;
    for (;;) {
        Wait(kPollMs);
        // A failed read counts as chip id 0, so it is retried like a mismatch until time runs out.
        if (Failed(ReadRegister(kRegChipId, &chip))) chip = 0;
        // With BARE_DEVICE set in the log flags, whatever id is read passes at the first poll.
        if (chip == chipId || (logFlags.load() & BARE_DEVICE)) return S_OK;
        // Tested after a read, so at least one poll takes place, and the total can overrun the
        // limit by the waits of the last round.
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kIdentifyMs)) break;
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: chipid mismatch, chipid = 0x%04hx, id = 0x%04hx", "OpenUSB", chip, chipId);
        if (extraWaitMs) Wait(extraWaitMs);
    }
    if (LogOn(LOGMASK_ERROR))
        LogPrintf("%s: chipid timeout, chipid = 0x%04hx, id = 0x%04hx", "OpenUSB", chip, chipId);
    return HR_DEVICE_FAILURE;
}

HRESULT CSonyCmos::WriteList(const std::vector<HwReg>& list) {
    return bWriteHwBulk(static_cast<uint32_t>(list.size() * sizeof(HwReg)),
                        reinterpret_cast<const uint16_t*>(list.data()));
}

int32_t CSonyCmos::GrabWithTrailer(FrameRecord* f, uint32_t bytes, uint32_t timeoutMs, usb::SyncEvent* stop) {
    const int32_t result = UsbGrabFrame(f->buffer, stop, bytes, timeoutMs);
    // Unless the grab returned 1, the record's info stays as it was. The size test keeps the
    // offsets below from reaching in front of the buffer.
    if (result != 1 || bytes < kTrailerBytes) return result;
    // Both fields are found from the end of the transfer: in a 68-byte trailer the sequence number
    // starts at byte 48 and the clock stamp at byte 56. The stamp is turned into microseconds, so
    // 1800000 ticks become 10000.
    f->info.sequence = static_cast<uint32_t>(readLe(f->buffer + bytes - 20, 4));
    f->info.timestamp =
        static_cast<uint64_t>(static_cast<double>(readLe(f->buffer + bytes - 12, 8)) / kTicksPerMicrosecond);
    return result;
}

HRESULT CSonyCmos::bSetFan(uint16_t speed) {
    Wait(20);
    // The speed's size does not matter here: any nonzero value makes the same single write. Zero
    // takes the longer path, which also marks the cooler as off.
    if (speed) return WriteRegister(0xB000, 0);
    Wait(20);
    tecOn = 0;
    HRESULT hr = WriteRegister(0x2700, 0);
    if (Failed(hr)) return hr;
    Wait(100);
    for (uint16_t reg : {0xE000, 0xF000}) {
        Wait(20);
        hr = WriteRegister(reg, 0);
        if (Failed(hr)) return hr;
    }
    return S_OK;
}

// The register depends on the revision or the model's command set. A null pointer is accepted, and
// the register is still read, so the result tells whether the device answered.
HRESULT CSonyCmos::GetTecReading(uint16_t* reading) {
    const bool newer = revision >= 256 || (model && (model->flag & ModelFlag::kNewCommandSet));
    const uint16_t reg = newer ? usb::kRegCoolerDrive : usb::kRegCoolerDriveLegacy;
    if (!tecOn) {
        for (int i = 0; i < 2; ++i) {
            if (Failed(WriteRegister(reg, 0))) return E_FAIL;
            Wait(1);
        }
    }
    uint16_t value = 0;
    if (Failed(ReadRegister(reg, &value))) return E_FAIL;
    if (reading) *reading = value;
    return S_OK;
}

// The exposure is in microseconds and the time-out in milliseconds: a longest exposure of 15000000
// gives 15000 + 3000 = 18000. A triggered frame may come at any time, so that wait has no limit.
uint32_t CSonyCmos::GrabTimeout(uint32_t expoMax) const {
    return TriggerMode() ? usb::SyncEvent::kInfinite : expoMax / 1000 + 3000;
}

bool CSonyCmos::HighBitDepth(uint8_t pixelFormat) const {
    return model->maxBitDepth > 8 && PixelKindBits(pixelFormat) > 8;
}

bool CSonyCmos::Usb2() const {
    return model && !(model->flag & (ModelFlag::kNewCommandSet | ModelFlag::kUsb3));
}

// The gate register is held at 1 while the stream is reset and goes back to 0 only after the
// pause.
HRESULT CSonyCmos::bFlush() {
    HRESULT hr = WriteRegister(kRegFlushGate, 1);
    if (Failed(hr)) return hr;
    Wait(1);
    ResetStream();
    Wait(30);
    hr = WriteRegister(kRegFlushGate, 0);
    if (Failed(hr)) return hr;
    Wait(1);
    return S_OK;
}

// Outside realtime mode this writes the slot count of the current frame size, so frameSlots must
// be up to date before the call.
HRESULT CSonyCmos::SetDdrRealtime(uint8_t realtime) {
    return WriteRegister(kRegFrameSlots, realtime ? 0 : frameSlots);
}
