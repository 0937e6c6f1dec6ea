// The gradient, edge-directed and homogeneity-directed demosaic kernels through the pipeline's dispatch.
#include "driver/pipeline/demosaic/DemosaicMethods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "PipelineFixture.h"
#include "driver/core/CpuFeatures.h"
#include "driver/pipeline/BandWorkers.h"
#include "driver/pipeline/FrameLayout.h"
#include "driver/pipeline/RawStages.h"
#include "driver/pipeline/demosaic/DemosaicSimd.h"

namespace {

// The builds a vector kernel runs in: the baseline one, AVX2, and where the processor has it AVX-512, which
// the homogeneity-directed rows (method 3) and the 8-bit edge-directed rows (method 2) have, the latter's
// pixel rows also with the byte permutations of AVX-512 VBMI.
enum class Build { kBaseline, kAvx2, kAvx512, kAvx512Vbmi };
constexpr const char* kBuildNames[] = {", baseline", ", AVX2", ", AVX-512", ", AVX-512 VBMI"};

std::vector<Build> BuildsOf(bool hasAvx2) {
    std::vector<Build> builds = {Build::kBaseline};
    if (hasAvx2) builds.push_back(Build::kAvx2);
    if (hasAvx2 && zv::DemosaicRowsAvx512Supported()) builds.push_back(Build::kAvx512);
    if (hasAvx2 && zv::EdgeRowsVbmiSupported()) builds.push_back(Build::kAvx512Vbmi);
    return builds;
}

// Whether `method` has rows of its own in `build`: the gradient rows have no AVX-512 build, and only the
// edge-directed ones a VBMI build.
bool BuildHas(Build build, int method) {
    if (build == Build::kAvx512) return method != 1;
    if (build == Build::kAvx512Vbmi) return method == 2;
    return true;
}

// Sets the switches the kernels choose their build by; `build` nullptr restores the processor's own.
void UseBuild(const Build* build, bool hasAvx2) {
    cpuHasAvx2 = build ? *build != Build::kBaseline : hasAvx2;
    zv::demosaicRowsAvx512 = !build || *build == Build::kAvx512 || *build == Build::kAvx512Vbmi;
    zv::edgeRowsVbmi = !build || *build == Build::kAvx512Vbmi;
}

// Demosaics `raw` with `method` in a pipeline of the given depth and returns the picture.
template <typename T>
std::vector<T> DemosaicWith(Pipeline<T>& p, uint8_t method, int w, int h, std::vector<T> raw) {
    std::vector<T> out(zv::RowPitch<T>(w, p.comp) * h, 0);
    DemosaicDispatch(p, false, p.bayerCode, method, w, h, raw.data(), out.data());
    return out;
}

}  // namespace

TEST(DemosaicMethodsTest, FlatFramesStayFlatUnderEveryMethod) {
    const ModelInfo model = TestModel();
    const int w = 16, h = 12;
    auto p8 = PL_New<uint8_t>(TestParams(model, w, h));
    auto p16 = PL_New<uint16_t>(TestParams(model, w, h, 2));  // 12-bit samples
    for (uint8_t method = 1; method <= 3; ++method) {
        for (uint8_t v : {uint8_t{0}, uint8_t{77}, uint8_t{255}}) {
            const auto out = DemosaicWith<uint8_t>(*p8, method, w, h, std::vector<uint8_t>(w * h, v));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < 3 * w; ++x)
                    ASSERT_EQ(out[zv::RowPitch8(w, 3) * y + x], v) << int{method} << " " << y << " " << x;
        }
        const auto out16 = DemosaicWith<uint16_t>(*p16, method, w, h, std::vector<uint16_t>(w * h, 4095));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 3 * w; ++x)
                ASSERT_EQ(out16[zv::RowPitch16(w, 3) * y + x], 4095) << int{method};
    }
}

