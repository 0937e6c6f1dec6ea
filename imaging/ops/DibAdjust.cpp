// DibAdjust.cpp - brightness, contrast, colour offsets, highlights and shadows, and gamma, mostly
// through lookup tables over 8-bit channels or deep-colour samples.
#include "imaging/ops/DibAdjust.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/ops/ColorSpace.h"
#include "imaging/ops/DibAccess.h"
#include "imaging/ops/ImageBands.h"

namespace {

// Largest sample of the image's channels: 255, or 2^(bits/3) - 1 for deep colour; 0 when the
// tables do not apply (32 bits, deep grey, anything else).
int AdjustTableTop(const uint8_t* image) {
    const int bits = DibHeader(image)->biBitCount;
    if (IsPaletteDepth(bits) || bits == 24) return 255;
    // The depth counts all three channels of a pixel, so a third of it is one sample's width: 48
    // bits give 16 and a top of 65535.
    if (IsDeepColorDepth(bits)) return (1 << (bits / 3)) - 1;
    return 0;
}

// Passes every channel of the table entries (palette), bytes (24 bits) or samples (deep colour)
// through the table.
void ApplyChannelTable(uint8_t* image, const std::vector<int>& table) {
    const BitmapInfoHeader& h = *DibHeader(image);
    const int bits = h.biBitCount;
    // The pixels are only indexes into the colour table, so changing its entries recolours the
    // whole picture.
    if (IsPaletteDepth(bits)) {
        DibRgbQuad* entries = DibColorTable(image);
        for (uint32_t i = 0; i < DibPaletteEntries(image); ++i) {
            entries[i].blue = uint8_t(table[entries[i].blue]);
            entries[i].green = uint8_t(table[entries[i].green]);
            entries[i].red = uint8_t(table[entries[i].red]);
        }
        return;
    }
    // The table has one entry for each value from 0 to the top, so its size tells the largest
    // sample.
    const int top = int(table.size()) - 1;
    ForEachImageRow(h.biWidth, DibHeight(h), [&](uint32_t y) {
        uint8_t* row = DibBits(image) + y * DibStride(h);
        if (bits == 24) {
            // Three bytes per pixel, leaving out the padding at the end of the row. The order of
            // the channels does not matter, as all go through the same table.
            for (int i = 0; i < h.biWidth * 3; ++i)
                row[i] = uint8_t(table[row[i]]);
        } else {
            auto* samples = reinterpret_cast<uint16_t*>(row);
            // Samples are stored in 16 bits even when the depth uses fewer, so a stored value may
            // exceed the top; without the limit it would read past the table.
            for (int i = 0; i < h.biWidth * 3; ++i)
                samples[i] = uint16_t(table[std::min<int>(samples[i], top)]);
        }
    });
}

// Calls f(red, green, blue) on every table entry (palette) or pixel (24 bits); pixels of different bands
// at the same time.
template <class F>
void ForEachAdjustColour(uint8_t* image, F&& f) {
    const BitmapInfoHeader& h = *DibHeader(image);
    if (IsPaletteDepth(h.biBitCount)) {
        DibRgbQuad* entries = DibColorTable(image);
        for (uint32_t i = 0; i < DibPaletteEntries(image); ++i) {
            int r = entries[i].red, g = entries[i].green, b = entries[i].blue;
            // f works on ints and the results are cut down to bytes, so f must leave each channel
            // within 0..255 or it wraps. It also runs for several rows at once below, so it may
            // not write to shared state.
            f(r, g, b);
            entries[i].red = uint8_t(r);
            entries[i].green = uint8_t(g);
            entries[i].blue = uint8_t(b);
        }
        return;
    }
    // Other depths, deep colour among them, are left unchanged.
    if (h.biBitCount != 24) return;
    ForEachImageRow(h.biWidth, DibHeight(h), [&](uint32_t y) {
        uint8_t* row = DibBits(image) + y * DibStride(h);
        for (int x = 0; x < h.biWidth; ++x) {
            uint8_t* p = row + 3 * x;
            // Stored order is blue, green, red.
            int r = p[2], g = p[1], b = p[0];
            f(r, g, b);
            p[2] = uint8_t(r);
            p[1] = uint8_t(g);
            p[0] = uint8_t(b);
        }
    });
}

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

}  // namespace

void DibAdjustBrightness(uint8_t* image, int amount) {
    if (!image || amount == 0) return;
    const int top = AdjustTableTop(image);
    if (top == 0) return;
    std::vector<int> table(size_t(top) + 1);
    // Brightening multiplies by 255 / (255 - amount), darkening takes off a share of amount / 255,
    // and black stays black either way. At amount 51, x is 0.25 and 100 becomes 125; at -51 it
    // becomes 100 - 20 = 80.
    const double x = amount > 0 ? 255.0 / (255.0 - amount) - 1.0 : 0.0;
    for (int v = 0; v <= top; ++v) {
        const long value = amount > 0 ? long(v) + long(std::trunc(v * x)) : long(v) + long(v) * amount / 255;
        table[size_t(v)] = int(std::clamp<long>(value, 0, top));
    }
    ApplyChannelTable(image, table);
}

