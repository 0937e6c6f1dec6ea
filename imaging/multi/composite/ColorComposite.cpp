// ColorComposite.cpp - opening, composing, the level tables and Best Fit of the colour composite.
#include "imaging/multi/composite/ColorComposite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "imaging/ops/ImageBands.h"

namespace {

// Adds channel images into one colour picture, each scaled by its colour, shifted and clipped to
// the frame. Opening fixes the size and depth and drops the old channels; composing then clears
// the result, blends the listed and enabled channels in list order and applies the global levels
// last. One kind of level table serves both a single channel, through a temporary copy, and the
// finished result. Best Fit turns a luminance histogram into brightness and contrast, and
// autoLevelsPending_ keeps levels out of the composition it measures.
constexpr int kCompByteBits = 8;
constexpr int kCompByteTop = 255;
constexpr uint32_t kCompWhite = 0xFFFFFF;
constexpr int kCompDeepStorageBits = 48;
constexpr int kCompColourStorageBits = 24;
constexpr int kCompHistogramBins = 256;
// Share of the pixels ignored at each end of the histogram: 10000 of them in a 1000 x 1000 image.
constexpr double kCompTailShare = 0.01;
constexpr int kCompNarrowestRange = 10;
constexpr double kCompBrightnessSpan = 128.0;
constexpr double kCompContrastSpan = 96.0;
constexpr double kCompNeutralLevel = 50.0;
constexpr int kCompMostLevel = 100;
// Gamma exponent: 5 at gamma 0, 1 at 50, 0.1 at 100.
constexpr double kCompGammaSquare = 0.00062;
constexpr double kCompGammaLinear = -0.111;
constexpr double kCompGammaConstant = 5.0;
constexpr double kCompRedWeight = 0.299;
constexpr double kCompGreenWeight = 0.587;
constexpr double kCompBlueWeight = 0.114;
constexpr size_t kCompPaletteBytes = 1024;

bool IsDeepChannel(const uint8_t* image) {
    return IsDeepRgbBitCount(DibHeader(image)->biBitCount);
}

// Largest value of a sample with that many significant bits: 8 gives 255, 12 gives 4095.
int ChannelTop(int bits) {
    return (1 << bits) - 1;
}

std::string ChannelName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An empty buffer means that no memory was left, so callers must test it before use.
DibBuffer CopyChannelImage(const uint8_t* image) {
    const size_t size = DibBlockSize(*DibHeader(image));
    DibBuffer copy(static_cast<uint8_t*>(std::malloc(size)));
    if (copy) std::memcpy(copy.get(), image, size);
    return copy;
}

// The combined tone and gamma table for samples 0..top.
std::vector<int> CompositeLevelTable(int top, bool deep, const CompositeLevels& levels) {
    // Brightness 0..100 becomes a shift of -128..128 and contrast a trim of -96..96: at 75 each, h
    // is 64 and m is 48.
    const double h = (levels.brightness - kCompNeutralLevel) * kCompBrightnessSpan / kCompNeutralLevel;
    const double m = (levels.contrast - kCompNeutralLevel) * kCompContrastSpan / kCompNeutralLevel;
    const double g = levels.gamma;
    const double t = kCompGammaSquare * g * g + kCompGammaLinear * g + kCompGammaConstant;
    auto limit = [top](double v) { return int(std::clamp(v, 0.0, double(top))); };
    std::vector<int> table(size_t(top) + 1);
    for (int i = 0; i <= top; ++i) {
        // Stretches the samples between m - h and 255 - m - h over the full range. With h 0 and m
        // 48, sample 48 becomes 0 and 207 becomes 255. At contrast 100 the divisor is still 255 -
        // 192 = 63, so it does not reach zero. The deep form is the same line scaled to top.
        const double tone = deep ? (i + (h - m) * top / kCompByteTop) / (1.0 - 2.0 * m / kCompByteTop)
                                 : (i + h - m) * kCompByteTop / (kCompByteTop - 2.0 * m);
        // Clamping before the gamma step keeps the base of pow within 0..1; a negative base with a
        // fractional exponent would give no number.
        const int toned = limit(tone);
        table[size_t(i)] = limit(top * std::pow(double(toned) / top, t));
    }
    return table;
}

}  // namespace

