// SimBulkStream.cpp - a frame served as bulk packets.
#include "sim/SimBulkStream.h"

#include <algorithm>
#include <cstring>

namespace sim {

void SimBulkStream::start(const uint8_t* bytes, uint32_t size, uint32_t cutAt) {
    bytes_ = bytes;
    pos_ = 0;
    end_ = std::min(cutAt, size);
    busy_ = true;
}

void SimBulkStream::load(std::vector<uint8_t> frame, uint32_t cutAt) {
    data_ = std::move(frame);
    lent_ = false;
    start(data_.data(), static_cast<uint32_t>(data_.size()), cutAt);
}

void SimBulkStream::lend(const uint8_t* transfer, uint32_t size, uint32_t cutAt) {
    lent_ = true;
    start(transfer, size, cutAt);
}

bool SimBulkStream::continues(const uint8_t* transfer, uint32_t offset) const {
    if (!busy_ || !lent_ || pos_ == end_) return true;
    return transfer == bytes_ && offset == pos_;
}

void SimBulkStream::keepRest() {
    if (!busy_ || !lent_) return;
    lent_ = false;
    // Only the closing empty packet is left: it needs no bytes.
    if (pos_ == end_) return;
    // The bytes keep their positions, so the rest is read as if the frame had been the stream's own.
    data_.resize(end_);
    std::memcpy(data_.data() + pos_, bytes_ + pos_, end_ - pos_);
    bytes_ = data_.data();
}

void SimBulkStream::drop() {
    // The storage stays for spareBuffer.
    pos_ = end_ = 0;
    busy_ = false;
    lent_ = false;
    bytes_ = nullptr;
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
        // read. A read into the very place of a lent frame's bytes finds them there.
        uint32_t chunk = std::min(end_ - pos_, length - n);
        if (chunk >= packetSize_) chunk -= chunk % packetSize_;
        if (dst + n != bytes_ + pos_) std::memmove(dst + n, bytes_ + pos_, chunk);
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
