// The simulated lens on a camera's mount: answers its register commands at once, moves its focus motor
// over a fixed travel, and sends a motor event after each move and a focus statistic with every frame,
// sharpest at one motor position.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/usb/UsbError.h"
#include "sim/SimDevice.h"

namespace sim {
namespace {

constexpr int32_t kSimLensLowerEnd = -120;  // raw count of the lower end stop
constexpr uint16_t kSimLensId = 0x00C8;
constexpr uint32_t kSimLensPixels = 12000;
constexpr size_t kSimLensEventBacklog = 64;  // older focus statistics are dropped past this
constexpr size_t kSimEventLimit = 1024;      // and the oldest event of any kind past this

uint16_t SimLensWord(int32_t value) {
    return static_cast<uint16_t>(static_cast<int16_t>(value));
}

}  // namespace

int32_t SimDevice::lensMotorPosition() const {
    std::lock_guard lock(mutex_);
    return lensRaw_ - kSimLensLowerEnd;
}

void SimDevice::queueEvent(std::vector<uint8_t> record) {
    if (events_.size() >= kSimLensEventBacklog && events_.front()[0] == 4) events_.pop_front();
    if (events_.size() >= kSimEventLimit) events_.pop_front();
    events_.push_back(std::move(record));
    serveEventReads();
}

void SimDevice::serveEventReads() {
    while (!events_.empty() && !eventReads_.empty() && plugged_) {
        PendingRead p = eventReads_.front();
        eventReads_.pop_front();
        const std::vector<uint8_t>& record = events_.front();
        const auto n = static_cast<uint32_t>(std::min<size_t>(record.size(), p.read->length));
        std::memcpy(p.read->buffer, record.data(), n);
        events_.pop_front();
        p.read->complete(n, usb::kOk);
    }
}

void SimDevice::lensCommand(uint16_t address, uint16_t value) {
    registers_[0x3100] = 0x91;  // always ready
    registers_[0x3108] = kSimLensId;
    registers_[0x3109] = 18;
    registers_[0x310A] = 55;
    registers_[0x3110] = 35;
    registers_[0x3113] = 29;
    registers_[0x3114] = 72;
    const int32_t upperEnd = kSimLensLowerEnd + kLensTravel;
    bool moved = false;
    if (address == 0x3014) {
        lensRaw_ = upperEnd;
        moved = true;
    } else if (address == 0x3013) {
        lensRaw_ = kSimLensLowerEnd;
        moved = true;
    } else if (address == 0x3015) {
        lensRaw_ = std::clamp(lensRaw_ + static_cast<int16_t>(value), kSimLensLowerEnd, upperEnd);
        moved = true;
    } else if (address == 0x3003) {
        lensZero_ = lensRaw_;
    }
    registers_[0x3116] = SimLensWord(lensRaw_ - lensZero_);
    if (!moved) return;
    const uint16_t reported = SimLensWord(lensRaw_ - lensZero_);
    const bool atEnd = lensRaw_ == kSimLensLowerEnd || lensRaw_ == upperEnd;
    queueEvent({3, static_cast<uint8_t>(reported >> 8), static_cast<uint8_t>(reported), 0,
                static_cast<uint8_t>(atEnd ? 0x10 : 0), 0});
}

void SimDevice::lensFocusEvent() {
    const double off = (lensRaw_ - kSimLensLowerEnd - kLensSharpAt) / 120.0;
    const double value = 200.0 + 4800.0 * std::exp(-off * off);
    const auto sum = static_cast<uint64_t>(value * kSimLensPixels);
    std::vector<uint8_t> record(17, 0);
    record[0] = 4;
    std::memcpy(record.data() + 1, &sum, 8);
    std::memcpy(record.data() + 9, &kSimLensPixels, 4);
    ++lensCounter_;
    std::memcpy(record.data() + 13, &lensCounter_, 4);
    queueEvent(std::move(record));
}

}  // namespace sim
