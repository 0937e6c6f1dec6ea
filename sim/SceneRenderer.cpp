// SceneRenderer.cpp - frames of the synthetic scene from cached radiance and level planes.
#include "sim/SceneRenderer.h"

#include <sched.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "driver/core/CpuFeatures.h"
#include "sim/SceneSwitches.h"

namespace sim {
namespace {

// Noise values repeat after this many samples; each row starts at its own offset into them.
constexpr size_t kNoisePeriod = size_t{1} << 16;
// Frames of at least this many samples are shaded in bands on several threads: one thread alone cannot move
// a 4K frame's levels and samples through memory at video rates.
constexpr size_t kBandedSamples = size_t{1} << 20;
constexpr uint32_t kMostBands = 4;

uint32_t MixBits(uint32_t h) {
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Where a sensor row of a frame reads its noise: fixed for a row and frame, different for the next frame.
size_t NoiseOffset(uint32_t sensorRow, uint32_t sequence) {
    // Keyed by the sensor row, so a moved window keeps the noise pattern of its rows. The result
    // stays below kNoisePeriod, on which the noise length asked for in Render relies.
    return MixBits(sensorRow * 0x85EBCA77u ^ sequence * 0xC2B2AE3Du) % kNoisePeriod;
}

// Fraction bits that still keep full scale below 2^16.
int FractionBits(uint32_t maxValue) {
    // Counts the bits maxValue occupies and leaves the rest of 16 for the fraction: 4095 takes 12
    // bits and gets 4, and 4095 << 4 is 65520; 255 gets 8. A maxValue of 65535 or more gets none.
    int bits = 0;
    while (bits < 16 && (maxValue >> bits) != 0)
        ++bits;
    return 16 - bits;
}

// The samples [first, end) of a window line starting at sensor position `origin`, `step` apart, whose
// sensor positions fall in [from, to): the mark touches only those, not the whole frame.
void MarkWindowSpan(uint32_t origin, uint32_t step, uint32_t count, uint32_t from, uint32_t to,
                    uint32_t& first, uint32_t& end) {
    const auto firstAtOrAfter = [&](uint32_t position) {
        // Rounds up, in 64 bits so that adding step - 1 cannot wrap: with origin 100 and step 2,
        // position 105 gives (5 + 1) / 2 = 3, the sample at 106. Positions past the window are cut
        // to count.
        const uint64_t index = position <= origin ? 0 : (uint64_t{position} - origin + step - 1) / step;
        return static_cast<uint32_t>(std::min<uint64_t>(index, count));
    };
    first = firstAtOrAfter(from);
    end = std::max(first, firstAtOrAfter(to));
}

#if defined(__SSE2__)
// Eight samples at once; each step matches one step of ShadeSample.
inline __m128i ShadeEight(__m128i level, __m128i noise, __m128i blackQ, __m128i one, __m128i half,
                          __m128i shift, __m128i maxValue) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i share = _mm_set1_epi16(static_cast<int16_t>(SceneRenderer::kShotNoiseShare));
    __m128i amp = _mm_add_epi16(one, _mm_mulhi_epu16(_mm_subs_epu16(level, blackQ), share));
    // A saturated level gets no noise, so clipped areas stay at full scale, as with the kSaturated
    // test in ShadeSample.
    amp = _mm_andnot_si128(_mm_cmpeq_epi16(level, _mm_set1_epi16(-1)), amp);
    // Noise is a signed fraction of 32768 while the multiply-high divides by 65536, hence the
    // doubled amplitude. The multiply is signed, so 2 * amp has to stay below 32768 or its sign
    // flips.
    const __m128i n = _mm_mulhi_epi16(noise, _mm_add_epi16(amp, amp));
    const __m128i up = _mm_max_epi16(n, zero);
    const __m128i down = _mm_max_epi16(_mm_sub_epi16(zero, n), zero);
    // The level is unsigned and the noise signed, so rise and fall are applied separately, each
    // with unsigned saturation: the result stops at 65535 or 0 instead of wrapping.
    __m128i v = _mm_subs_epu16(_mm_adds_epu16(level, up), down);
    v = _mm_srl_epi16(_mm_adds_epu16(v, half), shift);
    // An unsigned minimum made from a saturating subtraction, as SSE2 has none for 16 bits: v =
    // 260 with a maxValue of 255 gives 260 - 5 = 255.
    return _mm_sub_epi16(v, _mm_subs_epu16(v, maxValue));
}
#endif

// One pass of a box blur of `radius` along rows (step 1) or columns (step width) of a plane, edges held;
// a running sum keeps it one add and one subtract a sample.
void BoxBlurPass(std::vector<float>& plane, uint32_t width, uint32_t height, bool alongRows, int radius) {
    const uint32_t lines = alongRows ? height : width, length = alongRows ? width : height;
    const size_t step = alongRows ? 1 : width;
    const auto at = [&](const std::vector<float>& line, int64_t i) {
        return line[static_cast<size_t>(std::clamp<int64_t>(i, 0, int64_t{length} - 1))];
    };
    // The pass writes in place, so each line is copied first: the running sum still needs the
    // unblurred values of samples already overwritten.
    std::vector<float> line(length);
    for (uint32_t l = 0; l < lines; ++l) {
        float* first = plane.data() + (alongRows ? size_t{l} * width : l);
        for (uint32_t i = 0; i < length; ++i)
            line[i] = first[i * step];
        float sum = 0;
        for (int d = -radius; d <= radius; ++d)
            sum += at(line, d);
        for (uint32_t i = 0; i < length; ++i) {
            first[i * step] = sum / static_cast<float>(2 * radius + 1);
            // Slides the window on by one sample. With radius 1 the sum at i = 0 holds samples 0,
            // 0 and 1, the edge counted twice; adding sample 2 and dropping one 0 leaves 0, 1 and
            // 2.
            sum += at(line, int64_t{i} + radius + 1) - at(line, int64_t{i} - radius);
        }
    }
}

}  // namespace

uint32_t SceneRenderer::ShadeBands(size_t samples) {
    if (samples < kBandedSamples) return 1;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 1;
    // Counts the processors the calling thread may run on, not those of the machine, so a thread
    // pinned to one gets a single band.
    return std::clamp<uint32_t>(static_cast<uint32_t>(CPU_COUNT(&allowed)), 1, kMostBands);
}

// Has to match ShadeEight bit for bit, since one row can be shaded partly by each. With maxValue
// 4095 (fraction 4, one 16, half 8) and a black level of 100, level 1600 has no signal and amp is
// 16: noise 16384 gives n = 8 and (1608 + 8) >> 4 = 101, noise -16384 gives (1592 + 8) >> 4 = 100.
uint16_t SceneRenderer::ShadeSample(uint16_t level, int16_t noise, const SampleMath& m) {
    uint32_t amp = 0;
    if (level != kSaturated) {
        const uint32_t signal = level > m.blackQ ? level - m.blackQ : 0;
        amp = m.one + ((signal * kShotNoiseShare) >> 16);
    }
    // Arithmetic shift of the signed product, as the vector multiply-high does it.
    const int32_t n = (int32_t{noise} * static_cast<int32_t>(2 * amp)) >> 16;
    const int32_t v = std::clamp<int32_t>(level + n, 0, 65535);
    const uint32_t rounded = std::min<uint32_t>(static_cast<uint32_t>(v) + m.half, 65535) >> m.fraction;
    return static_cast<uint16_t>(std::min<uint32_t>(rounded, m.maxValue));
}

void SceneRenderer::ShadeRowPlain(const uint16_t* levels, const int16_t* noise, size_t count,
                                  const SampleMath& m, uint8_t* out, bool twoBytes) {
    for (size_t i = 0; i < count; ++i) {
        const uint16_t v = ShadeSample(levels[i], noise[i], m);
        if (!twoBytes) {
            // One-byte output relies on a maxValue of at most 255: this cast drops the high byte,
            // where the packing in ShadeRow would saturate.
            out[i] = static_cast<uint8_t>(v);
            continue;
        }
        out[2 * i] = static_cast<uint8_t>(v);
        out[2 * i + 1] = static_cast<uint8_t>(v >> 8);
    }
}

void SceneRenderer::ShadeRow(const uint16_t* levels, const int16_t* noise, size_t count, const SampleMath& m,
                             uint8_t* out, bool twoBytes) {
    // i counts the samples already done, so each stage goes on where the wider one stopped.
    // Without AVX2 a row of 1000 samples gets 992 from the SSE2 loop and the last 8 from
    // ShadeRowPlain.
    size_t i = cpuHasAvx2 ? ShadeBlocksAvx2(levels, noise, count, m, out, twoBytes) : 0;
#if defined(__SSE2__)
    const __m128i blackQ = _mm_set1_epi16(static_cast<int16_t>(m.blackQ));
    const __m128i one = _mm_set1_epi16(static_cast<int16_t>(m.one));
    const __m128i half = _mm_set1_epi16(static_cast<int16_t>(m.half));
    const __m128i shift = _mm_cvtsi32_si128(m.fraction);
    const __m128i maxValue = _mm_set1_epi16(static_cast<int16_t>(m.maxValue));
    const auto load = [](const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); };
    for (; i + 16 <= count; i += 16) {
        const __m128i a = ShadeEight(load(levels + i), load(noise + i), blackQ, one, half, shift, maxValue);
        const __m128i b =
            ShadeEight(load(levels + i + 8), load(noise + i + 8), blackQ, one, half, shift, maxValue);
        if (twoBytes) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), b);
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
        }
    }
