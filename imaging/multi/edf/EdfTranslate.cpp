// EdfTranslate.cpp - the bilinear translation of a focus-stack image, inner pixels by the row loop of the
// processor's instruction set, border pixels with their positions clamped, in row bands.
#include "imaging/multi/edf/EdfTranslate.h"

#include <algorithm>
#include <cmath>

#include "imaging/multi/edf/EdfFftRows.h"
#include "imaging/multi/edf/EdfSpreadRows.h"

namespace {

constexpr int kChannels = 3;
constexpr int kPositionBits = 10;  // source positions are first rounded to 1/1024 pixel
constexpr int kFractionBits = 5;   // and then taken in steps of 1/32
constexpr int kSteps = 1 << kFractionBits;
constexpr int kStepBits = kPositionBits - kFractionBits;
constexpr int kHalfStep = 1 << (kStepBits - 1);

// A source position in 1/1024 pixel, moved on by half a step so that the step below it is the nearest.
int Position(double p) {
    return int(std::lrint(p * (1 << kPositionBits))) + kHalfStep;
}

int Whole(int position) {
    return position >> kPositionBits;
}

int Step(int position) {
    return (position >> kStepBits) & (kSteps - 1);
}

}  // namespace

bool EdfTranslationKeepsImage(int width, int height, double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy) || width < 1 || height < 1) return false;
    const int across = Position(dx);
    if (Whole(across) != 0 || Step(across) != 0) return false;
    for (int y = 0; y < height; ++y) {
        const int down = Position(double(y) + dy);
        if (Whole(down) != y || Step(down) != 0) return false;
    }
    return true;
}

bool TranslateEdfImage(const uint8_t* from, uint8_t* to, int width, int height, size_t rowLength, double dx,
                       double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy) || width < 1 || height < 1) return false;
    // Beyond the image every position takes a border pixel, whatever its step: the same bytes, and no
    // position overflows.
    dx = std::clamp(dx, -double(width) - 2, double(width) + 2);
    dy = std::clamp(dy, -double(height) - 2, double(height) + 2);
    const int across = Position(dx);
    const int offset = Whole(across), fx = Step(across);
    // Columns whose pixel and right neighbour both lie inside the image.
    const int first = std::clamp(-offset, 0, width);
    const int last = std::clamp(width - 1 - offset, first, width);
    const auto blend = EdfFftRowsForProcessor().blend;
    EdfSpreadRows(width, height, [&](int y) {
        const int down = Position(double(y) + dy);
        const int sy = Whole(down), fy = Step(down);
        const uint8_t* upper = from + size_t(std::clamp(sy, 0, height - 1)) * rowLength;
        const uint8_t* lower = from + size_t(std::clamp(sy + 1, 0, height - 1)) * rowLength;
        const int32_t weights[4] = {(kSteps - fx) * (kSteps - fy), fx * (kSteps - fy), (kSteps - fx) * fy,
                                    fx * fy};
        uint8_t* row = to + size_t(y) * rowLength;
        const auto border = [&](int x) {
            const int a = std::clamp(x + offset, 0, width - 1) * kChannels;
            const int b = std::clamp(x + offset + 1, 0, width - 1) * kChannels;
            for (int c = 0; c < kChannels; ++c)
                row[x * kChannels + c] =
                    EdfBlendByte(upper[a + c], upper[b + c], lower[a + c], lower[b + c], weights);
        };
        for (int x = 0; x < first; ++x)
            border(x);
        if (last > first) {
            const size_t source = size_t(first + offset) * kChannels;
            blend(upper + source, lower + source, row + size_t(first) * kChannels, (last - first) * kChannels,
                  weights);
        }
        for (int x = last; x < width; ++x)
            border(x);
    });
    return true;
}
