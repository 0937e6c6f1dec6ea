// HistogramDrawing.h - the measures the histogram charts share: axis font, bands, ticks and the widths
// below which they leave out their curves and axis (all in 96-DPI pixels).
#pragma once

namespace histogram_drawing {

constexpr int kAxisFontPoints = 7;
constexpr int kBandPadding = 4;
constexpr int kTickLength = 4;
constexpr int kLabelHalfBox = 100;
constexpr int kEndLabelInset = 2;
constexpr int kMinCurveWidth = 16;
constexpr int kMinAxisWidth = 100;

}  // namespace histogram_drawing
