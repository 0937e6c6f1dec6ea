// The process-wide ST4 guiding exports: connect, guide pulse, pulse state.
#include "driver/api/ArgText.h"
#include "driver/api/camera/GuideConnection.h"
#include "driver/core/Log.h"
#include "driver/include/zenvoycam.h"

int32_t DllST4Connect(int32_t connect) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_ST4Connect", "%d", connect);
    return GuideConnect(connect);
}

int32_t DllST4PlusGuide(uint32_t direction, uint32_t duration) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_ST4PlusGuide", "%u, %u", direction, duration);
    return GuidePulse(direction, duration);
}

int32_t DllST4PlusGuideState() {
    return GuidePulseActive();
}
