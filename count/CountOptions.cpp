// CountOptions.cpp - limit texts to numbers, the JSON form of the counting options and the
// defaults of a new category.
#include "count/CountOptions.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/registry/Utf16Text.h"

namespace {

// Keeps the limit texts and the numbers computed from them in step. ParseLimitText turns one text
// into a number, and ApplyLimitTexts uses it to update texts and numbers of both pairs. The JSON
// form holds texts and switches without the numbers, so ReadCountOptionsJson ends by running
// ApplyLimitTexts, as ReadNewCategoryDefaults does for profile values. Code that changes a switch
// or a text must run it again, or the numbers go stale.
constexpr uint32_t kDefaultCategoryColour = 0x0000FF;
// Both defaults equal the automatic colours of the options dialog and the initial values in
// CountOptions and NewCategoryDefaults; change them together.
constexpr uint32_t kDefaultLabelColour = 0x00FF00;

// Works on the half-open range from first to last: " 10 " ends with 1 and 3 and gives "10". In a
// text of blanks the two meet, and the result is empty.
std::u16string Trim(const std::u16string& text) {
    const auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    size_t first = 0, last = text.size();
    while (first < last && space(text[first]))
        ++first;
    while (last > first && space(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string ToUtf8(const std::u16string& text) {
    return registry::Utf16ToUtf8(text);
}

std::u16string FromUtf8(const std::string& text) {
    return registry::Utf8ToUtf16(text);
}

// The result refers into the object, which must outlive it. On a value that is no object, find
// gives end(), so that case also throws.
const nlohmann::json& Key(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) throw std::runtime_error(std::string("missing ") + key);
    return *it;
}

// A number or boolean as a 32-bit integer; a value that is not finite or does not fit is an error.
int64_t Integer(const nlohmann::json& value, int64_t low, int64_t high) {
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (!value.is_number()) throw std::runtime_error("not a number");
    if (value.is_number_integer()) {
        // An unsigned value is compared before the cast, since one above the int64_t maximum would
        // not survive it. The upper bound is itself cast to unsigned, so it must not be negative.
        if (value.is_number_unsigned()) {
            const uint64_t v = value.get<uint64_t>();
            if (v > uint64_t(high)) throw std::runtime_error("out of range");
            return int64_t(v);
        }
        const int64_t v = value.get<int64_t>();
        if (v < low || v > high) throw std::runtime_error("out of range");
        return v;
    }
    // The fraction goes before the range check, so 4294967295.9 still fits an upper bound of
    // 4294967295.
    const double v = std::trunc(value.get<double>());
    if (!std::isfinite(v) || v < double(low) || v > double(high)) throw std::runtime_error("out of range");
    return int64_t(v);
}

std::u16string Text(const nlohmann::json& value) {
    if (!value.is_string()) throw std::runtime_error("not a string");
    return FromUtf8(value.get<std::string>());
}

// On failure the texts may already be trimmed, but the two numbers keep their old values, because
// they are assigned after both texts have parsed.
bool ApplyPair(int32_t enabled, std::u16string& minText, std::u16string& maxText, double& minValue,
               double& maxValue) {
    if (!enabled) {
        minText.clear();
        maxText.clear();
        minValue = 0;
        maxValue = kNoUpperLimit;
        return true;
    }
    minText = Trim(minText);
    maxText = Trim(maxText);
    const std::optional<double> low = ParseLimitText(minText, 0);
    const std::optional<double> high = ParseLimitText(maxText, kNoUpperLimit);
    if (!low || !high) return false;
    minValue = *low;
    maxValue = *high;
    return true;
}

}  // namespace

const nlohmann::json& CountJsonKey(const nlohmann::json& object, const char* key) {
    return Key(object, key);
}

int64_t CountJsonInteger(const nlohmann::json& value, int64_t low, int64_t high) {
    return Integer(value, low, high);
}

std::u16string CountJsonText(const nlohmann::json& value) {
    return Text(value);
}

std::optional<double> ParseLimitText(const std::u16string& text, double empty) {
    const std::u16string trimmed = Trim(text);
    if (trimmed.empty()) return empty;
    std::string narrow;
    for (char16_t c : trimmed) {
        // Checked before narrowing, because the cast keeps just the low byte: U+0131 would become
        // 0x31, the digit 1.
        if (c > 0x7F) return std::nullopt;
        narrow.push_back(char(c));
    }
    char* end = nullptr;
    // The end pointer shows how much was read: "1e3" is used up and gives 1000, while "12px" stops
    // at the p and is rejected.
    const double value = std::strtod(narrow.c_str(), &end);
    // "nan" and "inf" parse but are no limits.
    if (end != narrow.c_str() + narrow.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool ApplyLimitTexts(CountOptions& o) {
    // If the area pair fails, the perimeter pair is not processed at all.
    return ApplyPair(o.bEnableArea, o.strminArea, o.strmaxArea, o.minArea, o.maxArea) &&
           ApplyPair(o.bEnablePerimeter, o.strminPerimeter, o.strmaxPerimeter, o.minPerimeter,
                     o.maxPerimeter);
}

nlohmann::json WriteCountOptionsJson(const CountOptions& o) {
    return {{"labelcolor", o.labelcolor},
            {"bEnableArea", o.bEnableArea ? 1 : 0},
            {"strminArea", ToUtf8(o.strminArea)},
            {"strmaxArea", ToUtf8(o.strmaxArea)},
            {"bEnablePerimeter", o.bEnablePerimeter ? 1 : 0},
            {"strminPerimeter", ToUtf8(o.strminPerimeter)},
            {"strmaxPerimeter", ToUtf8(o.strmaxPerimeter)}};
}

CountOptions ReadCountOptionsJson(const nlohmann::json& object) {
    if (!object.is_object()) throw std::runtime_error("not an object");
    CountOptions o;
    // The range spans signed and unsigned 32-bit forms, so -1 and 4294967295 both give 0xFFFFFFFF.
    o.labelcolor = uint32_t(Integer(Key(object, "labelcolor"), std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<uint32_t>::max()));
    o.bEnableArea = Integer(Key(object, "bEnableArea"), std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()) != 0;
    o.strminArea = o.strmaxArea = u"";
    // The texts are required just when their switch is on; a preset with the pair off may leave
    // them out.
    if (o.bEnableArea) {
        o.strminArea = Text(Key(object, "strminArea"));
        o.strmaxArea = Text(Key(object, "strmaxArea"));
    }
    o.bEnablePerimeter = Integer(Key(object, "bEnablePerimeter"), std::numeric_limits<int32_t>::min(),
                                 std::numeric_limits<int32_t>::max()) != 0;
    if (o.bEnablePerimeter) {
        o.strminPerimeter = Text(Key(object, "strminPerimeter"));
        o.strmaxPerimeter = Text(Key(object, "strmaxPerimeter"));
    }
    if (!ApplyLimitTexts(o)) throw std::runtime_error("bad format");
    return o;
}

NewCategoryDefaults ReadNewCategoryDefaults(const ProfileIntReader& readInt) {
    NewCategoryDefaults d;
    const auto value = [&](const char* name, int64_t fallback) {
        // An empty reader is allowed and makes every value fall back.
        const std::optional<int64_t> v = readInt ? readInt("CountOption", name) : std::nullopt;
        return v.value_or(fallback);
    };
    d.colour = uint32_t(value("ocolor", kDefaultCategoryColour));
    d.options.labelcolor = uint32_t(value("color", kDefaultLabelColour));
    d.options.bEnableArea = value("area", 1) != 0;
    d.options.bEnablePerimeter = value("perimeter", 0) != 0;
    // Set before ApplyLimitTexts, which turns it into minArea 10, or clears it and sets minArea to
    // 0 when the profile has the area switch off.
    d.options.strminArea = u"10";
    ApplyLimitTexts(d.options);
    return d;
}
