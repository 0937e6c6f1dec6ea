// The simulated focuser's and filter wheel's commands (request 0x0D): a focuser move ends at once at its
// target; a wheel move reports "moving" to the first position read after it.
#include <algorithm>

#include "platform/usb/RegisterGuard.h"
#include "platform/usb/UsbError.h"
#include "sim/SimDevice.h"

namespace sim {
namespace {

constexpr uint16_t kFocuserPositionReg = 1;
constexpr uint16_t kFocuserStart = 0x0002;
constexpr uint16_t kFocuserSteps = 0x0003;
constexpr uint16_t kFocuserDirection = 0x0004;
constexpr uint16_t kFocuserMaximum = 0x0008;
constexpr uint16_t kFocuserReverse = 0x0010;
constexpr uint16_t kFocuserSetPosition = 0xFF00;
constexpr uint16_t kWheelProduct = 0xBF10;
constexpr uint16_t kWheelReset = 0x0001;
constexpr uint16_t kWheelMove = 0x0002;

}  // namespace

uint32_t SimDevice::focuserCommand(const usb::UsbSetup& s) {
    const auto w = usb::RegisterGuard::unguardWrite(guard_, s.value, s.index);
    if (identity_.productId == kWheelProduct) return wheelCommand(w.reg, w.value);
    focuser_[w.reg] = w.value;
    if (w.reg == kFocuserSetPosition) registers_[kFocuserPositionReg] = w.value;
    if (w.reg == kFocuserStart && w.value == 1) {
        // The device applies its own direction inversion on top of the requested direction.
        const bool down = (focuser_[kFocuserDirection] ^ focuser_[kFocuserReverse]) & 1;
        const int32_t from = registers_[kFocuserPositionReg];
        const int32_t steps = focuser_[kFocuserSteps];
        const int32_t top = focuser_.count(kFocuserMaximum) ? focuser_[kFocuserMaximum] : 65535;
        registers_[kFocuserPositionReg] =
            static_cast<uint16_t>(std::clamp(down ? from - steps : from + steps, 0, top));
    }
    return usb::kOk;
}

uint32_t SimDevice::wheelCommand(uint16_t index, uint16_t value) {
    if (index == kWheelMove && wheelMoveError_) return wheelMoveError_;
    focuser_[index] = value;
    if (index == kWheelReset || index == kWheelMove) {
        registers_[kFocuserPositionReg] = 0xFFFF;
        wheelArrival_ = static_cast<uint16_t>((index == kWheelMove ? value & 0xFF : 0) << 8);
        wheelMoving_ = true;
    }
    return usb::kOk;
}

}  // namespace sim
