// The vendor requests a simulated device answers; anything else stalls (kErrDeviceFailure).
#include <algorithm>
#include <cstring>

#include "platform/usb/FocusMotorRequests.h"
#include "platform/usb/IoLineRequests.h"
#include "platform/usb/RegisterGuard.h"
#include "platform/usb/UsbError.h"
#include "sim/SimDevice.h"
#include "sim/SimRegisters.h"

namespace sim {
namespace {

constexpr uint32_t kMemoryBytes = 4u << 20;

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

uint32_t SimDevice::controlIn(const usb::UsbSetup& s, uint8_t* data, uint32_t* transferred) {
    auto answer = [&](std::initializer_list<uint8_t> bytes) {
        uint32_t n = std::min<uint32_t>(s.length, static_cast<uint32_t>(bytes.size()));
        std::copy_n(bytes.begin(), n, data);
        if (transferred) *transferred = n;
        return usb::kOk;
    };
    switch (s.request) {
        case 0x0A:
            return readRegisterRequest(s, data, transferred);
        case 0x0B:  // the older command set sends register writes as IN requests
        case 0x2A:
            if (controlOut(s, nullptr) != usb::kOk) return usb::kErrDeviceFailure;
            return answer({0});
        case 0x0C: {
            // The unguarded read at 0xFFFF answers the chip id.
            uint16_t v = s.index == 0xFFFF ? identity_.chipId : regLocked(s.index);
            if (s.index == 1 && wheelMoving_) {
                registers_[1] = wheelArrival_;
                wheelMoving_ = false;
            }
            return answer({static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 8, 0});
        }
        case 0x17:
            return answer({0, 0});
        case 0x1E:
            return copyText(identity_.firmware, data, s.length, transferred);
        case 0x1F:
            return copyText(identity_.hardware, data, s.length, transferred);
        case 0x20: {
            uint32_t rc = memoryAccess(true, (uint32_t{s.index} << 16) | s.value, data, s.length);
            if (rc == usb::kOk && transferred) *transferred = s.length;
            return rc;
        }
        case 0x2B:
            return answer({kEepromBytes >> 8, kEepromBytes & 0xFF});
        case 0x32:  // firmware update: read back, erase, busy
        case 0x33:
        case 0x34:
            return flashIn(s, data, transferred);
        case 0x81:
            return answer({0});
        case 0x95: {
            const auto type = usb::RegisterGuard::unguardRead(guard_, s.value, s.index);
            if (!type) return usb::kErrDeviceFailure;
            const auto on = hwEvents_.find(*type);
            return answer({static_cast<uint8_t>(on != hwEvents_.end() && on->second != 0)});
        }
        case 0x93:
            return answer(
                {static_cast<uint8_t>(regLocked(0x9300) >> 8), static_cast<uint8_t>(regLocked(0x9300))});
        case 0xEB: {
            uint32_t n = std::min<uint32_t>(s.length, static_cast<uint32_t>(uart_.size()));
            std::copy_n(uart_.begin(), n, data);
            uart_.erase(uart_.begin(), uart_.begin() + n);
            if (transferred) *transferred = n;
            return usb::kOk;
        }
        case usb::kRequestIoRead:
            return ioLineIn(s, data, transferred);
        case usb::kRequestFocusRead:
            return focusMotorIn(s, data, transferred);
        case 0xEF: {
            uint32_t rc = eepromAccess(true, s.value, data, s.length);
            if (rc == usb::kOk && transferred) *transferred = s.length;
            return rc;
        }
        default:
            return usb::kErrDeviceFailure;
    }
}

uint32_t SimDevice::controlOut(const usb::UsbSetup& s, const uint8_t* data) {
    if (bootMode_ || (s.request == 0x83 && s.value == 0 && s.index == 0)) return bootRequest(s, data);
    switch (s.request) {
        case 0x0B: {
            auto w = usb::RegisterGuard::unguardWrite(guard_, s.value, s.index);
            applyRegister(w.reg, w.value);
            return usb::kOk;
        }
        case 0xDA:
            return writeRegisterList(data, s.length);
        case 0x0D:
            return focuserCommand(s);
        case 0x94: {
            const auto w = usb::RegisterGuard::unguardWrite(guard_, s.value, s.index);
            hwEvents_[w.reg] = static_cast<uint8_t>(w.value);
            return usb::kOk;
        }
        case 0x22:
            return writeHardwareList(data, s.length);
        case 0x21:
            return memoryAccess(false, (uint32_t{s.index} << 16) | s.value, const_cast<uint8_t*>(data),
                                s.length);
        case 0xEE:
            return eepromAccess(false, s.value, const_cast<uint8_t*>(data), s.length);
        case 0x2A:  // drop the frame in flight
        case 0x30:
            stream_.drop();
            return usb::kOk;
        case 0x87:  // open of the newer command set
            paused_ = false;
            return usb::kOk;
        case 0x88:  // close; the I/O lines fall back to their power-on state
            registers_[kRegRun] = 0;
            ioValues_.clear();
            framesLeft_ = 0;
            stream_.drop();
            ahead_.halt();
            return usb::kOk;
        case 0x89:
            paused_ = s.value != 0;
            return usb::kOk;
        case 0x8A:  // stream start and stop of the newer command set; the run register drives the frames
        case 0x8B:
            return usb::kOk;
        case 0x92:
            registers_[0x9300] = s.value;
            return usb::kOk;
        case 0xD9:  // image-processor tables, and the page data of the camera's flash
            return flashPageData(s, data);
        case 0x31:  // firmware update: block write, bank select, reboot
        case 0x35:
        case 0xFE:
            return flashOut(s, data);
        case usb::kRequestIoWrite:
            return ioLineOut(s, data);
        case usb::kRequestFocusWrite:
            return focusMotorOut(s, data);
        case 0xEC:
            if (data)
                uart_.insert(uart_.end(), data, data + std::min<size_t>(s.length, kUartBytes - uart_.size()));
            return usb::kOk;
        case 0x36:  // wakes a read waiting on the event pipe
            if (identity_.lens) queueEvent({255});
            return usb::kOk;
        case 0x01:  // legacy init and fini of the older command set
        case 0x17:
        case 0x23:  // host OS version
        case 0x26:
        case 0x82:  // ST4 guide pulses, and 0x86 the stop
        case 0x83:
        case 0x84:
        case 0x85:
        case 0x86:
        case 0xED:
            return usb::kOk;
        default:
            return usb::kErrDeviceFailure;
    }
}

uint32_t SimDevice::readRegisterRequest(const usb::UsbSetup& s, uint8_t* data, uint32_t* transferred) {
    auto reg = usb::RegisterGuard::unguardRead(guard_, s.value, s.index);
    if (!reg || s.length < 2) return usb::kErrDeviceFailure;
    uint16_t v = regLocked(*reg);
    if (sensorModel_) v = sensorModel_->read(*reg, v);
    data[0] = static_cast<uint8_t>(v >> 8);
    data[1] = static_cast<uint8_t>(v);
    if (transferred) *transferred = 2;
    return usb::kOk;
}

uint32_t SimDevice::writeRegisterList(const uint8_t* data, uint32_t length) {
    if (length % 4) return usb::kErrDeviceFailure;
    for (uint32_t i = 0; i < length; i += 4)
        applyRegister(le16(data + i), le16(data + i + 2));
    return usb::kOk;
}

uint32_t SimDevice::writeHardwareList(const uint8_t* data, uint32_t length) {
    if (length % 6 || length > 4092) return usb::kErrDeviceFailure;
    for (uint32_t i = 0; i < length; i += 6) {
        uint16_t target = le16(data + i);
        uint16_t reg = le16(data + i + 2);
        uint16_t value = le16(data + i + 4);
        if (target == kTargetFpga) {
            applyRegister(reg, value);
        } else if (target == kTargetSensor) {
            sensor_[reg] = value;
            if (sensorModel_) sensorModel_->sensorWrite(reg, value);
        } else {
            return usb::kErrDeviceFailure;
        }
    }
    return usb::kOk;
}

uint32_t SimDevice::eepromAccess(bool in, uint32_t address, uint8_t* data, uint32_t length) {
    // Summed wide: an address near the top would otherwise wrap past the check.
    if (uint64_t{address} + length > eeprom_.size()) return usb::kErrDeviceFailure;
    if (in) {
        std::copy_n(eeprom_.begin() + address, length, data);
    } else {
        std::copy_n(data, length, eeprom_.begin() + address);
    }
    return usb::kOk;
}

uint32_t SimDevice::memoryAccess(bool in, uint32_t address, uint8_t* data, uint32_t length) {
    if (uint64_t{address} + length > kMemoryBytes) return usb::kErrDeviceFailure;
    if (memory_.size() < address + length) memory_.resize(address + length, 0);
    if (in) {
        std::copy_n(memory_.begin() + address, length, data);
    } else {
        std::copy_n(data, length, memory_.begin() + address);
    }
    return usb::kOk;
}

uint32_t SimDevice::copyText(const char* text, uint8_t* data, uint32_t length, uint32_t* transferred) {
    uint32_t n = std::min<uint32_t>(length, static_cast<uint32_t>(std::strlen(text)));
    std::memcpy(data, text, n);
    if (transferred) *transferred = n;
    return usb::kOk;
}

}  // namespace sim
