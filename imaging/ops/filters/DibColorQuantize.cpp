// DibColorQuantize.cpp - palette expansion and the neural-network colour quantiser: learning the
// colours, indexing them by green and mapping the pixels.
#include "imaging/ops/filters/DibColorQuantize.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

#include "imaging/ops/DibAccess.h"
#include "imaging/ops/ImageBands.h"

namespace {

// Reduces a picture to 2, 16 or 256 colours with a self-organising network, or expands a palette
// picture to 24 bits. DibColorQuantize checks the depths, brings a palette picture to 24 bits
// first, and lets QuantNetwork learn one neuron per palette entry from a sample of the pixels. The
// learnt colours fill the new colour table, the neurons are sorted by green for fast lookup, and
// each pixel then gets the number of its nearest neuron. These steps must run in that order,
// because the lookup relies on the sorting and the sorting on finished 0 to 255 channels.
constexpr int kTrueColour = 24;
constexpr int kSampleFactor = 10;
constexpr int kCycles = 100;
constexpr int kInitialAlpha = 1024;  // alpha counts in 1/1024
constexpr int kAlphaDecay = 33;
constexpr int kRadiusDecay = 30;
constexpr int kRadiusScale = 64;
constexpr int kRadiusPowerScale = 256;
constexpr int kNeighbourShift = 18;  // radpower moves a neighbour by radpower / 2^18
constexpr int kFixedShift = 4;       // neuron channels keep 4 fraction bits
constexpr int kColourSpan = 4096;    // 256 levels in fixed point
constexpr int kFrequencySpan = 65536;
constexpr int kBetaShift = 10;
constexpr int kGammaShift = 10;
constexpr int kBiasShift = 12;
constexpr int kBeta = kFrequencySpan >> kBetaShift;
constexpr int kBetaGamma = kFrequencySpan;
constexpr int kFarDistance = 1000;
constexpr std::array<size_t, 4> kStepPrimes = {499, 491, 487, 503};
constexpr int kGreenLevels = 256;

// While learning, the channels carry the fixed-point fraction; afterwards they are plain 0 to 255
// values. `index` is the palette number and travels with the neuron when sorting moves it.
struct Neuron {
    int blue, green, red, index;
};

// The learning state of one call.
class QuantNetwork {
  public:
    // The neurons start evenly spaced along the grey line: with 256 of them neuron i starts at 16
    // * i, with two at 0 and 2048. All begin with an equal share of the frequency total.
    explicit QuantNetwork(int size) : neurons_(size_t(size)), bias_(size_t(size)), freq_(size_t(size)) {
        for (int i = 0; i < size; ++i) {
            const int v = i * kColourSpan / size;
            neurons_[size_t(i)] = {v, v, v, i};
            freq_[size_t(i)] = kFrequencySpan / size;
        }
        radpower_.resize(size_t(size / 8));
    }

    void LearnColours(const uint8_t* pixels, size_t length) {
        const int size = int(neurons_.size());
        // Three bytes a pixel and a factor of 10 mean that about one pixel in ten is sampled.
        const size_t samples = length / (3 * kSampleFactor);
        // Pictures of fewer than a hundred samples decay after every sample.
        const size_t cycle = std::max<size_t>(samples / kCycles, 1);
        int alpha = kInitialAlpha;
        // With 256 neurons the radius starts at 2048, a reach of 32; with 16 it starts at a reach
        // of 2; with two it is 0 and no neighbour ever moves.
        int radius = (size / 8) * kRadiusScale;
        int rad = RadOf(radius);
        Powers(alpha, rad);
        // With a prime that does not divide the length, the step shares at most the factor 3 with
        // it, so no position repeats within the samples taken. A length of 1497 is 3 * 499, so 499
        // is skipped and the step becomes 3 * 491. The last prime is the fallback if all four
        // divide the length.
        size_t step = 3 * kStepPrimes.back();
        for (size_t prime : kStepPrimes)
            if (length % prime != 0) {
                step = 3 * prime;
                break;
            }
        size_t at = 0;
        for (size_t i = 0; i < samples;) {
            // Reading wraps round the block, so a last sample near its end reads nothing past it.
            const int b = pixels[at % length] << kFixedShift;
            const int g = pixels[(at + 1) % length] << kFixedShift;
            const int r = pixels[(at + 2) % length] << kFixedShift;
            const int winner = Contest(b, g, r);
            // At the starting alpha of 1024 the winner jumps right onto the sample; later it
            // covers only alpha / 1024 of the way.
            Move(neurons_[size_t(winner)], alpha, kInitialAlpha, b, g, r);
            if (rad > 0) MoveNeighbours(rad, winner, b, g, r);
            at = (at + step) % length;
            if (++i % cycle == 0) {
                // The first decay takes alpha from 1024 to 993 and, for 256 neurons, the radius
                // from 2048 to 1980, a reach of 30. The powers depend on both and are rebuilt
                // after them.
                alpha -= alpha / kAlphaDecay;
                radius -= radius / kRadiusDecay;
                rad = RadOf(radius);
                Powers(alpha, rad);
            }
        }
        // Adding half a unit rounds while dropping the fraction bits: 1000, which is 62.5, becomes
        // 63. The numbers given here are the ones the colour table uses.
        for (int i = 0; i < size; ++i) {
            Neuron& n = neurons_[size_t(i)];
            for (int* c : {&n.blue, &n.green, &n.red})
                *c = std::clamp((*c + (1 << (kFixedShift - 1))) >> kFixedShift, 0, 255);
            n.index = i;
        }
    }