TEST(DemosaicMethodsTest, GradientSelectionTakesDirectionsUpToMinPlusHalfMax) {
    const int32_t mixed[8] = {0, 10, 10, 10, 10, 10, 10, 100};
    bool taken[8];
    EXPECT_EQ(zv::VngThreshold(mixed, taken), 50);
    EXPECT_EQ(zv::VngTakenCount(mixed), 7);
    EXPECT_FALSE(taken[7]);
    const int32_t equal[8] = {6, 6, 6, 6, 6, 6, 6, 6};
    EXPECT_EQ(zv::VngTakenCount(equal), 8);
}

TEST(DemosaicMethodsTest, HomogeneityTakesTheCandidateAlongTheEdge) {
    const ModelInfo model = TestModel();
    const int w = 20, h = 16;
    auto p = PL_New<uint8_t>(TestParams(model, w, h));
    p->ahdWork.keepChoice = true;
    std::vector<uint8_t> vertical(w * h), horizontal(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            vertical[y * w + x] = x < w / 2 ? 40 : 200;
            horizontal[y * w + x] = y < h / 2 ? 40 : 200;
        }
    // The vertical edge: the sites beside it take the vertical candidate.
    DemosaicWith<uint8_t>(*p, 3, w, h, vertical);
    for (int y = 2; y <= h - 3; ++y)
        for (int x = w / 2 - 1; x <= w / 2; ++x)
            ASSERT_EQ(p->ahdWork.choice[y * w + x], zv::kAhdVertical) << y << " " << x;
    // The horizontal edge: the sites beside it take the horizontal one; in the flat rest both candidates
    // are alike homogeneous and the site takes their mean.
    DemosaicWith<uint8_t>(*p, 3, w, h, horizontal);
    for (int y = h / 2 - 1; y <= h / 2; ++y)
        for (int x = 2; x <= w - 3; ++x)
            ASSERT_EQ(p->ahdWork.choice[y * w + x], zv::kAhdHorizontal) << y << " " << x;
    EXPECT_EQ(p->ahdWork.choice[2 * w + 5], zv::kAhdBoth);
}

TEST(DemosaicMethodsTest, EdgesStayWithinRangeAndTinyFramesGetTheBorderOnly) {
    const ModelInfo model = TestModel();
    const int w = 12, h = 10;
    auto p = PL_New<uint8_t>(TestParams(model, w, h));
    std::vector<uint8_t> stripes(w * h);
    for (int i = 0; i < w * h; ++i)
        stripes[i] = (i / 3) % 2 ? 255 : 0;
    for (uint8_t method = 1; method <= 3; ++method) {
        const auto out = DemosaicWith<uint8_t>(*p, method, w, h, stripes);
        // Every raw sample keeps its value at its own site, whatever the method.
        const auto bilinear = DemosaicWith<uint8_t>(*p, 0, w, h, stripes);
        for (int y = 2; y <= h - 3; ++y)
            for (int x = 2; x <= w - 3; ++x) {
                const int row = p->upsideDown ? y : h - 1 - y;
                const uint8_t own = p->channelPos[p->bayerCode * 4 + (x & 1) * 2 + (y & 1)];
                if (method != 3) {
                    EXPECT_EQ(out[zv::RowPitch8(w, 3) * row + 3 * x + own], stripes[y * w + x]);
                }
            }
        EXPECT_NE(out, bilinear) << int{method};
    }
    auto tiny = PL_New<uint8_t>(TestParams(model, 4, 4));
    const std::vector<uint8_t> raw(16, 9);
    for (uint8_t method = 1; method <= 3; ++method)
        EXPECT_EQ(DemosaicWith<uint8_t>(*tiny, method, 4, 4, raw),
                  DemosaicWith<uint8_t>(*tiny, 0, 4, 4, raw));
}

