// TriggerEntry.h - reading the trigger group's exposure and count fields, and its trigger timeout.
#pragma once

#include <cstdint>
#include <string>

// The outcome of the three exposure fields (seconds, milliseconds, microseconds).
enum class TriggerTimeCheck {
    kValid,       // value holds the exposure in microseconds
    kInvalid,     // a field is not a number: "ids_exptimeinvalid" on field `field`
    kOutOfRange,  // outside [minimum, maximum]: the out-of-range box, `nearer` the limit to put in
    kIncomplete,  // outside the range while a field is empty: the user is still typing, no message
    kZero,        // all zero: no valid exposure, no message
};

struct TriggerTimeEntry {
    TriggerTimeCheck check = TriggerTimeCheck::kZero;
    uint32_t value = 0;
    int field = -1;  // 0 seconds, 1 milliseconds, 2 microseconds
    uint32_t nearer = 0;
};

// Negative, non-finite and too large times are refused as invalid or out of range, never wrapped.
// A range with a zero limit is not known and checks nothing but the 32-bit limit.
TriggerTimeEntry ParseTriggerExposure(const std::string& seconds, const std::string& milliseconds,
                                      const std::string& microseconds, uint32_t minimum, uint32_t maximum);

// The burst count: empty, a whole number in 1..65534, not a number, or outside.
enum class BurstCountCheck { kEmpty, kValid, kInvalid, kOutOfRange };
BurstCountCheck ParseBurstCount(const std::string& text, uint16_t* count);
inline constexpr uint16_t kBurstCountMax = 65534;

// The time in milliseconds after which a software trigger without a frame is sent again, from the
// model's percentage of the exposure, base and margin milliseconds.
uint32_t TriggerTimeoutMs(uint32_t exposureUs, int percent, int baseMs, int marginMs);