    const std::vector<Neuron>& Neurons() const { return neurons_; }

    // Sorts by green and notes for each green level where a search should start. Greens 10, 10,
    // 50, 200 give start 1 for level 10, start 2 for levels 11 to 50, and start 3 from 51 up.
    // Levels present point to the middle of their run, levels between runs to the next higher
    // green.
    void BuildColourIndex() {
        const int size = int(neurons_.size());
        int previous = 0;
        int start = 0;
        for (int i = 0; i < size; ++i) {
            int smallest = i;
            for (int j = i + 1; j < size; ++j)
                if (neurons_[size_t(j)].green < neurons_[size_t(smallest)].green) smallest = j;
            std::swap(neurons_[size_t(i)], neurons_[size_t(smallest)]);
            const int green = neurons_[size_t(i)].green;
            if (green != previous) {
                index_[size_t(previous)] = (start + i) / 2;
                for (int j = previous + 1; j < green; ++j)
                    index_[size_t(j)] = i;
                previous = green;
                start = i;
            }
        }
        index_[size_t(previous)] = (start + size - 1) / 2;
        for (int j = previous + 1; j < kGreenLevels; ++j)
            index_[size_t(j)] = size - 1;
    }

    // Walks outwards from the start position in both directions, measuring the sum of the three
    // channel differences. Green only gets further away in each direction, so a side is finished
    // once its green difference alone reaches the best distance. The result is the palette number,
    // not the sorted position.
    int FindNearestColour(int b, int g, int r) const {
        const int size = int(neurons_.size());
        // Larger than any real distance, which is at most 3 * 255 = 765, so the first neuron
        // looked at is accepted.
        int best = kFarDistance;
        int found = 0;
        int i = index_[size_t(g)];
        int j = i - 1;
        const auto consider = [&](const Neuron& n, int dist) {
            dist = std::abs(dist) + std::abs(n.blue - b);
            if (dist >= best) return;
            dist += std::abs(n.red - r);
            if (dist < best) {
                best = dist;
                found = n.index;
            }
        };
        while (i < size || j >= 0) {
            if (i < size) {
                const Neuron& n = neurons_[size_t(i)];
                const int dist = n.green - g;
                if (dist >= best) {
                    i = size;
                } else {
                    ++i;
                    consider(n, dist);
                }
            }
            if (j >= 0) {
                const Neuron& n = neurons_[size_t(j)];
                const int dist = g - n.green;
                if (dist >= best) {
                    j = -1;
                } else {
                    --j;
                    consider(n, dist);
                }
            }
        }
        return found;
    }

  private:
    // A reach of 1 has no neighbours, since these start at distance 1, so it counts as 0.
    static int RadOf(int radius) {
        const int rad = radius / kRadiusScale;
        return rad <= 1 ? 0 : rad;
    }

    // The strength falls off with the square of the distance. With alpha 1024 and reach 32, a
    // neighbour 16 away gets 1024 * 192 = 196608, which is three quarters of 2^18.
    void Powers(int alpha, int rad) {
        for (int i = 0; i < rad && i < int(radpower_.size()); ++i)
            radpower_[size_t(i)] = alpha * (((rad * rad - i * i) * kRadiusPowerScale) / (rad * rad));
    }

    // Finds both the nearest neuron and the nearest after bias, and returns the second. Neurons
    // that are often nearest build up a handicap, so seldom used ones get their turn and the
    // palette spreads out.
    int Contest(int b, int g, int r) {
        int bestDistance = std::numeric_limits<int>::max();
        int bestBiased = std::numeric_limits<int>::max();
        int best = 0;
        int winner = 0;
        for (size_t i = 0; i < neurons_.size(); ++i) {
            const Neuron& n = neurons_[i];
            const int dist = std::abs(n.blue - b) + std::abs(n.green - g) + std::abs(n.red - r);
            if (dist < bestDistance) {
                bestDistance = dist;
                best = int(i);
            }
            const int biased = dist - (bias_[i] >> kBiasShift);
            if (biased < bestBiased) {
                bestBiased = biased;
                winner = int(i);
            }
            const int betaFreq = freq_[i] >> kBetaShift;
            freq_[i] -= betaFreq;
            bias_[i] += betaFreq << kGammaShift;
        }
        // The charge goes to the truly nearest neuron, not to the returned winner. One charge of
        // 65536 adds 16 to its later biased distances, one colour level in fixed point.
        freq_[size_t(best)] += kBeta;
        bias_[size_t(best)] -= kBetaGamma;
        return winner;
    }

