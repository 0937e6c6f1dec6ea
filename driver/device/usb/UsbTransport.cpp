// The USB transport of a device object: its handle in the process registry, control requests,
// pipes and the composite commands built on control requests.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "driver/core/Log.h"
#include "driver/core/SleepMs.h"
#include "driver/device/usb/CUsb.h"
#include "driver/device/usb/UsbHandleRegistry.h"
#include "driver/device/usb/UsbPath.h"
#include "platform/usb/RegisterGuard.h"
#include "platform/usb/UsbError.h"
#include "platform/usb/VendorRequests.h"

namespace {

constexpr uint32_t kChunk = 4096;
constexpr uint32_t kHwChunk = 4092;  // a whole number of (target, register, value) triples
constexpr uint32_t kControlTimeoutMs = 2000;

// Kernel-driver paths read "<instance>-<product id>".
bool IsKernelDriverPath(const std::u16string& path) {
    const size_t dash = path.find(u'-');
    if (dash == 0 || dash == std::u16string::npos || dash + 1 >= path.size()) return false;
    auto digits = [](std::u16string_view s, bool hex) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [&](char16_t c) {
            return (c >= u'0' && c <= u'9') ||
                   (hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
        });
    };
    std::u16string_view view(path);
    return digits(view.substr(0, dash), false) && digits(view.substr(dash + 1), true);
}

}  // namespace

HRESULT CUsb::NewHandle() {
    if (usb) return S_OK;
    removed = 0;
    if (path.empty()) return E_FAIL;
    if (path.front() != u'\\') {
        // The maker's kernel driver does not exist on this platform: its paths name no device.
        if (!IsKernelDriverPath(path)) {
            if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: failed to parse path", "NewHandle");
        } else if (LogOn(LOGMASK_ERROR)) {
            LogPrintf("%s: errno = %u", "NewHandle", usb::kErrNotFound);
        }
        return HresultFromSystemError(usb::kErrNotFound);
    }
    UsbPathParts parts;
    if (!ParseUsbDevicePath(path, parts)) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: failed to parse path", "NewHandle");
        return HresultFromSystemError(usb::kErrNotFound);
    }
    uint32_t error = 0;
    auto device = UsbHandleRegistry::Instance().Acquire(path, shared != 0, error);
    if (!device) {
        if (error == usb::kErrAccessDenied || error == usb::kErrBusy) {
            if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: busy", "NewHandle");
            return HR_DEVICE_BUSY;
        }
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: errno = %u", "NewHandle", error);
        return HresultFromSystemError(error ? error : usb::kErrNotFound);
    }
    usb = std::move(device);
    openedShared_ = shared != 0;
    legacy = 0;
    vid = parts.vid;
    pid = parts.pid;
    usb->setControlTimeout(kControlTimeoutMs);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "PostNewHandle");
    usb::DeviceDescriptor d{};
    if (usb->deviceDescriptor(d) == usb::kOk) {
        // The port may now hold another device than the path names: a camera that came back as its boot
        // loader is not driven as the camera.
        const auto vendor = static_cast<uint16_t>(d[8] | d[9] << 8);
        const auto product = static_cast<uint16_t>(d[10] | d[11] << 8);
        if (vendor != parts.vid || product != parts.pid) {
            if (LogOn(LOGMASK_ERROR))
                LogPrintf("%s: other device, vid = 0x%04hx, pid = 0x%04hx", "NewHandle", vendor, product);
            DelHandle();
            return HresultFromSystemError(usb::kErrNotFound);
        }
        revision = static_cast<uint16_t>(d[12] | d[13] << 8);
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %hu", "GetRevision", revision);
    }
    return S_OK;
}

void CUsb::DelHandle() {
    if (!usb) return;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: <--", "DelHandle");
    UsbHandleRegistry::Instance().Release(usb.get(), !openedShared_);
    usb.reset();
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: -->", "DelHandle");
}

