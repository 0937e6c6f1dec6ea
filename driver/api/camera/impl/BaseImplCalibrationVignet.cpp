// Vignetting correction of the camera: the switch, the amount and the mid point, in double and integer form.
#include "driver/api/camera/BaseImpl.h"
#include "driver/device/PlBase.h"

namespace {

// The integer amount is in degrees of a 0.6 scale: n x pi / 180 x 0.6 radians at the corner.
constexpr double kVignetAmountPerUnit = 3.141592653589793 / 180.0 * 0.6;
constexpr double kVignetAmountReadScale = 180.0 / 1.8849555921538759;
constexpr double kVignetMidPointPerUnit = 0.0025;

}  // namespace

int32_t BaseImpl::put_VignetEnable(int32_t enable) {
    return params->calibration.SetVignetEnable(enable != 0);
}

int32_t BaseImpl::get_VignetEnable(int32_t* enable) {
    return params->calibration.GetVignetEnable(enable);
}

int32_t BaseImpl::put_VignetAmount(double amount) {
    return params->calibration.SetVignetAmount(amount);
}

int32_t BaseImpl::get_VignetAmount(double* amount) {
    return params->calibration.GetVignetAmount(amount);
}

int32_t BaseImpl::put_VignetMidPoint(double midPoint) {
    return params->calibration.SetVignetMidPoint(midPoint);
}

int32_t BaseImpl::get_VignetMidPoint(double* midPoint) {
    return params->calibration.GetVignetMidPoint(midPoint);
}

int32_t BaseImpl::put_VignetAmountInt(int32_t amount) {
    return put_VignetAmount(amount * kVignetAmountPerUnit);
}

int32_t BaseImpl::get_VignetAmountInt(int32_t* amount) {
    double value = 0;
    const int32_t hr = get_VignetAmount(&value);
    if (hr == S_OK && amount != nullptr) *amount = static_cast<int32_t>(value * kVignetAmountReadScale);
    return hr;
}

int32_t BaseImpl::put_VignetMidPointInt(int32_t midPoint) {
    return put_VignetMidPoint(midPoint * kVignetMidPointPerUnit);
}

int32_t BaseImpl::get_VignetMidPointInt(int32_t* midPoint) {
    double value = 0;
    const int32_t hr = get_VignetMidPoint(&value);
    if (hr == S_OK && midPoint != nullptr) *midPoint = static_cast<int32_t>(value * 100 * 4);
    return hr;
}