void ColorComposite::OpenForImages(const std::vector<CompositeSourceEntry>& entries) {
    channels_.clear();
    result_.reset();
    levels_ = {};
    offsetX_ = offsetY_ = 0;
    autoLevelsPending_ = false;
    bitsPerChannel_ = kCompByteBits;
    const uint8_t* first = nullptr;
    // An entry without an image ends the whole list, while one with an empty path is merely passed
    // over.
    for (size_t i = 0; i < entries.size() && entries[i].image; ++i) {
        const CompositeSourceEntry& e = entries[i];
        if (e.path.empty()) continue;
        const BitmapInfoHeader& h = *DibHeader(e.image);
        if (i == 0) {
            first = e.image;
            width_ = h.biWidth;
            height_ = int(DibHeight(h));
            // The header of a deep image counts the significant bits of all three samples, so 36
            // means 12 for each.
            if (IsDeepChannel(e.image)) bitsPerChannel_ = h.biBitCount / 3;
        }
        if (!first || h.biWidth != width_ || int(DibHeight(h)) != height_) continue;
        const bool sameDepth = h.biBitCount == DibHeader(first)->biBitCount;
        // Blending adds samples without converting between depths: 12-bit values added to an 8-bit
        // result would nearly all end at 255.
        if (!sameDepth && (IsDeepChannel(e.image) || IsDeepChannel(first))) continue;
        // A new channel has inList false, so it takes no part in composing until it is listed.
        CompositeChannel channel;
        channel.name = ChannelName(e.path);
        channel.image = e.image;
        channel.resolution = e.resolution;
        channels_.push_back(channel);
    }
    // With no channel the result stays null, and Compose returns at once.
    if (channels_.empty()) return;
    const int storage = bitsPerChannel_ > kCompByteBits ? kCompDeepStorageBits : kCompColourStorageBits;
    result_ = AllocateDib(width_, height_, uint16_t(storage));
    // The result's header tells the significant bits of a deep composite.
    if (result_ && storage == kCompDeepStorageBits)
        DibHeader(result_.get())->biBitCount = uint16_t(3 * bitsPerChannel_);
}

CompositeChannel CompositeChannel::Placeholder(uint32_t colour) {
    CompositeChannel channel;
    channel.placeholder = true;
    channel.inList = true;
    channel.colour = colour;
    return channel;
}

void ColorComposite::OpenForLive(int width, int height) {
    channels_.clear();
    levels_ = {};
    offsetX_ = offsetY_ = 0;
    autoLevelsPending_ = false;
    bitsPerChannel_ = kCompByteBits;
    width_ = width;
    height_ = height;
    // Blending reads a frame by width_ and height_ alone, so a frame kept from an earlier, smaller
    // size would be read past its end.
    liveFrame_ = nullptr;
    result_ = AllocateDib(width_, height_, uint16_t(kCompColourStorageBits));
}

// The pointer goes into channels_ and is invalid once that vector is resized. A disabled
// placeholder still counts as the first, and meanwhile no later one shows the live frame.
CompositeChannel* ColorComposite::FirstPlaceholder() {
    for (CompositeChannel& channel : channels_)
        if (channel.placeholder) return &channel;
    return nullptr;
}

void ColorComposite::Compose() {
    if (!result_) return;
    const BitmapInfoHeader& h = *DibHeader(result_.get());
    // Blending adds to what is there, so without this clearing each call would pile onto the
    // previous picture.
    std::memset(DibPixels(result_.get()), 0, DibStride(h) * DibHeight(h));
    bool first = true;
    // Only the first placeholder shows the live frame; the others wait for their turn.
    const CompositeChannel* waiting = FirstPlaceholder();
    for (const CompositeChannel& channel : channels_) {
        if (!channel.inList || !channel.enabled) continue;
        if (first) resolution_ = channel.resolution;
        first = false;
        BlendChannel(channel,
                     channel.placeholder ? (&channel == waiting ? liveFrame_ : nullptr) : channel.image);
    }
    if (!autoLevelsPending_ && !levels_.Neutral())
        ApplyCompositeLevels(result_.get(), bitsPerChannel_, levels_);
}

