// FastPathsTest.cpp - vector kernels and band workers against the one-thread plain path, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "PipelineFixture.h"
#include "driver/core/CpuFeatures.h"
#include "driver/core/Log.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/FramePaths.h"
#include "driver/pipeline/ImageSetters.h"
#include "driver/pipeline/demosaic/Demosaic.h"
#include "driver/pipeline/tone/ColourMatrix.h"
#include "driver/pipeline/tone/HueSatTables.h"
#include "driver/pipeline/tone/ToneColour.h"
#include "driver/pipeline/tone/ToneCurve.h"
#include "driver/pipeline/tone/ToneLine.h"
#include "driver/pipeline/tone/ToneTables.h"

namespace {

constexpr uint8_t kRawKind8 = 0;
constexpr uint8_t kRawKind12 = 2;

// Sets the driver's flag word for the life of the object.
class SimdFlag {
  public:
    explicit SimdFlag(bool on) : saved_(logFlags.exchange(on ? USE_SIMD : 0)) {}
    ~SimdFlag() { logFlags = saved_; }

  private:
    uint32_t saved_;
};

template <typename T>
std::vector<T> RandomSamples(size_t count, uint32_t max, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<T> v(count);
    for (auto& s : v)
        s = static_cast<T>(rng() % (max + 1));
    return v;
}

// One frame through the colour path with matrix, hue, saturation and tone all active: the plain path on
// the frame thread alone, or the vector kernels with three band workers.
template <typename T>
std::vector<uint8_t> Picture(int w, int h, bool fast, uint32_t seed) {
    SimdFlag simd(fast);
    const ModelInfo model = TestModel();
    PipelineParams params = TestParams(model, w, h, sizeof(T) == 1 ? kRawKind8 : kRawKind12);
    params.multiThread = true;
    params.colorMatrix[1] = 0.1;
    params.colorMatrix[3] = -0.05;
    auto p = PL_New<T>(params);
    if (fast) {
        EXPECT_EQ(PL_Start(*p, 4), 3u);
    }
    p->settings.contrast = 30;
    p->settings.gamma = 140;
    p->settings.hue = 20;
    p->settings.saturation = 150;
    BuildHueSatTables(*p);
    PL_UpdateLut(*p);
    std::vector<T> raw = RandomSamples<T>(static_cast<size_t>(w) * h, sizeof(T) == 1 ? 255 : 4095, seed);
    std::vector<uint8_t> out(zv::RowPitch8(w, 3) * h + 8, 0xCD);
    if constexpr (sizeof(T) == 1) {
        EXPECT_EQ(PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, 1, false, 0), 0);
    } else {
        EXPECT_EQ(PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, nullptr, 1, false, 0), 0);
    }
    PL_Stop(p.get());
    return out;
}

struct FrameSize {
    int w, h;
};
// Odd widths, widths off the vector length, one- and two-row frames, frames with fewer rows than bands, and
// even sizes (where the border is done beside the banded interior).
constexpr FrameSize kSizes[] = {{1, 1}, {7, 1}, {17, 2}, {9, 5}, {16, 6}, {33, 7}, {40, 24}, {67, 37}};

// With AVX2, and with SSE4.1 alone (AVX2 switched off; the 16-bit matrix kernels are checked on their
// own below).
TEST(FastPathIdentity, VectorAndBandedFramesEqualThePlainOneThreadFrames) {
    DetectCpuFeatures();
    const bool hasAvx2 = cpuHasAvx2;
    for (const FrameSize s : kSizes) {
        const std::vector<uint8_t> plain8 = Picture<uint8_t>(s.w, s.h, false, 3);
        const std::vector<uint8_t> plain16 = Picture<uint16_t>(s.w, s.h, false, 4);
        EXPECT_EQ(Picture<uint8_t>(s.w, s.h, true, 3), plain8) << "8-bit " << s.w << " x " << s.h;
        EXPECT_EQ(Picture<uint16_t>(s.w, s.h, true, 4), plain16) << "12-bit " << s.w << " x " << s.h;
        if (!hasAvx2) continue;
        cpuHasAvx2 = false;
        EXPECT_EQ(Picture<uint8_t>(s.w, s.h, true, 3), plain8) << "8-bit, SSE4.1, " << s.w << " x " << s.h;
        cpuHasAvx2 = true;
    }
}

