// The camera operations of the property groups not built yet: each answers that it is not implemented.
#include "driver/api/camera/BaseImpl.h"

// Each operation answers E_NOTIMPL at once, without looking at its arguments or touching the
// camera object. Output parameters are therefore never written, and a caller must test the result
// before reading them. Null pointers and out-of-range values get the same answer as good ones.
int32_t BaseImpl::put_Linear(const uint8_t*, const uint16_t*) {
    return E_NOTIMPL;
}

int32_t BaseImpl::put_Curve(const uint8_t*, const uint16_t*) {
    return E_NOTIMPL;
}

int32_t BaseImpl::put_ColorMatrix(const double*) {
    return E_NOTIMPL;
}

int32_t BaseImpl::put_InitWBGain(const uint16_t*) {
    return E_NOTIMPL;
}

// The rows of IoControlTable are not consulted here, so a listed code such as 16 gets the same
// answer as an unknown one.
int32_t BaseImpl::IoControl(uint32_t, uint32_t, int32_t, int32_t*) {
    return E_NOTIMPL;
}

int32_t BaseImpl::put_RealTime(int32_t) {
    return E_NOTIMPL;
}

int32_t BaseImpl::get_RealTime(int32_t*) {
    return E_NOTIMPL;
}

int32_t BaseImpl::get_FocusMotor(void*) {
    return E_NOTIMPL;
}

int32_t BaseImpl::get_RawFormat(uint32_t*, uint32_t*) {
    return E_NOTIMPL;
}

int32_t BaseImpl::put_SelfTrigger(const void*) {
    return E_NOTIMPL;
}

int32_t BaseImpl::get_SelfTrigger(void*) {
    return E_NOTIMPL;
}

int32_t BaseImpl::put_XY(int32_t, int32_t) {
    return E_NOTIMPL;
}

// E_NOTIMPL is negative as an int32_t, so a caller that takes the result as a count must test for
// a value below zero before using it as a loop bound or a size.
int32_t BaseImpl::get_BinningNumber() {
    return E_NOTIMPL;
}

int32_t BaseImpl::get_BinningValue(uint32_t, const char**) {
    return E_NOTIMPL;
}

int32_t BaseImpl::get_BinningMethod(uint32_t, const char**) {
    return E_NOTIMPL;
}

int32_t BaseImpl::get_Binning(const char**, const char**) {
    return E_NOTIMPL;
}

int32_t BaseImpl::put_Binning(const char*, const char*) {
    return E_NOTIMPL;
}

int32_t BaseImpl::put_RoiMode(int32_t, uint32_t, uint32_t) {
    return E_NOTIMPL;
}

int32_t BaseImpl::get_RoiMode(int32_t*, uint32_t*, uint32_t*) {
    return E_NOTIMPL;
}

int32_t BaseImpl::VenReq(uint16_t, uint8_t, uint8_t, uint16_t, uint16_t, void*, uint32_t, uint32_t*) {
    return E_NOTIMPL;
}

int32_t BaseImpl::get_DevicePixelFormat(int32_t, int32_t*) {
    return E_NOTIMPL;
}

int32_t BaseImpl::SetHwEvent(uint16_t, uint8_t) {
    return E_NOTIMPL;
}

int32_t BaseImpl::put_StillSize(int32_t, int32_t) {
    return E_NOTIMPL;
}

int32_t BaseImpl::get_StillSize(int32_t*, int32_t*) {
    return E_NOTIMPL;
}

int32_t BaseImpl::put_eStillSize(uint32_t) {
    return E_NOTIMPL;
}

int32_t BaseImpl::get_eStillSize(uint32_t*) {
    return E_NOTIMPL;
}

// Negative here too, which is not the same as a count of zero.
int32_t BaseImpl::get_StillResolutionNumber() {
    return E_NOTIMPL;
}

int32_t BaseImpl::get_StillResolution(uint32_t, int32_t*, int32_t*) {
    return E_NOTIMPL;
}