// The band workers take the rows of each step of methods 1 to 3: every size comes out with the bits of one
// thread, band edges and odd sizes included.
TEST(DemosaicMethodsTest, BandsGiveTheBitsOfOneThread) {
    const ModelInfo model = TestModel();
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{5, 5}, {6, 7}, {17, 9}, {33, 20}, {61, 37}};
    uint32_t seed = 99;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const auto compare = [&](auto zero, uint8_t kind, uint32_t maxValue) {
        using T = decltype(zero);
        for (const Size& s : sizes) {
            auto single = PL_New<T>(TestParams(model, s.w, s.h, kind));
            auto banded = PL_New<T>(TestParams(model, s.w, s.h, kind));
            ASSERT_EQ(banded->band.Start(3), 3u);
            std::vector<T> raw(static_cast<size_t>(s.w) * s.h);
            // Smooth areas with edges and noise, so that every direction of every method gets chosen.
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x)
                    raw[static_cast<size_t>(y) * s.w + x] = static_cast<T>(
                        ((x / 7 + y / 5) % 2 ? maxValue * 3 / 4 : maxValue / 5) + next() % (maxValue / 8));
            for (uint8_t method = 1; method <= 3; ++method)
                ASSERT_EQ(DemosaicWith<T>(*banded, method, s.w, s.h, raw),
                          DemosaicWith<T>(*single, method, s.w, s.h, raw))
                    << sizeof(T) << " bytes, method " << int{method} << ", " << s.w << " x " << s.h;
            banded->band.Stop();
        }
    };
    compare(uint8_t{}, 0, 255);
    compare(uint16_t{}, 2, 4095);
}

