// IoControlTable.cpp - the rows of the I/O control table and the code classes around it.
#include "driver/api/camera/IoControlTable.h"

#include <iterator>

namespace {

// Fixed tables give I/O control codes their names, value ranges and traits, and short linear
// lookups answer from them. A write code reaches its row through FindIoControlRow; the other
// queries test a bare code against a separate list, span or set of constants, so a new code may
// need an entry in more than one place. The data is constant, so the lookups need no lock and the
// pointers they return need no freeing.
constexpr uint32_t kAny = 0xFFFFFFFFu;
constexpr uint32_t kMaxDelayUs = 5000000;
constexpr uint32_t kMaxLine = 16384;
constexpr uint32_t kIoStrobeDelayTimeWrite = 36;
constexpr uint32_t kIoStrobeDurationWrite = 38;

// Only write codes have rows, so a read code finds its row through the code one above it: 15 has
// none, 16 is TRIGGERDELAY. A maximum of kAny is the largest uint32_t and so sets no upper limit.
constexpr IoControlRow kRows[] = {
    {4, "GPIODIR", 0, 1, true},
    {6, "FORMAT", 0, 5, true},
    {8, "OUTPUTINVERTER", 0, 1, true},
    {10, "INPUTACTIVATION", 0, 3, true},
    {12, "DEBOUNCERTIME", 0, 20000, true},
    {kIoTriggerSourceWrite, "TRIGGERSOURCE", 0, kIoTriggerSourceMax, false},
    {kIoTriggerDelayWrite, "TRIGGERDELAY", 0, kMaxDelayUs, true},
    {18, "BURSTCOUNTER", 1, 65535, true},
    {20, "COUNTERSOURCE", 0, 2, true},
    {22, "COUNTERVALUE", 1, 65535, true},
    {24, "RESETCOUNTER", 0, kAny, false},
    {26, "PWM_FREQ", 0, kAny, false},
    {28, "PWM_DUTYRATIO", 0, 100, false},
    {30, "PWMSOURCE", 0, 2, true},
    {32, "OUTPUTMODE", 0, 5, true},
    {34, "STROBEDELAYMODE", 0, 1, true},
    {kIoStrobeDelayTimeWrite, "STROBEDELAYTIME", 0, kMaxDelayUs, true},
    {kIoStrobeDurationWrite, "STROBEDURATION", 0, kMaxDelayUs, true},
    {40, "USERVALUE", 0, 7, true},
    {42, "UART_ENABLE", 0, 1, false},
    {44, "UART_BAUDRATE", 0, 4, false},
    {46, "UART_LINEMODE", 0, 1, false},
    {48, "EXPO_ACTIVE_MODE", 0, 1, true},
    {50, "EXPO_START_LINE", 0, kMaxLine, true},
    {52, "EXPO_END_LINE", 0, kMaxLine, true},
    {54, "EXEVT_ACTIVE_MODE", 0, 1, true},
    {56, "OUTPUTCOUNTERVALUE", 0, 65535, true},
    {58, "OUTPUT_PAUSE", 0, 1, false},
    {62, "USER_PULSE_HIGH", 0, kAny, false},
    {64, "USER_PULSE_LOW", 0, kAny, false},
    {66, "USER_PULSE_NUMBER", 0, kAny, false},
};

// Read and write codes are matched separately, so both halves of a pair are listed, as 17 and 18
// are for BURSTCOUNTER.
constexpr uint32_t kCameraWide[] = {9, 10, 17, 18, 19, 20, 21, 22, 29, 30, 47, 48, 51, 52, 53, 54, 55, 56};

constexpr uint32_t kUartFirst = 41;
constexpr uint32_t kUartLast = 46;
constexpr uint64_t kCapsUart = uint64_t{1} << 29;
constexpr uint32_t kExposureActiveFirst = 47;
constexpr uint32_t kExposureActiveLast = 54;
constexpr uint64_t kCapsExposureActive = uint64_t{1} << 18;

struct Counter {
    uint32_t code;
    const char* name;
};
// These codes have no row in kRows, so FindIoControlRow gives null for them.
constexpr Counter kCounters[] = {
    {67, "external trigger number"}, {69, "number after debounce"}, {71, "effective number"}};

}  // namespace

const IoControlRow* FindIoControlRow(uint32_t writeCode) {
    for (const IoControlRow& row : kRows)
        if (row.code == writeCode) return &row;
    return nullptr;
}

const IoControlRow* IoControlRows(uint32_t* count) {
    *count = static_cast<uint32_t>(std::size(kRows));
    return kRows;
}

bool IsCameraWideIoCode(uint32_t code) {
    for (uint32_t wide : kCameraWide)
        if (wide == code) return true;
    return false;
}

uint64_t IoCodeCapability(uint32_t code) {
    // Both ends count and read codes fall in the span too: 41 to 46 covers the three UART rows and
    // their reads.
    if (code >= kUartFirst && code <= kUartLast) return kCapsUart;
    if (code >= kExposureActiveFirst && code <= kExposureActiveLast) return kCapsExposureActive;
    return 0;
}

bool IsExposureBoundIoCode(uint32_t code) {
    // Only the write codes match; the read code 15 gives false.
    return code == kIoTriggerDelayWrite || code == kIoStrobeDelayTimeWrite || code == kIoStrobeDurationWrite;
}

const char* IoCounterName(uint32_t code) {
    for (const Counter& counter : kCounters)
        if (counter.code == code) return counter.name;
    return nullptr;
}
