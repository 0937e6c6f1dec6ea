// HookSlots.h - the callables through which a pipeline reports to the parameter layer.
#pragma once

#include <cstdint>
#include <functional>

#include "driver/core/HResult.h"

// The twelve callables through which a pipeline reports results to the parameter layer and
// hands tables to a device with its own image processor. The layer fills them at construction;
// they never change afterwards. Firing an empty slot throws std::bad_function_call.
struct HookSlots {
    std::function<HRESULT(uint32_t code)> event;  // 0: AE state report
    // 1: the time the automatic exposure reached, as it keeps it and as the device takes it, and the gain
    std::function<HRESULT(uint32_t time, uint32_t realTime, uint16_t gain)> expoBoth;
    std::function<HRESULT(uint32_t temp, uint32_t tint)> tempTint;  // 2: white balance, temperature/tint
    std::function<HRESULT(const int32_t* gains)> wbResult;          // 3: white balance, gains - 128
    // 4: the one-push black balance measured on a frame, null when the frame gave none
    std::function<HRESULT(const int16_t* levels)> bbResult;
    std::function<HRESULT()> ffcDone;                        // 5: flat field complete
    std::function<HRESULT()> dfcDone;                        // 6: dark field complete
    std::function<HRESULT()> fpncDone;                       // 7: fixed-pattern noise complete
    std::function<HRESULT(const double* matrix)> ispMatrix;  // 8: colour matrix to the device
    std::function<HRESULT(const int32_t* gains)> ispWb;      // 9: white balance to the device
    std::function<HRESULT(const void* table)> ispTone;       // 10: tone table to the device
    std::function<uint32_t(uint32_t time)> expoTime;         // 11: exposure time the device can set

    // Empties the slots from 11 down to 0.
    void Clear() {
        expoTime = nullptr;
        ispTone = nullptr;
        ispWb = nullptr;
        ispMatrix = nullptr;
        fpncDone = nullptr;
        dfcDone = nullptr;
        ffcDone = nullptr;
        bbResult = nullptr;
        wbResult = nullptr;
        tempTint = nullptr;
        expoBoth = nullptr;
        event = nullptr;
    }
};
