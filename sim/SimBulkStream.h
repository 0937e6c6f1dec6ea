// SimBulkStream.h - one frame as a simulated device sends it in bulk-in packets.
#pragma once

#include <cstdint>
#include <vector>

namespace sim {

// The bytes of one frame as the device puts them on its bulk-in endpoint: packets of the link's
// maximum size, a short packet at the end, or a zero-length packet when the frame fills its last
// packet. A host read ends when its buffer is full or a short packet arrives. The frame lies in the
// stream's own storage, or in the buffer a host lent for the transfer, where reads of their own places
// find their bytes without a copy.
class SimBulkStream {
  public:
    explicit SimBulkStream(uint32_t packetSize) : packetSize_(packetSize) {}

    bool busy() const { return busy_; }
    // Starts sending `frame`; with cutAt below its size, the frame ends there in a short packet.
    void load(std::vector<uint8_t> frame, uint32_t cutAt);
    // Starts sending the `size` bytes at the start of `transfer`, a buffer the host lent, as `load` does.
    void lend(const uint8_t* transfer, uint32_t size, uint32_t cutAt);
    // True when a read of `transfer` (null: none) at `offset` of it may go on with the frame under way: it
    // reads the transfer the frame was lent, at the frame's position, or only the closing empty packet is
    // left. False for a read of another buffer while a lent frame is under way, whose host gave the frame
    // up without aborting.
    bool continues(const uint8_t* transfer, uint32_t offset) const;
    // True while a frame lent by `transfer` is under way: a read of it finds its bytes in place.
    bool lentBy(const uint8_t* transfer) const { return busy_ && lent_ && transfer == bytes_; }
    // Copies the unread rest of a lent frame into the stream's own storage: the host may take its buffer
    // back once it aborted the pipe, and what is left of the frame still comes as before.
    void keepRest();
    void drop();
    // The storage of the last frame, for the next one (its contents are stale); empty while busy.
    std::vector<uint8_t> spareBuffer();
    uint32_t read(uint8_t* dst, uint32_t length);

  private:
    void start(const uint8_t* bytes, uint32_t size, uint32_t cutAt);

    uint32_t packetSize_;
    std::vector<uint8_t> data_;
    const uint8_t* bytes_ = nullptr;  // the frame: data_ or the host's transfer buffer
    bool lent_ = false;
    uint32_t pos_ = 0;
    uint32_t end_ = 0;
    bool busy_ = false;
};

}  // namespace sim