#endif
    ShadeRowPlain(levels + i, noise + i, count - i, m, out + (twoBytes ? 2 * i : i), twoBytes);
}

// Reads exposure_ and math_, so both must be set first. Values below full scale become rounded
// fixed point: with maxValue 4095, a black level of 64 and a signal of 100.25 give 164.25 * 16 =
// 2628.
uint16_t SceneRenderer::LevelOf(float signal) const {
    const float value = static_cast<float>(exposure_.blackLevel) + signal;
    if (value >= static_cast<float>(exposure_.maxValue)) return kSaturated;
    // Below full scale, which keeps the level below 2^16 - 2^fraction.
    return static_cast<uint16_t>(value * static_cast<float>(math_.one) + 0.5f);
}

void SceneRenderer::PrepareRadiance(const Geometry& g) {
    geometry_ = g;
    SceneLight(g.lightKelvin, light_);
    radiance_.resize(size_t{g.width} * g.height);
    const auto rows = [&](uint32_t from, uint32_t to) {
        for (uint32_t row = from; row < to; ++row) {
            const uint32_t sy = g.originY + row * g.step;
            float* out = radiance_.data() + size_t{row} * g.width;
            if (g.kind == SceneKind::Pan) {
                ScenePanRadianceRow(out, g.panX + g.originX, g.panY + sy, g.step, g.width, g.bayerCode, row,
                                    g.fullWidth, light_);
                continue;
            }
            for (uint32_t col = 0; col < g.width; ++col) {
                const uint32_t sx = g.originX + col * g.step;
                const int channel = SceneFilterChannel(g.bayerCode, col, row);
                out[col] = static_cast<float>(
                    light_[channel] * SceneRadiance(sx, sy, channel, g.fullWidth, g.fullHeight, g.kind));
            }
        }
    };
    // The pan scene's picture moves every frame, so its radiance is built for every frame, in bands.
    InBands(g.height, g.kind == SceneKind::Pan ? ShadeBands(radiance_.size()) : 1, rows);
    // Render takes empty blurred levels as the sign that no focus sweep is shown, so the planes of
    // an earlier sweep must go.
    blurRadiance_.clear();
    if (g.kind == SceneKind::Sweep) PrepareSweepBlur(g);
    // Marks the levels as stale, so that the exposure check in Render runs PrepareLevels on the
    // new radiance even when the exposure settings are the same.
    exposure_ = Exposure{};
}

