#include "platform/orielnam/Orielnam.h"

#include <atomic>

namespace {

constexpr OrielnamResult kHandleError = static_cast<OrielnamResult>(0x80070006u);  // E_HANDLE
std::atomic<uint32_t> privateFlags{0};

}  // namespace

const char* DllPrefix() {
    return "Orielnam";
}

OrielnamHandle Orielnam_Open(const char*) {
    return nullptr;
}

uint32_t Orielnam_PriFlag(uint32_t value, uint32_t mask) {
    uint32_t old = privateFlags.load();
    while (!privateFlags.compare_exchange_weak(old, (value & mask) | (old & ~mask))) {
    }
    return privateFlags.load();
}

OrielnamResult Orielnam_StartPushMode(OrielnamHandle, OrielnamFrameCallback, int32_t, void*) {
    return kHandleError;
}
OrielnamResult Orielnam_Stop(OrielnamHandle) {
    return kHandleError;
}
OrielnamResult Orielnam_Step(OrielnamHandle, int32_t) {
    return kHandleError;
}
OrielnamResult Orielnam_get_Duration(OrielnamHandle, int32_t*) {
    return kHandleError;
}
OrielnamResult Orielnam_get_Pos(OrielnamHandle, int32_t*) {
    return kHandleError;
}
void* Orielnam_get_Device(void*, OrielnamHandle) {
    return nullptr;
}
OrielnamResult Orielnam_get_Chrome(OrielnamHandle, int32_t*) {
    return kHandleError;
}
OrielnamResult Orielnam_put_Chrome(OrielnamHandle, int32_t) {
    return kHandleError;
}
OrielnamResult Orielnam_get_HFlip(OrielnamHandle, int32_t*) {
    return kHandleError;
}
OrielnamResult Orielnam_put_HFlip(OrielnamHandle, int32_t) {
    return kHandleError;
}
OrielnamResult Orielnam_get_VFlip(OrielnamHandle, int32_t*) {
    return kHandleError;
}
OrielnamResult Orielnam_put_VFlip(OrielnamHandle, int32_t) {
    return kHandleError;
}
OrielnamResult Orielnam_get_Negative(OrielnamHandle, int32_t*) {
    return kHandleError;
}
OrielnamResult Orielnam_put_Negative(OrielnamHandle, int32_t) {
    return kHandleError;
}
OrielnamResult Orielnam_get_Para(OrielnamHandle, uint32_t, int32_t*) {
    return kHandleError;
}
OrielnamResult Orielnam_put_Para(OrielnamHandle, uint32_t, int32_t) {
    return kHandleError;
}
OrielnamResult Orielnam_get_Size(OrielnamHandle, int32_t*, int32_t*) {
    return kHandleError;
}
OrielnamResult Orielnam_get_CapSize(OrielnamHandle, int32_t*, int32_t*) {
    return kHandleError;
}
OrielnamResult Orielnam_get_Size_ById(OrielnamHandle, uint32_t, int32_t*, int32_t*) {
    return kHandleError;
}
OrielnamResult Orielnam_get_Codec(OrielnamHandle, int32_t*) {
    return kHandleError;
}
OrielnamResult Orielnam_Capture(OrielnamHandle, void*) {
    return kHandleError;
}
OrielnamResult Orielnam_Dfc(OrielnamHandle, int32_t) {
    return kHandleError;
}
