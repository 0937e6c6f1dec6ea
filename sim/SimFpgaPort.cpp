// The FPGA's serial programming port that the camera's USB controller bridges while bank 1 is selected:
// command frames of at most 17 bytes, status polls and responses.
#include <algorithm>
#include <cstring>

#include "platform/usb/VendorRequests.h"
#include "sim/SimDevice.h"

namespace sim {
namespace {

constexpr uint8_t kFpgaBank = 1;
constexpr uint32_t kFpgaMaxFrame = 17;
constexpr uint8_t kFpgaStatusError = 0x99;
constexpr uint8_t kFpgaIdentify = 0x0F;
constexpr uint8_t kFpgaKeyCheck = 0xA8;
constexpr uint8_t kFpgaDesignFrame = 0xEE;
constexpr uint8_t kFpgaIdCode[4] = {0xCF, 0x01, 0x81, 0x0F};  // 0x0F8101CF

}  // namespace

uint32_t SimDevice::fpgaFramesReceived() const {
    std::lock_guard lock(mutex_);
    return fpgaFrames_;
}

void SimDevice::failFpgaStatusAfter(uint32_t frames) {
    std::lock_guard lock(mutex_);
    fpgaFailFrom_ = frames;
}

bool SimDevice::fpgaPortIn(const usb::UsbSetup& s, uint8_t* data, uint32_t* transferred) {
    if (flashBank_ != kFpgaBank || !data || s.length == 0) return false;
    if (s.request == usb::kRequestFlashStatus && (s.index == 1 || s.index == 3)) {
        const bool failing = fpgaFailFrom_ >= 0 && fpgaFrames_ >= fpgaFailFrom_;
        data[0] = failing ? kFpgaStatusError : 0;
        if (transferred) *transferred = 1;
        return true;
    }
    if (s.request != usb::kRequestFlashRead || s.index != 1 || s.length > kFpgaMaxFrame) return false;
    std::fill_n(data, s.length, uint8_t{0});
    if (fpgaOpcode_ == kFpgaIdentify) std::copy_n(kFpgaIdCode, std::min<uint32_t>(4, s.length - 1), data + 1);
    if (fpgaOpcode_ == kFpgaKeyCheck && s.length > 1) data[1] = 1;
    if (transferred) *transferred = s.length;
    return true;
}

bool SimDevice::fpgaPortOut(const usb::UsbSetup& s, const uint8_t* data) {
    if (flashBank_ != kFpgaBank || s.request != usb::kRequestFlashWrite || s.index != 0 || !data ||
        s.length == 0 || s.length > kFpgaMaxFrame)
        return false;
    fpgaOpcode_ = data[0];
    if (fpgaOpcode_ == kFpgaDesignFrame) ++fpgaFrames_;
    return true;
}

}  // namespace sim