// The matrix kernel of one sample type in both orders, with and without tone.
template <typename T>
void RunMatrixKernel(bool bgr, bool withTone, const T* tone, const int32_t* tables, FrameSize s, T* frame,
                     int depth, int comp) {
    const auto bits = static_cast<uint8_t>(depth);
    if constexpr (sizeof(T) == 1) {
        if (withTone)
            (bgr ? zv::MatrixLut8Bgr : zv::MatrixLut8Rgb)(tone, tables, s.w, s.h, frame, bits, comp);
        else
            (bgr ? zv::ToneColor8Bgr : zv::ToneColor8Rgb)(true, tone, tables, s.w, s.h, frame, 0, 100, 0, 128,
                                                          0, bits, comp);
    } else {
        if (withTone)
            (bgr ? zv::MatrixLut16Bgr : zv::MatrixLut16Rgb)(tone, tables, s.w, s.h, frame, bits, comp);
        else
            (bgr ? zv::Matrix16Bgr : zv::Matrix16Rgb)(tables, s.w, s.h, frame, bits, comp);
    }
}

// The matrix kernels with the driver's flag on and off, at every bit depth of the sample type, with
// samples above the largest value (the plain loop takes those pixels), on 4-sample pixels (plain loop
// only), and with coefficients at the ends of the 16-bit range, where sums come near the 32-bit limit.
template <typename T>
void ExpectMatrixKernelsEqualPlain() {
    constexpr size_t stride = zv::MatrixTableStride<T>;
    const zv::MatrixCoef coefficients[] = {{18000, -900, -700, -1200, 17500, 300, 200, -2400, 19000},
                                           {32767, -32768, 32767, -32768, 32767, -32768, 16384, 0, -1}};
    const std::vector<int> depths =
        sizeof(T) == 1 ? std::vector<int>{7, 8} : std::vector<int>{8, 10, 12, 15, 16};
    for (const zv::MatrixCoef& k : coefficients) {
        for (int depth : depths) {
            std::vector<int32_t> tables(9 * stride, 0);
            zv::FillMatrixTables(k, static_cast<uint8_t>(depth), tables.data(), stride);
            const uint32_t max = zv::MaxSample<T>(depth);
            const std::vector<T> tone = RandomSamples<T>(max + 1, max, 9);
            for (int comp : {3, 4}) {
                for (const FrameSize s : kSizes) {
                    const size_t n = zv::RowPitch<T>(s.w, comp) * s.h;
                    std::vector<T> source = RandomSamples<T>(n, max, 5);
                    // Largest samples first, then one above the largest value, where the tables hold zeros.
                    for (size_t i = 0; i < n && i < 48; ++i)
                        source[i] = static_cast<T>(max);
                    if (max < stride - 1) source[n / 2] = static_cast<T>(max + 1);
                    for (int variant = 0; variant < 4; ++variant) {
                        const bool bgr = variant & 1, withTone = variant & 2;
                        std::vector<T> frames[2] = {source, source};
                        for (int fast = 0; fast < 2; ++fast) {
                            SimdFlag simd(fast != 0);
                            RunMatrixKernel<T>(bgr, withTone, tone.data(), tables.data(), s,
                                               frames[fast].data(), depth, comp);
                        }
                        EXPECT_EQ(frames[0], frames[1])
                            << sizeof(T) * 8 << "-bit samples, " << depth << " bits, comp " << comp << ", "
                            << s.w << " x " << s.h << ", bgr " << bgr << ", tone " << withTone << ", k[0] "
                            << k[0];
                    }
                }
            }
        }
    }
}

// The same with AVX2, and with SSE4.1 alone (AVX2 switched off).
TEST(FastPathIdentity, MatrixKernelsEqualThePlainLoopAtEveryDepth) {
    DetectCpuFeatures();
    const bool hasAvx2 = cpuHasAvx2;
    for (bool avx2 : {true, false}) {
        if (avx2 && !hasAvx2) continue;
        cpuHasAvx2 = avx2;
        ExpectMatrixKernelsEqualPlain<uint8_t>();
        ExpectMatrixKernelsEqualPlain<uint16_t>();
    }
    cpuHasAvx2 = hasAvx2;
}

