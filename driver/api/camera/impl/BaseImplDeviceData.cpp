// The camera's own memory and identity: LED, flash, EEPROM, serial port, bulk pipes, serial number, model
// name, version texts and the settings export.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/DeviceEeprom.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/PlBase.h"
#include "driver/device/models/CZF100.h"
#include "driver/device/usb/CUsb.h"
#include "platform/registry/Utf16Text.h"

namespace {

constexpr uint32_t kCameraWindowStart = 72;  // RdEEPROM / WrEEPROM address 0
constexpr uint32_t kCameraWindowLength = 120;
constexpr uint32_t kUserAreaStart = 192;  // read_EEPROM / write_EEPROM address 0
constexpr uint32_t kPhysicalAddressBit = 0x80000000;
constexpr uint32_t kModelNameBytes = 64;

}  // namespace

int32_t BaseImpl::put_LEDState(uint16_t led, uint16_t state, uint16_t period) {
    const HRESULT hr = EnsureOpen();
    if (Failed(hr)) return hr;
    return device->bSetLed(static_cast<uint8_t>(led), static_cast<uint8_t>(state), period);
}

int32_t BaseImpl::rwc_Flash(uint32_t action, uint32_t address, uint32_t length, void* buffer) {
    const uint32_t what = action & 0xFFFFFF;
    if (what > 6 || ((what == 4 || what == 5) && (buffer == nullptr || length == 0)) ||
        (what == 6 && length == 0))
        return E_INVALIDARG;
    const HRESULT hr = EnsureOpen();
    if (Failed(hr)) return hr;
    return device->bRwcFlash(action, address, length, static_cast<uint8_t*>(buffer));
}

int32_t BaseImpl::RdEEPROM(uint32_t address, uint8_t* buffer, uint32_t length) {
    if (buffer == nullptr) return E_POINTER;
    if (length == 0 || (usbDevice && uint64_t{address} + length > kCameraWindowLength)) return E_INVALIDARG;
    const HRESULT hr = EnsureOpen();
    if (Failed(hr)) return hr;
    return device->bRdEEPROM(usbDevice ? address + kCameraWindowStart : address, buffer, length);
}

int32_t BaseImpl::WrEEPROM(uint32_t address, const uint8_t* buffer, uint32_t length) {
    if (buffer == nullptr) return E_POINTER;
    if (length == 0 || (usbDevice && uint64_t{address} + length > kCameraWindowLength)) return E_INVALIDARG;
    const HRESULT hr = EnsureOpen();
    if (Failed(hr)) return hr;
    return device->bWrEEPROM(usbDevice ? address + kCameraWindowStart : address, buffer, length);
}

// Bit 31 names a physical EEPROM address; otherwise the address counts from the user area.
static uint32_t PhysicalEepromAddress(uint32_t address, bool usb) {
    if (address & kPhysicalAddressBit) return address & ~kPhysicalAddressBit;
    return usb ? address + kUserAreaStart : address;
}

int32_t BaseImpl::read_EEPROM(uint32_t address, uint8_t* buffer, uint32_t length) {
    if (buffer == nullptr) return E_POINTER;
    if (length == 0) return E_INVALIDARG;
    const HRESULT opened = EnsureOpen();
    if (Failed(opened)) return opened;
    const uint32_t physical = PhysicalEepromAddress(address, usbDevice != nullptr);
    const int32_t hr = device->bRdEEPROM(physical, buffer, length);
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: addr = 0x%04x, bufferlen = %u, hr = %d", "read_EEPROM", physical, length, hr);
    return hr;
}

int32_t BaseImpl::write_EEPROM(uint32_t address, const uint8_t* buffer, uint32_t length) {
    if (buffer == nullptr) return E_POINTER;
    if (length == 0) return E_INVALIDARG;
    const HRESULT opened = EnsureOpen();
    if (Failed(opened)) return opened;
    const uint32_t physical = PhysicalEepromAddress(address, usbDevice != nullptr);
    const int32_t hr = device->bWrEEPROM(physical, buffer, length);
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: addr = 0x%04x, bufferlen = %u, hr = %d", "write_EEPROM", physical, length, hr);
    return hr;
}

int32_t BaseImpl::get_EEPROMSize() {
    const int32_t size = device->EepromSize();
    if (size < 0 || !usbDevice) return size;
    return size <= static_cast<int32_t>(kUserAreaStart) ? 0 : size - static_cast<int32_t>(kUserAreaStart);
}

int32_t BaseImpl::read_UART(uint8_t* buffer, uint32_t length) {
    if (buffer == nullptr) return E_POINTER;
    const HRESULT hr = EnsureOpen();
    if (Failed(hr)) return hr;
    return device->bReadUart(buffer, length);
}