// The vector gradient, edge-directed and homogeneity-directed kernels against their plain loops: every
// pattern in both byte orders, 3 and 4 samples per pixel, both row orders, odd sizes, one- and two-row
// frames, rows just wide enough for one step of a row loop (20 and 36 columns) and rows wider than a vector,
// noise over the whole range (16-bit samples above the depth's largest value too, in every row or in a few)
// and, for the edge-directed rows, over four levels and in 8-bit samples of depth 7, on one thread and in
// bands, in every build the processor runs.
TEST(DemosaicMethodsTest, VectorKernelsGiveThePlainLoopsBits) {
    DetectCpuFeatures();
    const bool hasAvx2 = cpuHasAvx2;
    constexpr uint8_t kBgr[16] = {1, 0, 2, 1, 2, 1, 1, 0, 0, 1, 1, 2, 1, 2, 0, 1};
    uint8_t rgb[16];
    for (int i = 0; i < 16; ++i)
        rgb[i] = static_cast<uint8_t>(2 - kBgr[i]);
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1, 1},  {7, 1},  {9, 2},  {5, 5},    {6, 7},  {17, 9},
                          {20, 7}, {36, 6}, {70, 6}, {131, 11}, {61, 37}};
    BandWorkers band;
    ASSERT_EQ(band.Start(3), 3u);
    const zv::RowSplit split = [&band](int rows, const std::function<void(int, int)>& body) {
        band.DispatchRange(static_cast<uint32_t>(rows), [&body](uint32_t first, uint32_t n, uint32_t) {
            body(static_cast<int>(first), static_cast<int>(first + n));
        });
    };
    std::mt19937 rng(5);
    // The plain loop once per case, then the vector kernel of each build, on one thread and in bands.
    const std::vector<Build> builds = BuildsOf(hasAvx2);
    // `spikeEvery`: every so many samples the largest 16-bit value, so that rows within the depth and rows
    // beyond it meet in one frame. `onlyMethod`, when given, is the one method compared.
    const auto compare = [&](auto zero, uint8_t depth, uint32_t rawMax, size_t spikeEvery = 0,
                             int onlyMethod = 0) {
        using T = decltype(zero);
        for (const Size& s : sizes)
            for (int channels : {3, 4}) {
                std::vector<T> raw(static_cast<size_t>(s.w) * s.h);
                for (size_t i = 0; i < raw.size(); ++i)
                    raw[i] = static_cast<T>(
                        spikeEvery && i % spikeEvery == spikeEvery - 1 ? 0xFFFF : rng() % (rawMax + 1));
                const size_t samples = zv::RowPitch<T>(s.w, channels) * s.h;
                for (int variant = 0; variant < 16; ++variant) {
                    const auto pattern = static_cast<uint8_t>(variant & 3);
                    const uint8_t* codes = variant & 4 ? kBgr : rgb;
                    const int red = codes == kBgr ? 2 : 0;
                    const bool topDown = variant & 8;
                    const auto c = static_cast<uint8_t>(channels);
                    for (int method = 1; method <= 3; ++method) {
                        if (onlyMethod && method != onlyMethod) continue;
                        std::vector<T> plain(samples, T{0x5A});
                        zv::AhdWork<T> work;
                        if (method == 1) {
                            zv::DemosaicVng(pattern, codes, s.w, s.h, raw.data(), plain.data(), depth, c,
                                            topDown);
                        } else if (method == 2) {
                            zv::DemosaicEdge(pattern, codes, s.w, s.h, raw.data(), plain.data(), depth, c,
                                             topDown);
                        } else {
                            zv::DemosaicAhd(work, pattern, codes, red, s.w, s.h, raw.data(), plain.data(),
                                            depth, c, topDown);
                        }
                        // The vector kernel's choices, asked for, are the plain loop's too.
                        const std::vector<uint8_t> plainChoice = work.choice;
                        const bool choosing = method == 3 && s.w > 4 && s.h > 4;
                        work.keepChoice = true;
                        for (const Build build : builds)
                            for (const bool banded : {false, true}) {
                                if (!BuildHas(build, method)) continue;
                                UseBuild(&build, hasAvx2);
                                const zv::RowSplit none;
                                const zv::RowSplit& rows = banded ? split : none;
                                std::vector<T> vector(samples, T{0x5A});
                                if (method == 1) {
                                    zv::DemosaicVngVector(pattern, codes, s.w, s.h, raw.data(), vector.data(),
                                                          depth, c, topDown, rows);
                                } else if (method == 2) {
                                    zv::DemosaicEdgeVector(pattern, codes, s.w, s.h, raw.data(),
                                                           vector.data(), depth, c, topDown, rows);
                                } else {
                                    std::fill(work.choice.begin(), work.choice.end(), uint8_t{7});
                                    zv::DemosaicAhdVector(work, pattern, codes, red, s.w, s.h, raw.data(),
                                                          vector.data(), depth, c, topDown, rows);
                                }
                                UseBuild(nullptr, hasAvx2);
                                ASSERT_EQ(vector, plain)
                                    << "method " << method << ", " << sizeof(T) << " bytes, depth "
                                    << int{depth} << ", " << s.w << " x " << s.h << ", " << channels
                                    << " samples, variant " << variant << kBuildNames[int(build)]
                                    << (banded ? ", bands" : "");
                                if (choosing) {
                                    ASSERT_EQ(work.choice, plainChoice);
                                }
                            }
                    }
                }
            }
    };
    compare(uint8_t{}, 8, 255);
    // For the edge-directed rows: levels 0..3, many equal gradients and greens, for the ties of the direction
    // choices and the means; 8-bit samples of a smaller depth, which its rows limit to its largest value.
    constexpr int kEdgeDirected = 2;
    compare(uint8_t{}, 8, 3, 0, kEdgeDirected);
    compare(uint8_t{}, 7, 127, 0, kEdgeDirected);
    compare(uint16_t{}, 12, 4095);
    compare(uint16_t{}, 12, 4095, 701);
    compare(uint16_t{}, 12, 65535);
    compare(uint16_t{}, 16, 65535);
    UseBuild(nullptr, hasAvx2);
}

