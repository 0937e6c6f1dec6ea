// HResult.h - the driver's result codes, the values callers of the C API compare against.
#pragma once

#include <cstdint>

#include "driver/include/zenvoycam.h"

// The result type of the driver; the codes themselves (S_OK, E_INVALIDARG ...) are named once, in the public
// header, for C callers and the driver alike.
using HRESULT = int32_t;

// Fixed codes of the device layer.
constexpr HRESULT HR_DEVICE_FAILURE = ZENVOYCAM_E_DEVICE_FAILURE;  // time-out or device failure
constexpr HRESULT HR_DATA_MISMATCH = ZENVOYCAM_E_DATA_MISMATCH;    // bad name record, read-back, data
constexpr HRESULT HR_DEVICE_BUSY = ZENVOYCAM_E_DEVICE_BUSY;
constexpr HRESULT HR_DEVICE_NOT_READY = RPC_E_TIMEOUT;  // device did not appear or disappear in time
constexpr HRESULT HR_FLASH_BUSY = E_PENDING;            // device busy during flash work

// A system error number e as a result: 0x80070000 | (e & 0xFFFF).
constexpr HRESULT HresultFromSystemError(uint32_t e) {
    return static_cast<HRESULT>(0x80070000u | (e & 0xFFFFu));
}

constexpr bool Succeeded(HRESULT hr) {
    return hr >= 0;
}
constexpr bool Failed(HRESULT hr) {
    return hr < 0;
}