// Tone tables of contrast at neutral gamma, reduced to 8 bits, are straight lines, which the vector finish
// into 8 bits computes; a gamma curve is not, and keeps the lookups; without a tone table the matrix's
// results are reduced through a line too. Against the plain path, with the matrix and without, in both
// orders, with AVX2 and with SSE4.1 alone, at 10, 12 and 14 bits, with samples above the largest value (the
// matrix's plain loop takes their groups; the tone alone limits them to the last entry).
TEST(FastPathIdentity, FinishInto8BitsThroughAToneLineEqualsTheLookups) {
    DetectCpuFeatures();
    const bool hasAvx2 = cpuHasAvx2;
    struct Tone {
        int contrast, brightness, gamma;
        bool line;
    };
    constexpr Tone kTones[] = {{20, 0, 100, true},   {-60, 0, 100, true},  {255, 0, 100, true},
                               {0, 40, 100, false},  {0, -50, 100, false}, {30, 0, 140, false},
                               {255, -30, 100, true}};
    const zv::MatrixCoef k = zv::CombineColourMatrix(zv::HueSatMatrix(20, 150), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    for (int depth : {10, 12, 14}) {
        const uint32_t max = zv::MaxSample<uint16_t>(depth);
        std::vector<int32_t> tables(9 * zv::MatrixTableStride<uint16_t>, 0);
        zv::FillMatrixTables(k, static_cast<uint8_t>(depth), tables.data(), zv::MatrixTableStride<uint16_t>);
        // The finish of a few pictures, fast and plain, with the tone table `tone8` (null: none).
        const auto expectSame = [&](const uint8_t* tone8, const zv::ToneLine* line, const int32_t* matrix,
                                    const std::string& what) {
            for (const FrameSize s : {FrameSize{67, 5}, FrameSize{16, 2}, FrameSize{1, 1}}) {
                std::vector<uint16_t> source = RandomSamples<uint16_t>(zv::RowPitch16(s.w, 3) * s.h, max, 8);
                source[source.size() / 2] = static_cast<uint16_t>(max + 1);
                source.back() = 65535;
                for (bool bgr : {false, true}) {
                    const auto finish = [&](bool fast) {
                        SimdFlag simd(fast);
                        std::vector<uint16_t> frame = source;
                        std::vector<uint8_t> out(zv::RowPitch8(s.w, 3) * s.h, 0xCD);
                        zv::MatrixTone16To8(bgr, tone8, fast ? line : nullptr, matrix, s.w, s.h, frame.data(),
                                            out.data(), static_cast<uint8_t>(depth));
                        return out;
                    };
                    const std::vector<uint8_t> plain = finish(false);
                    for (bool avx2 : {true, false}) {
                        cpuHasAvx2 = avx2 && hasAvx2;
                        EXPECT_EQ(finish(true), plain)
                            << depth << " bits, " << what << ", " << s.w << " x " << s.h << ", bgr " << bgr
                            << ", matrix " << (matrix != nullptr) << ", AVX2 " << cpuHasAvx2;
                    }
                    cpuHasAvx2 = hasAvx2;
                }
            }
        };
        expectSame(nullptr, nullptr, tables.data(), "no tone");
        for (const Tone& t : kTones) {
            std::vector<uint16_t> tone(max + 1);
            zv::CalcLut(tone.data(), static_cast<uint8_t>(depth), 0, t.contrast, t.brightness, t.gamma,
                        static_cast<const uint16_t*>(nullptr));
            std::vector<uint8_t> tone8(max + 1);
            for (uint32_t v = 0; v <= max; ++v)
                tone8[v] = static_cast<uint8_t>(tone[v] >> (depth - 8));
            const zv::ToneLine line = zv::FitToneLine(tone8.data(), max);
            if (depth == 12 && t.line) {
                EXPECT_TRUE(line.exact) << "contrast " << t.contrast;
            }
            if (t.gamma != 100) {
                EXPECT_FALSE(line.exact);
            }
            const std::string what = "contrast " + std::to_string(t.contrast) + ", brightness " +
                                     std::to_string(t.brightness) + ", gamma " + std::to_string(t.gamma);
            for (const int32_t* matrix :
                 {static_cast<const int32_t*>(nullptr), static_cast<const int32_t*>(tables.data())})
                expectSame(tone8.data(), &line, matrix, what);
        }
    }
}

// The bilinear rows that finish their pixels straight into 8 bits through the matrix and a tone line against
// the rows into 16 bits, then the finish: every site of the four patterns in both orders and either way up,
// at 10, 12 and 14 bits, with tone lines and coefficients that need each of the line's limits and without a
// tone table, and with raw samples above the largest value (the rows stop before the pixels they reach and
// make the rest in 16 bits); a row's last cells and the pixels at its ends go through the plain finish, as
// the runs do.
TEST(FastPathIdentity, BilinearRowsFinishedInto8BitsEqualTheRowsThenTheFinish) {
    DetectCpuFeatures();
    if (!cpuHasAvx2) GTEST_SKIP() << "no AVX2";
    SimdFlag simd(true);
    constexpr FrameSize s = {42, 10};
    const int cells = zv::BilinearCellRows(s.w, s.h);
    const int cellColumns = (s.w - 3) / 2;
    const zv::MatrixCoef coefficients[] = {
        zv::CombineColourMatrix(zv::HueSatMatrix(20, 150), {1, 0, 0, 0, 1, 0, 0, 0, 1}),
        {32767, -32768, 32767, -32768, 32767, -32768, 16384, 0, -1}};
    bool stepsSeen[2][2] = {};
    for (int depth : {10, 12, 14}) {
        const auto bits = static_cast<uint8_t>(depth);
        const uint32_t max = zv::MaxSample<uint16_t>(depth);
        std::vector<std::vector<uint8_t>> tones = {{}};
        for (int contrast : {20, -60, 255}) {
            std::vector<uint16_t> tone(max + 1);
            zv::CalcLut(tone.data(), bits, 0, contrast, 0, 100, static_cast<const uint16_t*>(nullptr));
            tones.emplace_back(max + 1);
            for (uint32_t v = 0; v <= max; ++v)
                tones.back()[v] = static_cast<uint8_t>(tone[v] >> (depth - 8));
        }
        std::vector<uint16_t> raws[2] = {RandomSamples<uint16_t>(static_cast<size_t>(s.w) * s.h, max, 11)};
        raws[1] = raws[0];
        // Read by frame rows 1 to 3 and 4 to 6 (in the first eight cells' last column), not by row 7.
        raws[1][2 * s.w + 30] = static_cast<uint16_t>(max + 1);
        raws[1][5 * s.w + 18] = 0xFFFF;
        const std::vector<uint16_t> start = RandomSamples<uint16_t>(zv::RowPitch16(s.w, 3) * s.h, max, 12);
        for (const zv::MatrixCoef& k : coefficients) {
            std::vector<int32_t> tables(9 * zv::MatrixTableStride<uint16_t>, 0);
            zv::FillMatrixTables(k, bits, tables.data(), zv::MatrixTableStride<uint16_t>);
            for (const std::vector<uint8_t>& tone8 : tones) {
                const uint8_t* tone = tone8.empty() ? nullptr : tone8.data();
                const zv::ToneLine line = tone ? zv::FitToneLine(tone, max) : zv::ToneLine{};
                for (int variant = 0; variant < 32; ++variant) {
                    const auto pattern = static_cast<uint8_t>(variant & 3);
                    const bool bgr = variant & 4, topDown = variant & 8, over = variant & 16;
                    const std::vector<uint16_t>& raw = raws[over];
                    zv::MatrixLineSetup setup;
                    ASSERT_TRUE(zv::MatrixLineSetupFor(bgr, tone, &line, tables.data(), bits, setup));
                    stepsSeen[setup.steps.limitHigh][setup.steps.limitTop] = true;
                    std::vector<uint16_t> rows = start, fused = start;
                    std::vector<uint8_t> expected(zv::RowPitch8(s.w, 3) * s.h, 0xCD), out = expected;
                    zv::DemosaicBilinearCells<uint16_t>(bgr, pattern, s.w, s.h, raw.data(), rows.data(), 3,
                                                        topDown, 0, cells, true);
                    zv::MatrixTone16To8(bgr, tone, &line, tables.data(), s.w, s.h, rows.data(),
                                        expected.data(), bits);
                    std::vector<int> done(2 * cells);
                    zv::DemosaicBilinearCellsTo8(pattern, s.w, s.h, raw.data(), fused.data(), out.data(),
                                                 topDown, 0, cells, setup, done.data());
                    const std::string what =
                        std::to_string(depth) + " bits, k[0] " + std::to_string(k[0]) + ", tone " +
                        std::to_string(tone != nullptr) + ", top " + std::to_string(line.top) + ", pattern " +
                        std::to_string(pattern) + ", bgr " + std::to_string(bgr) + ", top-down " +
                        std::to_string(topDown) + ", over " + std::to_string(over);
                    EXPECT_EQ(*std::min_element(done.begin(), done.end()), over ? 0 : cellColumns) << what;
                    EXPECT_EQ(*std::max_element(done.begin(), done.end()), cellColumns) << what;
                    const size_t pitch16 = zv::RowPitch16(s.w, 3), pitch8 = zv::RowPitch8(s.w, 3);
                    for (int r = 2; r < 2 + 2 * cells; ++r) {
                        const size_t stored = topDown ? r : s.h - 1 - r;
                        uint16_t* row16 = fused.data() + pitch16 * stored;
                        uint8_t* row8 = out.data() + pitch8 * stored;
                        const int tail = 2 + 2 * done[r - 2];
                        zv::MatrixTonePixelsTo8(bgr, tone, tables.data(), 2, row16, row8, bits);
                        zv::MatrixTonePixelsTo8(bgr, tone, tables.data(), s.w - tail, row16 + 3 * tail,
                                                row8 + 3 * tail, bits);
                        EXPECT_TRUE(std::equal(row8, row8 + 3 * s.w, expected.begin() + pitch8 * stored))
                            << what << ", row " << r;
                    }
                }
            }
        }
    }
    for (int high = 0; high < 2; ++high)
        for (int top = 0; top < 2; ++top)
            EXPECT_TRUE(stepsSeen[high][top]) << "limit high " << high << ", limit top " << top;
}

// Just above the size where whole-frame stages go to the band workers, with an odd height, so that pieces
// start on odd rows of the mosaic.
constexpr FrameSize kBandedSize = {1031, 1019};
constexpr uint8_t kRgbKind = 8;

// Black levels, white-balance tables, colour and tone with a histogram counted, on the frame thread alone or
// with three workers: the picture and the histogram it counted.
template <typename T>
std::vector<uint32_t> LargeFramePicture(bool workers, bool rgbSource) {
    const ModelInfo model = TestModel();
    const uint8_t kind = rgbSource ? kRgbKind : (sizeof(T) == 1 ? kRawKind8 : kRawKind12);
    PipelineParams params = TestParams(model, kBandedSize.w, kBandedSize.h, kind);
    params.multiThread = true;
    params.bgr = true;
    auto p = PL_New<T>(params);
    if (workers) {
        EXPECT_EQ(PL_Start(*p, 4), 3u);
    }
    p->settings.contrast = 30;
    p->settings.blackBalance[0] = 7;
    p->settings.blackBalance[1] = 3;
    p->settings.blackBalance[2] = 11;
    p->wbGain[0] += 40;
    p->wbGain[2] -= 30;
    PL_UpdateWbLut(*p);
    EXPECT_TRUE(p->wbLutActive);
    PL_UpdateLut(*p);
    p->histRequest = 1;
    const size_t pixels = static_cast<size_t>(kBandedSize.w) * kBandedSize.h;
    const uint32_t max = sizeof(T) == 1 ? 255 : 4095;
    std::vector<uint8_t> out(zv::RowPitch8(kBandedSize.w, 3) * kBandedSize.h, 0xCD);
    if constexpr (sizeof(T) == 1) {
        if (rgbSource) {
            const std::vector<uint8_t> source = RandomSamples<uint8_t>(out.size(), 255, 6);
            std::copy(source.begin(), source.end(), out.begin());
            EXPECT_EQ(PL_ProcessRgbFrame(*p, out.data(), nullptr, 1, nullptr, 0), 0);
        } else {
            std::vector<T> raw = RandomSamples<T>(pixels, max, 6);
            EXPECT_EQ(PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, 1, false, 0), 0);
        }
    } else {
        std::vector<T> raw = RandomSamples<T>(pixels, max, 6);
        EXPECT_EQ(PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, nullptr, 1, false, 0), 0);
    }
    PL_Stop(p.get());
    std::vector<uint32_t> result(out.begin(), out.end());
    for (const auto& plane : p->histFrame)
        result.insert(result.end(), plane, plane + 256);
    return result;
}

