// LiveStatusTexts - texts of the live status bar's panes.
#include "app/live/LiveStatusTexts.h"

#include <cstdio>

#include "measure/layers/LengthUnits.h"
#include "measure/layers/MagnificationTable.h"
#include "platform/lingo/Lingo.h"
#include "platform/lingo/Utf.h"

// Falls back to the "N/A" text when no magnification is set or its resolution is not positive.
std::string LiveMagnificationPaneText(int precision) {
    char text[256];
    const int index = CurrentMagnificationIndex();
    // The unset test comes first, so the table is not indexed in that case. The negated comparison
    // also rejects a NaN resolution.
    if (IsMagnificationUnset() || !(MagnificationTable()[index].resolution > 0)) {
        std::snprintf(text, sizeof text, "%s: %s", lingo_string_utf8("ids_pixel").c_str(),
                      lingo_string_utf8("ids_na").c_str());
        return text;
    }
    const MagnificationRecord& entry = MagnificationTable()[index];
    std::u16string name;
    // The name may fill all 32 characters without a terminator, hence the double bound.
    for (size_t i = 0; i < 32 && entry.name[i]; ++i)
        name.push_back(entry.name[i]);
    const auto& units = LengthUnits();
    const LengthUnit& unit = units[CurrentLengthUnit()];
    const std::string pixel = Utf16ToUtf8(units[0].abbreviation);
    // The resolution is per metre: 2500000 with a scale of 1000000 units per metre and precision 2
    // prints 2.50. Without a scale, the precision is fixed at two decimals.
    if (unit.scale > 0)
        std::snprintf(text, sizeof text, "%s: %.*f %s/%s", Utf16ToUtf8(name).c_str(), precision,
                      entry.resolution / unit.scale, pixel.c_str(), Utf16ToUtf8(unit.abbreviation).c_str());
    else
        std::snprintf(text, sizeof text, "%s: %.2f %s/m", Utf16ToUtf8(name).c_str(), entry.resolution,
                      pixel.c_str());
    return text;
}
