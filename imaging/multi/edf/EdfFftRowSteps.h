// EdfFftRowSteps.h - the row loops of focus-stacking method 2, compiled once for the baseline instruction
// set and once for AVX2 (included inside each build's namespace); both give the same values.

constexpr int kFftChannels = 3;
constexpr int32_t kSmallestMeasure = 4;  // below it a focus measure counts as 0
constexpr int kKneeStart = 192;          // the tone curve compresses from here
constexpr int kKneeBase = 184;
constexpr int kKneeSlope = 8;
constexpr int kHighlightDivisor = 64;
constexpr uint32_t kBoxCells = 9;

// v up to 191 unchanged, brighter values gently compressed (255 becomes 247); worked out in place of a
// table, so that the row loops below run on vectors.
inline int32_t Tone(int32_t v) {
    return v < kKneeStart ? v : v - (v - kKneeBase) / kKneeSlope;
}

// A sharpened plane's value, unscaled by `scale`, rounded and clamped to a byte.
inline int32_t Level(float value, float scale) {
    constexpr float kLargestByte = 255.0f;
    return int32_t(uint8_t(std::clamp(value * scale + 0.5f, 0.0f, kLargestByte)));
}

// The focus measure of a row: per pixel, over its colours, the difference from the sharpened row (the
// planes' values as JoinPixels makes them bytes) times itself less a sixty-fourth of the original, where
// that reaches kSmallestMeasure.
void SharpenedMeasureRow(const uint8_t* __restrict original, const float* __restrict red,
                         const float* __restrict green, const float* __restrict blue, float scale,
                         int32_t* __restrict measure, int width) {
    const auto term = [](int32_t ov, int32_t sharpened) {
        const int32_t d = ov - sharpened;
        const int32_t m = d * (d - ov / kHighlightDivisor);
        return m >= kSmallestMeasure ? m : 0;
    };
    for (int x = 0; x < width; ++x)
        measure[x] = term(original[x * 3], Level(blue[x], scale)) +
                     term(original[x * 3 + 1], Level(green[x], scale)) +
                     term(original[x * 3 + 2], Level(red[x], scale));
}

// Adds a row of an image, weighted by its smoothed measure (at least 1), to the sums of red, green and
// blue and of the weights.
void AccumulateRow(const uint8_t* __restrict original, const int32_t* __restrict measure,
                   int32_t* __restrict weightSum, float* __restrict red, float* __restrict green,
                   float* __restrict blue, int width) {
    for (int x = 0; x < width; ++x) {
        const int32_t w = std::max(measure[x], 1);
        weightSum[x] += w;
        red[x] += float(w * Tone(original[x * 3 + 2]));
        green[x] += float(w * Tone(original[x * 3 + 1]));
        blue[x] += float(w * Tone(original[x * 3]));
    }
}

// The same for rows of two images at once, the first image's terms added first: the sums of adding the two
// rows one after the other, with one pass over the sums instead of two.
void AccumulateTwoRows(const uint8_t* __restrict first, const int32_t* __restrict firstMeasure,
                       const uint8_t* __restrict second, const int32_t* __restrict secondMeasure,
                       int32_t* __restrict weightSum, float* __restrict red, float* __restrict green,
                       float* __restrict blue, int width) {
    for (int x = 0; x < width; ++x) {
        const int32_t w1 = std::max(firstMeasure[x], 1), w2 = std::max(secondMeasure[x], 1);
        weightSum[x] += w1 + w2;
        red[x] = red[x] + float(w1 * Tone(first[x * 3 + 2])) + float(w2 * Tone(second[x * 3 + 2]));
        green[x] = green[x] + float(w1 * Tone(first[x * 3 + 1])) + float(w2 * Tone(second[x * 3 + 1]));
        blue[x] = blue[x] + float(w1 * Tone(first[x * 3])) + float(w2 * Tone(second[x * 3]));
    }
}

