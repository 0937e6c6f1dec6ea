// EdfPyramidFusion.cpp - loading a stack into planes, folding each image into the pyramid
// accumulators of method 0 or 1, and collapsing them into the fused image.
#include "imaging/multi/edf/EdfPyramidFusion.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <thread>

#include "imaging/multi/edf/EdfAlignment.h"
#include "imaging/multi/edf/EdfFft.h"
#include "imaging/multi/edf/EdfPyramid.h"
#include "imaging/multi/edf/EdfPyramidVariants.h"
#include "imaging/multi/edf/EdfWorkerPool.h"
#include "imaging/ops/ImageBands.h"
#include "platform/picfile/PicFile.h"

namespace {

constexpr int kChannels = 3;
constexpr int kCoefficientShift = 4;
// Coefficients go to 8-bit units rounded, not floored: flooring at every level darkened the
// collapsed picture by several grey levels.
constexpr int32_t kCoefficientHalf = 1 << (kCoefficientShift - 1);
constexpr int32_t kPercent = 100;
constexpr int64_t kByteScale = 1600;    // channel scale 16 times percent
constexpr int64_t kWeightedScale = 16;  // method 1 sums coefficients in 8-bit units
constexpr int32_t kLoadedSpan = 16;
constexpr int32_t kFusionEnd = 95;
constexpr int32_t kLoaded = 20;
constexpr int32_t kAligned = 30;
constexpr int kFineLevels = 3;     // levels whose detail the foreground weight scales
constexpr int32_t kFineSpan = 12;  // the foreground weight fades over these levels
constexpr int kMaxFocusBaseGap = 4;
constexpr int kWeightedBaseGap = 2;
constexpr int32_t kWeightedBaseSpan = 8;
enum Param { kBrightness = 0, kForeground = 1, kBackground = 2, kMaxAngle = 5 };
constexpr int32_t kRotationAlignment = 2;

// The byte of a collapsed sample times its scale and the brightness (n): n / 1600 truncated and clamped to
// 0..255. Above zero, (n + 0.5) / 1600 lies at least 1/3200 from every whole number, so its product with
// the inverse truncates alike where the byte is not clamped; at or below zero the byte is 0. In doubles,
// which the loop takes several at a time, where a 64-bit division goes one sample at a time.
constexpr double kInverseByteScale = 1.0 / double(kByteScale);
constexpr double kByteMax = 255;
inline uint8_t FusedByte(double n) {
    return uint8_t(n > 0 ? std::min((n + 0.5) * kInverseByteScale, kByteMax) : 0);
}

class Fusion {
  public:
    Fusion(EdfCallback callback, uint64_t context, const std::atomic<int32_t>& run, bool weighted)
        : callback_(callback), context_(context), run_(run), weighted_(weighted) {}

    void Report(intptr_t value, int32_t code) const { callback_(value, 0, 0, context_, code); }
    bool Cancelled() const { return run_.load(std::memory_order_relaxed) == 0; }
    const EdfGeometry& Geometry() const { return g_; }

    // False after reporting kEdfNoMemory.
    bool Allocate(int32_t width, int32_t height, size_t count) {
        g_ = EdfGeometry::For(width, height);
        const size_t level0 = size_t(g_.LevelSize(0));
        const size_t pyramid = size_t(3 * g_.total);
        try {
            images_.resize(count);
            // Method 0 takes level 0 row by row as it is made.
            if (weighted_)
                for (auto* p : {&channel_, &luminance_})
                    AssignEdfZeroed(*p, level0);
            AssignEdfZeroed(channelPyramid_, pyramid);
            AssignEdfZeroed(energyPyramid_, size_t(g_.total));
            // Method 0 keeps one set of energies (the luminance's, alike for every channel) and the first
            // channel's choices; method 1's weight sums are halved per channel and so kept per channel.
            for (int c = 0; c < kChannels; ++c) {
                AssignEdfZeroed(kept_[c], pyramid);
                if (weighted_) {
                    AssignEdfZeroed(base_[c], level0);
                    AssignEdfZeroed(baseEnergy_[c], level0);
                } else {
                    AssignEdfZeroed(keptBase_[c], level0);
                }
                if (c == 0 || weighted_) AssignEdfZeroed(keptEnergy_[c], size_t(g_.total));
            }
            if (!weighted_) {
                AssignEdfZeroed(keptBaseEnergy_, level0);
                AssignEdfZeroed(sharper_, size_t(g_.total));
                AssignEdfZeroed(baseSharper_, level0);
                int64_t rows = g_.h[0];
                for (int l = 1; l <= g_.last; ++l) {
                    rowStart_[size_t(l)] = rows;
                    rows += g_.h[l];
                }
                rowChosen_.assign(size_t(rows), 0);
            }
        } catch (const std::bad_alloc&) {
            Report(0, kEdfNoMemory);
            return false;
        }
        return true;
    }

