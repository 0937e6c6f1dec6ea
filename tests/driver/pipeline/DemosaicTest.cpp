// DemosaicTest.cpp - tests of the bilinear demosaic and its border against a reference, bands, vectors.
#include "driver/pipeline/demosaic/Demosaic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>
#include <random>
#include <vector>

#include "driver/core/CpuFeatures.h"
#include "driver/core/Log.h"
#include "driver/pipeline/FrameLayout.h"

namespace zv {
namespace {

// Colour-code tables as the pipeline keeps them: G, B, R, G, R, G, G, B, B, G, G, R, G, R, B, G.
constexpr ColourCodeTable kBgrCodes = {1, 0, 2, 1, 2, 1, 1, 0, 0, 1, 1, 2, 1, 2, 0, 1};
constexpr ColourCodeTable kRgbCodes = {1, 2, 0, 1, 0, 1, 1, 2, 2, 1, 1, 0, 1, 0, 2, 1};

// OpenCV names a pattern by the second row's second and third samples: code 0 (green red / blue green)
// is its "GB", code 1 (red green / green blue) "BG", code 2 "RG", code 3 "GR".
constexpr int kOpenCvBayerToBgr[4] = {cv::COLOR_BayerGB2BGR, cv::COLOR_BayerBG2BGR, cv::COLOR_BayerRG2BGR,
                                      cv::COLOR_BayerGR2BGR};

// Colour at a raw site: 0 red, 1 green, 2 blue.
int SiteColour(int pattern, int r, int c) {
    return kRgbCodes[pattern * 4 + (c & 1) * 2 + (r & 1)];
}

template <typename T>
struct Picture {
    Picture(int w, int h, int comp, T fill = 0)
        : width(w), height(h), channels(comp), pitch(RowPitch<T>(w, comp)) {
        samples.assign(pitch * h, fill);
    }
    T* At(int r, int c) { return samples.data() + r * pitch + c * channels; }
    int width, height, channels;
    size_t pitch;
    std::vector<T> samples;
};

void Bilinear(bool bgr, int pattern, int w, int h, const uint8_t* raw, uint8_t* out, int comp, bool topDown) {
    (bgr ? DemosaicBilinear8Bgr : DemosaicBilinear8Rgb)(pattern, bgr ? kBgrCodes : kRgbCodes, w, h, raw, out,
                                                        8, comp, topDown);
}

void Bilinear(bool bgr, int pattern, int w, int h, const uint16_t* raw, uint16_t* out, int comp, bool topDown,
              int depth = 12) {
    (bgr ? DemosaicBilinear16Bgr : DemosaicBilinear16Rgb)(pattern, bgr ? kBgrCodes : kRgbCodes, w, h, raw,
                                                          out, depth, comp, topDown);
}

template <typename T>
void CompareWithOpenCv(int cvDepth, uint32_t max) {
    constexpr int w = 38, h = 27;
    std::mt19937 rng(7);
    std::vector<T> raw(w * h);
    for (auto& v : raw)
        v = static_cast<T>(rng() % (max + 1));
    const cv::Mat rawMat(h, w, CV_MAKETYPE(cvDepth, 1), raw.data());
    for (int pattern = 0; pattern < 4; ++pattern) {
        cv::Mat reference;
        cv::cvtColor(rawMat, reference, kOpenCvBayerToBgr[pattern]);
        Picture<T> ours(w, h, 3);
        // The pipeline's frames are bottom-up: frame row r is output row h - 1 - r, OpenCV's row r.
        // Green sites differ on purpose (ours averages with the up-left neighbour); red and blue sites
        // agree in all three samples up to rounding.
        Bilinear(true, pattern, w, h, raw.data(), ours.samples.data(), 3, false);
        for (int r = 1; r < h - 1; ++r) {
            for (int c = 1; c < w - 1; ++c) {
                const int colour = SiteColour(pattern, r, c);
                if (colour == 1) continue;
                const T* mine = ours.At(h - 1 - r, c);
                const T* theirs = reference.ptr<T>(r) + 3 * c;
                for (int k : {0, 1, 2})
                    ASSERT_LE(std::abs(mine[k] - theirs[k]), 1)
                        << "pattern " << pattern << " at " << r << ", " << c << " sample " << k;
            }
        }
    }
}

TEST(DemosaicBilinear, AgreesWithOpenCvAtRedAndBlueSites) {
    CompareWithOpenCv<uint8_t>(CV_8U, 255);
    CompareWithOpenCv<uint16_t>(CV_16U, 4095);
}

TEST(DemosaicBilinear, FlatFieldsStayFlatLikeOpenCv) {
    constexpr int w = 21, h = 16;
    for (int pattern = 0; pattern < 4; ++pattern) {
        for (bool bgr : {true, false}) {
            std::vector<uint16_t> raw(w * h, 1234);
            Picture<uint16_t> ours(w, h, 4, 0);
            Bilinear(bgr, pattern, w, h, raw.data(), ours.samples.data(), 4, true);
            cv::Mat reference;
            cv::cvtColor(cv::Mat(h, w, CV_16UC1, raw.data()), reference, kOpenCvBayerToBgr[pattern]);
            for (int r = 0; r < h; ++r) {
                for (int c = 0; c < w; ++c) {
                    for (int k = 0; k < 3; ++k) {
                        ASSERT_EQ(ours.At(r, c)[k], 1234) << pattern << " " << r << ", " << c;
                        ASSERT_LE(std::abs(reference.ptr<uint16_t>(r)[3 * c + k] - 1234), 1);
                    }
                    ASSERT_EQ(ours.At(r, c)[3], 0) << "the fourth sample is never written";
                }
            }
        }
    }
}

// A smooth synthetic colour picture, mosaicked and demosaicked again, keeps its detail.
TEST(DemosaicBilinear, MosaicRoundTripKeepsPsnrAbove30Db) {
    constexpr int w = 160, h = 120;
    for (int pattern = 0; pattern < 4; ++pattern) {
        std::vector<uint8_t> truth(w * h * 3), raw(w * h);
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                uint8_t* px = &truth[(r * w + c) * 3];
                px[0] = static_cast<uint8_t>(128 + 100 * std::sin(c * 0.05) * std::cos(r * 0.04));
                px[1] = static_cast<uint8_t>(40 + 180.0 * (r + c) / (w + h));
                px[2] = static_cast<uint8_t>(128 + 90 * std::cos((c - r) * 0.03));
                raw[r * w + c] = px[SiteColour(pattern, r, c)];
            }
        }
        Picture<uint8_t> ours(w, h, 3);
        Bilinear(false, pattern, w, h, raw.data(), ours.samples.data(), 3, true);
        double squares = 0;
        int count = 0;
        for (int r = 2; r < h - 2; ++r) {
            for (int c = 2; c < w - 2; ++c) {
                for (int k = 0; k < 3; ++k) {
                    const double d = ours.At(r, c)[k] - truth[(r * w + c) * 3 + k];
                    squares += d * d;
                    ++count;
                }
            }
        }
        const double psnr = 10 * std::log10(255.0 * 255.0 / (squares / count));
        EXPECT_GT(psnr, 30) << "pattern " << pattern;
    }
}