TEST(FastPathIdentity, LargeFrameStagesOnTheBandWorkersEqualTheFrameThreadAlone) {
    EXPECT_EQ(LargeFramePicture<uint8_t>(true, false), LargeFramePicture<uint8_t>(false, false)) << "8-bit";
    EXPECT_EQ(LargeFramePicture<uint16_t>(true, false), LargeFramePicture<uint16_t>(false, false))
        << "12-bit";
    EXPECT_EQ(LargeFramePicture<uint8_t>(true, true), LargeFramePicture<uint8_t>(false, true))
        << "RGB source";
}

// A frame is demosaiced, finished and reduced to 8 bits a few rows at a time unless the caller's process
// hook is set: a hook that changes nothing keeps the whole-picture passes, the form the runs must equal.
void QuietHook(uint32_t, uint32_t, uint32_t, int32_t, int32_t, void*, uint32_t, void*) {}

// What follows the demosaic: colour, tone, level range and a histogram; or colour and tone, the tone or the
// colour alone (then each finished row goes straight to 8 bits), and the tone with the histogram of the
// 16-bit picture that the caller's second histogram callback reads.
enum class Finish { All, MatrixAndTone, ToneAlone, MatrixAlone, ToneAndSecondHistogram };

void KeepCounts(const uint32_t* counts, uint32_t flag, void* context) {
    auto& kept = *static_cast<std::vector<uint32_t>*>(context);
    const uint32_t levels = 1u << (flag & 0xFF);
    kept.assign(counts, counts + 3 * levels);
}