    // Without alignment each image is read once, in its step: its planes are made then, in planes kept
    // for all, so a job neither holds nor first touches a plane per image.
    void Defer(const std::vector<const uint8_t*>& images) { sources_ = images; }

    // The channel planes every step's image is read from; false after reporting kEdfNoMemory.
    bool MakeChannelPlanes() {
        try {
            channels_.bytes.resize(kEdfPlaneCount * size_t(g_.PlaneCells()));
        } catch (const std::bad_alloc&) {
            Report(0, kEdfNoMemory);
            return false;
        }
        return true;
    }

    bool Store(size_t i, const uint8_t* pixels) {
        try {
            StoreEdfImagePlane(g_, pixels, images_[i], *pool_);
        } catch (const std::bad_alloc&) {
            Report(0, kEdfNoMemory);
            return false;
        }
        return true;
    }

    // Once the planes are allocated: the workers store the images too.
    void StartWorkers(int workers) { pool_.emplace(workers); }

    void Align(int32_t mode, int32_t maxAngle) {
        if (mode == kRotationAlignment)
            AlignEdfRotation(g_, images_, maxAngle, *pool_, run_);
        else
            AlignEdfShiftScale(g_, images_, *pool_, run_);
    }

    void Step(size_t i) {
        if (!sources_.empty())
            StoreEdfChannelPlanes(g_, sources_[i], channels_, *pool_);
        else
            SplitEdfImagePlane(g_, images_[i], channels_, *pool_);
        const EdfChannelPlanes& image = channels_;
        if (weighted_) {
            BuildEdfFocusPyramid(g_, image, luminance_.data(), energyPyramid_.data(), *pool_);
            for (int c = 0; c < kChannels; ++c) {
                BuildEdfChannelPyramid(g_, image, c, channel_.data(), channelPyramid_.data(), *pool_);
                Accumulate(c);
            }
            return;
        }
        // Level 0 is chosen row by row as it is made, so it never goes through memory. The luminance's
        // energy decides at every level, the channels follow; they make residual rows only where the
        // image was chosen somewhere, which past the first few images is mostly in its band of focus.
        const EdfRowSink decide = [this](int32_t r, const int32_t* energy) { DecideBaseRow(r, energy); };
        BuildEdfFocusPyramid(g_, image, nullptr, energyPyramid_.data(), *pool_, &decide);
        DecideLevels();
        const EdfRowWanted wanted = [this](int l, int32_t r) {
            return rowChosen_[size_t(rowStart_[l] + r)] != 0;
        };
        for (int c = 0; c < kChannels; ++c) {
            const EdfRowSink keep = [this, c](int32_t r, const int32_t* residual) {
                KeepBaseRow(c, r, residual);
            };
            BuildEdfChannelPyramid(g_, image, c, nullptr, channelPyramid_.data(), *pool_, &keep, &wanted);
            Keep(c);
        }
    }