TEST(DemosaicBilinear, SmallFramesAreLeftUnwritten) {
    for (auto [w, h] : {std::pair{3, 8}, {8, 3}, {2, 2}}) {
        std::vector<uint8_t> raw(w * h, 200);
        Picture<uint8_t> out(w, h, 3, 7);
        Bilinear(true, 1, w, h, raw.data(), out.samples.data(), 3, true);
        for (uint8_t v : out.samples)
            ASSERT_EQ(v, 7) << w << " x " << h;
    }
}

TEST(DemosaicBilinear, HeightFourIsAllBorderAndOddSizesReachTheInterior) {
    std::vector<uint8_t> raw(9 * 7);
    std::mt19937 rng(1);
    for (auto& v : raw)
        v = static_cast<uint8_t>(rng());
    {
        // Whatever the buffer held before, every pixel of a 9 x 4 frame comes from the border pass.
        Picture<uint8_t> bilinear(9, 4, 3, 7), again(9, 4, 3, 99), border(9, 4, 3, 7);
        Bilinear(true, 2, 9, 4, raw.data(), bilinear.samples.data(), 3, true);
        Bilinear(true, 2, 9, 4, raw.data(), again.samples.data(), 3, true);
        DemosaicBorder8(2, kBgrCodes, raw.data(), border.samples.data(), 9, 4, 0, 8, 3, true);
        EXPECT_EQ(bilinear.samples, border.samples);
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 27; ++k)
                ASSERT_EQ(bilinear.At(r, 0)[k], again.At(r, 0)[k]) << r << " " << k;
    }
    // With width 9 and height 7 the last cell column and row cover column 7 and row 5.
    Picture<uint8_t> bilinear(9, 7, 3), border(9, 7, 3);
    Bilinear(true, 2, 9, 7, raw.data(), bilinear.samples.data(), 3, true);
    DemosaicBorder8(2, kBgrCodes, raw.data(), border.samples.data(), 9, 7, 0, 8, 3, true);
    // Row 5, column 7 is a red site of pattern 2 (blue green / green red): blue from its diagonals.
    const uint8_t* up = &raw[4 * 9];
    const uint8_t* down = &raw[6 * 9];
    EXPECT_EQ(bilinear.At(5, 7)[0], (up[6] + up[8] + down[6] + down[8]) >> 2);
    EXPECT_EQ(bilinear.At(5, 7)[2], raw[5 * 9 + 7]);
    EXPECT_EQ(bilinear.At(6, 8)[0], border.At(6, 8)[0]);
}