// The finishing `finish` on the frame thread alone or three workers, through the runs or (with the hook) the
// passes: the 8-bit picture, and with `wide` the 16-bit one too (of a 48-bit output, or with the other
// finishes the 16-bit copy a 24-bit output may come with), and the histograms. The raw frame's first
// `overRows` rows (all by default) hold samples above the largest 12-bit value, which only the tone table's
// limit keeps within it. Frames arrive bottom-up (`upsideDown`) or top-down, which mirrors the picture's
// rows.
template <typename T>
std::vector<uint32_t> RunsOrPassesPicture(FrameSize s, bool workers, bool passes, bool wide,
                                          Finish finish = Finish::All, bool upsideDown = false,
                                          int overRows = -1) {
    const ModelInfo model = TestModel();
    PipelineParams params = TestParams(model, s.w, s.h, sizeof(T) == 1 ? kRawKind8 : kRawKind12,
                                       wide && finish == Finish::All ? kRgb48 : kRgb24);
    params.multiThread = true;
    params.bgr = true;
    params.upsideDown = upsideDown;
    auto p = PL_New<T>(params);
    if (workers) {
        EXPECT_EQ(PL_Start(*p, 4), 3u);
    }
    if (passes) p->processCallback = QuietHook;
    if (finish != Finish::MatrixAlone) p->settings.contrast = 30;
    if (finish == Finish::All || finish == Finish::MatrixAndTone || finish == Finish::MatrixAlone)
        p->settings.hue = 20;
    BuildHueSatTables(*p);
    PL_UpdateLut(*p);
    if (finish == Finish::All) {
        const uint8_t low[4] = {12, 5, 30, 0};
        const uint8_t high[4] = {240, 250, 200, 255};
        PL_SetLevelRange(*p, low, high, true, false);
        p->histRequest = 1;
    }
    std::vector<uint32_t> secondHistogram;
    if (finish == Finish::ToneAndSecondHistogram) {
        p->hist2Callback = KeepCounts;
        p->hist2Context = &secondHistogram;
    }
    const size_t pixels = static_cast<size_t>(s.w) * s.h;
    std::vector<T> raw = RandomSamples<T>(pixels, sizeof(T) == 1 ? 255 : 4095, 8);
    if constexpr (sizeof(T) == 2) {
        const size_t over = overRows < 0 ? pixels : static_cast<size_t>(s.w) * static_cast<size_t>(overRows);
        for (size_t i = 0; i < over; i += 7)
            raw[i] = 0xFFFF;
    }
    std::vector<uint8_t> out(zv::RowPitch8(s.w, 3) * s.h, 0xCD);
    std::vector<uint16_t> out16(wide ? zv::RowPitch16(s.w, 3) * s.h : 0, 0xABCD);
    if constexpr (sizeof(T) == 1) {
        EXPECT_EQ(PL_ProcessFrame(*p, raw.data(), out.data(), nullptr, 1, false, 0), 0);
    } else {
        EXPECT_EQ(
            PL_ProcessFrame(*p, raw.data(), out.data(), wide ? out16.data() : nullptr, nullptr, 1, false, 0),
            0);
    }
    PL_Stop(p.get());
    std::vector<uint32_t> result(out.begin(), out.end());
    result.insert(result.end(), out16.begin(), out16.end());
    for (const auto& plane : p->histFrame)
        result.insert(result.end(), plane, plane + 256);
    result.insert(result.end(), secondHistogram.begin(), secondHistogram.end());
    return result;
}