    void Finish(const EdfParams& params, uint8_t* result) {
        brightness_ = params.values[kBrightness];
        foreground_ = params.values[kForeground];
        background_ = params.values[kBackground];
        const auto factor = double((weighted_ ? kWeightedScale : 1) * brightness_);
        const size_t rowLength = EdfRowLength(g_.width);
        if (!weighted_) {
            for (int c = 0; c < kChannels; ++c) {
                CollapseLevels(c);
                ExpandIntoResult(c, factor, result);
            }
            return;
        }
        std::array<EdfSamples, kChannels> collapsed;
        for (int c = 0; c < kChannels; ++c) {
            CollapseLevels(c);
            collapsed[c] = std::move(base_[c]);
            Expand(kept_[c].data() + g_.offset[1], 1, collapsed[c].data(), baseEnergy_[c].data());
        }
        pool_->Run([&](int worker, int workers) {
            std::vector<uint8_t> bytes(size_t(kChannels) * size_t(g_.width));
            for (int32_t r = worker; r < g_.height; r += workers) {
                uint8_t* row = result + r * rowLength;
                const int64_t at = int64_t(g_.border + r + 2) * g_.w[0] + g_.border + 2;
                for (int c = 0; c < kChannels; ++c) {
                    const int32_t* __restrict from = collapsed[c].data() + at;
                    uint8_t* __restrict to = bytes.data() + size_t(c) * size_t(g_.width);
                    for (int32_t x = 0; x < g_.width; ++x)
                        to[x] = FusedByte(double(from[x]) * factor);
                }
                for (int32_t x = 0; x < g_.width; ++x)
                    for (int c = 0; c < kChannels; ++c)
                        row[3 * x + c] = bytes[size_t(c) * size_t(g_.width) + size_t(x)];
            }
        });
    }

  private:
    // Method 0: per sample, the coefficient of the image with the strictly highest energy. At level 0 the
    // luminance's energy row decides and notes its choices, which the channels' rows then follow.
    void DecideBaseRow(int32_t r, const int32_t* energy) {
        const int64_t at = int64_t(r) * g_.w[0];
        rowChosen_[size_t(r)] =
            choice_.decideBase(energy, keptBaseEnergy_.data() + at, baseSharper_.data() + at, g_.w[0]);
    }

    void KeepBaseRow(int c, int32_t r, const int32_t* residual) {
        const int64_t at = int64_t(r) * g_.w[0];
        choice_.keepBase(residual, baseSharper_.data() + at, keptBase_[c].data() + at, g_.w[0]);
    }

    // Levels 1 to last: the energies choose, and the rows where they chose anything are noted.
    void DecideLevels() {
        int32_t* q = keptEnergy_[0].data();
        const int32_t* energy = energyPyramid_.data();
        uint8_t* sharperAt = sharper_.data();
        ForEachPyramidRow([&](int l, int32_t r, int64_t at, int32_t n) {
            rowChosen_[size_t(rowStart_[l] + r)] = choice_.decide(energy + at, q + at, sharperAt + at, n);
        });
    }

    // Channel c takes the chosen coefficients of levels 1 to last.
    void Keep(int c) {
        int32_t* p = kept_[c].data();
        const int32_t* coefficient = channelPyramid_.data();
        const uint8_t* sharperAt = sharper_.data();
        ForEachPyramidRow([&](int l, int32_t r, int64_t at, int32_t n) {
            if (rowChosen_[size_t(rowStart_[l] + r)])
                choice_.keep(coefficient + at, sharperAt + at, p + at, n);
        });
        KeepTopGaussian(c, [](int32_t v) { return v; });
    }

    // The latest image's Gaussian of the last level, the only one the collapse reads, through `keep`.
    template <typename Keep>
    void KeepTopGaussian(int c, const Keep& keep) {
        const int64_t t = g_.total, top = g_.offset[g_.last];
        int32_t* p = kept_[c].data();
        const int32_t* coefficient = channelPyramid_.data();
        for (int64_t k = top; k < top + g_.LevelSize(g_.last); ++k)
            p[t + k] = keep(coefficient[t + k]);
    }

    // Runs `row` on every row r of levels l from 1 to last (with its first sample and length), the rows of
    // each level shared among the workers.
    template <typename Row>
    void ForEachPyramidRow(const Row& row) {
        pool_->Run([&](int worker, int workers) {
            for (int l = g_.last; l >= 1; --l)
                for (int32_t r = worker; r < g_.h[l]; r += workers)
                    row(l, r, g_.offset[l] + int64_t(r) * g_.w[l], g_.w[l]);
        });
    }

