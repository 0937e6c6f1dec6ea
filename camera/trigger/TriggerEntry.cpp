// TriggerEntry.cpp - reading the trigger group's exposure and count fields, and its trigger timeout.
#include "camera/trigger/TriggerEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

std::string TrimTriggerText(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A non-negative finite decimal number taking the whole text.
bool ParseTriggerDecimal(const std::string& text, bool integral, double* out) {
    // An empty field is accepted and leaves `*out` alone, which is 0 from the caller.
    if (text.empty()) return true;
    if (text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    if (integral) {
        if (text.find_first_not_of("0123456789") != std::string::npos) return false;
        *out = std::strtod(text.c_str(), &end);
    } else {
        // The character filter keeps out exponents, hex, "inf" and "nan", which strtod would take.
        // A lone "." passes the filter but converts nothing, and "1.2.3" stops at the second dot
        // and fails the end check.
        if (text.find_first_not_of("0123456789.") != std::string::npos) return false;
        *out = std::strtod(text.c_str(), &end);
        if (end == text.c_str()) return false;
    }
    return *end == '\0' && std::isfinite(*out) && *out >= 0;
}

}  // namespace

TriggerTimeEntry ParseTriggerExposure(const std::string& seconds, const std::string& milliseconds,
                                      const std::string& microseconds, uint32_t minimum, uint32_t maximum) {
    const std::string texts[3] = {TrimTriggerText(seconds), TrimTriggerText(milliseconds),
                                  TrimTriggerText(microseconds)};
    double parts[3] = {0, 0, 0};
    bool anyEmpty = false;
    TriggerTimeEntry entry;
    // Stops at the first bad field and reports its index: 0 seconds, 1 milliseconds, 2
    // microseconds. Only microseconds must be whole.
    for (int i = 0; i < 3; ++i) {
        anyEmpty = anyEmpty || texts[i].empty();
        if (!ParseTriggerDecimal(texts[i], i == 2, &parts[i])) {
            entry.check = TriggerTimeCheck::kInvalid;
            entry.field = i;
            return entry;
        }
    }
    // Sums in microseconds and drops the fraction: 1 s, 2.5 ms and 7 us give 1002507.
    const double total = std::floor(parts[0] * 1e6 + parts[1] * 1e3 + parts[2]);
    // Limits count only if both are non-zero; otherwise the largest 32-bit value is the sole
    // bound, so the cast below can't overflow.
    const bool known = minimum != 0 && maximum != 0;
    const double upper = known ? double(maximum) : 4294967295.0;
    if (total == 0) return entry;
    if ((known && total < minimum) || total > upper) {
        entry.check = anyEmpty ? TriggerTimeCheck::kIncomplete : TriggerTimeCheck::kOutOfRange;
        // With limits 100 and 5000, a total of 20 suggests 100 and 9000 suggests 5000. Without
        // known limits a total that is too large gives 0.
        entry.nearer = total > minimum ? (known ? maximum : 0) : minimum;
        return entry;
    }
    entry.check = TriggerTimeCheck::kValid;
    entry.value = static_cast<uint32_t>(total);
    return entry;
}

BurstCountCheck ParseBurstCount(const std::string& text, uint16_t* count) {
    const std::string trimmed = TrimTriggerText(text);
    if (trimmed.empty()) return BurstCountCheck::kEmpty;
    if (trimmed.find_first_not_of("0123456789") != std::string::npos) return BurstCountCheck::kInvalid;
    // The length is tested before converting, so strtoul gets at most six digits and can't
    // overflow. `count` is written only for kValid.
    if (trimmed.size() > 6) return BurstCountCheck::kOutOfRange;
    const unsigned long value = std::strtoul(trimmed.c_str(), nullptr, 10);
    if (value < 1 || value > kBurstCountMax) return BurstCountCheck::kOutOfRange;
    *count = static_cast<uint16_t>(value);
    return BurstCountCheck::kValid;
}

// Takes the longer of two waits. For 2000000 us, 150 percent, base 500 and margin 1000, the scaled
// wait is 3500 ms and the margin wait 3000, so 3500 is returned. The 64-bit arithmetic keeps the
// product from wrapping before the clamp.
uint32_t TriggerTimeoutMs(uint32_t exposureUs, int percent, int baseMs, int marginMs) {
    const int64_t scaled = (int64_t{exposureUs} * percent / 100 + int64_t{baseMs} * 1000) / 1000;
    const int64_t margin = int64_t{exposureUs} / 1000 + marginMs;
    return static_cast<uint32_t>(std::clamp<int64_t>(std::max(scaled, margin), 0, UINT32_MAX));
}
