// TriggerSync.cpp - arming, satisfying, aborting and waiting on a synchronous software trigger.
#include "driver/api/camera/TriggerSync.h"

#include <chrono>

// Passes one trigger between a waiting caller and the side that reports its frame, through
// syncState_ under syncMutex_. Arm has to come before Wait, which returns at once unless the state
// is above 0.
void ImplTriggerSync::Arm(int32_t state) {
    std::lock_guard<std::mutex> lock(syncMutex_);
    syncState_ = state;
}

bool ImplTriggerSync::Armed() {
    std::lock_guard<std::mutex> lock(syncMutex_);
    return syncState_ > 0;
}

void ImplTriggerSync::Abort() {
    {
        std::lock_guard<std::mutex> lock(syncMutex_);
        syncState_ = -1;
    }
    syncCondition_.notify_all();
}

bool ImplTriggerSync::Satisfy() {
    {
        std::lock_guard<std::mutex> lock(syncMutex_);
        if (syncState_ < 1) return false;
        syncState_ = 0;
    }
    syncCondition_.notify_all();
    return true;
}

HRESULT ImplTriggerSync::Wait(uint32_t waitMs) {
    std::unique_lock<std::mutex> lock(syncMutex_);
    const auto done = [this] { return syncState_ <= 0; };
    if (waitMs == 0xFFFFFFFF) {
        syncCondition_.wait(lock, done);
    } else if (waitMs != 0) {
        syncCondition_.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs),
                                  done);
    }
    // After a timeout the state is still 1 and the answer is S_OK, so Armed is what tells a
    // timeout from a frame.
    return syncState_ < 0 ? kAborted : S_OK;
}