// The first pass leaves out the channels' own levels as well as the global ones. The flag must be
// down again before the second pass, or the levels just found would not show.
void ColorComposite::BestFitAll() {
    autoLevelsPending_ = true;
    Compose();
    if (result_) levels_ = ComputeBestFitLevels(result_.get());
    autoLevelsPending_ = false;
    Compose();
}

// The image is measured without its colour, shift or present levels, so repeating the call gives
// the same answer. Gamma returns to 50.
void ColorComposite::BestFitChannel(CompositeChannel& channel) const {
    if (channel.image && !channel.placeholder) channel.levels = ComputeBestFitLevels(channel.image);
}

void ColorComposite::BlendChannel(const CompositeChannel& channel, const uint8_t* image) {
    if (!image) return;
    const uint8_t* source = image;
    DibBuffer levelled;
    if (!autoLevelsPending_ && !channel.levels.Neutral()) {
        // The image belongs to its window and is read again at the next composition, so levels go
        // onto a copy. If the copy fails, the channel is left out.
        levelled = CopyChannelImage(image);
        if (!levelled) return;
        ApplyCompositeLevels(levelled.get(), bitsPerChannel_, channel.levels);
        source = levelled.get();
    }
    // A shift beyond the picture leaves nothing of the channel; clamped there, no sum overflows.
    const int dx = int(std::clamp(int64_t(channel.offsetX) + offsetX_, int64_t(-width_), int64_t(width_)));
    const int dy = int(std::clamp(int64_t(channel.offsetY) + offsetY_, int64_t(-height_), int64_t(height_)));
    // Columns of the result that the shifted channel covers. At width 100, dx 30 fills 30..99 from
    // source columns 0..69, and dx -30 fills 0..69 from 30..99. Rows work the same way with dy.
    const int left = std::max(dx, 0), right = width_ + std::min(dx, 0);
    const int bottom = std::max(dy, 0), top = height_ + std::min(dy, 0);
    if (left >= right || bottom >= top) return;
    // Samples are stored blue first while the colour holds red in its lowest byte, so the factors
    // are taken from the high byte down.
    const uint32_t colour[3] = {(channel.colour >> 16) & 0xFF, (channel.colour >> 8) & 0xFF,
                                channel.colour & 0xFF};
    const BitmapInfoHeader& s = *DibHeader(source);
    const BitmapInfoHeader& d = *DibHeader(result_.get());
    const uint8_t* sourceRows = DibPixels(source);
    uint8_t* destinationRows = DibPixels(result_.get());
    const size_t sourceStride = DibStride(s), destinationStride = DibStride(d);
    const bool deepSource = IsDeepChannel(source);
    const bool deepResult = bitsPerChannel_ > kCompByteBits;
    const uint32_t sourceTop = deepSource ? uint32_t(ChannelTop(s.biBitCount / 3)) : kCompByteTop;
    const uint32_t resultTop = uint32_t(ChannelTop(bitsPerChannel_));
    const uint8_t* palette = s.biBitCount == kCompByteBits ? source + s.biSize : nullptr;
    // Each call writes just its own row of the result, so the rows do not depend on one another's
    // order.
    ForEachImageRow(right - left, uint32_t(top - bottom), [&](uint32_t row) {
        const int y = bottom + int(row);
        const uint8_t* from = sourceRows + size_t(y - dy) * sourceStride;
        uint8_t* to = destinationRows + size_t(y) * destinationStride;
        for (int x = left; x < right; ++x) {
            const size_t sx = size_t(x - dx);
            uint32_t sample[3];  // blue, green, red
            if (deepSource) {
                for (int c = 0; c < 3; ++c) {
                    uint16_t v;
                    std::memcpy(&v, from + sx * 6 + size_t(c) * 2, sizeof v);
                    sample[c] = std::min<uint32_t>(v, sourceTop);
                }
            } else if (palette) {
                const uint8_t* entry = palette + size_t(from[sx]) * 4;
                for (int c = 0; c < 3; ++c)
                    sample[c] = entry[c];
            } else {
                for (int c = 0; c < 3; ++c)
                    sample[c] = from[sx * 3 + size_t(c)];
            }
            for (int c = 0; c < 3; ++c) {
                // A factor of 255 keeps the sample exactly; 200 with factor 128 adds 100. Even
                // 65535 * 255 fits in 32 bits.
                const uint32_t add = sample[c] * colour[c] / kCompByteTop;
                if (deepResult) {
                    uint16_t v;
                    std::memcpy(&v, to + size_t(x) * 6 + size_t(c) * 2, sizeof v);
                    v = uint16_t(std::min(resultTop, v + add));
                    std::memcpy(to + size_t(x) * 6 + size_t(c) * 2, &v, sizeof v);
                } else {
                    uint8_t& v = to[size_t(x) * 3 + size_t(c)];
                    // The sum is formed in 32 bits and then limited, so 200 + 100 stops at 255
                    // instead of wrapping to 44.
                    v = uint8_t(std::min(resultTop, v + add));
                }
            }
        }
    });
}