    // Runs `sample` on every sample of levels 1 to last.
    template <typename Sample>
    void ForEachPyramidSample(const Sample& sample) {
        ForEachPyramidRow([&](int, int32_t, int64_t at, int32_t n) {
            for (int64_t k = at; k < at + n; ++k)
                sample(k);
        });
    }

    // Runs `sample` on every sample of level 0, its rows shared among the workers.
    template <typename Sample>
    void ForEachBaseSample(const Sample& sample) {
        pool_->Run([&](int worker, int workers) {
            for (int32_t r = worker; r < g_.h[0]; r += workers) {
                const int64_t row = int64_t(r) * g_.w[0];
                for (int64_t k = row; k < row + g_.w[0]; ++k)
                    sample(k);
            }
        });
    }

    // Method 1: per sample, sums of energy times coefficient and of energy.
    void Accumulate(int c) {
        int32_t* p = kept_[c].data();
        const int32_t* coefficient = channelPyramid_.data();
        const int32_t* energy = energyPyramid_.data();
        const int64_t t = g_.total;
        int32_t* base = base_[c].data();
        int32_t* baseEnergy = baseEnergy_[c].data();
        ForEachPyramidSample(
            [&](int64_t k) { AccumulateEdfSample(p[k], p[2 * t + k], energy[k], coefficient[k]); });
        ForEachBaseSample([&](int64_t k) {
            AccumulateEdfSample(base[k], baseEnergy[k], luminance_[size_t(k)], channel_[size_t(k)]);
        });
        KeepTopGaussian(c, [](int32_t v) { return (v + kCoefficientHalf) >> kCoefficientShift; });
    }

    // Collapses channel c's levels 1 to last in place, down to level 1: they are not read again.
    void CollapseLevels(int c) {
        int32_t* p = kept_[c].data();
        const int64_t t = g_.total, top = g_.offset[g_.last];
        for (int64_t k = top; k < top + g_.LevelSize(g_.last); ++k) {
            const int32_t share = p[t + k] * background_ / kPercent;
            if (weighted_) {
                const int32_t d = p[2 * t + k];
                p[k] = share + (d != 0 ? p[k] / d : 0);
            } else {
                p[k] += share;
            }
        }
        for (int a = g_.last; a >= 2; --a)
            Expand(p + g_.offset[a], a, p + g_.offset[a - 1], p + 2 * t + g_.offset[a - 1]);
    }

    // Method 0's last expansion: channel c's level 1 onto its kept level 0, each sample of the image
    // straight to the channel's byte of its pixel, so that no collapsed level 0 goes through memory.
    void ExpandIntoResult(int c, double factor, uint8_t* result) {
        const int32_t detail = Detail(1), w = g_.w[0], first = g_.border + 2;
        const int16_t* kept = keptBase_[c].data();
        const size_t rowLength = EdfRowLength(g_.width);
        const EdfRowSink write = [&](int32_t r, const int32_t* u) {
            if (r < first || r >= first + g_.height) return;
            const int16_t* __restrict d = kept + int64_t(r) * w + first;
            const int32_t* __restrict up = u + first;
            uint8_t* __restrict to = result + size_t(r - first) * rowLength + size_t(c);
            for (int32_t x = 0; x < g_.width; ++x)
                to[3 * x] = FusedByte(double(detail * d[x] / kPercent + up[x]) * factor);
        };
        ExpandEdfLevel(g_, kept_[c].data() + g_.offset[1], 1, false, *pool_, write);
    }

    // The weight of level a's own detail as it is expanded onto.
    int32_t Detail(int a) const {
        return a <= kFineLevels ? kPercent + (foreground_ - kPercent) * (kFineSpan - a) / kFineSpan
                                : kPercent;
    }

