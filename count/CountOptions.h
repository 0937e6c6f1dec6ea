// CountOptions.h - the counting options of one category (label colour, area and perimeter limits),
// their JSON form and the options a new category starts with.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The largest single-precision value: an upper limit that is off or has no text.
constexpr double kNoUpperLimit = 3.4028234663852886e38;

struct CountOptions {
    uint32_t labelcolor = 0x00FF00;
    int32_t bEnableArea = 1;
    double minArea = 10.0;
    double maxArea = kNoUpperLimit;
    std::u16string strminArea = u"10";
    std::u16string strmaxArea;
    int32_t bEnablePerimeter = 0;
    double minPerimeter = 0;
    double maxPerimeter = kNoUpperLimit;
    std::u16string strminPerimeter;
    std::u16string strmaxPerimeter;

    bool operator==(const CountOptions&) const = default;
};

// A limit text as a number: empty gives `empty`; none when the trimmed text is not a finite number
// as a whole.
std::optional<double> ParseLimitText(const std::u16string& text, double empty);

// The options with their numbers computed from the texts; a pair that is off is emptied. False when
// a text is not a number ("bad format").
bool ApplyLimitTexts(CountOptions& options);

// The readers' rules for the values of every count preset's JSON: the value under a key that must be
// there, a number or boolean as an integer within [low, high] (fractions cut off; not finite or out of
// range is an error), a string as wide text. Each throws std::runtime_error.
const nlohmann::json& CountJsonKey(const nlohmann::json& object, const char* key);
int64_t CountJsonInteger(const nlohmann::json& value, int64_t low, int64_t high);
std::u16string CountJsonText(const nlohmann::json& value);

nlohmann::json WriteCountOptionsJson(const CountOptions& options);
// Throws std::runtime_error on a missing key, a value of the wrong type, a colour that is no finite
// 32-bit number and a limit text that is not a number.
CountOptions ReadCountOptionsJson(const nlohmann::json& object);

// The colour and options of a new category from the profile section CountOption ("ocolor", "color",
// "area", "perimeter"); `readInt` gives none for an absent value.
struct NewCategoryDefaults {
    uint32_t colour = 0x0000FF;
    CountOptions options;
};
using ProfileIntReader =
    std::function<std::optional<int64_t>(const std::string& section, const std::string& name)>;
NewCategoryDefaults ReadNewCategoryDefaults(const ProfileIntReader& readInt);
