// FramehubEngine - the family property calls reach the engine device behind a live handle.
#include "platform/framehub/FramehubEngine.h"

#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/FramehubCalibration.h"
#include "platform/framehub/LiveSession.h"

namespace {

// Both codes have the top bit set, so as int32_t they are negative and a test such as `>= 0` takes
// them as failures.
constexpr int32_t kFamilyCallNotImpl = static_cast<int32_t>(0x80004001);
constexpr int32_t kFamilyCallInvalidArg = static_cast<int32_t>(0x80070057);
// The top byte that marks a write of the flat field's frame count.
constexpr uint32_t kSamFrameCountMark = 0xFF000000u;

// Gives null for a null handle, a kind other than 3, a handle without an engine device and a
// device of another family alike. The callers turn each of these into the same E_NOTIMPL, so a
// caller cannot tell them apart.
EngineDevice* FamilyDevice(FramehubHandle handle, int family) {
    if (!handle || handle->Kind() != 3) return nullptr;
    EngineDevice* device = handle->Engine();
    return device && device->Family() == family ? device : nullptr;
}

int32_t FamilyGet(FramehubHandle handle, int family, int32_t property, int32_t* value) {
    EngineDevice* device = FamilyDevice(handle, family);
    return device ? device->Get(property, value) : kFamilyCallNotImpl;
}

int32_t FamilyPut(FramehubHandle handle, int family, int32_t property, int32_t value) {
    EngineDevice* device = FamilyDevice(handle, family);
    return device ? device->Put(property, value) : kFamilyCallNotImpl;
}

int32_t FamilyRange(FramehubHandle handle, int family, int32_t property, int32_t* minimum, int32_t* maximum,
                    int32_t* defaultValue) {
    EngineDevice* device = FamilyDevice(handle, family);
    return device ? device->Range(property, minimum, maximum, defaultValue) : kFamilyCallNotImpl;
}

// The engine's own device behind a live handle, of any family.
EngineDevice* OwnDevice(FramehubHandle handle) {
    // The family is left out of the test on purpose of its users: region, mirrors, negative and
    // grey work the same way on each family.
    return handle && handle->Kind() == 3 ? handle->Engine() : nullptr;
}

}  // namespace

int32_t framehub_get_fbs(FramehubHandle handle, int32_t property, int32_t* value) {
    return FamilyGet(handle, kEngineFbs, property, value);
}

int32_t framehub_put_fbs(FramehubHandle handle, int32_t property, int32_t value) {
    return FamilyPut(handle, kEngineFbs, property, value);
}

int32_t framehub_get_his(FramehubHandle handle, int32_t property, int32_t* value) {
    return FamilyGet(handle, kEngineHis, property, value);
}

int32_t framehub_put_his(FramehubHandle handle, int32_t property, int32_t value) {
    return FamilyPut(handle, kEngineHis, property, value);
}

int32_t framehub_range_his(FramehubHandle handle, int32_t property, int32_t* minimum, int32_t* maximum,
                           int32_t* defaultValue) {
    return FamilyRange(handle, kEngineHis, property, minimum, maximum, defaultValue);
}

int32_t framehub_get_sam(FramehubHandle handle, int32_t property, int32_t* value) {
    // The flat field's status lives in the session's field correction, not in the device. The
    // device test comes first so that a wrong handle falls through to FamilyGet and gets E_NOTIMPL
    // before Correction() is touched.
    if (property == kSamFlatStatus && FamilyDevice(handle, kEngineSam)) {
        if (!value) return kFamilyCallInvalidArg;
        *value = handle->Correction().Flat().Status();
        return 0;
    }
    return FamilyGet(handle, kEngineSam, property, value);
}

int32_t framehub_hist_sam(FramehubHandle handle, FramehubHistogramCallback callback, void* context) {
    if (!FamilyDevice(handle, kEngineSam)) return kFamilyCallNotImpl;
    // Removing the callback drops the context with it, so no pointer of the former receiver stays
    // stored.
    handle->SetHistogramCallback(callback, callback ? context : nullptr);
    return 0;
}

