// TriggerSync.h - the waiter of a synchronous software trigger for the next live frame.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "driver/core/HResult.h"

// The waiter of a synchronous software trigger: 1 armed (waiting for the next live frame), 0 idle or
// satisfied, -1 aborted by a stop or by a trigger of count 0.
class ImplTriggerSync {
  public:
    static constexpr HRESULT kAborted = static_cast<HRESULT>(0x800704C7);

    void Arm(int32_t state);
    void Abort();
    // Takes a waiting arm: true when one was armed (the frame then satisfies it).
    bool Satisfy();
    // waitMs 0xFFFFFFFF without limit, 0 not at all; kAborted when aborted, else S_OK.
    HRESULT Wait(uint32_t waitMs);
    // True while a caller is armed and waits for its frame.
    bool Armed();

  private:
    std::mutex syncMutex_;
    std::condition_variable syncCondition_;
    int32_t syncState_ = 0;
};
