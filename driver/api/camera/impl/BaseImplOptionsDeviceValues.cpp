// Option codes without a name of their own: read-only values the device answers (57, 76, 77, 119, 121,
// 129 to 131, 134). Only their gates are fixed; what the values mean is the device's.
#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/DeviceValueOptions.h"
#include "driver/device/Cam.h"

namespace {

// Capability bit 26: the device answers option 121.
constexpr uint64_t kCapsOption121 = 0x4000000;
// What 129 to 131 read where the device has no value.
constexpr int32_t kNoDeviceValue = -1;

}  // namespace

bool BaseImpl::PutDeviceValueOption(uint32_t option, HRESULT& result) {
    switch (option) {
        case kOptionDevice57:
        case kOptionDevice76:
        case kOptionDevice77:
        case kOptionDevice119:
        case kOptionDevice129:
        case kOptionDevice130:
        case kOptionDevice131:
            result = E_NOTIMPL;
            return true;
        case kOptionDevice121:
        case kOptionDevice134:
            result = E_INVALIDARG;
            return true;
        default:
            return false;
    }
}

HRESULT BaseImpl::GetOption121(int32_t* value) {
    if (!(device->GetCaps() & kCapsOption121)) return E_NOTIMPL;
    if (value == nullptr) return E_POINTER;
    return device->GetOption121(value);
}

bool BaseImpl::GetDeviceValueOption(uint32_t option, int32_t* value, HRESULT& result) {
    int32_t answer = 0;
    bool available = true;
    switch (option) {
        case kOptionDevice57:
        case kOptionDevice76:
        case kOptionDevice77:
            // No gate: the device decides, after the pointer check.
            if (value == nullptr) {
                result = E_POINTER;
            } else {
                result = option == kOptionDevice57   ? device->GetOption57(value)
                         : option == kOptionDevice76 ? device->GetOption76(value)
                                                     : device->GetOption77(value);
            }
            return true;
        case kOptionDevice119:
            answer = static_cast<int32_t>(device->GetOption119());
            available = answer != 0;
            break;
        case kOptionDevice129:
        case kOptionDevice130:
        case kOptionDevice131:
            answer = option == kOptionDevice129   ? device->GetOption129()
                     : option == kOptionDevice130 ? device->GetOption130()
                                                  : device->GetOption131();
            available = answer != kNoDeviceValue;
            break;
        case kOptionDevice134:
            answer = static_cast<int32_t>(device->GetOption134());
            available = answer != 0;
            break;
        default:
            return false;
    }
    if (!available) {
        result = E_NOTIMPL;
    } else if (value == nullptr) {
        result = E_POINTER;
    } else {
        *value = answer;
        result = S_OK;
    }
    return true;
}