void DibAdjustContrast(uint8_t* image, int amount) {
    if (!image || amount == 0) return;
    const int top = AdjustTableTop(image);
    if (top == 0) return;
    std::vector<int> table(size_t(top) + 1);
    if (top == 255) {
        // Values move away from 128 for a positive amount and towards it for a negative one. At
        // amount 51, 178 becomes 188 and 78 becomes 68.
        for (int v = 0; v <= 255; ++v)
            table[size_t(v)] = std::clamp(v + amount * (v - 128) / 255, 0, 255);
    } else {
        // The same stretch around the middle of the wider range, 32768 for 16-bit samples, in
        // doubles because the products outgrow the 8-bit case.
        const double n = double(top) + 1.0;
        for (int v = 0; v <= top; ++v) {
            const double value = std::trunc((v - n / 2.0) * amount / 255.0 + v);
            table[size_t(v)] = int(std::clamp(value, 0.0, double(top)));
        }
    }
    ApplyChannelTable(image, table);
}

bool DibAdjustColor(uint8_t* image, int model, int first, int second, double third) {
    if (!image) return true;
    if (first == 0 && second == 0 && third == 0) return true;
    // Models 0 and 1 work in whole channel steps and drop the fraction; models 2 and 3 use the
    // full value as a percentage.
    const int thirdInt = int(third);
    // A negative turn is replaced by its positive equal, -30 by 330. In model 2 a hue of 350 then
    // reaches 680, which HsiToRgb brings back to 320.
    const double hueShift = first < 0 ? first + 360.0 : first;
    ForEachAdjustColour(image, [&](int& r, int& g, int& b) {
        switch (model) {
            case 0:
                r = std::clamp(r + first, 0, 255);
                g = std::clamp(g + second, 0, 255);
                b = std::clamp(b + thirdInt, 0, 255);
                break;
            case 1:
                r = std::clamp(r - first, 0, 255);
                g = std::clamp(g - second, 0, 255);
                b = std::clamp(b - thirdInt, 0, 255);
                break;
            case 2: {
                double hue, sat, intensity;
                RgbToHsi(r, g, b, hue, sat, intensity);
                hue += hueShift;
                // Intensity is added to, so black can brighten: +20 takes it from 0 to 0.2, a grey
                // of 51.
                intensity = Clamp01(intensity + third / 100.0);
                // Lowering scales and raising adds: a saturation of 0.4 goes to 0.2 at -50 and to
                // 0.9 at +50. The limits matter, as HsiToRgb expects 0..1.
                sat = second < 0 ? Clamp01(sat * (1.0 + second / 100.0)) : Clamp01(sat + second / 100.0);
                HsiToRgb(hue, sat, intensity, r, g, b);
                break;
            }
            case 3: {
                double hue, lightness, sat;
                RgbToHls(r, g, b, hue, lightness, sat);
                hue += hueShift;
                // In this model second is the lightness and third the saturation. Lightness is
                // scaled, not added to, so black stays black.
                lightness = Clamp01(lightness * (1.0 + second / 100.0));
                sat = third < 0 ? Clamp01(sat * (1.0 + third / 100.0)) : Clamp01(sat + third / 100.0);
                HlsToRgb(hue, lightness, sat, r, g, b);
                break;
            }
            default:
                break;
        }
    });
    return true;
}

void DibAdjustHighlights(uint8_t* image, int amount) {
    if (!image || amount == 0) return;
    // Each colour is judged by its own sum, so on a palette image whole entries shift, and with
    // them all pixels that use them.
    ForEachAdjustColour(image, [amount](int& r, int& g, int& b) { ShiftHighlightColour(amount, r, g, b); });
}

void DibAdjustShadows(uint8_t* image, int amount) {
    if (!image || amount == 0) return;
    ForEachAdjustColour(image, [amount](int& r, int& g, int& b) { ShiftShadowColour(amount, r, g, b); });
}

bool DibAdjustHms(uint8_t* image, int highlight, int midtone, int shadow) {
    // False means there was nothing to do. With a nonzero amount the result is true even for a
    // null image, which the passes below skip.
    if (highlight == 0 && midtone == 0 && shadow == 0) return false;
    DibAdjustHighlights(image, highlight);
    // The midtone value acts as a second shadow pass.
    DibAdjustShadows(image, midtone);
    // Each pass judges the colours as the one before left them. With midtone 10, (80, 80, 80)
    // becomes (90, 90, 90), whose sum of 270 is no longer a shadow, so this pass skips it.
    DibAdjustShadows(image, shadow);
    return true;
}

bool DibGamma(uint8_t* image, double gamma) {
    // A gamma within 2^-23 of 1 counts as no change and reports false.
    if (!image || std::fabs(gamma - 1.0) < std::ldexp(1.0, -23)) return false;
    const int top = AdjustTableTop(image);
    if (top == 0) return true;
    std::vector<int> table(size_t(top) + 1);
    // Dividing by d brings the curve back to the sample range, so 0 and the top map to themselves
    // for a positive gamma. With gamma 0.5 and top 255, 64 gives 127.75 and is rounded to 128;
    // gammas below 1 brighten.
    const double d = std::pow(double(top), gamma) / double(top);
    for (int v = 0; v <= top; ++v) {
        const double value = std::trunc(std::pow(double(v), gamma) / d + 0.5);
        table[size_t(v)] = int(std::clamp(value, 0.0, double(top)));
    }
    ApplyChannelTable(image, table);
    return true;
}