    // Level a into destination d of level a - 1, with its weight sums (method 1).
    void Expand(const int32_t* level, int a, int32_t* d, const int32_t* weights) {
        const int32_t detail = Detail(a);
        const int last = g_.last;
        int32_t base = kPercent;
        if (!weighted_ && std::abs(a - last) >= kMaxFocusBaseGap)
            base = kPercent + (background_ - kPercent) * a * a / (last * last);
        if (weighted_ && std::abs(a - last) >= kWeightedBaseGap)
            base = kPercent + (background_ - kPercent) * a / (kWeightedBaseSpan * last);
        const int32_t w = g_.w[a - 1];
        // Each expanded row is added into its destination row as it is made.
        const EdfRowSink add = [&](int32_t r, const int32_t* u) {
            const int64_t at = int64_t(r) * w;
            for (int32_t x = 0; x < w; ++x) {
                const int64_t k = at + x;
                if (!weighted_) {
                    d[k] = a != 1 ? base * u[x] / kPercent + detail * d[k] / kPercent
                                  : detail * d[k] / kPercent + u[x];
                    continue;
                }
                const int32_t divisor = int32_t(int64_t(weights[k]) * kPercent / detail);
                if (a != 1)
                    d[k] = (divisor != 0 ? d[k] / divisor : 0) + base * u[x] / kPercent;
                else
                    d[k] = divisor != 0 ? d[k] / divisor + u[x] : u[x];
            }
        };
        ExpandEdfLevel(g_, level, a, weighted_, *pool_, add);
    }

    EdfCallback callback_;
    uint64_t context_;
    const std::atomic<int32_t>& run_;
    bool weighted_;
    const EdfChoiceRows choice_ = EdfChoiceRowsForProcessor();
    EdfGeometry g_;
    std::vector<EdfImagePlane> images_;
    std::vector<const uint8_t*> sources_;  // the images whose planes are made in their steps
    EdfChannelPlanes channels_;
    std::optional<EdfWorkerPool> pool_;
    EdfSamples channel_, luminance_, channelPyramid_, energyPyramid_;
    // Per channel: kept (method 0) or summed (method 1) pyramid, its energies, and method 1's level 0 and
    // its energies.
    std::array<EdfSamples, kChannels> kept_, keptEnergy_, base_, baseEnergy_;
    // Method 0's level 0: the chosen coefficients per channel and the energies that chose them.
    std::array<std::vector<int16_t, EdfAllocator<int16_t>>, kChannels> keptBase_;
    std::vector<uint16_t, EdfAllocator<uint16_t>> keptBaseEnergy_;
    // Method 0: where the latest image was sharper, in its pyramid and at level 0.
    std::vector<uint8_t, EdfAllocator<uint8_t>> sharper_, baseSharper_;
    // Method 0: whether the latest image was chosen anywhere in a row, level 0's rows first, then each
    // level's from rowStart_.
    std::vector<uint8_t> rowChosen_;
    std::array<int64_t, EdfGeometry::kMaxLevels> rowStart_{};
    int32_t brightness_ = kPercent, foreground_ = kPercent, background_ = kPercent;
};

// Steps 3 to 8 of a job once its images are loaded; false when it ended with an error.
bool Fuse(Fusion& f, size_t count, int32_t jobWord, const EdfParams& params, uint8_t* result) {
    if (f.Cancelled()) return f.Report(0, kEdfCancelled), false;
    f.Report(0, kLoaded);
    int32_t base = kLoaded;
    const int32_t alignment = jobWord >> kEdfAlignShift & kEdfAlignMask;
    if (alignment != 0) {
        f.Align(alignment, params.values[kMaxAngle]);
        if (f.Cancelled()) return f.Report(0, kEdfCancelled), false;
        f.Report(0, kAligned);
        base = kAligned;
    }
    if (!f.MakeChannelPlanes()) return false;
    for (size_t i = 0; i < count; ++i) {
        f.Step(i);
        if (f.Cancelled()) return f.Report(0, kEdfCancelled), false;
        f.Report(0, base + (kFusionEnd - base) * int32_t(i) / int32_t(count));
    }
    if (f.Cancelled()) return f.Report(0, kEdfCancelled), false;
    f.Finish(params, result);
    f.Report(0, kEdfDone);
    return true;
}

struct OpenFile {
    uint8_t* block = nullptr;
    ~OpenFile() { PicFile_Free(block); }
};

}  // namespace

