// Resolution and DPI input rules and the calibration pane text.
#include "view/ResolutionInput.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "measure/layers/LengthUnits.h"
#include "measure/layers/MagnificationTable.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

namespace {

// Turns typed resolution and DPI text into checked numbers and formats a resolution for the
// calibration pane. Both parsers strip spaces and tabs at the ends and then demand that the whole
// remainder is a number, so "96x" is refused. A refused resolution may carry a message key, a
// refused DPI is nullopt. The pane text divides pixels per metre by the current unit's scale, the
// reverse of the parser's multiplication.
std::string TrimResolutionText(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string ResolutionNumber(double value, int precision) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(precision, 0, 6), value);
    return text;
}

}  // namespace

ResolutionInput ParseResolutionInput(const std::string& text, double unitsPerMetre) {
    const std::string trimmed = TrimResolutionText(text);
    if (trimmed.empty()) return {0, "ids_inputv"};
    char* end = nullptr;
    // strtod also takes exponents, "inf" and "nan", and turns an overflow into infinity; isfinite
    // refuses these last three. The decimal separator is that of the C locale in force.
    const double value = std::strtod(trimmed.c_str(), &end);
    if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(value)) return {0, "ids_inputv"};
    const double ppm = value * unitsPerMetre;
    // Zero, negative and vanishingly small products are accepted as 0, no calibration, with no
    // message. A typed 0.5 with 1000 units per metre gives 500.
    if (!(ppm > DBL_MIN)) return {0, nullptr};
    // A product just above DBL_MIN, such as 1e-40, gets the range message here, while -1 has
    // already been taken as 0 above.
    if (ppm >= 3.4028234663852886e38 || ppm <= 1.1754943508222875e-38) return {0, "ids_outofrange"};
    return {ppm, nullptr};
}

std::optional<int> ParseDpiInput(const std::string& text) {
    const std::string trimmed = TrimResolutionText(text);
    // Ten digits cannot overflow the 64-bit sum, and the largest accepted value has ten. Leading
    // zeros count towards the limit.
    if (trimmed.empty() || trimmed.size() > 10) return std::nullopt;
    long long value = 0;
    for (char c : trimmed) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > 2147483647LL) return std::nullopt;
    return int(value);
}

std::string CalibrationPaneText(double resolution, int precision) {
    // Written as a negated comparison so that NaN also reads as not calibrated.
    if (!(resolution > 0)) return lingo_string_utf8("ids_na") + " (" + lingo_string_utf8("ids_notcal") + ")";
    std::string entry;
    for (const MagnificationRecord& r : MagnificationTable()) {
        // A record with an empty name ends the table.
        if (!r.name[0]) break;
        // From 2 upwards neighbouring doubles lie at least DBL_EPSILON apart, so this amounts to
        // equality there.
        if (std::fabs(r.resolution - resolution) < DBL_EPSILON) {
            std::u16string name;
            for (size_t i = 0; i < 32 && r.name[i]; ++i)
                name.push_back(r.name[i]);
            entry = Utf16ToUtf8(name);
            break;
        }
    }
    const auto& units = LengthUnits();
    const int u = CurrentLengthUnit();
    const std::string pixel = Utf16ToUtf8(units[0].abbreviation);
    // Unit 0 is the pixel and has no length, so it falls back to metres. A resolution of 2000000
    // with a unit scale of 1000000 shows as 2 pixels per unit.
    std::string text = u != 0 && units[u].scale > 0
                           ? ResolutionNumber(resolution / units[u].scale, precision) + " " + pixel + "/" +
                                 Utf16ToUtf8(units[u].abbreviation)
                           : ResolutionNumber(resolution, precision) + " " + pixel + "/m";
    return entry.empty() ? text : entry + ": " + text;
}
