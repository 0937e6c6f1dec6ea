// The vendor requests a simulated device answers; anything else stalls (kErrDeviceFailure).
#include <algorithm>
#include <cstring>

#include "platform/usb/FocusMotorRequests.h"
#include "platform/usb/IoLineRequests.h"
#include "platform/usb/RegisterGuard.h"
#include "platform/usb/UsbError.h"
#include "platform/usb/VendorRequests.h"
#include "sim/SimDevice.h"
#include "sim/SimRegisters.h"

namespace sim {
namespace {

// 4 MiB, or 4194304 bytes: the limit memoryAccess checks before it grows memory_, so no request
// can make the buffer larger than this.
constexpr uint32_t kMemoryBytes = 4u << 20;

// Low byte first, so the bytes 34 12 give 0x1234. The register lists arrive in this order, while
// the register read replies put the high byte first.
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

// Each case either builds a short reply with `answer` or passes the buffer to a helper.
// `transferred` may be null and is tested before it is set here; on failure it keeps whatever the
// caller put in it.
uint32_t SimDevice::controlIn(const usb::UsbSetup& s, uint8_t* data, uint32_t* transferred) {
    auto answer = [&](std::initializer_list<uint8_t> bytes) {
        // The reply is cut to the length the host asked for, so a four-byte reply to a request of
        // length 2 delivers the first two bytes and still succeeds.
        uint32_t n = std::min<uint32_t>(s.length, static_cast<uint32_t>(bytes.size()));
        std::copy_n(bytes.begin(), n, data);
        if (transferred) *transferred = n;
        return usb::kOk;
    };
    switch (s.request) {
        case usb::kRequestRegisterRead:
            return readRegisterRequest(s, data, transferred);
        case usb::kRequestRegisterWrite:  // the older command set sends register writes as IN requests
        case usb::kRequestResetStream:
            // controlOut gets no data because both requests carry all they need in value and
            // index. Any failure becomes a stall, and success is acknowledged with a single zero
            // byte.
            if (controlOut(s, nullptr) != usb::kOk) return usb::kErrDeviceFailure;
            return answer({0});
        case usb::kRequestPlainRead: {
            // The unguarded read at 0xFFFF answers the chip id.
            uint16_t v = s.index == 0xFFFF ? identity_.chipId : regLocked(s.index);
            // The value was taken above, before the wheel arrives, so the read that finds it
            // moving still reports the old register 1. The next one sees wheelArrival_, which lets
            // a polling host observe the movement at least once.
            if (s.index == 1 && wheelMoving_) {
                registers_[1] = wheelArrival_;
                wheelMoving_ = false;
            }
            return answer({static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 8, 0});
        }
        case usb::kRequestLegacyFini:
            return answer({0, 0});
        case usb::kRequestFirmwareVersion:
            return copyText(identity_.firmware, data, s.length, transferred);
        case usb::kRequestHardwareVersion:
            return copyText(identity_.hardware, data, s.length, transferred);
        case usb::kRequestMemoryRead: {
            // The index holds the upper 16 bits of the address and the value the lower ones: index
            // 0x0001 with value 0x0200 addresses 0x10200.
            uint32_t rc = memoryAccess(true, (uint32_t{s.index} << 16) | s.value, data, s.length);
            if (rc == usb::kOk && transferred) *transferred = s.length;
            return rc;
        }
        case usb::kRequestEepromSize:
            return answer({kEepromBytes >> 8, kEepromBytes & 0xFF});
        case usb::kRequestFlashRead:  // firmware update: read back, erase, busy
        case usb::kRequestFlashErase:
        case usb::kRequestFlashStatus:
            return flashIn(s, data, transferred);
        case usb::kRequestGuideState:
            return answer({0});
        case usb::kRequestHwEventRead: {
            const auto type = usb::RegisterGuard::unguardRead(guard_, s.value, s.index);
            if (!type) return usb::kErrDeviceFailure;
            // Looked up with find so that asking about an event type never adds an entry. A type
            // that was never written reads as 0, and any non-zero stored value as 1.
            const auto on = hwEvents_.find(*type);
            return answer({static_cast<uint8_t>(on != hwEvents_.end() && on->second != 0)});
        }
        case usb::kRequestHeartbeatRead:
            return answer(
                {static_cast<uint8_t>(regLocked(0x9300) >> 8), static_cast<uint8_t>(regLocked(0x9300))});
        case usb::kRequestUartRead: {
            // Reading consumes: the oldest bytes go out first and are erased, so what
            // kRequestUartWrite appended comes back in order. An empty queue gives zero bytes and
            // success, not a stall.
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
        case usb::kRequestEepromRead: {
            uint32_t rc = eepromAccess(true, s.value, data, s.length);
            if (rc == usb::kOk && transferred) *transferred = s.length;
            return rc;
        }
        default:
            return usb::kErrDeviceFailure;
    }
}

uint32_t SimDevice::controlOut(const usb::UsbSetup& s, const uint8_t* data) {
    // Tested before the switch because in boot mode every request belongs to bootRequest, even
    // those with a case below. Outside it, only a boot request with value and index both 0 gets
    // there.
    if (bootMode_ || (s.request == usb::kRequestBootEnter && s.value == 0 && s.index == 0))
        return bootRequest(s, data);
    switch (s.request) {
        case usb::kRequestRegisterWrite: {
            auto w = usb::RegisterGuard::unguardWrite(guard_, s.value, s.index);
            applyRegister(w.reg, w.value);
            return usb::kOk;
        }
        case usb::kRequestRegisterList:
            return writeRegisterList(data, s.length);
        case usb::kRequestAccessoryCommand:
            return focuserCommand(s);
        case usb::kRequestHwEventWrite: {
            const auto w = usb::RegisterGuard::unguardWrite(guard_, s.value, s.index);
            hwEvents_[w.reg] = static_cast<uint8_t>(w.value);
            return usb::kOk;
        }
        case usb::kRequestHardwareList:
            return writeHardwareList(data, s.length);
        case usb::kRequestMemoryWrite:
            // The cast is needed because memoryAccess serves both directions through one pointer;
            // with `in` false it only reads from it.
            return memoryAccess(false, (uint32_t{s.index} << 16) | s.value, const_cast<uint8_t*>(data),
                                s.length);
        case usb::kRequestEepromWrite:
            return eepromAccess(false, s.value, const_cast<uint8_t*>(data), s.length);
        case usb::kRequestResetStream:  // drop the frame in flight
            stream_.drop();
            return usb::kOk;
        case usb::kRequestDeviceReset:  // also the end of an update: the firmware written is the one it runs
            stream_.drop();
            firmwareWhole_ = true;
            return usb::kOk;
        case usb::kRequestOpen:  // open of the newer command set
            paused_ = false;
            return usb::kOk;
        // Clearing the run register, the frame count, the stream and ahead_ together leaves
        // nothing of the old session to deliver. paused_ stays as it is, since the next open
        // clears it.
        case usb::kRequestClose:  // close; the I/O lines fall back to their power-on state
            registers_[kRegRun] = 0;
            ioValues_.clear();
            framesLeft_ = 0;
            stream_.drop();
            ahead_.halt();
            return usb::kOk;
        case usb::kRequestPause:
            paused_ = s.value != 0;
            return usb::kOk;
        case usb::kRequestStreamStart:  // stream start and stop of the newer command set; the run register
                                        // drives the frames
        case usb::kRequestStreamStop:
            return usb::kOk;
        case usb::kRequestHeartbeatWrite:
            registers_[0x9300] = s.value;
            return usb::kOk;
        case usb::kRequestTableData:  // image-processor tables, and the page data of the camera's flash
            return flashPageData(s, data);
        case usb::kRequestFlashWrite:  // firmware update: block write, bank select, reboot
        case usb::kRequestFlashBank:
        case usb::kRequestReboot:
            return flashOut(s, data);
        case usb::kRequestIoWrite:
            return ioLineOut(s, data);
        case usb::kRequestFocusWrite:
            return focusMotorOut(s, data);
        case usb::kRequestUartWrite:
            // Only what fits up to kUartBytes is appended. With 10 bytes of room, a write of 16
            // keeps the first 10, and the request still succeeds.
            if (data)
                uart_.insert(uart_.end(), data, data + std::min<size_t>(s.length, kUartBytes - uart_.size()));
            return usb::kOk;
        case usb::kRequestEventWake:  // wakes a read waiting on the event pipe
            if (identity_.lens) queueEvent({255});
            return usb::kOk;
        // Accepted without any effect. They need their own cases because the default would stall
        // them.
        case usb::kRequestLegacyInit:  // legacy init and fini of the older command set
        case usb::kRequestLegacyFini:
        case usb::kRequestHostVersion:
        case usb::kRequestSensorInit:
        case usb::kRequestGuideFirst:  // ST4 guide pulses on the four directions, and the stop
        case usb::kRequestGuideFirst + 1:
        case usb::kRequestGuideFirst + 2:
        case usb::kRequestGuideFirst + 3:
        case usb::kRequestGuideStop:
        case usb::kRequestLed:
            return usb::kOk;
        default:
            return usb::kErrDeviceFailure;
    }
}

uint32_t SimDevice::readRegisterRequest(const usb::UsbSetup& s, uint8_t* data, uint32_t* transferred) {
    auto reg = usb::RegisterGuard::unguardRead(guard_, s.value, s.index);
    if (!reg || s.length < 2) return usb::kErrDeviceFailure;
    uint16_t v = regLocked(*reg);
    // The model sees the stored value and may answer with another, for registers whose content is
    // computed rather than written. Without a model the stored value goes out.
    if (sensorModel_) v = sensorModel_->read(*reg, v);
    data[0] = static_cast<uint8_t>(v >> 8);
    data[1] = static_cast<uint8_t>(v);
    if (transferred) *transferred = 2;
    return usb::kOk;
}

uint32_t SimDevice::writeRegisterList(const uint8_t* data, uint32_t length) {
    // Each entry is a register and its value, two bytes apiece, so 12 bytes make three writes,
    // applied in list order. Checking the length first means a misaligned list changes nothing.
    if (length % 4) return usb::kErrDeviceFailure;
    for (uint32_t i = 0; i < length; i += 4)
        applyRegister(le16(data + i), le16(data + i + 2));
    return usb::kOk;
}

uint32_t SimDevice::writeHardwareList(const uint8_t* data, uint32_t length) {
    // Entries are target, register and value, six bytes in all; 4092 bytes hold 682 of them.
    if (length % 6 || length > 4092) return usb::kErrDeviceFailure;
    for (uint32_t i = 0; i < length; i += 6) {
        uint16_t target = le16(data + i);
        uint16_t reg = le16(data + i + 2);
        uint16_t value = le16(data + i + 4);
        if (target == kTargetFpga) {
            applyRegister(reg, value);
        } else if (target == kTargetSensor) {
            // Sensor registers live apart from the FPGA's, so the same number can exist in both.
            // The model is told after the value is stored.
            sensor_[reg] = value;
            if (sensorModel_) sensorModel_->sensorWrite(reg, value);
        } else {
            // Entries before the unknown target stay applied; nothing is rolled back.
            return usb::kErrDeviceFailure;
        }
    }
    return usb::kOk;
}

uint32_t SimDevice::eepromAccess(bool in, uint32_t address, uint8_t* data, uint32_t length) {
    // Summed wide: an address near the top would otherwise wrap past the check.
    if (uint64_t{address} + length > eeprom_.size()) return usb::kErrDeviceFailure;
    // Lets a test fail a chosen write. With eepromWritesTaken_ 2 and eepromWritesRefused_ 1, two
    // writes succeed, the third fails and the fourth succeeds again. Reads and out-of-range writes
    // return or pass without using up either counter.
    if (!in && eepromWritesRefused_ != 0) {
        if (eepromWritesTaken_ == 0) {
            --eepromWritesRefused_;
            return usb::kErrDeviceFailure;
        }
        --eepromWritesTaken_;
    }
    if (in) {
        std::copy_n(eeprom_.begin() + address, length, data);
    } else {
        std::copy_n(data, length, eeprom_.begin() + address);
    }
    return usb::kOk;
}

uint32_t SimDevice::memoryAccess(bool in, uint32_t address, uint8_t* data, uint32_t length) {
    if (uint64_t{address} + length > kMemoryBytes) return usb::kErrDeviceFailure;
    // Memory grows on first use, for reads too, and new bytes are zero, so an address never
    // written reads as 0. The check above keeps this 32-bit sum from wrapping.
    if (memory_.size() < address + length) memory_.resize(address + length, 0);
    if (in) {
        std::copy_n(memory_.begin() + address, length, data);
    } else {
        std::copy_n(data, length, memory_.begin() + address);
    }
    return usb::kOk;
}

uint32_t SimDevice::copyText(const char* text, uint8_t* data, uint32_t length, uint32_t* transferred) {
    // The terminating zero is not sent; the host learns the text's length from `transferred`. A
    // text longer than the request is cut.
    uint32_t n = std::min<uint32_t>(length, static_cast<uint32_t>(std::strlen(text)));
    std::memcpy(data, text, n);
    if (transferred) *transferred = n;
    return usb::kOk;
}

}  // namespace sim
