// HistogramStatistics.cpp - statistics, zoom steps, the statistics line and the text export of a histogram.
#include "imaging/analysis/HistogramStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/lingo/Lingo.h"
#include "platform/registry/ReplaceFile.h"

namespace {

// Turns raw bin counts into the figures, text and zoom values of the histogram display. The
// statistics line and the export share one layout: a single block of bins, or three blocks one
// after another, so channel c starts at c * bins. The statistics are computed per block and then
// formatted with the translated labels, while the export writes the counts unchanged.
constexpr int kMinZoom = 100;
constexpr int kMaxZoom = 10000;

// The first call only measures. The second may write size + 1 characters because the terminator
// falls on the string's own closing null. A format error gives an empty string.
std::string Format(const char* format, auto... values) {
    const int size = std::snprintf(nullptr, 0, format, values...);
    std::string text(size_t(std::max(0, size)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, values...);
    return text;
}

}  // namespace

// Two passes, since the deviation needs the finished mean. Counts {0, 2, 0, 2} give minimum 1,
// maximum 3, total 4 and sum 8, so the mean is 2; the squares add up to 4 and the deviation is 1.
HistogramStatistics ComputeHistogramStatistics(const uint32_t* counts, size_t bins) {
    HistogramStatistics s;
    double total = 0.0, sum = 0.0;
    bool any = false;
    for (size_t i = 0; i < bins; ++i) {
        if (!counts[i]) continue;
        if (!any) s.minimum = unsigned(i);
        any = true;
        s.maximum = unsigned(i);
        total += counts[i];
        sum += double(i) * counts[i];
    }
    // With no counts the zero defaults stand, and the divisions below are never reached.
    if (total <= 0.0) return s;
    s.mean = sum / total;
    double squares = 0.0;
    for (size_t i = 0; i < bins; ++i)
        squares += (double(i) - s.mean) * (double(i) - s.mean) * counts[i];
    s.deviation = std::sqrt(squares / total);
    return s;
}

// Integer division truncates, so steps do not always undo each other: 225 goes in to 337, and 337
// comes back out to 224.
int ZoomInStep(int zoom) {
    return std::min(kMaxZoom, zoom * 3 / 2);
}

int ZoomOutStep(int zoom) {
    return std::max(kMinZoom, zoom * 2 / 3);
}

// Count 0 has no logarithm and count 1 has logarithm 0, so both give 0; 1000 gives 3.
double HistogramLogValue(uint32_t count) {
    return count >= 2 ? std::log10(double(count)) : 0.0;
}

std::string FormatHistogramStatistics(const uint32_t* counts, size_t bins, int channels,
                                      HistogramHover hover) {
    const std::string& maxText = lingo_string_utf8("ids_smax");
    const std::string& minText = lingo_string_utf8("ids_smin");
    const std::string& avgText = lingo_string_utf8("ids_savg");
    const std::string& stdText = lingo_string_utf8("ids_sstd");
    // A hovered bin beyond this histogram, such as 300 with 256 bins, is left out rather than read
    // past the counts.
    const bool showHover = hover.shown && hover.bin < bins;
    if (channels == 1) {
        const HistogramStatistics s = ComputeHistogramStatistics(counts, bins);
        std::string line =
            Format("%s: %u; %s: %u; %s: %.2f; %s: %.2f", maxText.c_str(), s.maximum, minText.c_str(),
                   s.minimum, avgText.c_str(), s.mean, stdText.c_str(), s.deviation);
        if (showHover)
            line += hover.linear
                        ? Format("; X: %u, Y: %u", hover.bin, counts[hover.bin])
                        : Format("; X: %u, Y: %.2f", hover.bin, HistogramLogValue(counts[hover.bin]));
        return line;
    }
    // Any channel count other than 1 is read as three blocks, so counts must hold 3 * bins values.
    HistogramStatistics s[3];
    for (int c = 0; c < 3; ++c)
        s[c] = ComputeHistogramStatistics(counts + size_t(c) * bins, bins);
    std::string line = Format("%s: %u, %u, %u; %s: %u, %u, %u; %s: %.2f, %.2f, %.2f; %s: %.2f, %.2f, %.2f",
                              maxText.c_str(), s[0].maximum, s[1].maximum, s[2].maximum, minText.c_str(),
                              s[0].minimum, s[1].minimum, s[2].minimum, avgText.c_str(), s[0].mean, s[1].mean,
                              s[2].mean, stdText.c_str(), s[0].deviation, s[1].deviation, s[2].deviation);
    if (showHover) {
        const uint32_t r = counts[hover.bin], g = counts[bins + hover.bin], b = counts[2 * bins + hover.bin];
        line += hover.linear ? Format("; X: %u; Y: %u, %u, %u", hover.bin, r, g, b)
                             : Format("; X: %u; Y: %.2f, %.2f, %.2f", hover.bin, HistogramLogValue(r),
                                      HistogramLogValue(g), HistogramLogValue(b));
    }
    return line;
}

// The whole text is built in memory before the single write. With zero bins an empty text is still
// handed on.
bool WriteHistogramText(const std::string& path, const uint32_t* counts, size_t bins, int channels) {
    std::string text;
    text.reserve(bins * 24);
    for (size_t i = 0; i < bins; ++i) {
        text += channels == 1 ? Format("%u %u\r\n", unsigned(i), counts[i])
                              : Format("%u %u %u %u\r\n", unsigned(i), counts[i], counts[bins + i],
                                       counts[2 * bins + i]);
    }
    return ExportFileBytes(path, text);
}