TEST(DemosaicBilinear, GreenSiteAveragesWithItsUpLeftNeighbour) {
    constexpr int w = 10, h = 10;
    // Pattern 1: red green / green blue; (3, 3) is a blue site, (4, 4) red, (3, 4) and (4, 3) green.
    std::vector<uint8_t> raw(w * h, 0);
    raw[4 * w + 3] = 240;
    Picture<uint8_t> out(w, h, 3);
    Bilinear(false, 1, w, h, raw.data(), out.samples.data(), 3, true);
    EXPECT_EQ(out.At(4, 3)[1], 120);
    EXPECT_EQ(out.At(5, 4)[1], 120);
}

TEST(DemosaicBorder, MeansOfTheNeighboursInsideTheFrame) {
    constexpr int w = 6, h = 6;
    // Pattern 1: the red site (2, 0) has green above, below and to the right; corner (0, 0) has two.
    std::vector<uint16_t> raw(w * h, 0);
    raw[1 * w + 0] = 100;
    raw[3 * w + 0] = 200;
    raw[2 * w + 1] = 301;
    raw[0 * w + 1] = 10;
    // Red sites around the blue site (1, 1) above the 12-bit maximum: kept at their own sites.
    raw[0] = raw[2] = raw[2 * w] = raw[2 * w + 2] = 5000;
    Picture<uint16_t> out(w, h, 3);
    DemosaicBorder16(1, kRgbCodes, raw.data(), out.samples.data(), w, h, 0, 12, 3, true);
    EXPECT_EQ(out.At(2, 0)[1], 200);  // (100 + 301 + 200) / 3 truncated
    EXPECT_EQ(out.At(0, 0)[1], 55);   // (10 + 100) / 2
    EXPECT_EQ(out.At(0, 0)[0], 5000);
    EXPECT_EQ(out.At(1, 1)[0], 4095) << "means are limited to the maximum";
}

