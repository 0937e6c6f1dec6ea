// CUsb.cpp - the USB device of the family: block sizes, transfer slots, open and close sequences.
#include "driver/device/usb/CUsb.h"

#include <sys/utsname.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/core/ModelTable.h"
#include "driver/core/SleepMs.h"
#include "platform/usb/RegisterGuard.h"
#include "platform/usb/VendorRequests.h"

namespace {}  // namespace

uint32_t CUsb::ScaledBlockSize(uint32_t base, bool usb3, uint32_t percent) {
    if (percent == 100) return base;
    const uint32_t align = usb3 ? 1024 : 512;
    // The product is formed in 64 bits so that a large base cannot overflow before the division.
    // With base 100000, 50 percent and usb3, 50000 is rounded up to 49 packets of 1024, which is
    // 50176.
    uint32_t a = static_cast<uint32_t>(uint64_t{percent} * base / 100);
    a = (a + align - 1) / align * align;
    // A scaled size of 0, as 0 percent gives, falls back to the unscaled base.
    return a >= align ? a : base;
}

CUsb::CUsb(std::atomic<uint8_t>* resolutionRef, uint8_t bulkIn, const ModelInfo* model, CfgStore* store,
           const char16_t* path)
    : Cam(resolutionRef, model, store), bulkIn(bulkIn) {
    const uint32_t base = model ? model->usbBlockSize : 0;
    const uint32_t percent = store ? store->usbBlockPercent : 100;
    blockSize = model ? ScaledBlockSize(base, model->flag & ModelFlag::kUsb3, percent) : 0;
    shared = (!model || model->isAccessory()) ? 1 : 0;
    this->path = path ? path : u"";
    InitCommon(base);
}

CUsb::CUsb(std::atomic<uint8_t>* resolutionRef, const char16_t* path) : Cam(resolutionRef, nullptr, nullptr) {
    slotCount = 0;
    shared = 1;
    this->path = path ? path : u"";
    InitCommon(0);
}

void CUsb::InitCommon(uint32_t modelBlockSize) {
    if (path.size() > kMaxPath) {
        // A path that does not fit the device record is refused: the object stays unopenable.
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: path too long, %zu", "ctor", path.size());
        path.clear();
    }
    // One more than the slots: 4 slots give 5. slotCount is public and may change before the open,
    // so bOpenUSB works this out again.
    retryBudget = static_cast<int32_t>(slotCount) + 1;
    if (LogOn(LOGMASK_VERBOSE))
        LogPrintf("%s: %s, usbblocksize = %u, %u", "ctor", NarrowForLog(path).c_str(), blockSize,
                  modelBlockSize);
}

CUsb::~CUsb() {
    // Closing comes before DelHandle because its commands need the open device. A virtual call
    // from this destructor reaches CUsb's own CloseUSB, not an override; if a derived destructor
    // has closed already, hrOpen keeps the commands from going out twice.
    CloseUSB();
    DelHandle();
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: vid = 0x%04hx, pid = 0x%04hx, packet = %u, nopackettimeout = %d", "~CUsb", vid, pid,
                  packetCount, static_cast<int>(noPacketTimeout));
}

uint64_t CUsb::GetCaps() {
    return Cam::GetCaps() | (protocolLevel >= 56 ? 0x20000 : 0);
}

bool CUsb::IsOpen() {
    return usb && hrOpen >= 0;
}

bool CUsb::IsBootloader() const {
    return vid == kVendorBootloader && pid == kProductBootloader;
}

bool CUsb::GetStopMode() const {
    return revision >= 256 || (model && (model->flag & ModelFlag::kNewCommandSet));
}

bool CUsb::OlderCommandSet() const {
    // This is not the exact inverse of GetStopMode: without a model and with revision 256 or
    // above, both return true.
    return !model || (revision < 256 && !(model->flag & ModelFlag::kNewCommandSet));
}

const char* CUsb::PixelFormatOutName(uint32_t code) {
    static const char* const kNames[] = {"rgb24", "rgb48", "rgb32", "gray8", "gray16", "rgb64"};
    return code < 6 ? kNames[code] : "bad";
}

HRESULT CUsb::AllocateSlots() {
    if (model && (model->flag & ModelFlag::kEvent)) eventHandle = std::make_unique<usb::SyncEvent>();
    // aligned_alloc wants a size that is a multiple of the alignment, so 1000 bytes become 1024; a
    // block size of 0 still gets 256 bytes.
    const size_t bytes = (size_t{blockSize} + 255) / 256 * 256;
    for (uint32_t s = 0; s < slotCount && s < kMaxSlots; ++s) {
        slots_[s].event = std::make_unique<usb::SyncEvent>();
        slots_[s].buffer.reset(static_cast<uint8_t*>(std::aligned_alloc(256, bytes ? bytes : 256)));
        if (!slots_[s].buffer) return E_OUTOFMEMORY;
    }
    return S_OK;
}

