// HResult.h - the driver's result codes, the values callers of the C API compare against.
#pragma once

#include <cstdint>

// Result codes of the driver: the values callers of the C API compare against.
using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005);
constexpr HRESULT E_PENDING = static_cast<HRESULT>(0x8000000A);
constexpr HRESULT RPC_E_TIMEOUT = static_cast<HRESULT>(0x8001011F);
constexpr HRESULT RPC_E_WRONG_THREAD = static_cast<HRESULT>(0x8001010E);

// Fixed codes of the device layer.
constexpr HRESULT HR_DEVICE_FAILURE = static_cast<HRESULT>(0x8007001F);  // time-out or device failure
constexpr HRESULT HR_DATA_MISMATCH = static_cast<HRESULT>(0x80070017);   // bad name record, read-back, data
constexpr HRESULT HR_DEVICE_BUSY = static_cast<HRESULT>(0x800700AA);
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