HRESULT CUsb::VenReq(const VenRequest& req, uint8_t* data, uint32_t length, uint32_t* transferred,
                     bool countTimeouts) {
    if (!usb) return E_UNEXPECTED;
    // Cut to 16 bits, the length would send a part of the data, or none, and report success.
    if (length > kMaxControlBytes) return E_INVALIDARG;
    const bool trace = LogOn(LOGMASK_DEBUG) && LogTrace();
    if (trace)
        LogPrintf("%s: %s, req = 0x%02hhx, index = 0x%04hx, value = 0x%04hx, byte = %u", "VenReq",
                  req.direction ? "IN" : "OUT", req.request, req.index, req.value, length);
    const usb::UsbSetup setup{req.direction ? usb::kVendorIn : usb::kVendorOut, req.request, req.value,
                              req.index, static_cast<uint16_t>(length)};
    uint32_t got = 0;
    uint32_t error = usb->controlTransfer(setup, length ? data : nullptr, &got);
    if (error != usb::kOk && data && length) {
        // One more attempt through a private buffer; what it receives is handed to the caller, so a
        // success always means the caller's buffer holds the device's answer.
        std::vector<uint8_t> copy((length + 15) / 16 * 16, 0);
        std::memcpy(copy.data(), data, length);
        got = 0;
        error = usb->controlTransfer(setup, copy.data(), &got);
        if (error == usb::kOk && req.direction) std::memcpy(data, copy.data(), std::min(got, length));
    }
    if (transferred) *transferred = error == usb::kOk ? got : 0;
    if (trace) {
        LogPrintf("%s: req = 0x%02hhx, errno = %u", "VenReq", req.request, error);
    } else if (error != usb::kOk && LogOn(LOGMASK_ERROR)) {
        LogPrintf("%s: errno = %u", "VenReq", error);
    }
    if (error == usb::kOk) return S_OK;
    if (error == usb::kErrTimeout || error == usb::kErrDeviceFailure) {
        if (countTimeouts) ++timeoutCount;
        return HR_DEVICE_FAILURE;
    }
    return HresultFromSystemError(error);
}

HRESULT CUsb::WriteReq(uint8_t request, uint16_t index, uint16_t value) {
    if (OlderCommandSet()) {
        uint8_t discard = 0;
        return VenReq(VenRequest{1, request, value, index}, &discard, 1, nullptr, true);
    }
    return VenReq(VenRequest{0, request, value, index}, nullptr, 0, nullptr, true);
}

HRESULT CUsb::ResetStream() {
    return WriteReq(usb::kRequestResetStream, 0, 0);
}

HRESULT CUsb::bFeedPipe(uint32_t argument) {
    if (LogOn(LOGMASK_VERBOSE)) LogPrintf("%s: %u", "bFeedPipe", argument);
    return VenReq(VenRequest{0, usb::kRequestEventWake, static_cast<uint16_t>(argument), 0}, nullptr, 0,
                  nullptr, true);
}

HRESULT CUsb::WriteRegister(uint16_t reg, uint16_t value) {
    const auto f = usb::RegisterGuard::write(guardWord, reg, value);
    return WriteReq(usb::kRequestRegisterWrite, f.index, f.value);
}

HRESULT CUsb::ReadRegister(uint16_t reg, uint16_t* value) {
    const auto f = usb::RegisterGuard::read(guardWord, reg);
    uint8_t reply[2] = {};
    // The device latches the register on the first request and answers it on the second.
    HRESULT hr = VenReq(VenRequest{1, usb::kRequestRegisterRead, f.value, f.index}, reply, 2, nullptr, true);
    if (Failed(hr)) return hr;
    SleepMs(1);
    hr = VenReq(VenRequest{1, usb::kRequestRegisterRead, f.value, f.index}, reply, 2, nullptr, true);
    if (Failed(hr)) return hr;
    if (value) *value = static_cast<uint16_t>(reply[0] << 8 | reply[1]);
    return S_OK;
}

HRESULT CUsb::WriteRegList(const uint16_t* pairs, uint32_t words) {
    for (uint32_t i = 0; i + 1 < words; i += 2) {
        if (pairs[i] == 0xFFFF) {
            SleepMs(pairs[i + 1]);
            continue;
        }
        const HRESULT hr = WriteRegister(pairs[i], pairs[i + 1]);
        if (Failed(hr)) return hr;
    }
    return S_OK;
}

HRESULT CUsb::SendList(uint8_t request, const void* list, uint32_t bytes, uint32_t chunk) {
    const auto* data = static_cast<const uint8_t*>(list);
    for (uint32_t done = 0; done < bytes; done += chunk) {
        const uint32_t n = std::min(chunk, bytes - done);
        std::vector<uint8_t> part(data + done, data + done + n);
        const HRESULT hr = VenReq(VenRequest{0, request, 0, 0}, part.data(), n, nullptr, true);
        if (Failed(hr)) return hr;
    }
    return S_OK;
}

HRESULT CUsb::bWriteRegBulk(uint32_t bytes, const uint16_t* pairs) {
    return SendList(usb::kRequestRegisterList, pairs, bytes, kChunk);
}

HRESULT CUsb::bWriteHwBulk(uint32_t bytes, const uint16_t* triples) {
    if (LogTrace()) {
        for (uint32_t i = 0; i + 2 < bytes / 2; i += 3)
            LogPrintf("%s: 0x%04x, 0x%04x, 0x%04x", "bWriteHwBulk", triples[i], triples[i + 1],
                      triples[i + 2]);
    }
    return SendList(usb::kRequestHardwareList, triples, bytes, kHwChunk);
}

