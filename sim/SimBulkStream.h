// SimBulkStream.h - one frame as a simulated device sends it in bulk-in packets.
#pragma once

#include <cstdint>
#include <vector>

namespace sim {

// The bytes of one frame as the device puts them on its bulk-in endpoint: packets of the link's
// maximum size, a short packet at the end, or a zero-length packet when the frame fills its last
// packet. A host read ends when its buffer is full or a short packet arrives.
class SimBulkStream {
  public:
    explicit SimBulkStream(uint32_t packetSize) : packetSize_(packetSize) {}

    bool busy() const { return busy_; }
    // Starts sending `frame`; with cutAt below its size, the frame ends there in a short packet.
    void load(std::vector<uint8_t> frame, uint32_t cutAt);
    void drop();
    // The storage of the last frame, for the next one (its contents are stale); empty while busy.
    std::vector<uint8_t> spareBuffer();
    uint32_t read(uint8_t* dst, uint32_t length);

  private:
    uint32_t packetSize_;
    std::vector<uint8_t> data_;
    uint32_t pos_ = 0;
    uint32_t end_ = 0;
    bool busy_ = false;
};

}  // namespace sim