// A 4K-wide strip (pieces of the workers shorter than a run), a narrow tall frame (several runs a piece) and
// a small one; the runs need even sizes. The finishes straight to 8 bits keep the 16-bit rows of a run in
// each thread's own rows, whichever way up the frame arrives.
TEST(FastPathIdentity, DemosaicFinishAndReductionInRunsEqualWholePicturePasses) {
    DetectCpuFeatures();
    for (const FrameSize s : {FrameSize{3840, 70}, FrameSize{64, 200}, FrameSize{40, 24}}) {
        for (bool workers : {false, true}) {
            EXPECT_EQ(RunsOrPassesPicture<uint8_t>(s, workers, false, false),
                      RunsOrPassesPicture<uint8_t>(s, workers, true, false))
                << "8-bit " << s.w << " x " << s.h << ", workers " << workers;
            for (bool wide : {false, true})
                for (Finish finish : {Finish::All, Finish::MatrixAndTone, Finish::ToneAlone,
                                      Finish::MatrixAlone, Finish::ToneAndSecondHistogram})
                    EXPECT_EQ(RunsOrPassesPicture<uint16_t>(s, workers, false, wide, finish),
                              RunsOrPassesPicture<uint16_t>(s, workers, true, wide, finish))
                        << "12-bit " << s.w << " x " << s.h << ", workers " << workers << ", 48-bit " << wide
                        << ", finish " << static_cast<int>(finish);
            for (Finish finish : {Finish::MatrixAndTone, Finish::ToneAlone, Finish::MatrixAlone})
                EXPECT_EQ(RunsOrPassesPicture<uint16_t>(s, workers, false, false, finish, true),
                          RunsOrPassesPicture<uint16_t>(s, workers, true, false, finish, true))
                    << "12-bit bottom-up " << s.w << " x " << s.h << ", workers " << workers << ", finish "
                    << static_cast<int>(finish);
            // With the vector kernels, runs whose raw samples are all within the depth (here those below the
            // rows with larger samples) have the demosaic's rows finish them into 8 bits; top-down and
            // bottom-up.
            for (Finish finish : {Finish::MatrixAndTone, Finish::MatrixAlone}) {
                SimdFlag simd(true);
                const bool upsideDown = finish == Finish::MatrixAlone;
                EXPECT_EQ(
                    RunsOrPassesPicture<uint16_t>(s, workers, false, false, finish, upsideDown, s.h / 3),
                    RunsOrPassesPicture<uint16_t>(s, workers, true, false, finish, upsideDown, s.h / 3))
                    << "12-bit, within the depth below row " << s.h / 3 << ", " << s.w << " x " << s.h
                    << ", workers " << workers << ", finish " << static_cast<int>(finish);
            }
        }
    }
}

}  // namespace