// The border pass against the definition, pixel by pixel: own sample, truncated means of the neighbours of
// each other colour inside the frame, limited to the maximum; every pattern, both code tables, samples over
// the full 16-bit range (sums of eight near their largest) and 12-bit limits under samples above them.
TEST(DemosaicBorder, EveryBorderPixelFollowsTheNeighbourMeans) {
    struct Case {
        int w, h, depth;
    };
    std::mt19937 rng(21);
    for (const Case k : {Case{4, 4, 16}, Case{5, 9, 16}, Case{9, 5, 12}, Case{16, 7, 12}, Case{7, 6, 16}}) {
        std::vector<uint16_t> raw(k.w * k.h);
        for (auto& v : raw)
            v = static_cast<uint16_t>(rng() % 2 ? 65535 - rng() % 8 : rng());
        const uint32_t max = MaxSample<uint16_t>(k.depth);
        for (int pattern = 0; pattern < 4; ++pattern) {
            for (const uint8_t* table : {kBgrCodes, kRgbCodes}) {
                const uint8_t* codes = table + pattern * 4;
                Picture<uint16_t> out(k.w, k.h, 3);
                DemosaicBorder16(pattern, table, raw.data(), out.samples.data(), k.w, k.h, 0, k.depth, 3,
                                 true);
                for (int r = 0; r < k.h; ++r) {
                    for (int c = 0; c < k.w; ++c) {
                        if (r >= 2 && r < k.h - 2 && c >= 2 && c < k.w - 2) continue;
                        double sum[3] = {};
                        int count[3] = {};
                        for (int nr = r - 1; nr <= r + 1; ++nr) {
                            for (int nc = c - 1; nc <= c + 1; ++nc) {
                                if ((nr == r && nc == c) || nr < 0 || nc < 0 || nr >= k.h || nc >= k.w)
                                    continue;
                                const int colour = codes[(nc & 1) * 2 + (nr & 1)];
                                sum[colour] += raw[nr * k.w + nc];
                                ++count[colour];
                            }
                        }
                        const int own = codes[(c & 1) * 2 + (r & 1)];
                        for (int colour = 0; colour < 3; ++colour) {
                            const double mean = count[colour] ? sum[colour] / count[colour] : 0;
                            const uint32_t expected = colour == own ? raw[r * k.w + c]
                                                      : mean > max  ? max
                                                                    : static_cast<uint32_t>(mean);
                            ASSERT_EQ(out.At(r, c)[colour], expected)
                                << k.w << " x " << k.h << " pattern " << pattern << " at " << r << ", " << c
                                << " colour " << colour;
                        }
                    }
                }
            }
        }
    }
}

TEST(DemosaicBilinear, BottomUpOutputMirrorsTheRows) {
    constexpr int w = 12, h = 9;
    std::vector<uint16_t> raw(w * h);
    std::mt19937 rng(4);
    for (auto& v : raw)
        v = static_cast<uint16_t>(rng() % 4096);
    Picture<uint16_t> down(w, h, 3), up(w, h, 3);
    Bilinear(true, 3, w, h, raw.data(), down.samples.data(), 3, true);
    Bilinear(true, 3, w, h, raw.data(), up.samples.data(), 3, false);
    for (int r = 0; r < h; ++r)
        for (int k = 0; k < w * 3; ++k)
            ASSERT_EQ(down.At(r, 0)[k], up.At(h - 1 - r, 0)[k]);
}