// The weighted means of a row: each colour's sum over the weight sum, after adding the row of one more image
// (`held`, weighted by `heldMeasure`) when it is given, as AccumulateRow would add it.
void MeanRow(const uint8_t* __restrict held, const int32_t* __restrict heldMeasure,
             const float* __restrict red, const float* __restrict green, const float* __restrict blue,
             const int32_t* __restrict weightSum, float* __restrict redMean, float* __restrict greenMean,
             float* __restrict blueMean, int width) {
    if (!held) {
        for (int x = 0; x < width; ++x) {
            const float weight = float(weightSum[x]);
            redMean[x] = red[x] / weight;
            greenMean[x] = green[x] / weight;
            blueMean[x] = blue[x] / weight;
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        const int32_t w = std::max(heldMeasure[x], 1);
        const float weight = float(weightSum[x] + w);
        redMean[x] = (red[x] + float(w * Tone(held[x * 3 + 2]))) / weight;
        greenMean[x] = (green[x] + float(w * Tone(held[x * 3 + 1]))) / weight;
        blueMean[x] = (blue[x] + float(w * Tone(held[x * 3]))) / weight;
    }
}

// One row of a 3 by 3 mean of the measures: the column sums of the three rows into `column`, then the
// means of three of them side by side into the row's interior; its end cells keep the middle row's.
// Measures are never negative and at most three times 255 squared, so a sum of nine is below 2^21; up to
// 2^23, (sum + 1/2) / 9 in floats truncates to the integer quotient, which costs less than dividing integers.
void SmoothRow(const int32_t* __restrict up, const int32_t* __restrict here, const int32_t* __restrict down,
               int32_t* __restrict column, int32_t* __restrict to, int n) {
    constexpr float kHalf = 0.5f;
    constexpr float kInverse = 1.0f / float(kBoxCells);
    for (int x = 0; x < n; ++x)
        column[x] = up[x] + here[x] + down[x];
    for (int x = 1; x < n - 1; ++x)
        to[x] = int32_t((float(column[x - 1] + column[x] + column[x + 1]) + kHalf) * kInverse);
    to[0] = here[0];
    to[n - 1] = here[n - 1];
}

// A row moved by a fraction of a pixel: each byte from the two rows' bytes under it and a pixel (three
// bytes) on.
void BlendRow(const uint8_t* __restrict upper, const uint8_t* __restrict lower, uint8_t* __restrict to,
              int bytes, const int32_t* __restrict weights) {
    for (int i = 0; i < bytes; ++i)
        to[i] = EdfBlendByte(upper[i], upper[i + kFftChannels], lower[i], lower[i + kFftChannels], weights);
}

// Partial maxima side by side, one a vector lane, so that the loop runs on vectors.
constexpr int kMaxLanes = 8;

float RowMax(const float* __restrict values, int n) {
    float lanes[kMaxLanes];
    std::fill_n(lanes, kMaxLanes, values[0]);
    int i = 0;
    for (; i + kMaxLanes <= n; i += kMaxLanes)
        for (int j = 0; j < kMaxLanes; ++j)
            lanes[j] = std::max(lanes[j], values[i + j]);
    for (; i < n; ++i)
        lanes[0] = std::max(lanes[0], values[i]);
    return *std::max_element(lanes, lanes + kMaxLanes);
}

// A row of 24-bit pixels (blue, green, red) into a float row of each colour.
void SplitPixels(const uint8_t* __restrict pixels, float* __restrict red, float* __restrict green,
                 float* __restrict blue, int width) {
    for (int x = 0; x < width; ++x) {
        blue[x] = pixels[3 * x];
        green[x] = pixels[3 * x + 1];
        red[x] = pixels[3 * x + 2];
    }
}

// The colours' float rows, unscaled by `scale`, rounded and clamped to bytes, into 24-bit pixels. The planes
// are real: an undershoot next to an edge stays dark instead of turning into a bright halo, as the magnitude
// would make it.
void JoinPixels(const float* __restrict red, const float* __restrict green, const float* __restrict blue,
                float scale, uint8_t* __restrict pixels, int width) {
    for (int x = 0; x < width; ++x) {
        pixels[3 * x] = uint8_t(Level(blue[x], scale));
        pixels[3 * x + 1] = uint8_t(Level(green[x], scale));
        pixels[3 * x + 2] = uint8_t(Level(red[x], scale));
    }
}

// The luminance of a row of 24-bit pixels (the grey levels of the processing component, rounded from 14-bit
// weights) times the window's row: the square root of the row's factor `down` times each column's factor
// `across`, worked out here rather than read from a window plane as large as the image.
void WindowedLuminance(const uint8_t* __restrict pixels, const double* __restrict across, double down,
                       float* __restrict to, int width) {
    constexpr int32_t kBlueWeight = 1868, kGreenWeight = 9617, kRedWeight = 4899, kWeightShift = 14;
    for (int x = 0; x < width; ++x) {
        const int32_t grey = (pixels[3 * x] * kBlueWeight + pixels[3 * x + 1] * kGreenWeight +
                              pixels[3 * x + 2] * kRedWeight + (1 << (kWeightShift - 1))) >>
                             kWeightShift;
        // The factors are never negative: the magnitude only tells the compiler so, which lets the root
        // run on vectors.
        to[x] = std::sqrt(std::fabs(float(down * across[x]))) * float(grey);
    }
}
