// Histogram requests: the display histogram of the next frame, and the paced full-depth histogram.
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"
#include "driver/device/PlBase.h"

namespace {

constexpr uint32_t kHistogramOneShot = 1;
constexpr uint32_t kHistogramContinuous = 2;

}  // namespace

// The pipeline hands four separate tables; the caller's callback takes them as one array.
static void ForwardDisplayHistogram(const float* h0, const float* h1, const float* h2, const float* h3,
                                    void* context) {
    auto* camera = static_cast<BaseImpl*>(context);
    const float* tables[4] = {h0, h1, h2, h3};
    // Read once: the program may remove the callback while a frame is counted.
    const ZenvoycamHistogramCallback callback = camera->histogramCallback;
    void* const callbackContext = camera->histogramContext;
    if (callback) callback(tables, callbackContext);
}

int32_t BaseImpl::GetHistogram(ZenvoycamHistogramCallback callback, void* context) {
    // With the histogram option on, every following frame is counted, not only the next one.
    return RequestHistogram(callback, context,
                            histogramOption ? kHistogramContinuous | kHistogramOneShot : kHistogramOneShot);
}

int32_t BaseImpl::put_HistogramCallback(ZenvoycamHistogramCallback callback, void* context, uint32_t kind) {
    return RequestHistogram(callback, context, kind);
}

HRESULT BaseImpl::RequestHistogram(ZenvoycamHistogramCallback callback, void* context, uint32_t kind) {
    if (!started) return E_UNEXPECTED;
    if (!params->HasPipeline()) return E_UNEXPECTED;
    histogramCallback = callback;
    histogramContext = context;
    return params->colour.RequestHistogram(ForwardDisplayHistogram, this, kind);
}

int32_t BaseImpl::GetHistogramV2(ZenvoycamHistogramCallbackV2 callback, void* context) {
    params->colour.SetFullHistogram(callback, context);
    return S_OK;
}
