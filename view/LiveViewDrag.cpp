// LiveViewDrag.cpp - builds and checks the drag payload that names a live view of this process.
#include "view/LiveViewDrag.h"

#include <cstring>
#include <random>

namespace {

// Packs a view id and a still flag behind a random per-process token into 20 bytes, and unpacks
// them when that token matches. Both directions share one fixed layout in native byte order, token
// at 0, id at 8 and flag at 16, so a change to one function has to be mirrored in the other.
constexpr size_t kLiveDragPayloadSize = 20;

uint64_t LiveDragProcessToken() {
    static const uint64_t token = [] {
        std::random_device source;
        uint64_t value = 0;
        // One call to the source fills 32 bits, so two make the 64-bit value; a zero is drawn
        // again.
        while (value == 0)
            value = (uint64_t(source()) << 32) ^ uint64_t(source());
        return value;
    }();
    return token;
}

}  // namespace

std::vector<uint8_t> MakeLiveViewDragPayload(uint64_t viewId, bool still) {
    std::vector<uint8_t> payload(kLiveDragPayloadSize);
    const uint64_t token = LiveDragProcessToken();
    const int32_t flag = still ? 1 : 0;
    std::memcpy(payload.data(), &token, 8);
    std::memcpy(payload.data() + 8, &viewId, 8);
    std::memcpy(payload.data() + 16, &flag, 4);
    return payload;
}

bool ReadLiveViewDragPayload(const uint8_t* data, size_t length, uint64_t* viewId, bool* still) {
    if (!data || length != kLiveDragPayloadSize) return false;
    uint64_t token = 0;
    std::memcpy(&token, data, 8);
    // The outputs are written after this test, so a refused payload leaves the caller's variables
    // as they were.
    if (token != LiveDragProcessToken()) return false;
    int32_t flag = 0;
    std::memcpy(viewId, data + 8, 8);
    std::memcpy(&flag, data + 16, 4);
    *still = flag != 0;
    return true;
}
