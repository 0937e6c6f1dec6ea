// BulkRead.h - one asynchronous bulk-in read and what the backend reports of it.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/usb/SyncEvent.h"

namespace usb {

// One asynchronous bulk-in read. The caller owns the record and the buffer until `done` is set;
// the backend stores the result and then sets `event`.
struct BulkRead {
    uint8_t* buffer = nullptr;
    uint32_t length = 0;
    SyncEvent* event = nullptr;
    uint32_t transferred = 0;
    uint32_t error = 0;
    std::atomic<bool> done{false};

    void complete(uint32_t bytes, uint32_t err) {
        transferred = bytes;
        error = err;
        done.store(true);
        if (event) event->set();
    }
};

}  // namespace usb