int32_t CUsb::MemoryWindow(bool in, uint8_t* buffer, uint32_t length, uint32_t address, const char* tag) {
    uint32_t total = 0;
    for (uint32_t done = 0; done < length; done += kChunk) {
        const uint32_t n = std::min(kChunk, length - done);
        const uint32_t at = address + done;
        const VenRequest req{static_cast<uint8_t>(in ? 1 : 0), static_cast<uint8_t>(in ? 0x20 : 0x21),
                             static_cast<uint16_t>(at), static_cast<uint16_t>(at >> 16)};
        uint32_t got = 0;
        const HRESULT hr = VenReq(req, buffer + done, n, &got, true);
        if (Failed(hr)) return hr;
        total += got;
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: ok, %u", tag, total);
    return static_cast<int32_t>(total);
}

int32_t CUsb::bDPRead(uint8_t* buffer, uint32_t length, uint32_t address) {
    return MemoryWindow(true, buffer, length, address, "bDPRead");
}

int32_t CUsb::bDPWrite(const uint8_t* buffer, uint32_t length, uint32_t address) {
    // The transfer takes a writable buffer; the caller's stays untouched.
    std::vector<uint8_t> data(buffer, buffer + length);
    return MemoryWindow(false, data.data(), length, address, "bDPWrite");
}

HRESULT CUsb::WriteBlock(const uint8_t* buffer, uint32_t length, uint32_t address) {
    std::vector<uint8_t> data(buffer, buffer + length);
    if (IsBootloader()) {
        const VenRequest req{0, 0xA0, static_cast<uint16_t>(address - 0x8000),
                             static_cast<uint16_t>((address + 0x10008000u) >> 16)};
        return VenReq(req, data.data(), length, nullptr, true);
    }
    return VenReq(VenRequest{0, usb::kRequestFlashWrite, 0, static_cast<uint16_t>(address)}, data.data(),
                  length, nullptr, true);
}

HRESULT CUsb::bReadFPGA(uint16_t reg, uint16_t* value) {
    uint8_t reply[4] = {};
    const HRESULT hr = VenReq(VenRequest{1, usb::kRequestPlainRead, 0, reg}, reply, 4, nullptr, true);
    if (Succeeded(hr) && value) *value = static_cast<uint16_t>(reply[0] * 256 + reply[1]);
    return hr;
}

int32_t CUsb::bReadPipe(uint32_t pipe, uint8_t* buffer, uint32_t size, usb::SyncEvent* abortEvent) {
    if (!usb) return E_UNEXPECTED;
    usb::SyncEvent local;
    usb::SyncEvent* done = eventHandle ? eventHandle.get() : &local;
    done->reset();
    usb::BulkRead read;
    read.buffer = buffer;
    read.length = size;
    read.event = done;
    const auto endpoint = static_cast<uint8_t>(pipe | 0x80);
    const uint32_t error = usb->submitBulkIn(endpoint, read);
    if (error == usb::kErrInvalidFunction) return E_INVALIDARG;
    if (error != usb::kOk) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: errno = %u", "bReadPipe", error);
        return HresultFromSystemError(error);
    }
    usb::SyncEvent* events[] = {done, abortEvent};
    const int which =
        usb::SyncEvent::waitAny(std::span(events, abortEvent ? 2 : 1), usb::SyncEvent::kInfinite);
    if (which == 0 && read.error == usb::kOk) return static_cast<int32_t>(read.transferred);
    if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: abort pipe = %u", "bReadPipe", endpoint);
    usb->abortPipe(endpoint);
    // The read record lives on this stack: wait until the backend has let go of it.
    while (!read.done)
        done->wait(usb::SyncEvent::kInfinite);
    return E_UNEXPECTED;
}

int32_t CUsb::bWritePipe(uint32_t pipe, const uint8_t* buffer, uint32_t size) {
    if (LogOn(LOGMASK_VERBOSE))
        LogPrintf("%s: %u, %p, %u", "bWritePipe", pipe, static_cast<const void*>(buffer), size);
    if (!usb) return E_UNEXPECTED;
    uint32_t sent = 0;
    const uint32_t error = usb->bulkOut(static_cast<uint8_t>(pipe), buffer, size, 0, &sent);
    if (error != usb::kOk) return HresultFromSystemError(error);
    return static_cast<int32_t>(sent);
}

HRESULT CUsb::AbortPipe() {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "AbortPipe");
    if (!usb) return E_UNEXPECTED;
    const uint32_t error = usb->abortPipe(BulkInPipe());
    return error == usb::kOk ? S_OK : HresultFromSystemError(error);
}

bool CUsb::ResetPipe() {
    if (LogOn(LOGMASK_ERROR)) LogPrintf("%s", "ResetPipe");
    if (!usb) return false;
    const uint32_t error = usb->resetPipe(BulkInPipe());
    if (error == usb::kOk) return false;
    if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: errno = %u", "ResetPipe", error);
    return error == usb::kErrBadCommand || error == usb::kErrDeviceFailure;
}

bool CUsb::CheckRemoved(uint32_t error) {
    if (removed) return true;
    // The backend knows when its device went away; that is the device-removed query of this road.
    if (error == usb::kErrDeviceFailure && usb && usb->removed()) removed = 1;
    return removed != 0;
}