// Reuses the last frame's planes when only the pan offset grew: what is still in view moves up and
// left, and the uncovered right columns and bottom rows are computed. At step 1 and width 1920, a
// pan from (10, 4) to (14, 6) keeps 1916 columns and all but 2 rows. A false return leaves the
// planes untouched for PrepareRadiance to rebuild.
bool SceneRenderer::MovePanRadiance(const Geometry& g) {
    Geometry moved = geometry_;
    moved.panX = g.panX;
    moved.panY = g.panY;
    if (g.kind != SceneKind::Pan || !(moved == g) || g.panX < geometry_.panX || g.panY < geometry_.panY ||
        radiance_.size() != size_t{g.width} * g.height)
        return false;
    // A sample keeps its colour only where the picture moved by whole pairs of samples, and the new columns
    // start on an even column as a whole row does.
    const uint32_t pair = 2 * g.step, dx = g.panX - geometry_.panX, dy = g.panY - geometry_.panY;
    const uint32_t cols = dx / g.step, rows = dy / g.step;
    if (dx % pair != 0 || dy % pair != 0 || cols >= g.width || rows >= g.height || (g.width - cols) % 2 != 0)
        return false;
    const uint32_t keptCols = g.width - cols, keptRows = g.height - rows;
    // Old levels can move along only while they match the old radiance, which a scale of 0 or more
    // tells; otherwise the reset below makes Render compute them all.
    const bool keepLevels = levels_.size() == radiance_.size() && exposure_.scale >= 0;
    const auto scale = static_cast<float>(exposure_.scale);
    const auto fill = [&](size_t from, size_t to) {
        if (!keepLevels) return;
        for (size_t i = from; i < to; ++i)
            levels_[i] = LevelOf(scale * radiance_[i]);
    };
    // Top to bottom, because each row is filled from itself or from a row further down that must
    // not be overwritten yet. Within one row source and target may overlap, which memmove allows.
    for (uint32_t row = 0; row < g.height; ++row) {
        const size_t first = size_t{row} * g.width;
        const uint32_t fresh = row < keptRows ? keptCols : 0;
        if (row < keptRows) {
            const size_t from = first + size_t{rows} * g.width + cols;
            std::memmove(radiance_.data() + first, radiance_.data() + from, keptCols * sizeof(float));
            if (keepLevels)
                std::memmove(levels_.data() + first, levels_.data() + from, keptCols * sizeof(uint16_t));
        }
        if (fresh == g.width) continue;
        ScenePanRadianceRow(radiance_.data() + first + fresh, g.panX + g.originX + fresh * g.step,
                            g.panY + g.originY + row * g.step, g.step, g.width - fresh, g.bayerCode, row,
                            g.fullWidth, light_);
        fill(first + fresh, first + g.width);
    }
    geometry_ = g;
    if (keepLevels) {
        ShareEqualLevelRows();
    } else {
        exposure_ = Exposure{};
    }
    return true;
}