    // The division cuts towards zero, so with amount no larger than scale a channel does not
    // overshoot the sample, and a very small step may leave it unmoved.
    static void Move(Neuron& n, int64_t amount, int64_t scale, int b, int g, int r) {
        n.blue -= int(amount * (n.blue - b) / scale);
        n.green -= int(amount * (n.green - g) / scale);
        n.red -= int(amount * (n.red - r) / scale);
    }

    // Distance 0 is left out because the winner has already moved. Neighbours past either end are
    // skipped, not wrapped round.
    void MoveNeighbours(int rad, int winner, int b, int g, int r) {
        const int size = int(neurons_.size());
        for (int d = 1; d < rad; ++d) {
            const int64_t power = radpower_[size_t(d)];
            if (winner + d < size)
                Move(neurons_[size_t(winner + d)], power, int64_t(1) << kNeighbourShift, b, g, r);
            if (winner - d >= 0)
                Move(neurons_[size_t(winner - d)], power, int64_t(1) << kNeighbourShift, b, g, r);
        }
    }

    std::vector<Neuron> neurons_;
    std::vector<int> bias_;
    std::vector<int> freq_;
    std::vector<int> radpower_;
    std::array<int, kGreenLevels> index_{};
};

// The 24-bit form of a palette image, each pixel taking its colour-table entry.
DibBuffer ExpandPalette(const uint8_t* image, int width, int height) {
    DibBuffer out = NewDibLike(image, width, height, kTrueColour);
    if (!out) return nullptr;
    BitmapInfoHeader& h = *DibHeader(out.get());
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    h.biSizeImage = uint32_t(DibStride(h) * size_t(height));
    const int bits = DibHeader(image)->biBitCount;
    const DibRgbQuad* table = DibColorTable(image);
    const uint32_t entries = DibPaletteEntries(image);
    const size_t sourceStride = DibStride(*DibHeader(image));
    ForEachImageRow(width, uint32_t(height), [&](uint32_t y) {
        const uint8_t* from = DibBits(image) + sourceStride * size_t(y);
        uint8_t* to = DibBits(out.get()) + DibStride(h) * size_t(y);
        for (int x = 0; x < width; ++x) {
            const uint32_t index = uint32_t(DibGetIndex(from, x, bits));
            // An index at or past the entry count takes a default entry instead of reading beyond
            // the colour table.
            const DibRgbQuad c = index < entries ? table[index] : DibRgbQuad{};
            to[3 * x] = c.blue;
            to[3 * x + 1] = c.green;
            to[3 * x + 2] = c.red;
        }
    });
    return out;
}

}  // namespace

bool DibColorQuantize(uint8_t** image, int bits) {
    if (!image || !*image) return false;
    int width = 0;
    int height = 0;
    if (!DibSize(*image, &width, &height)) return false;
    const int depth = DibHeader(*image)->biBitCount;
    const bool palette = depth == 1 || depth == 4 || depth == 8;
    // A request for the depth the picture already has returns false, just like an unsupported
    // depth.
    if (bits == depth || (!palette && depth != kTrueColour)) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != kTrueColour) return false;
    if (palette) {
        DibBuffer expanded = ExpandPalette(*image, width, height);
        if (!expanded) return false;
        ReplaceDib(image, std::move(expanded));
        if (bits == kTrueColour) return true;
    }
    DibBuffer target = NewDibLike(*image, width, height, bits);
    if (!target) return false;
    BitmapInfoHeader& h = *DibHeader(target.get());
    const int colours = 1 << bits;
    h.biClrUsed = uint32_t(colours);
    h.biClrImportant = 0;
    h.biSizeImage = uint32_t(DibStride(h) * size_t(height));
    // Read after the possible expansion, since that step replaced the picture *image refers to.
    const size_t stride = DibStride(*DibHeader(*image));
    const uint8_t* pixels = DibBits(*image);
    try {
        QuantNetwork network(colours);
        network.LearnColours(pixels, stride * size_t(height));
        DibRgbQuad* table = DibColorTable(target.get());
        for (const Neuron& n : network.Neurons())
            table[n.index] = {uint8_t(n.blue), uint8_t(n.green), uint8_t(n.red), 0};
        network.BuildColourIndex();
        const size_t targetStride = DibStride(h);
        // The learnt network is only read from here on, so rows are mapped in bands.
        ForEachImageRow(width, uint32_t(height), [&](uint32_t y) {
            const uint8_t* from = pixels + stride * size_t(y);
            uint8_t* to = DibBits(target.get()) + targetStride * size_t(y);
            for (int x = 0; x < width; ++x)
                DibSetIndex(to, x, bits,
                            network.FindNearestColour(from[3 * x], from[3 * x + 1], from[3 * x + 2]));
        });
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The learning and mapping read from the old picture through `pixels`, so it is replaced only
    // when every row is done.
    ReplaceDib(image, std::move(target));
    return true;
}