bool ApplyCompositeLevels(uint8_t* image, int bitsPerChannel, const CompositeLevels& levels) {
    const BitmapInfoHeader& h = *DibHeader(image);
    const bool deep = bitsPerChannel > kCompByteBits;
    const int top = deep ? ChannelTop(bitsPerChannel) : kCompByteTop;
    const std::vector<int> table = CompositeLevelTable(top, deep, levels);
    uint8_t* rows = DibPixels(image);
    const size_t stride = DibStride(h);
    const size_t width = size_t(h.biWidth);
    // This test comes before the first write, which is why a refused image stays unchanged.
    if (!deep && h.biBitCount != kCompByteBits && h.biBitCount != kCompColourStorageBits) return false;
    ForEachImageRow(h.biWidth, DibHeight(h), [&](uint32_t y) {
        uint8_t* row = rows + y * stride;
        if (deep) {
            for (size_t i = 0; i < width * 3; ++i) {
                uint16_t v;
                std::memcpy(&v, row + i * 2, sizeof v);
                // Data beyond the significant bits counts as the brightest value.
                v = uint16_t(table[std::min<size_t>(v, size_t(top))]);
                std::memcpy(row + i * 2, &v, sizeof v);
            }
        } else {
            // For an 8-bit image the table changes the pixel indices and not the palette, which
            // gives the right greys when entry i is grey i.
            const size_t samples = h.biBitCount == kCompByteBits ? width : width * 3;
            for (size_t i = 0; i < samples; ++i)
                row[i] = uint8_t(table[row[i]]);
        }
    });
    return true;
}

bool IsCompositeSourceImage(const uint8_t* image) {
    if (!image) return false;
    const int bits = DibHeader(image)->biBitCount;
    return (bits == kCompByteBits && IsGray8Dib(image)) || bits == kCompColourStorageBits ||
           IsDeepRgbBitCount(bits);
}