// Blurs a full plane of each colour before picking the one each filter position sees; blurring the
// finished mosaic would mix neighbouring colours.
void SceneRenderer::PrepareSweepBlur(const Geometry& g) {
    std::vector<float> planes[3];
    for (int c = 0; c < 3; ++c) {
        planes[c].resize(size_t{g.width} * g.height);
        for (uint32_t row = 0; row < g.height; ++row)
            for (uint32_t col = 0; col < g.width; ++col)
                planes[c][size_t{row} * g.width + col] = SceneRadiance(
                    g.originX + col * g.step, g.originY + row * g.step, c, g.fullWidth, g.fullHeight, g.kind);
        for (int pass = 0; pass < kSceneSweepBlurPasses; ++pass) {
            BoxBlurPass(planes[c], g.width, g.height, true, kSceneSweepBlurRadius);
            BoxBlurPass(planes[c], g.width, g.height, false, kSceneSweepBlurRadius);
        }
    }
    blurRadiance_.resize(radiance_.size());
    for (uint32_t row = 0; row < g.height; ++row)
        for (uint32_t col = 0; col < g.width; ++col) {
            const int channel = SceneFilterChannel(g.bayerCode, col, row);
            const size_t i = size_t{row} * g.width + col;
            blurRadiance_[i] = static_cast<float>(light_[channel] * planes[channel][i]);
        }
}