void AccumulateEdfSample(int32_t& sum, int32_t& weightSum, int32_t energy, int32_t coefficient) {
    int64_t n = int64_t(sum) + int64_t(energy) * ((coefficient + kCoefficientHalf) >> kCoefficientShift);
    if (n > std::numeric_limits<int32_t>::max() || n < std::numeric_limits<int32_t>::min()) {
        n /= 2;
        energy /= 2;
        weightSum /= 2;
    }
    sum = int32_t(n);
    weightSum += energy;
}

void RunEdfPyramidImageJob(const std::vector<const uint8_t*>& images, int32_t width, int32_t height,
                           uint8_t* result, int32_t jobWord, const EdfParams& params, EdfCallback callback,
                           uint64_t context, const std::atomic<int32_t>& run, int workers) {
    Fusion f(callback, context, run, (jobWord & kEdfMethodMask) == kEdfMethodWeighted);
    const size_t count = images.size();
    if (!f.Allocate(width, height, count)) return;
    f.StartWorkers(workers);
    if (f.Cancelled()) return f.Report(0, kEdfCancelled);
    f.Report(0, 2);
    const bool aligned = (jobWord >> kEdfAlignShift & kEdfAlignMask) != 0;
    if (!aligned) f.Defer(images);
    for (size_t i = 0; i < count; ++i) {
        if (aligned && !f.Store(i, images[i])) return;
        callback(intptr_t(i), 0, 0, context, kEdfImageLoaded);
        if (f.Cancelled()) return f.Report(0, kEdfCancelled);
        f.Report(0, 2 + kLoadedSpan * int32_t(i) / int32_t(count));
    }
    if (Fuse(f, count, jobWord, params, result))
        callback(intptr_t(result), uint32_t(width), uint32_t(height), context, 0);
}

void RunEdfPyramidFileJob(const char* const* files, int count, int32_t jobWord, const EdfParams& params,
                          EdfCallback callback, uint64_t context, const std::atomic<int32_t>& run) {
    Fusion f(callback, context, run, (jobWord & kEdfMethodMask) == kEdfMethodWeighted);
    BitmapInfoHeader first{};
    for (int k = 0; k < count; ++k) {
        std::array<uint8_t, picrec::kSize> info{};
        OpenFile file{PicFile_Open(files[k], info.data())};
        if (!file.block) return f.Report(k, kEdfFileMissing);
        const BitmapInfoHeader& h = *DibHeader(file.block);
        if (h.biBitCount != 24 || h.biCompression != kBiRgb) return f.Report(0, kEdfNot24Bit);
        const int32_t height = std::abs(h.biHeight);
        if (k == 0) {
            if (f.Cancelled()) return f.Report(0, kEdfCancelled);
            f.Report(0, 1);
            if (!f.Allocate(h.biWidth, height, size_t(count))) return;
            const EdfGeometry& g = f.Geometry();
            f.StartWorkers(EdfWorkersFor(size_t(count), g.width, g.height, g.paddedWidth, g.paddedHeight,
                                         unsigned(AllowedProcessorCount())));
            if (f.Cancelled()) return f.Report(0, kEdfCancelled);
            f.Report(0, 3);
            first = h;
        } else if (h.biWidth != f.Geometry().width || height != f.Geometry().height) {
            return f.Report(k, kEdfSizeDiffers);
        }
        if (!f.Store(size_t(k), DibPixels(file.block))) return;
        if (f.Cancelled()) return f.Report(0, kEdfCancelled);
        f.Report(0, k == 0 ? 4 : 4 + kLoadedSpan * k / count);
    }
    const auto width = uint32_t(f.Geometry().width), height = uint32_t(f.Geometry().height);
    std::vector<uint8_t> fused(EdfRowLength(int(width)) * height);
    if (!Fuse(f, size_t(count), jobWord, params, fused.data())) return;
    auto* buffer = static_cast<uint8_t*>(callback(0, width, height, context, kEdfAskResult));
    if (!buffer) return f.Report(0, kEdfNoMemory);
    std::memcpy(buffer, &first, sizeof first);
    std::memcpy(buffer + sizeof first, fused.data(), fused.size());
    callback(intptr_t(buffer), width, height, context, 0);
}
