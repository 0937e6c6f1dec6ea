// MobjStyleDefaults.cpp - the built-in appearance of each object family, replaceable at start-up.
#include "measure/objects/MobjStyleDefaults.h"

#include <array>

namespace {

// Keeps one table of starting appearances, indexed by StylePrefix. The constant rows supply name,
// kind, pen colour and label mix; BuiltinTable expands them into full records, and the store is
// filled from it on first use. GetStyleDefaults hands out references into that store, so a
// caller's change holds for everyone until SetBuiltinStyleDefaults writes the built-in values over
// it.
struct BuiltIn {
    const char* name;
    int kind;
    ColorRef penColour;
    uint64_t labelMix;
};

// Rows are found by position and must keep the order of StylePrefix; with a row too few this would
// still compile and leave a null name at the end. A label mix holds one bit per quantity: 0x300004
// has bits 2, 20 and 21 set.
constexpr BuiltIn kBuiltIn[int(StylePrefix::Count)] = {
    {"POINT", 0, 0xff3e00, 0x2},
    {"ANGLE", 1, 0xffff, 0x100},
    {"ANGLE4P", 1, 0xffff, 0x100},
    {"ARC", 11, 0xffd2, 0x4},
    {"ANNULUS", 12, 0xc0c0, 0x80},
    {"TWOCIRCLE", 13, 0xc026, 0x10},
    {"PROFILEDEGREE", 20, 0x605078, 0x10000},
    {"FLATNESSRATIO", 23, 0x60c060, 0x40000},
    {"CIRCLEHOLLOWNESS", 21, 0x6078ff, 0x20000},
    {"POLYHOLLOWNESS", 22, 0x5050c0, 0x20000},
    {"NCR", 29, 0xffff80, 0x800000},
    {"PARALLEL", 8, 0xc000ff, 0x10},
    {"PARALLEL4", 14, 0x800080, 0x10},
    {"PARALLEL3", 27, 0x8000ff, 0x10},
    {"PARALLELANY", 25, 0x800080, 0x300000},
    {"VERTICAL", 9, 0x8000, 0x4},
    {"VERTICALANY", 28, 0x8000, 0x300004},
    {"RECTANGLE", 3, 0x805000, 0x200},
    {"ELLIPSE", 5, 0x42ff, 0x20},
    {"CIRCLE", 10, 0xc0c0, 0x80},
    {"LINE", 2, 0xff, 0x4},
    {"LINE3P", 2, 0xff, 0x4},
    {"ARROW", -1, 0xff, 0},
    {"POLY", 6, 0x508000, 0x200},
    {"POLY2", 26, 0x508000, 0x200},
    {"CURVE1", 16, 0x508000, 0x4},
    {"CURVE2", 17, 0x508000, 0x4000},
    {"LINEMULTI", 19, 0x508000, 0x2000},
};

using StyleTable = std::array<MobjStyleDefaults, size_t(StylePrefix::Count)>;

StyleTable BuiltinTable() {
    StyleTable table;
    for (size_t i = 0; i < table.size(); ++i) {
        MobjStyleDefaults& d = table[i];
        d.logpen.colour = kBuiltIn[i].penColour;
        d.auxiliaryPen.style = 2;
        d.auxiliaryPen.colour = kBuiltIn[i].penColour;
        d.labelMix = kBuiltIn[i].labelMix;
    }
    table[size_t(StylePrefix::Circle)].diameter = true;
    table[size_t(StylePrefix::Curve1)].connectionPoints = true;
    table[size_t(StylePrefix::Curve2)].connectionPoints = true;
    return table;
}

StyleTable& Store() {
    static StyleTable store = BuiltinTable();
    return store;
}

}  // namespace

const char* StylePrefixName(StylePrefix prefix) {
    return kBuiltIn[int(prefix)].name;
}

int StylePrefixKind(StylePrefix prefix) {
    return kBuiltIn[int(prefix)].kind;
}

MobjStyleDefaults& GetStyleDefaults(StylePrefix prefix) {
    return Store()[size_t(prefix)];
}

void SetBuiltinStyleDefaults() {
    // This assigns into the existing array, so references handed out earlier stay valid and show
    // the reset values.
    Store() = BuiltinTable();
}