// exposure_ and math_ are set before the loops because LevelOf reads both. For maxValue 4095 and a
// black level of 64 this gives fraction 4, one 16, half 8 and blackQ 1024.
void SceneRenderer::PrepareLevels(const Exposure& e) {
    exposure_ = e;
    math_.fraction = FractionBits(e.maxValue);
    math_.one = static_cast<uint16_t>(1u << math_.fraction);
    math_.half = static_cast<uint16_t>(math_.one >> 1);
    math_.blackQ = static_cast<uint16_t>(std::min<uint32_t>(e.blackLevel << math_.fraction, kSaturated));
    math_.maxValue = static_cast<uint16_t>(std::min<uint32_t>(e.maxValue, 65535));
    levels_.resize(radiance_.size());
    const auto scale = static_cast<float>(e.scale);
    for (size_t i = 0; i < radiance_.size(); ++i)
        levels_[i] = LevelOf(scale * radiance_[i]);
    ShareEqualLevelRows();
    blurLevels_.resize(blurRadiance_.size());
    for (size_t i = 0; i < blurRadiance_.size(); ++i)
        blurLevels_[i] = LevelOf(scale * blurRadiance_[i]);
}

// Points each row at the earliest of a run of equal rows, so that shading rereads the same memory.
// It compares two rows up because neighbouring rows lie under different colour filters: when rows
// 0, 2 and 4 are equal, 2 and 4 both map to 0. levels_ itself stays complete, as MovePanRadiance
// moves its rows.
void SceneRenderer::ShareEqualLevelRows() {
    const uint32_t width = geometry_.width, height = geometry_.height;
    levelRows_.resize(height);
    for (uint32_t row = 0; row < height; ++row) {
        levelRows_[row] = row;
        if (row < 2) continue;
        const uint16_t* levels = levels_.data() + size_t{row} * width;
        if (std::memcmp(levels, levels - 2 * size_t{width}, width * sizeof(uint16_t)) == 0)
            levelRows_[row] = levelRows_[row - 2];
    }
}

void SceneRenderer::PrepareNoise(size_t length) {
    // Each value depends on its index alone, so a longer buffer begins with the same noise as
    // before.
    if (noise_.size() >= length) return;
    // Uniform values over the whole signed 16-bit range: noise in [-1, 1) of the local amplitude.
    noise_.resize(length);
    for (size_t i = 0; i < length; ++i)
        noise_[i] = static_cast<int16_t>(MixBits(static_cast<uint32_t>(i) * 0x9E3779B1u) & 0xFFFF);
    quiet_.assign(length, 0);
}

void SceneRenderer::DrawMark(uint8_t* pixels, const SceneShot& shot, const int16_t* const* rowNoise) {
    // A small white mark crosses the plain band above the white bar, one step a frame, so live video
    // visibly moves; it stays clear of the regions whose levels are measured.
    const uint32_t markSize = std::max(shot.fullWidth / 40, 2u);
    const uint32_t markLeft = (shot.sequence % kSceneMarkSteps) * shot.fullWidth / kSceneMarkSteps;
    const uint32_t markTop = shot.fullHeight / 100 * 81;
    const uint32_t step = geometry_.step;
    uint32_t firstRow = 0, endRow = 0, firstCol = 0, endCol = 0;
    MarkWindowSpan(shot.originY, step, geometry_.height, markTop, markTop + markSize, firstRow, endRow);
    MarkWindowSpan(shot.originX, step, geometry_.width, markLeft, markLeft + markSize, firstCol, endCol);
    for (uint32_t row = firstRow; row < endRow; ++row) {
        for (uint32_t col = firstCol; col < endCol; ++col) {
            const int channel = SceneFilterChannel(shot.bayerCode, col, row);
            const uint16_t level = LevelOf(static_cast<float>(exposure_.scale) *
                                           static_cast<float>(light_[channel] * kSceneMarkRadiance));
            const size_t index = size_t{row} * geometry_.width + col;
            ShadeRowPlain(&level, rowNoise[row] + col, 1, math_, pixels + (shot.twoBytes ? 2 * index : index),
                          shot.twoBytes);
        }
    }
}

void SceneRenderer::InBands(uint32_t height, uint32_t bands,
                            const std::function<void(uint32_t from, uint32_t to)>& rows) {
    // Threads are restarted only when the band count changes; a pan frame built anew asks twice
    // with the same sample count, for radiance and for shading, and so normally keeps them.
    if (bands != helperBands_) {
        helpers_.Stop();
        if (bands > 1) helpers_.Start(bands - 1);
        helperBands_ = bands;
    }
    helpers_.DispatchRange(height, [&](uint32_t first, uint32_t n, uint32_t) { rows(first, first + n); });
}

