// LensTable.cpp - the known lenses with their focus limits and measured focus curves.
#include "driver/core/LensTable.h"

#include <algorithm>

namespace {

// Measured curves: only these rows exist per lens, so every focal length of a lens takes
// its lens's curve until measurements of the other focal lengths are available.
constexpr double kEf50[7] = {-1.34066e-9, 1.28526e-6, -5.00145e-4, 0.101488, -11.4507, 703.192, -15843.6};
constexpr double kEfs18to55[7] = {-3.54197e-9, 2.3305e-6, -6.15655e-4, 0.0836126,
                                  -6.19375,    242.623,   -3048.23};
constexpr double kEfs18to135[7] = {-2.54695e-10, 2.63558e-7, -1.11077e-4, 0.0245811,
                                   -3.07099,     216.621,    -4412.7};

// Gives every listed focal length its own copy of the same seven coefficients. The order of focals
// is kept, and CurveFor relies on it being ascending.
std::vector<FocusCurve> Curves(const std::vector<uint16_t>& focals, const double (&coef)[7]) {
    std::vector<FocusCurve> curves;
    for (uint16_t focal : focals) {
        FocusCurve curve{focal, {}};
        std::copy(std::begin(coef), std::end(coef), curve.coef);
        curves.push_back(curve);
    }
    return curves;
}

// Lists 18, 20 to 35, 37 to 52 and 55. The gaps are covered by CurveFor, which moves up to the
// next entry: 19 takes the curve of 20, 36 that of 37, and 53 that of 55.
std::vector<FocusCurve> Efs18to55Curves() {
    std::vector<uint16_t> focals{18};
    for (uint16_t f = 20; f <= 35; ++f)
        focals.push_back(f);
    for (uint16_t f = 37; f <= 52; ++f)
        focals.push_back(f);
    focals.push_back(55);
    return Curves(focals, kEfs18to55);
}

std::vector<LensEntry> BuildTable() {
    // Each row holds id, near limit, far limit, name and curves. Rows with both limits 0 also have
    // no curves, so CurveFor returns null for them. The row with id 0 must stay last, since
    // FindLens stops there.
    std::vector<LensEntry> table = {
        {50, 0, 0, "Canon EF-S 18-200mm f/3.5-5.6 IS", {}},
        {127, 0, 0, "Tamron 18-200mm f/3.5-6.3 Di II VC (B018)", {}},
        {172, 0, 0, "Sigma 150-600mm f/5-6.3 DG OS HSM|S", {}},
        {237, 0, 0, "Canon EF 24-105mm f/4L IS USM", {}},
        {239, 0, 0, "Canon EF 85mm f/1.2L II USM", {}},
        {241, 45, 255, "Canon EF 50mm f/1.2L USM", Curves({50}, kEf50)},
        {250, 0, 0, "Canon EF 24mm f/1.4L II USM", {}},
        {254, 0, 0, "Canon EF 100mm f/2.8L Macro IS USM", {}},
        {488, 0, 0, "Canon EF-S 15-85mm f/3.5-5.6 IS USM", {}},
        {495, 0, 0, "Canon EF 24-70mm f/2.8L II USM", {}},
        {503, 0, 0, "Canon EF 24mm f/2.8 IS USM", {}},
        {504, 0, 0, "Canon EF 24-70mm f/4L IS USM", {}},
        {507, 0, 0, "Canon EF 16-35mm f/4L IS USM", {}},
        {747, 0, 0, "Canon EF 100-400mm f/4.5-5.6L IS II USM", {}},
        {750, 0, 0, "Canon EF 35mm f/1.4L II USM", {}},
        {751, 0, 0, "Canon EF 16-35mm f/2.8L III USM", {}},
        {4143, 0, 0, "Tamron 18-200mm f/3.5-6.3 Di III VC (A14)", {}},
        {4146, 26, 183, "Canon EF-S 18-55mm f/3.5-5.6 IS STM", Efs18to55Curves()},
        {4150, 0, 0, "Canon EF-S 10-18mm f/4.5-5.6 IS STM", {}},
        {4156, 0, 0, "Canon EF 50mm f/1.8 STM", {}},
        {4158, 0, 0, "Canon EF-S 18-55mm f/4-5.6 IS STM", {}},
        {36912, 40, 272, "Canon EF-S 18-135mm f/3.5-5.6 IS USM",
         Curves({18,  19,  20,  22,  24,  27,  29,  35,  42,  50,  56,  59,  62,  64,  67, 69,  71,
                 72,  74,  76,  78,  79,  81,  85,  88,  89,  91,  92,  93,  96,  97,  98, 100, 102,
                 103, 104, 108, 109, 112, 113, 114, 115, 116, 119, 121, 122, 128, 132, 135},
                kEfs18to135)},
        {43700, 0, 0, "Canon EF 35mm f/1.4L USM", {}},
        {43718, 0, 0, "Canon EF 50mm f/1.4 USM", {}},
        {0, 0, 0, nullptr, {}},
    };
    return table;
}

}  // namespace

int32_t FocusCurve::Position(double x) const {
    // Horner's scheme: each step multiplies the sum by x and adds the next coefficient, so coef[0]
    // ends up with x^6. For kEfs18to55 at x = 100 the sum comes to about 1086.7, and the cast
    // returns 1086.
    double sum = 0;
    for (double c : coef)
        sum = sum * x + c;
    return static_cast<int32_t>(sum);
}

const FocusCurve* LensEntry::CurveFor(uint32_t focal) const {
    // The first match is the nearest one above only because the focal lengths ascend. With the
    // 18-135mm list, 60 yields the curve of 62 and 136 yields null.
    for (const FocusCurve& curve : curves)
        if (curve.focal >= focal) return &curve;
    return nullptr;
}

const std::vector<LensEntry>& LensTable() {
    // Built on the first call; the language makes concurrent first calls wait for it. The vector
    // never changes afterwards, so pointers from FindLens and CurveFor stay valid.
    static const std::vector<LensEntry> table = BuildTable();
    return table;
}

const LensEntry* FindLens(uint32_t id) {
    // Only the low 16 bits count: 65586 becomes 50 and finds the first row.
    const uint16_t wanted = static_cast<uint16_t>(id);
    for (const LensEntry& entry : LensTable()) {
        // Tested before the comparison, so an id whose low 16 bits are 0 gets null and not the
        // terminator row.
        if (entry.id == 0) return nullptr;
        if (entry.id == wanted) return &entry;
    }
    return nullptr;
}
