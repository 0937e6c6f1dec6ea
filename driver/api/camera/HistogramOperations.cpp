// Histogram requests: the display histogram of the next frame, and the paced full-depth histogram.
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"
#include "driver/device/PlBase.h"

namespace {

// Registers the caller's histogram callbacks, both in the stored parameters and in the running
// pipeline. GetHistogram needs a started camera with a pipeline and arms a single request, whose
// result returns through ForwardDisplayHistogram.
constexpr uint32_t kHistogramOneShot = 1;

}  // namespace

// The pipeline hands four separate tables; the caller's callback takes them as one array.
static void ForwardDisplayHistogram(const float* h0, const float* h1, const float* h2, const float* h3,
                                    void* context) {
    auto* camera = static_cast<BaseImpl*>(context);
    // This array lives on the stack, so the caller may use it only during the callback.
    const float* tables[4] = {h0, h1, h2, h3};
    if (camera->histogramCallback) camera->histogramCallback(tables, camera->histogramContext);
}

int32_t BaseImpl::GetHistogram(ZenvoycamHistogramCallback callback, void* context) {
    if (!started) return E_UNEXPECTED;
    if (!params->HasPipeline()) return E_UNEXPECTED;
    histogramCallback = callback;
    histogramContext = context;
    params->histogramCallback = ForwardDisplayHistogram;
    params->histogramContext = this;
    params->histogramMode = kHistogramOneShot;
    params->WithPipeline([this](auto& p) {
        p.histCallback = ForwardDisplayHistogram;
        p.histContext = this;
        // The callback and its context are set before this bit, and the OR keeps other requests
        // that are already pending.
        p.histRequest |= kHistogramOneShot;
    });
    return S_OK;
}

int32_t BaseImpl::GetHistogramV2(ZenvoycamHistogramCallbackV2 callback, void* context) {
    params->histogramV2Callback = callback;
    params->histogramV2Context = context;
    // Without a pipeline the callback is only stored, and the call still succeeds.
    if (!params->HasPipeline()) return S_OK;
    params->WithPipeline([callback, context](auto& p) {
        p.hist2Callback = callback;
        p.hist2Context = context;
        if (context && p.hist2Limiter) p.hist2Limiter->Clear();
    });
    return S_OK;
}
