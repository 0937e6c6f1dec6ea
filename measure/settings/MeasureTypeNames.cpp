// MeasureTypeNames.cpp - the localised names of measurement types and the types a user can choose.
#include "measure/settings/MeasureTypeNames.h"

#include "measure/settings/SettingsLists.h"

namespace {

// A name key, and for the composed names the key of the qualifier shown in parentheses.
struct TypeNameKeys {
    uint32_t type;
    const char* name;
    // Null when the name stands alone, without parentheses.
    const char* qualifier;
};

// Pairs such as 8 and 34, 24 and 25, or 42 and 43 share a name key, so only the qualifier tells
// them apart for the user. The table covers the same 38 types as SelectableMeasureTypes; a type
// added there without an entry here would have no name.
constexpr TypeNameKeys kTypeNames[] = {
    {2, "ids_point", nullptr},
    {3, "ids_angle3p", nullptr},
    {4, "ids_angle4p", nullptr},
    {5, "ids_line", nullptr},
    {6, "ids_rect2p", nullptr},
    {7, "ids_ellipse2p", nullptr},
    {8, "ids_polygon", "ids_multicon"},
    {10, "ids_line2", nullptr},
    {11, "ids_vertical4p", nullptr},
    {12, "ids_arc", nullptr},
    {13, "ids_circle1", nullptr},
    {14, "ids_circle2", nullptr},
    {15, "ids_circle3", nullptr},
    {16, "ids_annulus2", nullptr},
    {17, "ids_annulus3", nullptr},
    {18, "ids_vertical3p", nullptr},
    {19, "ids_vline", nullptr},
    {20, "ids_hline", nullptr},
    {21, "ids_twocircle3p", nullptr},
    {22, "ids_twocircle2p", nullptr},
    {23, "ids_line4", nullptr},
    {24, "ids_curve", "ids_randomcon"},
    {25, "ids_curve", "ids_multicon"},
    {27, "ids_line3p", nullptr},
    {28, "ids_vline3p", nullptr},
    {29, "ids_hline3p", nullptr},
    {30, "ids_linemulti", nullptr},
    {31, "ids_ellipse5p", nullptr},
    {32, "ids_ellipse3p", nullptr},
    {33, "ids_rect3p", nullptr},
    {34, "ids_polygon", "ids_randomcon"},
    {35, "ids_pdegree", nullptr},
    {36, "ids_chollowness", nullptr},
    {37, "ids_phollowness", nullptr},
    {38, "ids_fratio", nullptr},
    {40, "ids_line3", nullptr},
    {42, "ids_ncr", "ids_multicon"},
    {43, "ids_ncr", "ids_randomcon"},
};

}  // namespace

std::optional<std::u16string> MeasureTypeName(uint32_t type) {
    for (const TypeNameKeys& entry : kTypeNames) {
        if (entry.type != type) continue;
        // Both texts are looked up on each call, not cached. Type 8 gives the text of
        // "ids_polygon", a space, then the text of "ids_multicon" in parentheses.
        std::u16string name = LocalisedText(entry.name);
        if (entry.qualifier) name += u" (" + LocalisedText(entry.qualifier) + u")";
        return name;
    }
    return std::nullopt;
}

const std::vector<int32_t>& SelectableMeasureTypes() {
    // The order is display order, not code order, so sorting it would rearrange the dialogs. The
    // list is built once, and the returned reference stays valid until exit.
    static const std::vector<int32_t> types = {2,  3,  4,  5,  19, 20, 27, 28, 29, 30, 6,  33, 7,
                                               32, 31, 8,  34, 40, 10, 23, 11, 18, 12, 13, 14, 15,
                                               16, 17, 21, 22, 24, 25, 35, 36, 37, 38, 42, 43};
    return types;
}