void TintImage(uint8_t* rows, int width, int height, int bitsPerSample, uint32_t colour) {
    if ((colour & kCompWhite) == kCompWhite || width <= 0 || height <= 0) return;
    const uint32_t factor[3] = {(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF};  // blue first
    const bool deep = bitsPerSample > kCompByteBits;
    // The rows come without a header, so this one is made up just to let DibStride work out the
    // row length.
    BitmapInfoHeader shape{};
    shape.biWidth = width;
    shape.biBitCount = uint16_t(deep ? kCompDeepStorageBits : kCompColourStorageBits);
    const size_t stride = DibStride(shape);
    const uint32_t top = uint32_t(ChannelTop(bitsPerSample));
    ForEachImageRow(width, uint32_t(height), [&](uint32_t y) {
        uint8_t* row = rows + size_t(y) * stride;
        for (size_t i = 0; i < size_t(width) * 3; ++i) {
            const uint32_t f = factor[i % 3];
            if (deep) {
                uint16_t v;
                std::memcpy(&v, row + i * 2, sizeof v);
                // The limit also pulls down a stored value above the significant bits. The 8-bit
                // case needs none, since a factor of at most 255 cannot raise a sample.
                v = uint16_t(std::min(top, v * f / kCompByteTop));
                std::memcpy(row + i * 2, &v, sizeof v);
            } else {
                row[i] = uint8_t(row[i] * f / kCompByteTop);
            }
        }
    });
}

bool ComputeLuminanceHistogram(const uint8_t* image, uint32_t (&counts)[256]) {
    std::fill(std::begin(counts), std::end(counts), 0u);
    if (!image) return false;
    const BitmapInfoHeader& h = *DibHeader(image);
    const bool deep = IsDeepRgbBitCount(h.biBitCount);
    if (h.biBitCount != kCompByteBits && h.biBitCount != kCompColourStorageBits && !deep) return false;
    const uint8_t* rows = image + h.biSize + (h.biBitCount == kCompByteBits ? kCompPaletteBytes : 0);
    const uint8_t* palette = image + h.biSize;
    const size_t stride = DibStride(h);
    const int bits = deep ? h.biBitCount / 3 : kCompByteBits;
    const double top = ChannelTop(bits);
    auto luminance = [](double red, double green, double blue) {
        return kCompGreenWeight * green + kCompRedWeight * red + kCompBlueWeight * blue;
    };
    // Each band counts apart; the bands' counts are added up after.
    std::vector<std::array<uint32_t, kCompHistogramBins>> parts(static_cast<size_t>(ImageBandCount()));
    const int height = int(DibHeight(h));
    const int bands = ForImageBands(height, int64_t(h.biWidth) * height, [&](int band, int first, int last) {
        std::array<uint32_t, kCompHistogramBins>& mine = parts[size_t(band)];
        mine.fill(0);
        for (size_t y = size_t(first); y < size_t(last); ++y) {
            const uint8_t* row = rows + y * stride;
            for (size_t x = 0; x < size_t(h.biWidth); ++x) {
                double value;
                if (h.biBitCount == kCompByteBits) {
                    const uint8_t* e = palette + size_t(row[x]) * 4;
                    value = luminance(e[2], e[1], e[0]);
                } else if (!deep) {
                    value = luminance(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
                } else {
                    uint16_t s[3];
                    std::memcpy(s, row + x * 6, sizeof s);
                    value = luminance(s[2], s[1], s[0]);
                }
                // Deep luminance drops its lower bits: with 12-bit samples, 4095 shifted right by
                // 4 lands in bin 255.
                const int bin = int(std::clamp(double(int(value)), 0.0, top)) >> (bits - kCompByteBits);
                ++mine[size_t(std::min(bin, kCompHistogramBins - 1))];
            }
        }
    });
    for (int band = 0; band < bands; ++band)
        for (int i = 0; i < kCompHistogramBins; ++i)
            counts[i] += parts[size_t(band)][size_t(i)];
    return true;
}

// The image must not be null: its header is read before the histogram's own null test. BestFitAll
// and BestFitChannel check beforehand.
CompositeLevels ComputeBestFitLevels(const uint8_t* image) {
    const BitmapInfoHeader& h = *DibHeader(image);
    const double tail = std::trunc(h.biWidth * kCompTailShare * double(DibHeight(h)));
    uint32_t counts[kCompHistogramBins];
    ComputeLuminanceHistogram(image, counts);
    // These start values lie so that hi - lo is negative if no bin passes the tail, as when the
    // histogram is all zero; the full range is then taken.
    int lo = kCompHistogramBins, hi = -1;
    double sum = 0;
    for (int i = 0; i < kCompHistogramBins; ++i)
        if ((sum += counts[i]) > tail) {
            lo = i;
            break;
        }
    sum = 0;
    for (int i = kCompHistogramBins - 1; i >= 0; --i)
        if ((sum += counts[i]) > tail) {
            hi = i;
            break;
        }
    // Stretching a nearly flat image would blow up its noise. The range 0..255 used instead gives
    // brightness 50 and contrast 50, which change nothing.
    if (hi - lo < kCompNarrowestRange) {
        lo = 0;
        hi = kCompByteTop;
    }
    CompositeLevels levels;
    // With lo 40 and hi 180, (255 - 220) / 2 is 17 in whole numbers, which gives brightness 56;
    // the contrast below takes 115 / 2 = 57 and gives 79. In CompositeLevelTable these levels
    // stretch about 40..184 over the full range.
    levels.brightness = std::clamp(
        int((kCompByteTop - lo - hi) / 2 * kCompNeutralLevel / kCompBrightnessSpan + kCompNeutralLevel), 0,
        kCompMostLevel);
    levels.contrast = std::clamp(
        int((kCompByteTop + lo - hi) / 2 * kCompNeutralLevel / kCompContrastSpan + kCompNeutralLevel), 0,
        kCompMostLevel);
    return levels;
}
