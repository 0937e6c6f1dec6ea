// Frame-rate figures of the running stream: frames received and frames passed by the rate limit over the
// recent window, for the caller to turn into frames per second.
#include <mutex>

#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"

int32_t BaseImpl::get_FrameRate(uint32_t* frames, uint32_t* time, uint32_t* total) {
    if (frames == nullptr && time == nullptr && total == nullptr) return E_POINTER;
    return get_FrameStats(frames, time, total, nullptr, nullptr);
}

int32_t BaseImpl::get_FrameStats(uint32_t* frames, uint32_t* time, uint32_t* total, uint32_t* passed,
                                 uint32_t* totalPassed) {
    CFrameRate::Stats stats{};
    {
        std::lock_guard<std::mutex> guard(FrontBufferImpl::lock);
        stats = RateStats(MonotonicMs());
    }
    if (frames != nullptr) *frames = stats.frames;
    if (time != nullptr) *time = stats.time;
    if (total != nullptr) *total = stats.total;
    if (passed != nullptr) *passed = stats.passed;
    if (totalPassed != nullptr) *totalPassed = stats.totalPassed;
    return S_OK;
}