int32_t framehub_put_sam(FramehubHandle handle, int32_t property, int32_t value) {
    // Only the two flat field properties are handled below. A wrong handle also leaves here, and
    // FamilyPut answers it with E_NOTIMPL, so the code after this line can rely on a non-null
    // handle with a sam device.
    if (!FamilyDevice(handle, kEngineSam) || (property != kSamFlatStatus && property != kSamFlatOnce))
        return FamilyPut(handle, kEngineSam, property, value);
    FieldCorrection& correction = handle->Correction();
    const auto word = static_cast<uint32_t>(value);
    if (property == kSamFlatOnce) {
        if (value != 1) return kFamilyCallInvalidArg;
        // The run uses the frame count stored at this moment, so a new count has to be written
        // before the run is started. A refused start is reported as E_INVALIDARG.
        return correction.Flat().Start(correction.FlatFrames()) ? 0 : kFamilyCallInvalidArg;
    }
    // One property takes two kinds of write. A top byte of 0xFF means a frame count in the low
    // byte: 0xFF00000A stores 10 frames, while 0xFF000000 holds a count of 0 and is refused. Any
    // other value is the on/off switch, so this test must come before the check for 0 and 1.
    if ((word & kSamFrameCountMark) == kSamFrameCountMark) {
        const int frames = static_cast<int>(word & 0xFF);
        if (frames < 1) return kFamilyCallInvalidArg;
        correction.SetFlatFrames(frames);
        return 0;
    }
    if (value != 0 && value != 1) return kFamilyCallInvalidArg;
    return correction.Flat().Enable(value == 1) ? 0 : kFamilyCallInvalidArg;
}

int32_t framehub_range_sam(FramehubHandle handle, int32_t property, int32_t* minimum, int32_t* maximum,
                           int32_t* defaultValue) {
    return FamilyRange(handle, kEngineSam, property, minimum, maximum, defaultValue);
}

int32_t framehub_put_roi(FramehubHandle handle, int32_t x, int32_t y, int32_t width, int32_t height) {
    EngineDevice* device = OwnDevice(handle);
    return device ? device->PutRoi(x, y, width, height) : kFamilyCallNotImpl;
}

int32_t framehub_get_roi(FramehubHandle handle, int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
    EngineDevice* device = OwnDevice(handle);
    if (!device) return kFamilyCallNotImpl;
    // GetRoi gives no result of its own, so having a device is enough for success.
    device->GetRoi(x, y, width, height);
    return 0;
}

uint32_t framehub_get_flip(FramehubHandle handle) {
    EngineDevice* device = OwnDevice(handle);
    // A result of 0 means either no mirror or no engine device.
    return device ? device->Flip() : 0;
}

int32_t framehub_put_flip(FramehubHandle handle, uint32_t bits, uint32_t mask) {
    EngineDevice* device = OwnDevice(handle);
    if (!device) return kFamilyCallNotImpl;
    device->PutFlip(bits, mask);
    return 0;
}

int32_t framehub_get_negative(FramehubHandle handle) {
    // The sources are asked in a fixed order: the engine's own device, then a video-class device,
    // then a network camera.
    if (EngineDevice* device = OwnDevice(handle)) return device->Negative() ? 1 : 0;
    if (!handle) return 0;
    if (handle->Kind() == 3 && handle->Uvc()) return handle->UvcNegative() ? 1 : 0;
    int32_t value = 0;
    // A failed read from the network camera counts as not negative, since the call has no way to
    // report an error.
    return handle->Kind() == 2 && handle->Network().GetNegative(&value) >= 0 && value != 0 ? 1 : 0;
}

int32_t framehub_put_negative(FramehubHandle handle, int32_t on) {
    if (EngineDevice* device = OwnDevice(handle)) {
        // Here any nonzero value means on, whereas framehub_put_chrome accepts only 0 and 1.
        device->PutNegative(on != 0);
        return 0;
    }
    if (handle && handle->Kind() == 3 && handle->Uvc()) {
        handle->SetUvcNegative(on != 0);
        return 0;
    }
    if (handle && handle->Kind() == 2) return handle->Network().PutNegative(on != 0 ? 1 : 0);
    return kFamilyCallNotImpl;
}

int32_t framehub_get_chrome(FramehubHandle handle) {
    if (EngineDevice* device = OwnDevice(handle)) return device->Grey() ? 1 : 0;
    return handle && handle->Kind() == 3 && handle->Uvc() && handle->UvcGrey() ? 1 : 0;
}

int32_t framehub_put_chrome(FramehubHandle handle, int32_t grey) {
    EngineDevice* device = OwnDevice(handle);
    const bool uvc = !device && handle && handle->Kind() == 3 && handle->Uvc();
    // A handle that cannot show grey is answered before the value is checked, so it gives
    // E_NOTIMPL even for a bad value.
    if (!device && !uvc) return kFamilyCallNotImpl;
    if (grey != 0 && grey != 1) return kFamilyCallInvalidArg;
    if (device)
        device->PutGrey(grey == 1);
    else
        handle->SetUvcGrey(grey == 1);
    return 0;
}