// Works in cached stages: geometry decides radiance_ and exposure decides levels_, so a still
// scene costs only noise and shading. Geometry comes first because its update may reset exposure_,
// which the next check must see.
void SceneRenderer::Render(uint8_t* pixels, uint32_t width, uint32_t height, const SceneShot& shot) {
    const uint32_t step = std::max(shot.step, 1u);
    uint32_t panX = 0, panY = 0;
    ScenePanOffset(shot.kind, shot.sequence, shot.fullWidth, shot.fullHeight, panX, panY);
    const Geometry g{width, height,         shot.fullWidth,   shot.fullHeight, shot.originX, shot.originY,
                     step,  shot.bayerCode, shot.lightKelvin, shot.kind,       panX,         panY};
    if (!(g == geometry_) && !MovePanRadiance(g)) PrepareRadiance(g);
    const Exposure e{shot.maxValue * shot.exposureMicros / kSceneFullWellMicros * shot.gain, shot.blackLevel,
                     shot.maxValue};
    if (!(e == exposure_)) PrepareLevels(e);
    // Ties the noise to sensor columns: with originX 200 and step 2 the first sample reads what
    // column 100 of a window starting at 0 reads.
    const size_t columnBase = shot.originX / step;
    // The longest read starts just below kNoisePeriod + columnBase and runs for width samples. The
    // row pointers are taken after this, since growing the buffers could leave them dangling.
    PrepareNoise(kNoisePeriod + columnBase + width);
    const bool noisy = SceneNoiseOn();
    std::vector<const int16_t*>& rowNoise = rowNoise_;
    rowNoise.resize(height);
    for (uint32_t row = 0; row < height; ++row) {
        const uint32_t sy = shot.originY + row * step;
        rowNoise[row] = noisy ? noise_.data() + NoiseOffset(sy, shot.sequence) + columnBase : quiet_.data();
    }
    // The focus sweep shows the rows of its band in focus and the others from the blurred levels.
    const bool sweep = !blurLevels_.empty();
    const auto shade = [&](uint32_t from, uint32_t to) {
        for (uint32_t row = from; row < to; ++row) {
            const size_t first = size_t{row} * width;
            const bool sharp =
                !sweep || SceneSweepInFocus(shot.sequence, shot.originY + row * step, shot.fullHeight);
            const uint16_t* levels =
                sharp ? levels_.data() + size_t{levelRows_[row]} * width : blurLevels_.data() + first;
            ShadeRow(levels, rowNoise[row], width, math_, pixels + (shot.twoBytes ? 2 * first : first),
                     shot.twoBytes);
        }
    };
    // Bands write separate rows and only read the levels, the noise and the row pointers, so they
    // need no lock.
    InBands(height, ShadeBands(size_t{width} * height), shade);
    // The mark belongs to the chart; the calibration scenes stay still.
    if (shot.kind == SceneKind::Chart) DrawMark(pixels, shot, rowNoise.data());
    const auto store = [&](size_t index, uint32_t value) {
        if (!shot.twoBytes) {
            pixels[index] = static_cast<uint8_t>(value);
            return;
        }
        pixels[2 * index] = static_cast<uint8_t>(value);
        pixels[2 * index + 1] = static_cast<uint8_t>(value >> 8);
    };
    // Defects come last so that they hold exactly full scale or 0, whatever noise or mark was
    // drawn there.
    for (size_t i = 0; i < SceneDefectCount(); ++i) {
        uint32_t sx = 0, sy = 0;
        bool hot = false;
        SceneDefectAt(i, shot.fullWidth, shot.fullHeight, sx, sy, hot);
        if (sx < shot.originX || sy < shot.originY) continue;
        // A defect between two sampled positions goes to the sample before it: with step 2 and
        // origin 0, sensor column 5 marks column 2.
        const uint32_t col = (sx - shot.originX) / step;
        const uint32_t row = (sy - shot.originY) / step;
        if (col >= width || row >= height) continue;
        store(size_t{row} * width + col, hot ? shot.maxValue : 0);
    }
}

}  // namespace sim
