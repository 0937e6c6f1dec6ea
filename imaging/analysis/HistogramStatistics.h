// HistogramStatistics.h - statistics, zoom steps, the statistics line and the text export of a
// histogram of 2^bits bins per channel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HistogramStatistics {
    unsigned minimum = 0;  // lowest bin with a count, 0 when all are empty
    unsigned maximum = 0;  // highest such bin
    double mean = 0.0;
    double deviation = 0.0;  // population standard deviation
};

// Statistics of one channel of `bins` counts.
HistogramStatistics ComputeHistogramStatistics(const uint32_t* counts, size_t bins);

// The next zoom of the pane in percent (100 to 10000): in by half again, out by a third.
int ZoomInStep(int zoom);
int ZoomOutStep(int zoom);

// The statistics line: maximum, minimum, mean and deviation of each channel, and with a hovered bin
// its counts (linear) or their logarithms.
struct HistogramHover {
    bool shown = false;
    unsigned bin = 0;
    bool linear = true;
};
std::string FormatHistogramStatistics(const uint32_t* counts, size_t bins, int channels,
                                      HistogramHover hover);

// Log10 of a count as the logarithmic curve draws it: counts 0 and 1 lie on the baseline.
double HistogramLogValue(uint32_t count);

// The text export: one line per bin, "i count" or "i red green blue", each ended by CR LF, written
// through a temporary file so a failed write leaves what was there. False when it could not be written.
bool WriteHistogramText(const std::string& path, const uint32_t* counts, size_t bins, int channels);