int32_t BaseImpl::write_UART(const uint8_t* buffer, uint32_t length) {
    if (buffer == nullptr) return E_POINTER;
    const HRESULT hr = EnsureOpen();
    if (Failed(hr)) return hr;
    return device->bWriteUart(buffer, length);
}

int32_t BaseImpl::read_Pipe(uint32_t pipe, void* buffer, uint32_t length) {
    if (buffer == nullptr) return E_POINTER;
    if (length == 0) return E_INVALIDARG;
    const HRESULT hr = EnsureOpen();
    if (Failed(hr)) return hr;
    return device->bReadPipe(pipe, static_cast<uint8_t*>(buffer), length, &interruptEvent);
}

int32_t BaseImpl::write_Pipe(uint32_t pipe, const void* buffer, uint32_t length) {
    if (buffer == nullptr) return E_POINTER;
    if (length == 0) return E_INVALIDARG;
    const HRESULT hr = EnsureOpen();
    if (Failed(hr)) return hr;
    return device->bWritePipe(pipe, static_cast<const uint8_t*>(buffer), length);
}

int32_t BaseImpl::feed_Pipe(uint32_t pipe) {
    if (model->flag & ModelFlag::kNonCamera) return E_NOTIMPL;
    const HRESULT hr = EnsureOpen();
    if (Failed(hr)) return hr;
    return device->bFeedPipe(pipe);
}

int32_t BaseImpl::get_SerialNumber(char* sn) {
    if (sn == nullptr) return E_POINTER;
    if (params->snLen <= 0) return E_NOTIMPL;
    const size_t n = std::min<size_t>(static_cast<size_t>(params->snLen), sizeof params->sn - 1);
    std::memcpy(sn, params->sn, n);
    sn[n] = 0;
    return S_OK;
}

int32_t BaseImpl::get_ModelName(char* name) {
    if (name == nullptr) return E_POINTER;
    // The caller's buffer holds 64 bytes: a longer display name is cut there.
    std::snprintf(name, kModelNameBytes, "%s", registry::Utf16ToUtf8(model->name).c_str());
    return S_OK;
}

int32_t BaseImpl::get_FwVersion(char* version) {
    if (version == nullptr) return E_POINTER;
    return ReadPtr("fwversion", version, 0);
}

int32_t BaseImpl::get_HwVersion(char* version) {
    if (version == nullptr) return E_POINTER;
    return ReadPtr("hwversion", version, 0);
}

int32_t BaseImpl::get_ProductionDate(char* date) {
    if (date == nullptr) return E_POINTER;
    return ReadPtr("productiondate", date, 0);
}

int32_t BaseImpl::get_FpgaVersion(char* version) {
    if (version == nullptr) return E_POINTER;
    return ReadPtr("fpgaversion", version, 0);
}

int32_t BaseImpl::get_Revision(uint16_t* revision) {
    if (revision == nullptr) return E_POINTER;
    *revision = static_cast<uint16_t>(ReadPtr("revision", nullptr, 0));
    return S_OK;
}

int32_t BaseImpl::export_Cfg(const char* text) {
    if (!settings->tree) return E_NOTIMPL;
    if (text == nullptr) return E_POINTER;
    if (*text == 0) return E_INVALIDARG;
    SaveSettings();
    DeviceEeprom eeprom(*device);
    if (text[0] == '*') return settings->dump_to_eeprom(eeprom, 0xFFFFFFFF);
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        char* end = nullptr;
        const unsigned long address = std::strtoul(text + 2, &end, 16);
        if (end == text + 2 || *end != 0 || address > 0xFFFFFFFEul) return E_INVALIDARG;
        return settings->dump_to_eeprom(eeprom, static_cast<uint32_t>(address));
    }
    return settings->dump_to_file(text);
}

int32_t BaseImpl::ST4PlusGuide(uint32_t direction, uint32_t duration) {
    // Direction 4 stops; a pulse needs a duration; 5 and above would send unrelated requests (0x87 opens).
    if (direction > 4 || (direction < 4 && duration == 0)) return E_INVALIDARG;
    const HRESULT hr = EnsureOpen();
    if (Failed(hr)) return hr;
    if (!(model->flag & ModelFlag::kGuidePort)) return E_NOTIMPL;
    return device->ST4Guide(direction, duration);
}

int32_t BaseImpl::ST4PlusGuideState() {
    if (!(model->flag & ModelFlag::kGuidePort)) return S_FALSE;
    return device->ST4GuideState() == 1 ? S_OK : S_FALSE;
}

int32_t BaseImpl::AAF(int32_t action, int32_t value, void* out) {
    if (!(model->flag & ModelFlag::kFocuser)) return E_NOTIMPL;
    auto* focuser = dynamic_cast<IAAF*>(device);
    if (!focuser) return E_NOTIMPL;
    return focuser->AAF(static_cast<uint32_t>(action), value, static_cast<int32_t*>(out));
}