void CUsb::FreeSlots() {
    eventHandle.reset();
    for (Slot& slot : slots_) {
        slot.event.reset();
        slot.buffer.reset();
    }
}

HRESULT CUsb::SendOsVersion() {
    utsname u{};
    unsigned major = 0, minor = 0;
    if (uname(&u) == 0) std::sscanf(u.release, "%u.%u", &major, &minor);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %04hx, %04x", "bOSVer", static_cast<uint16_t>(major), minor);
    // Major goes in the high byte and minor in the low one: 5 and 15 give 0x050F. If uname fails,
    // both are sent as 0.
    const VenRequest req{0, 0x23, 0x5749, static_cast<uint16_t>((major & 0xFF) << 8 | (minor & 0xFF))};
    return VenReq(req, nullptr, 0, nullptr, true);
}

HRESULT CUsb::bOpenUSB(bool init) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "bOpenUSB");
    retryBudget = static_cast<int32_t>(slotCount) + 1;
    const HRESULT opened = NewHandle();
    // The device pointer decides, not the code: a success code without a device is turned into
    // E_FAIL.
    if (!usb) return Failed(opened) ? opened : E_FAIL;
    // A bootloader device gets a handle but no slots and no open command, and CloseUSB skips it
    // likewise.
    if (IsBootloader()) return S_OK;
    // The count is checked first because slots_ is a fixed array of kMaxSlots and AllocateSlots
    // would stop silently at its end.
    if (slotCount > kMaxSlots || AllocateSlots() != S_OK) {
        FreeSlots();
        DelHandle();
        return E_OUTOFMEMORY;
    }
    guardWord = usb::RegisterGuard::guardWord(pid);
    if (bridgeMode) SendOsVersion();
    if (GetStopMode()) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "bNewOpen");
        return VenReq(VenRequest{0, usb::kRequestOpen, 0, 0}, nullptr, 0, nullptr, true);
    }
    if (!init) return S_OK;
    // The older start-up is the sequence 1, 0, 1, broken off at the first failure.
    for (uint8_t v : {1, 0, 1}) {
        const HRESULT hr = bLegacyInit(v);
        if (Failed(hr)) return hr;
    }
    return S_OK;
}

void CUsb::CloseUSB() {
    if (!usb || IsBootloader()) return;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: <--", "CloseUSB");
    // E_UNEXPECTED marks the device as closed. It is set before the commands, so a second call
    // sends nothing more and only frees the slots.
    if (hrOpen != E_UNEXPECTED) {
        hrOpen = E_UNEXPECTED;
        const uint64_t flag = model ? model->flag : 0;
        if (revision > 255 || (flag & ModelFlag::kNewCommandSet)) {
            if (flag & ModelFlag::kTec) bSetTec(0);
            if (flag & ModelFlag::kFan) {
                // The fan flag can only be set when there is a model, so model is not null here.
                if (model->fanOffAtClose) {
                    bSetFan(0);
                } else if (LogOn(LOGMASK_DEBUG)) {
                    LogPrintf("%s: fan remain", "CloseUSB");
                }
            }
            if (flag & ModelFlag::kTec) SleepMs(50);
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "bNewClose");
            VenReq(VenRequest{0, usb::kRequestClose, 0, 0}, nullptr, 0, nullptr, true);
        } else if (legacyClose) {
            bLegacyInit(0);
            bLegacyFini();
        }
    }
    FreeSlots();
    packetCount = 0;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: -->", "CloseUSB");
}

HRESULT CUsb::bLegacyInit(uint8_t value) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hhu", "bLegacyInit", value);
    return VenReq(VenRequest{0, usb::kRequestLegacyInit, value, 0x000F}, nullptr, 0, nullptr, true);
}

HRESULT CUsb::bLegacyFini() {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: <--", "bLegacyFini");
    HRESULT hr;
    // Revisions below 5 take the request as a two-byte read whose answer is dropped; later ones
    // take it as a write without data.
    if (revision < 5) {
        uint8_t discard[2];
        hr = VenReq(VenRequest{1, usb::kRequestLegacyFini, 0, 0}, discard, sizeof discard, nullptr, true);
    } else {
        hr = VenReq(VenRequest{0, usb::kRequestLegacyFini, 0, 0}, nullptr, 0, nullptr, true);
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: -->", "bLegacyFini");
    return hr;
}

HRESULT CUsb::GetFpgaVersion(uint16_t* version) {
    return NotImplemented();
}

HRESULT CUsb::GetTecTarget(int16_t* target) {
    return NotImplemented();
}