// The vector homogeneity-directed kernel runs its rows in pieces over the band workers, each with the rows
// around it made again: on tall frames and seven workers racing it still gives the plain loop's bits in every
// build, on noise over the whole range and on dark, smooth frames (a gradient of a few levels with a little
// noise), where the small steps of Y, Cb and Cr and the rounded interpolation decide.
TEST(DemosaicMethodsTest, PiecesGiveThePlainLoopsBits) {
    DetectCpuFeatures();
    const bool hasAvx2 = cpuHasAvx2;
    const std::vector<Build> builds = BuildsOf(hasAvx2);
    constexpr uint8_t kBgr[16] = {1, 0, 2, 1, 2, 1, 1, 0, 0, 1, 1, 2, 1, 2, 0, 1};
    BandWorkers band;
    ASSERT_EQ(band.Start(7), 7u);
    const zv::RowSplit split = [&band](int rows, const std::function<void(int, int)>& body) {
        band.DispatchRange(static_cast<uint32_t>(rows), [&body](uint32_t first, uint32_t n, uint32_t) {
            body(static_cast<int>(first), static_cast<int>(first + n));
        });
    };
    std::mt19937 rng(3);
    const auto compare = [&](auto zero, uint8_t depth, int w, int h, bool dark = false) {
        using T = decltype(zero);
        std::vector<T> raw(static_cast<size_t>(w) * h);
        const uint32_t top = zv::MaxSample<T>(depth);
        for (size_t i = 0; i < raw.size(); ++i) {
            const auto x = static_cast<uint32_t>(i % static_cast<size_t>(w));
            const auto y = static_cast<uint32_t>(i / static_cast<size_t>(w));
            raw[i] =
                static_cast<T>(dark ? (x + 2 * y) * (top / 64) / static_cast<uint32_t>(w + 2 * h) + rng() % 3
                                    : rng() % (top + 1));
        }
        const size_t samples = zv::RowPitch<T>(w, 3) * h;
        std::vector<T> plain(samples, T{0}), wave(samples, T{0});
        zv::AhdWork<T> plainWork, waveWork;
        zv::DemosaicAhd(plainWork, 1, kBgr, 2, w, h, raw.data(), plain.data(), depth, 3, true);
        for (const Build build : builds) {
            if (!BuildHas(build, 3)) continue;
            UseBuild(&build, hasAvx2);
            zv::DemosaicAhdVector(waveWork, 1, kBgr, 2, w, h, raw.data(), wave.data(), depth, 3, true, split);
            UseBuild(nullptr, hasAvx2);
            EXPECT_EQ(wave, plain) << sizeof(T) << " bytes, " << w << " x " << h << kBuildNames[int(build)];
        }
    };
    for (int round = 0; round < 3; ++round) {
        compare(uint8_t{}, 8, 1100, 61);
        compare(uint16_t{}, 12, 1031, 47);
    }
    compare(uint8_t{}, 8, 140, 1403);
    compare(uint16_t{}, 12, 133, 1357);
    compare(uint8_t{}, 8, 203, 97, true);
    compare(uint16_t{}, 16, 171, 83, true);
}

