// BaseImpl.cpp - the camera object behind a handle: interface queries, set-up and tear-down.
#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/OpenCameras.h"

#include <algorithm>
#include <cstring>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/PlBase.h"

namespace {

// Sets up and tears down the camera object, hands out its interface pointers and passes
// application callbacks on to the frame delivery or the parameter layer. The constructor enters
// the object in the open-camera list and the destructor takes it out first. References are not
// counted, so its lifetime does not depend on AddRef and Release.
constexpr HRESULT kNoInterface = static_cast<HRESULT>(0x80004002);
// The network transport families, whose own callback thread is on by default.
constexpr uint64_t kNetworkFamilies = ModelFlag::kOtherKindsA;

// `iid` must point to at least `id.size()` readable bytes.
bool Same(const uint8_t* iid, const InterfaceId& id) {
    return std::memcmp(iid, id.data(), id.size()) == 0;
}

}  // namespace

// `model` is dereferenced here and must not be null.
BaseImpl::BaseImpl(const ModelInfo* model, CfgStore* settings)
    : model(model), settings(settings), callbackThreadEnabled((model->flag & kNetworkFamilies) != 0) {
    SetPoolModel(model);
    open_cameras::Add(this);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "BaseImpl");
}

BaseImpl::~BaseImpl() {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "~BaseImpl");
    open_cameras::Remove(this);
    // Callbacks queued by callers run on the relay, so it finishes before the settings and front
    // buffers they might use are gone.
    relay.Finish();
    if (settingsOwned) delete settings;
    fini_frontbuffer();
}

// `out` is cleared before the id is examined, so a refused query leaves null there.
int32_t BaseImpl::QueryInterface(const uint8_t* iid, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid == nullptr) return kNoInterface;
    // Each interface is a separate base at its own address; the cast to the exact type before the
    // void pointer is what makes the result usable.
    if (Same(iid, Iid::StillImage)) {
        *out = static_cast<IStillImage*>(this);
    } else if (Same(iid, Iid::Cam) || Same(iid, Iid::Unknown)) {
        *out = static_cast<ICam*>(this);
    } else if (Same(iid, Iid::SerialNumber)) {
        *out = static_cast<ISerialNumber*>(this);
    } else if (Same(iid, Iid::Internal)) {
        *out = static_cast<IInternal*>(this);
    } else if (Same(iid, Iid::Preset)) {
        *out = static_cast<IPreset*>(this);
    } else if (Same(iid, Iid::Update)) {
        *out = static_cast<IUpdate*>(this);
    } else if (Same(iid, Iid::Version)) {
        *out = static_cast<IVersion*>(this);
    } else if (Same(iid, Iid::ST4)) {
        *out = static_cast<IST4*>(this);
    } else {
        return kNoInterface;
    }
    return S_OK;
}

// A constant, not a count: a caller must not read it as the number of holders.
uint32_t BaseImpl::AddRef() {
    return 2;
}

uint32_t BaseImpl::Release() {
    return 2;
}

// Gives out the model entry itself, not a copy, so the start of ModelInfo has to keep the layout
// of ZenvoycamModelV2.
const ZenvoycamModelV2* BaseImpl::query_Model() {
    return reinterpret_cast<const ZenvoycamModelV2*>(model);
}

// Zero matches any value on that side, and the first match wins. With 4000x3000 at 0 and 2000x1500
// at 1, (0, 1500) gives 1 and (2000, 3000) gives 0xFFFFFFFF, which callers must test before
// indexing.
uint32_t BaseImpl::FindResolution(uint32_t width, uint32_t height) const {
    if (width == 0 && height == 0) return 0xFFFFFFFF;
    const uint32_t count = std::min<uint32_t>(model->previewCount, kModelMaxResolutions);
    for (uint32_t i = 0; i < count; ++i) {
        if ((width == 0 || model->res[i].width == width) && (height == 0 || model->res[i].height == height))
            return i;
    }
    return 0xFFFFFFFF;
}

void BaseImpl::put_FrameCallback(ZenvoycamFrameCallback callback, void* context) {
    delivery.callbacks.frameCallback = callback;
    delivery.callbacks.frameContext = context;
}

// `params` starts out null, so the parameter layer must be attached before this call.
void BaseImpl::put_Process(ZenvoycamProcessCallback callback, void* context) {
    params->processing.SetProcessCallback(callback, context);
}

// The caller's demosaic replaces the built-in one in the live pipeline and in every later one.
int32_t BaseImpl::put_Demosaic(ZenvoycamDemosaicCallback callback, void* context) {
    params->processing.SetDemosaicCallback(callback, context);
    return S_OK;
}

int32_t BaseImpl::PullImagePtr(void*, int32_t, int32_t) {
    return S_OK;
}

int32_t BaseImpl::PutImagePtr(const void*, int32_t, int32_t) {
    return S_OK;
}