// The whole-frame kernel (which on even sizes splits the border into full rows and the ends of cell rows)
// against the whole border pass followed by the cells in bands, and the split parts run in bands in the
// other order (ends of later bands first, full rows last), as threads may finish them.
TEST(DemosaicBilinear, CellBandsTogetherEqualTheWholeFrame) {
    struct Size {
        int w, h;
    };
    std::mt19937 rng(9);
    for (const Size s : {Size{40, 33}, Size{40, 34}, Size{6, 6}, Size{9, 8}, Size{4, 8}, Size{12, 5}}) {
        std::vector<uint8_t> raw(s.w * s.h);
        for (auto& v : raw)
            v = static_cast<uint8_t>(rng());
        for (int comp : {3, 4}) {
            Picture<uint8_t> whole(s.w, s.h, comp), banded(s.w, s.h, comp), split(s.w, s.h, comp);
            Bilinear(true, 0, s.w, s.h, raw.data(), whole.samples.data(), comp, false);
            DemosaicBorder8(0, kBgrCodes, raw.data(), banded.samples.data(), s.w, s.h, 0, 8, comp, false);
            const int cells = BilinearCellRows(s.w, s.h);
            for (int first = 0; first < cells; first += 5)
                DemosaicBilinearCells<uint8_t>(true, 0, s.w, s.h, raw.data(), banded.samples.data(), comp,
                                               false, first, first + 5, false);
            EXPECT_EQ(whole.samples, banded.samples) << s.w << " x " << s.h << ", " << comp << " samples";
            if (!BilinearSplitsBorder(s.w, s.h)) continue;
            for (int first = (cells - 1) / 3 * 3; first >= 0; first -= 3) {
                DemosaicBorderRowEnds<uint8_t>(0, kBgrCodes, raw.data(), split.samples.data(), s.w, s.h, 8,
                                               comp, false, first, first + 3);
                DemosaicBilinearCells<uint8_t>(true, 0, s.w, s.h, raw.data(), split.samples.data(), comp,
                                               false, first, first + 3, false);
            }
            DemosaicBorderEdgeRows<uint8_t>(0, kBgrCodes, raw.data(), split.samples.data(), s.w, s.h, 8, comp,
                                            false);
            EXPECT_EQ(split.samples, banded.samples) << s.w << " x " << s.h << ", " << comp << " samples";
        }
    }
}

// The vector interior must give the plain loop's bits for every width, pattern and order, with samples
// over the whole sample range so that no sum may wrap; widths up to two AVX2 vectors of 8-bit pixels.
template <typename T>
void CheckVectorInterior(std::mt19937& rng) {
    for (int w = 5; w <= 70; ++w) {
        const int h = 5 + w % 4;
        std::vector<T> raw(w * h);
        for (auto& v : raw)
            v = static_cast<T>(rng());
        for (int pattern = 0; pattern < 4; ++pattern) {
            for (bool bgr : {true, false}) {
                Picture<T> plain(w, h, 3, 1), vector(w, h, 3, 1);
                const int cells = BilinearCellRows(w, h);
                DemosaicBilinearCells<T>(bgr, pattern, w, h, raw.data(), plain.samples.data(), 3, false, 0,
                                         cells, false);
                DemosaicBilinearCells<T>(bgr, pattern, w, h, raw.data(), vector.samples.data(), 3, false, 0,
                                         cells, true);
                ASSERT_EQ(plain.samples, vector.samples)
                    << sizeof(T) * 8 << "-bit width " << w << " pattern " << pattern << " bgr " << bgr;
            }
        }
    }
}

TEST(DemosaicBilinear, VectorInteriorMatchesThePlainLoop) {
    DetectCpuFeatures();
    if (!cpuHasSse41) GTEST_SKIP() << "no SSE4.1";
    std::mt19937 rng(11);
    // With AVX2 (then SSE4.1 for what is left of a row), and with SSE4.1 alone.
    const bool hasAvx2 = cpuHasAvx2;
    for (bool avx2 : {true, false}) {
        if (avx2 && !hasAvx2) continue;
        cpuHasAvx2 = avx2;
        CheckVectorInterior<uint8_t>(rng);
        CheckVectorInterior<uint16_t>(rng);
    }
    cpuHasAvx2 = hasAvx2;

    // The whole-frame kernel takes the vector form while the flag word allows SIMD.
    constexpr int w = 64, h = 12;
    std::vector<uint16_t> raw(w * h);
    for (auto& v : raw)
        v = static_cast<uint16_t>(rng() % 4096);
    Picture<uint16_t> plain(w, h, 3), vector(w, h, 3);
    Bilinear(true, 2, w, h, raw.data(), plain.samples.data(), 3, false);
    const uint32_t saved = logFlags.exchange(USE_SIMD);
    Bilinear(true, 2, w, h, raw.data(), vector.samples.data(), 3, false);
    logFlags.store(saved);
    EXPECT_EQ(plain.samples, vector.samples);
}

}  // namespace
}  // namespace zv