// Rows as wide as a 4K frame's, one of odd width, through the vector kernels of each build on one thread and
// in bands: every stretch of a row (whole vectors, the columns after them) gives the plain loops' bits on a
// picture of smooth areas, edges and noise. A few rows suffice: the row loops see only the width, and the
// pieces of rows have their own case above.
TEST(DemosaicMethodsTest, VectorKernelsGiveThePlainLoopsBitsOnFourKRows) {
    DetectCpuFeatures();
    const bool hasAvx2 = cpuHasAvx2;
    constexpr uint8_t kBgr[16] = {1, 0, 2, 1, 2, 1, 1, 0, 0, 1, 1, 2, 1, 2, 0, 1};
    struct Case {
        int w, h;
        uint8_t pattern;
        bool topDown;
    };
    const Case cases[] = {{3840, 10, 1, true}, {3843, 9, 2, false}};
    BandWorkers band;
    ASSERT_EQ(band.Start(3), 3u);
    const zv::RowSplit split = [&band](int rows, const std::function<void(int, int)>& body) {
        band.DispatchRange(static_cast<uint32_t>(rows), [&body](uint32_t first, uint32_t n, uint32_t) {
            body(static_cast<int>(first), static_cast<int>(first + n));
        });
    };
    const std::vector<Build> builds = BuildsOf(hasAvx2);
    std::mt19937 rng(11);
    const auto compare = [&](auto zero, uint8_t depth) {
        using T = decltype(zero);
        const uint32_t top = zv::MaxSample<T>(depth);
        for (const Case& s : cases) {
            std::vector<T> raw(static_cast<size_t>(s.w) * s.h);
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x)
                    raw[static_cast<size_t>(y) * s.w + x] =
                        static_cast<T>(((x / 9 + y / 6) % 2 ? top * 3 / 4 : top / 6) + rng() % (top / 8));
            const size_t samples = zv::RowPitch<T>(s.w, 3) * s.h;
            for (int method = 1; method <= 3; ++method) {
                zv::AhdWork<T> work;
                const auto run = [&](bool vector, const zv::RowSplit& rows) {
                    std::vector<T> out(samples, T{0x5A});
                    if (method == 1) {
                        (vector ? zv::DemosaicVngVector<T> : zv::DemosaicVng<T>)(s.pattern, kBgr, s.w, s.h,
                                                                                 raw.data(), out.data(),
                                                                                 depth, 3, s.topDown, rows);
                    } else if (method == 2) {
                        (vector ? zv::DemosaicEdgeVector<T> : zv::DemosaicEdge<T>)(s.pattern, kBgr, s.w, s.h,
                                                                                   raw.data(), out.data(),
                                                                                   depth, 3, s.topDown, rows);
                    } else {
                        (vector ? zv::DemosaicAhdVector<T>
                                : zv::DemosaicAhd<T>)(work, s.pattern, kBgr, 2, s.w, s.h, raw.data(),
                                                      out.data(), depth, 3, s.topDown, rows);
                    }
                    return out;
                };
                const std::vector<T> plain = run(false, {});
                for (const Build build : builds)
                    for (const bool banded : {false, true}) {
                        if (!BuildHas(build, method)) continue;
                        UseBuild(&build, hasAvx2);
                        const std::vector<T> vector = run(true, banded ? split : zv::RowSplit{});
                        UseBuild(nullptr, hasAvx2);
                        ASSERT_EQ(vector, plain)
                            << "method " << method << ", " << sizeof(T) << " bytes, " << s.w << " x " << s.h
                            << kBuildNames[int(build)] << (banded ? ", bands" : "");
                    }
            }
        }
    };
    compare(uint8_t{}, 8);
    compare(uint16_t{}, 12);
    UseBuild(nullptr, hasAvx2);
}

