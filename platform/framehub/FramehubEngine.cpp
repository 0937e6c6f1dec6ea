// FramehubEngine - the family property calls reach the engine device behind a live handle.
#include "platform/framehub/FramehubEngine.h"

#include "platform/framehub/EngineDevices.h"
#include "platform/framehub/LiveSession.h"

namespace {

constexpr int32_t kFamilyCallNotImpl = static_cast<int32_t>(0x80004001);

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
    return FamilyGet(handle, kEngineSam, property, value);
}

int32_t framehub_put_sam(FramehubHandle handle, int32_t property, int32_t value) {
    return FamilyPut(handle, kEngineSam, property, value);
}

int32_t framehub_range_sam(FramehubHandle handle, int32_t property, int32_t* minimum, int32_t* maximum,
                           int32_t* defaultValue) {
    return FamilyRange(handle, kEngineSam, property, minimum, maximum, defaultValue);
}
