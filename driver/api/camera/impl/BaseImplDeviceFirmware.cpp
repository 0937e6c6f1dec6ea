// The camera's firmware-update interface: flash block writes and reads, sector erase, busy query, bank
// select, reset and reboot, and the firmware transfer of the older cameras.
#include <algorithm>

#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"
#include "driver/core/SleepMs.h"
#include "driver/device/SpiProgrammer.h"
#include "driver/device/usb/CUsb.h"
#include "platform/usb/VendorRequests.h"

namespace {

// Sends flash work down one of two paths: vendor requests when usbDevice is set, otherwise the
// device's bRwcFlash, or E_NOTIMPL for the calls that exist on USB alone. On the bRwcFlash path
// the bank sits in the top byte of the command and the operation in the low byte. Over USB
// UpdateSelect is the call that sends the bank; write, read, erase and query ignore their bank
// argument there.
constexpr HRESULT kUpdateBusy = static_cast<HRESULT>(0x8000000A);
constexpr uint32_t kFwPiece = 64;

}  // namespace

// Bank 2 makes the command 0x02000005. The const_cast is there because bRwcFlash has one writable
// buffer parameter for reads and writes alike.
int32_t BaseImpl::UpdateWrite(uint32_t bank, const uint8_t* data, uint32_t length, uint32_t address) {
    if (!usbDevice) return device->bRwcFlash((bank << 24) | 5, address, length, const_cast<uint8_t*>(data));
    return usbDevice->WriteBlock(data, length, address);
}

int32_t BaseImpl::UpdateQuery(uint32_t bank) {
    if (!usbDevice) return device->bRwcFlash((bank << 24) | 3, 0, 0, nullptr);
    // Starts as nonzero so that a request which succeeds without delivering a byte counts as busy,
    // not as ready.
    uint8_t busy = 255;
    const HRESULT hr =
        usbDevice->VenReq(VenRequest{1, usb::kRequestFlashStatus, 0, 0}, &busy, 1, nullptr, true);
    if (Failed(hr)) return hr;
    // Busy is itself a failure code, so a polling caller must compare with this value before
    // treating a negative result as an error.
    return busy != 0 ? kUpdateBusy : S_OK;
}

int32_t BaseImpl::UpdateSelect(uint32_t bank) {
    if (!usbDevice) return E_NOTIMPL;
    return usbDevice->VenReq(VenRequest{0, usb::kRequestFlashBank, 0, static_cast<uint16_t>(bank & 0xFF)},
                             nullptr, 0, nullptr, true);
}

int32_t BaseImpl::UpdateDeviceOp() {
    return device->DeviceReset();
}

int32_t BaseImpl::UpdateReboot() {
    if (!usbDevice) return E_NOTIMPL;
    SleepMs(30);
    return usbDevice->VenReq(VenRequest{0, usb::kRequestReboot, 0, 0}, nullptr, 0, nullptr, true);
}

int32_t BaseImpl::UpdateRead(uint32_t bank, uint8_t* buffer, uint32_t length, uint32_t index) {
    if (!usbDevice) return device->bRwcFlash((bank << 24) | 4, index, length, buffer);
    uint32_t moved = 0;
    const HRESULT hr = usbDevice->VenReq(
        VenRequest{1, usb::kRequestFlashRead, 0, static_cast<uint16_t>(index)}, buffer, length, &moved, true);
    // On USB the result is a byte count, not an HRESULT: a failed request and a count above length
    // both give 0, so the caller cannot tell a failure from an empty read.
    if (Failed(hr)) return 0;
    return moved <= length ? static_cast<int32_t>(moved) : 0;
}

int32_t BaseImpl::UpdateCommand(uint32_t bank, uint32_t sector) {
    if (!usbDevice) return device->bRwcFlash((bank << 24) | 6, sector, 1, nullptr);
    // The answer byte is received but not examined; the result tells whether the request went
    // through.
    uint8_t answer = 0;
    return usbDevice->VenReq(VenRequest{1, usb::kRequestFlashErase, 0, static_cast<uint16_t>(sector & 0xFF)},
                             &answer, 1, nullptr, true);
}

int32_t BaseImpl::fw_Write(uint32_t length, const uint8_t* data) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "fw_Write", length);
    if (!usbDevice) return E_NOTIMPL;
    // A length of 150 goes out as 64, 64 and 22 bytes at offsets 0, 64 and 128. The first failure
    // ends the loop, leaving the earlier pieces written.
    for (uint32_t done = 0; done < length; done += kFwPiece) {
        const uint32_t n = std::min(kFwPiece, length - done);
        std::vector<uint8_t> piece(data + done, data + done + n);
        const HRESULT hr =
            usbDevice->VenReq(VenRequest{0, usb::kRequestFirmwareWrite, static_cast<uint16_t>(done), 0},
                              piece.data(), n, nullptr, true);
        if (Failed(hr)) return hr;
    }
    return static_cast<int32_t>(length);
}

int32_t BaseImpl::fw_Read(uint32_t length, uint8_t* buffer) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "fw_Read", length);
    if (!usbDevice) return E_NOTIMPL;
    for (uint32_t done = 0; done < length; done += kFwPiece) {
        const uint32_t n = std::min(kFwPiece, length - done);
        // The offset is split over two 16-bit fields: 0x10040 travels as value 0x0040 and index
        // 0x0001.
        const HRESULT hr =
            usbDevice->VenReq(VenRequest{1, usb::kRequestFirmwareRead, static_cast<uint16_t>(done),
                                         static_cast<uint16_t>(done >> 16)},
                              buffer + done, n, nullptr, true);
        if (Failed(hr)) return hr;
    }
    return static_cast<int32_t>(length);
}

int32_t BaseImpl::UpdateProgram(uint32_t action, const uint8_t* image, uint32_t length,
                                void (*progress)(uint32_t percent, void* context), void* context) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u, %u", "UpdateProgram", action, length);
    if (!usbDevice) return E_NOTIMPL;
    // Checked before the cast to one byte, which would turn 0x101 into action 1.
    if (action > 0xFF) return E_INVALIDARG;
    return UpdateProgramFlash(*usbDevice, static_cast<uint8_t>(action), image, length, progress, context);
}
