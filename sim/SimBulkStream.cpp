// SimBulkStream.cpp - a frame served as bulk packets.
#include "sim/SimBulkStream.h"

#include <algorithm>
#include <cstring>

namespace sim {

void SimBulkStream::load(std::vector<uint8_t> frame, uint32_t cutAt) {
    data_ = std::move(frame);
    pos_ = 0;
    end_ = std::min<uint32_t>(cutAt, static_cast<uint32_t>(data_.size()));
    busy_ = true;
}

void SimBulkStream::drop() {
    // The storage stays for spareBuffer.
    pos_ = end_ = 0;
    busy_ = false;
}

std::vector<uint8_t> SimBulkStream::spareBuffer() {
    if (busy_) return {};
    return std::move(data_);
}

uint32_t SimBulkStream::read(uint8_t* dst, uint32_t length) {
    uint32_t n = 0;
    while (busy_ && n < length) {
        if (pos_ == end_) {
            // Only the zero-length terminator is left (or the frame was empty).
            drop();
            break;
        }
        // Every whole packet that fits goes in one copy; a shorter rest is the short packet that ends the
        // read.
        uint32_t chunk = std::min(end_ - pos_, length - n);
        if (chunk >= packetSize_) chunk -= chunk % packetSize_;
        std::memcpy(dst + n, data_.data() + pos_, chunk);
        n += chunk;
        pos_ += chunk;
        if (chunk < packetSize_) {
            drop();
            break;
        }
    }
    return n;
}

}  // namespace sim