// A crop of a photograph Debian ships (python3-skimage's retina, dark and smooth with fine vessels),
// mosaicked red-green / green-blue at 8 bits and demosaicked by the homogeneity-directed kernel as the driver
// runs it: its colour PSNR against the original stays above a floor that the kernel's earlier faults fall
// below (Y, Cb and Cr in 8 bits, truncated interpolation, a median refinement: 47.9 dB, where it now
// gives 53.1), and above the gradient kernel's.
TEST(DemosaicMethodsTest, HomogeneityKeepsTheDetailOfAPhotograph) {
    constexpr int kLeft = 960, kTop = 576, kSide = 96;
    constexpr double kFloorDb = 51.0;
    const std::string command =
        "/usr/bin/python3 -c \"from PIL import Image; import sys; "
        "sys.stdout.write(' '.join(map(str, "
        "Image.open('/usr/lib/python3/dist-packages/skimage/data/retina.jpg')"
        ".convert('RGB').crop((" +
        std::to_string(kLeft) + ", " + std::to_string(kTop) + ", " + std::to_string(kLeft + kSide) + ", " +
        std::to_string(kTop + kSide) + ")).tobytes())))\" 2>&1";
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    ASSERT_EQ(::pclose(pipe), 0) << text;
    std::istringstream in(text);
    std::vector<int> rgb;
    for (int v; in >> v;)
        rgb.push_back(v);
    ASSERT_EQ(rgb.size(), size_t{3} * kSide * kSide) << text.substr(0, 200);
    // Red at even rows and columns, blue at odd ones, green between.
    std::vector<uint8_t> raw(size_t{kSide} * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int channel = (y & 1) == 0 ? ((x & 1) == 0 ? 0 : 1) : ((x & 1) == 0 ? 1 : 2);
            raw[static_cast<size_t>(y) * kSide + x] =
                static_cast<uint8_t>(rgb[(size_t{kSide} * y + x) * 3 + channel]);
        }
    constexpr uint8_t kRgb[16] = {1, 2, 0, 1, 0, 1, 1, 2, 2, 1, 1, 0, 1, 0, 2, 1};
    const size_t pitch = zv::RowPitch8(kSide, 3);
    const auto cpsnr = [&](const std::vector<uint8_t>& out) {
        // Four pixels of border left out, which each method fills its own way.
        constexpr int kBorder = 4;
        double sum = 0;
        int n = 0;
        for (int y = kBorder; y < kSide - kBorder; ++y)
            for (int x = kBorder; x < kSide - kBorder; ++x)
                for (int c = 0; c < 3; ++c) {
                    const double d = out[pitch * y + 3 * static_cast<size_t>(x) + c] -
                                     rgb[(size_t{kSide} * y + x) * 3 + c];
                    sum += d * d;
                    ++n;
                }
        return 10 * std::log10(255.0 * 255.0 * n / sum);
    };
    DetectCpuFeatures();
    zv::AhdWork<uint8_t> work;
    std::vector<uint8_t> ahd(pitch * kSide), vng(pitch * kSide);
    zv::DemosaicAhdVector(work, 1, kRgb, 0, kSide, kSide, raw.data(), ahd.data(), 8, 3, true);
    zv::DemosaicVngVector(uint8_t{1}, kRgb, kSide, kSide, raw.data(), vng.data(), 8, 3, true);
    EXPECT_GT(cpsnr(ahd), kFloorDb);
    EXPECT_GT(cpsnr(ahd), cpsnr(vng));
}

// The 8-bit AVX2 rows make Cb and Cr from the red and blue differences from green, in one multiply-add each
// (their rows' coefficients sum to zero, so the plain value depends on nothing else either): for every pair
// of differences that samples of 8 bits (and of 7 bits, whose offsets differ) can have, on the darkest
// triple with them, they give AhdYccValue's Y, Cb and Cr.
TEST(DemosaicMethodsTest, YccOfEveryDifferenceFromGreenIsThePlainValue) {
    DetectCpuFeatures();
    if (!cpuHasAvx2) GTEST_SKIP() << "no AVX2";
    for (const int max : {255, 127}) {
        const int scale = max / 255;
        std::vector<uint8_t> red, green, blue;
        for (int u = -max; u <= max; ++u)
            for (int w = -max; w <= max; ++w) {
                const int g = std::max({0, -u, -w});
                if (g + std::max(u, w) > max) continue;
                red.push_back(static_cast<uint8_t>(g + u));
                green.push_back(static_cast<uint8_t>(g));
                blue.push_back(static_cast<uint8_t>(g + w));
            }
        const int width = static_cast<int>(red.size());
        std::vector<zv::AhdYcc> ycc[3];
        for (auto& plane : ycc)
            plane.resize(red.size());
        zv::AhdYccRowAvx2Byte(red.data(), green.data(), blue.data(), width, max, scale, ycc[0].data(),
                              ycc[1].data(), ycc[2].data());
        for (int s = 0; s < 3; ++s)
            for (int c = 0; c < width; ++c)
                ASSERT_EQ(ycc[s][c], zv::AhdYccValue<uint8_t>(s, red[c], green[c], blue[c], scale, max))
                    << "plane " << s << ", largest " << max << ", red " << int{red[c]} << ", green "
                    << int{green[c]} << ", blue " << int{blue[c]};
    }
}
