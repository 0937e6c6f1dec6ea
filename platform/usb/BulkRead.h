// BulkRead.h - one asynchronous bulk-in read and what the backend reports of it.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/usb/SyncEvent.h"

namespace usb {

// One asynchronous bulk-in read. The caller owns the record and the buffer until `done` is set;
// the backend stores the result and then sets `event`.
//
// A read that is one of several filling one buffer in order (the blocks of a frame) may name that buffer:
// `transfer`, `transferLength` bytes, this read's share starting at `transferOffset`. The caller then lends
// the whole buffer from the transfer's first read until it has read the transfer's last byte or aborted the
// pipe, so a backend that makes the bytes itself may put all of them in place at once and spare each read
// its copy. A read whose bytes the backend left at `transfer + transferOffset`, and not in `buffer`, is
// completed with `inTransfer` set.
struct BulkRead {
    uint8_t* buffer = nullptr;
    uint32_t length = 0;
    uint8_t* transfer = nullptr;
    uint32_t transferLength = 0;
    uint32_t transferOffset = 0;
    SyncEvent* event = nullptr;
    uint32_t transferred = 0;
    uint32_t error = 0;
    bool inTransfer = false;
    std::atomic<bool> done{false};

    void complete(uint32_t bytes, uint32_t err, bool leftInTransfer = false) {
        transferred = bytes;
        error = err;
        inTransfer = leftInTransfer;
        done.store(true);
        if (event) event->set();
    }
};

}  // namespace usb
