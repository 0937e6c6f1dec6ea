// LiveScaleBar.cpp - the lengths and texts of the live video's scale bar.
#include "app/live/LiveScaleBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "view/geometry/RulerScale.h"

namespace {

// The bar is chosen as the rulers choose their step, at the screen's standard density.
constexpr int kScaleDpi = 96;
// A taller video asks for a longer bar: its height over this counts as a weight.
constexpr double kScaleReferenceHeight = 768.0;

std::u16string ScaleAscii(const char* text) {
    std::u16string out;
    for (const char* p = text; *p; ++p)
        out += static_cast<char16_t>(static_cast<unsigned char>(*p));
    return out;
}

// Length in pixels and text of the bar for `pixelsPerMetre` over the pair (r, t).
void ScaleBar(double pixelsPerMetre, int64_t r, int64_t t, double weight, double unitsPerMetre,
              const std::u16string& abbreviation, bool space, double* length, std::u16string* text) {
    int exponent = 0;
    int m = ComputeCalibratedGridStep(&exponent, unitsPerMetre, pixelsPerMetre, static_cast<int>(t),
                                      static_cast<int>(r), weight, kScaleDpi);
    *length = pixelsPerMetre * (std::pow(10.0, exponent) * m * double(t) / (double(r) * unitsPerMetre));
    while (m > 9) {
        ++exponent;
        m /= 10;
    }
    char number[64];
    if (exponent < 0) {
        std::snprintf(number, sizeof number, "%d/%lld(", m,
                      static_cast<long long>(std::llround(std::pow(10.0, -exponent))));
        *text = ScaleAscii(number) + abbreviation + u")";
    } else {
        std::snprintf(number, sizeof number, "%lld%s",
                      static_cast<long long>(std::llround(m * std::pow(10.0, exponent))), space ? " " : "");
        *text = ScaleAscii(number) + abbreviation;
    }
}

}  // namespace

LiveScaleText FormatLiveScaleText(const LiveVideoGeometry& g, bool astronomy, double unitsPerMetre,
                                  const std::u16string& abbreviation, bool space) {
    LiveScaleText out;
    const double ppm = g.pixelsPerMetre;
    if (astronomy || unitsPerMetre <= 0 || g.fullWidth <= 0 || g.videoWidth <= 0 || !(ppm > 0)) return out;
    const bool ratio = g.ratioNum != 0 && g.ratioDen != 0;
    const int64_t r = ratio ? g.ratioNum : g.fullWidth, t = ratio ? g.ratioDen : g.videoWidth;
    const double binned = double(std::max(1, g.digitalBin)) * std::max(1, g.hwBinX);
    const double weight = std::max(1.0, g.videoHeight / kScaleReferenceHeight);
    double length = 0;
    ScaleBar(ppm / binned, r, t, weight, unitsPerMetre, abbreviation, space, &length, &out.videoText);
    out.videoLength = static_cast<int>(std::lround(length));
    if (g.stillWidth > 0 && g.fullStillWidth > 0) {
        const bool stillRatio = g.stillRatioNum != 0 && g.stillRatioDen != 0;
        const int64_t sr = stillRatio ? g.stillRatioNum : g.fullStillWidth;
        const int64_t st = stillRatio ? g.stillRatioDen : g.stillWidth;
        ScaleBar(ppm, sr, st, 1.0, unitsPerMetre, abbreviation, space, &length, &out.stillText);
        out.stillLength = static_cast<int>(std::lround(length));
    }
    return out;
}
