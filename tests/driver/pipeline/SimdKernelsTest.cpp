// SimdKernelsTest.cpp - tests that every vector kernel gives the plain kernel's bits at every offset.
#include "driver/pipeline/kernels/SimdKernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "driver/core/CpuFeatures.h"
#include "driver/pipeline/FrameLayout.h"

namespace zv {
namespace {

// Every vector variant must give the plain definition's bits for every width 1 to 70 and every start
// offset 0 to 31 bytes (even offsets only for 16-bit samples, which are always sample-aligned), and leave
// row padding and everything around the picture untouched.
constexpr int kRows = 3;

// Two arenas built with the same size and seed hold identical bytes, so running the plain kernel
// in one and a vector kernel in the other makes any later difference the work of the kernels. The
// window ends 64 bytes past the picture size, so a picture placed at offset 31 still has 33 guard
// bytes behind it, and one at offset 0 has 64.
struct Arena {
    // A 64-byte aligned window of random bytes: the picture at some offset and guard bytes around it.
    Arena(size_t bytes, uint32_t seed) : storage(bytes + 128) {
        const uintptr_t start = reinterpret_cast<uintptr_t>(storage.data());
        // Rounds the start up to the next multiple of 64: an address ending in 0x10 moves on by 48
        // bytes to 0x40. The step is at most 63 bytes, so the window of bytes + 64 always fits in
        // the bytes + 128 allocated.
        base = storage.data() + (((start + 63) & ~uintptr_t{63}) - start);
        size = bytes + 64;
        std::mt19937 rng(seed);
        for (size_t i = 0; i < size; ++i)
            base[i] = static_cast<uint8_t>(rng());
    }
    // Because base is 64-byte aligned, the offset is also the misalignment the kernel sees,
    // whatever address the vector was given.
    uint8_t* At(size_t offset) { return base + offset; }
    // Copies the guard bytes along with the picture, so comparing two windows also catches writes
    // before, between or behind the rows.
    std::vector<uint8_t> Window() const { return {base, base + size}; }

    std::vector<uint8_t> storage;
    uint8_t* base;
    size_t size;
};

// One row in a table of kernels to check. V is the callable type, either a std::function or a
// plain function pointer. Entries whose available is false are passed over, since running them
// could execute instructions the processor lacks.
template <typename V>
struct Variant {
    const char* name;
    bool available;
    V run;
};

struct Features {
    bool ssse3;
    bool sse41;
    bool avx2;
};

// The dispatchers read the features the library detects at start-up; the tests detect them once too.
const Features& Cpu() {
    // Initialised on the first call only. Detection must run before the flags are read, and the
    // result is a copy, so later detections under a level cap do not change which variants these
    // tests run.
    static const Features features = [] {
        DetectCpuFeatures();
        return Features{cpuHasSsse3, cpuHasSse41, cpuHasAvx2};
    }();
    return features;
}

// The common shape for in-place kernels on whole pictures. Kernels that take a further argument,
// such as the depth, are wrapped in a lambda that supplies it.
template <typename T>
using FrameKernel = std::function<void(T*, int width, int rows, int comp)>;

// Runs plain and variant on twin arenas and compares the whole windows. A failed ASSERT_EQ returns
// from this helper only, so the calling test goes on with its next check.
template <typename T>
void CheckFrameKernel(FrameKernel<T> plain, std::vector<Variant<FrameKernel<T>>> variants) {
    for (const auto& variant : variants) {
        if (!variant.available) continue;
        for (int comp : {1, 3}) {
            for (int width = 1; width <= 70; ++width) {
                // The row pitch counts samples, hence the factor sizeof(T).
                const size_t bytes = RowPitch<T>(width, comp) * kRows * sizeof(T);
                // Stepping by the sample size keeps 16-bit pointers aligned: 0, 2, up to 30.
                for (size_t offset = 0; offset < 32; offset += sizeof(T)) {
                    Arena expected(bytes, width * 131 + offset), actual(bytes, width * 131 + offset);
                    plain(reinterpret_cast<T*>(expected.At(offset)), width, kRows, comp);
                    variant.run(reinterpret_cast<T*>(actual.At(offset)), width, kRows, comp);
                    ASSERT_EQ(expected.Window(), actual.Window())
                        << variant.name << " width " << width << " comp " << comp << " offset " << offset;
                }
            }
        }
    }
}

template <typename T>
using RunKernel = std::function<void(T*, size_t count)>;

// The same comparison for kernels that work on one run of samples without rows or padding. Lengths
// 1 to 70 cover runs shorter than a vector as well as whole vectors with a tail: 70 bytes are two
// 32-byte vectors and 6 bytes more.
template <typename T>
void CheckRunKernel(RunKernel<T> plain, std::vector<Variant<RunKernel<T>>> variants) {
    for (const auto& variant : variants) {
        if (!variant.available) continue;
        for (size_t count = 1; count <= 70; ++count) {
            for (size_t offset = 0; offset < 32; offset += sizeof(T)) {
                Arena expected(count * sizeof(T), count * 37 + offset),
                    actual(count * sizeof(T), count * 37 + offset);
                plain(reinterpret_cast<T*>(expected.At(offset)), count);
                variant.run(reinterpret_cast<T*>(actual.At(offset)), count);
                ASSERT_EQ(expected.Window(), actual.Window())
                    << variant.name << " count " << count << " offset " << offset;
            }
        }
    }
}

TEST(SimdKernels, InvertMatchesPlain) {
    CheckFrameKernel<uint8_t>(InvertRows8Plain,
                              {{"sse", true, InvertRows8Sse}, {"avx2", Cpu().avx2, InvertRows8Avx2}});
    for (int depth : {12, 16}) {
        // Fixes the depth as the last argument. The parameter is auto so that one wrapper serves
        // the plain, SSE and AVX2 functions alike.
        auto bind = [depth](auto f) {
            return [=](uint16_t* p, int w, int r, int c) { f(p, w, r, c, depth); };
        };
        CheckFrameKernel<uint16_t>(bind(InvertRows16Plain), {{"sse", true, bind(InvertRows16Sse)},
                                                             {"avx2", Cpu().avx2, bind(InvertRows16Avx2)}});
    }
}

TEST(SimdKernels, ShiftMatchesPlain) {
    auto shift = [](auto f) { return [=](uint16_t* p, int w, int r, int c) { f(p, w, r, c, 4); }; };
    CheckFrameKernel<uint16_t>(shift(ScaleTo16BitPlain), {{"sse", true, shift(ScaleTo16BitSse)},
                                                          {"avx2", Cpu().avx2, shift(ScaleTo16BitAvx2)}});
}

TEST(SimdKernels, Rows16To8MatchesPlain) {
    for (int depth : {10, 12, 16}) {
        // These kernels have separate source and target and return a bool that is checked below,
        // so they do not fit CheckFrameKernel and are held as function pointers.
        for (auto [name, available, variant] :
             {Variant<decltype(&Rows16To8Avx2)>{"ssse3", Cpu().ssse3, Rows16To8Ssse3},
              {"avx2", Cpu().avx2, Rows16To8Avx2}}) {
            if (!available) continue;
            for (int comp : {1, 3}) {
                for (int width = 1; width <= 70; ++width) {
                    const size_t srcBytes = RowPitch16(width, comp) * 2 * kRows;
                    const size_t dstBytes = RowPitch8(width, comp) * kRows;
                    for (size_t offset = 0; offset < 32; ++offset) {
                        Arena src(srcBytes, width), expected(dstBytes, offset), actual(dstBytes, offset);
                        // The target may start at any byte, but the source holds 16-bit samples,
                        // so its offset is rounded down to even: target offset 7 reads from source
                        // offset 6.
                        const auto* s = reinterpret_cast<const uint16_t*>(src.At(offset & ~size_t{1}));
                        Rows16To8Plain(s, expected.At(offset), width, kRows, comp, depth);
                        ASSERT_TRUE(variant(s, actual.At(offset), width, kRows, comp, depth));
                        ASSERT_EQ(expected.Window(), actual.Window())
                            << name << " width " << width << " offset " << offset;
                    }
                }
            }
        }
    }
}

TEST(SimdKernels, SubtractLevelMatchesPlain) {
    // Random bytes fall on both sides of the level 100, so both the ordinary difference and the
    // stop at zero are exercised.
    auto lvl8 = [](auto f) { return [=](uint8_t* p, size_t n) { f(p, n, 100); }; };
    CheckRunKernel<uint8_t>(lvl8(SubtractLevel8Plain), {{"sse", true, lvl8(SubtractLevel8Sse)},
                                                        {"avx2", Cpu().avx2, lvl8(SubtractLevel8Avx2)}});
    auto lvl16 = [](auto f) { return [=](uint16_t* p, size_t n) { f(p, n, 30000); }; };
    CheckRunKernel<uint16_t>(lvl16(SubtractLevel16Plain),
                             {{"sse41", Cpu().sse41, lvl16(SubtractLevel16Sse41)},
                              {"avx2", Cpu().avx2, lvl16(SubtractLevel16Avx2)}});
}

// For kernels that subtract a second frame and report through their result whether they did the
// work. F is a function pointer type that keeps this bool, which RunKernel would drop.
template <typename T, typename F>
void CheckSubtractFrame(void (*plain)(T*, const T*, size_t), std::vector<Variant<F>> variants) {
    for (const auto& variant : variants) {
        if (!variant.available) continue;
        for (size_t count = 1; count <= 70; ++count) {
            for (size_t offset = 0; offset < 32; offset += sizeof(T)) {
                Arena other(count * sizeof(T), 5), expected(count * sizeof(T), count),
                    actual(count * sizeof(T), count);
                // The subtracted run sits at the same offset as the target, the case in which the
                // variants must accept the work.
                const T* d = reinterpret_cast<const T*>(other.At(offset));
                plain(reinterpret_cast<T*>(expected.At(offset)), d, count);
                ASSERT_TRUE(variant.run(reinterpret_cast<T*>(actual.At(offset)), d, count));
                ASSERT_EQ(expected.Window(), actual.Window())
                    << variant.name << " count " << count << " offset " << offset;
            }
        }
        // Runs at different offsets from the boundary are refused and left alone.
        Arena other(200, 5), untouched(200, 9), actual(200, 9);
        // Offsets 2 and 4 are valid for both sample types but can never reach a vector boundary
        // together. Even 64 samples of 16 bits, 128 bytes, stay well inside the 200-byte arenas.
        EXPECT_FALSE(
            variant.run(reinterpret_cast<T*>(actual.At(2)), reinterpret_cast<const T*>(other.At(4)), 64));
        EXPECT_EQ(untouched.Window(), actual.Window());
    }
}

TEST(SimdKernels, SubtractFrameMatchesPlain) {
    CheckSubtractFrame<uint8_t, decltype(&SubtractFrame8Sse)>(
        SubtractFrame8Plain, {{"sse", true, SubtractFrame8Sse}, {"avx2", Cpu().avx2, SubtractFrame8Avx2}});
    CheckSubtractFrame<uint16_t, decltype(&SubtractFrame16Sse)>(
        SubtractFrame16Plain, {{"sse", true, SubtractFrame16Sse}, {"avx2", Cpu().avx2, SubtractFrame16Avx2}});
}

TEST(SimdKernels, ApplyGainMatchesPlain) {
    // Gains up to 3.0 with a few huge ones whose product wraps modulo 2^32.
    std::vector<uint32_t> gains(80);
    std::mt19937 rng(3);
    // About one gain in eight is a full 32-bit number; the others stay below 12288, which is 3 x
    // 4096, where 4096 leaves a sample unchanged.
    for (auto& g : gains)
        g = rng() % 8 == 0 ? rng() : rng() % 12288;
    // The kernel f is captured by copy because it is a parameter of the outer lambda and is gone
    // once that returns; gains outlives every call and is captured by reference.
    auto g8 = [&](auto f) { return [&, f](uint8_t* p, size_t n) { f(p, gains.data(), n); }; };
    CheckRunKernel<uint8_t>(g8(ApplyGain8Plain), {{"sse41", Cpu().sse41, g8(ApplyGain8Sse)},
                                                  {"avx2", Cpu().avx2, g8(ApplyGain8Avx2)}});
    // Starting at the second gain moves the gain pointer by 4 bytes, so the kernels also meet a
    // different gain alignment. The longest run then reaches entry 70 of the 80.
    auto g16 = [&](auto f) { return [&, f](uint16_t* p, size_t n) { f(p, gains.data() + 1, n, 12); }; };
    CheckRunKernel<uint16_t>(g16(ApplyGain16Plain), {{"sse41", Cpu().sse41, g16(ApplyGain16Sse)},
                                                     {"avx2", Cpu().avx2, g16(ApplyGain16Avx2)}});
}

TEST(SimdKernels, UnpackRaw12MatchesPlain) {
    if (!Cpu().sse41) GTEST_SKIP() << "no SSE4.1";
    for (size_t samples = 1; samples <= 70; ++samples) {
        for (size_t offset = 0; offset < 32; ++offset) {
            // Unpacking is in place and grows the data: every two samples go from three bytes to
            // four, so the arena is sized for the output.
            Arena expected(2 * samples, samples), actual(2 * samples, samples);
            UnpackRaw12Plain(expected.At(offset), samples);
            UnpackRaw12Simd(actual.At(offset), samples);
            ASSERT_EQ(expected.Window(), actual.Window()) << "samples " << samples << " offset " << offset;
        }
    }
}

TEST(SimdKernels, UnsharpMaskMatchesPlain) {
    if (!Cpu().avx2) GTEST_SKIP() << "no AVX2";
    // Covers a moderate amount, a zero threshold, a negative amount that pulls samples towards the
    // second input, and an amount so large that small differences leave the sample range. An
    // amount of 128 adds the difference once.
    for (auto [amount, threshold] : {std::pair{128, 5}, {300, 0}, {-50, 20}, {100000, 3}}) {
        for (size_t count = 1; count <= 70; ++count) {
            for (size_t offset = 0; offset < 32; ++offset) {
                // Sized for the 16-bit pass; the 8-bit pass uses only the first count bytes of
                // each picture.
                Arena o(2 * count, 1), u(2 * count, 2), expected(2 * count, 3), actual(2 * count, 3);
                // With the second input at 31 - offset, the two inputs never share an alignment,
                // so a kernel cannot rely on aligning both.
                UnsharpMask8Plain(o.At(offset), u.At(31 - offset), expected.At(offset), count, amount,
                                  threshold);
                UnsharpMask8Avx2(o.At(offset), u.At(31 - offset), actual.At(offset), count, amount,
                                 threshold);
                ASSERT_EQ(expected.Window(), actual.Window())
                    << "8-bit count " << count << " offset " << offset;
                if (offset % 2) continue;
                auto* o16 = reinterpret_cast<const uint16_t*>(o.At(offset));
                // 30 - offset stays even for the even offsets that get here, and still never
                // matches the first input's place within a 32-byte vector.
                auto* u16 = reinterpret_cast<const uint16_t*>(u.At(30 - offset));
                // The outputs still hold the 8-bit results, which were just found equal, so both
                // 16-bit runs again start from identical bytes.
                UnsharpMask16Plain(o16, u16, reinterpret_cast<uint16_t*>(expected.At(offset)), count, amount,
                                   threshold, 16);
                UnsharpMask16Avx2(o16, u16, reinterpret_cast<uint16_t*>(actual.At(offset)), count, amount,
                                  threshold, 16);
                ASSERT_EQ(expected.Window(), actual.Window())
                    << "16-bit count " << count << " offset " << offset;
            }
        }
    }
}

// The other tests only show that the variants agree with the plain kernels; these worked values
// pin down the plain kernels themselves.
TEST(SimdKernels, PlainDefinitionExamples) {
    uint8_t b = 10;
    SubtractLevel8Plain(&b, 1, 16);
    EXPECT_EQ(b, 0);

    uint16_t v[2] = {4000, 4000};
    const uint32_t g[2] = {8192, 4096};
    // 4000 x 8192 / 4096 is 8000, which is held at the 12-bit maximum 4095; a gain of 4096 returns
    // 4000.
    ApplyGain16Plain(v, g, 2, 12);
    EXPECT_EQ(v[0], 4095);
    EXPECT_EQ(v[1], 4000);

    uint8_t packed[4] = {0x34, 0x12, 0xAB, 0};
    // The first sample takes 0x34 and the low half of 0x12, giving 0x234; the second takes the
    // high half of 0x12 below 0xAB, giving 0xAB1.
    UnpackRaw12Plain(packed, 2);
    uint16_t samples[2];
    std::memcpy(samples, packed, 4);
    EXPECT_EQ(samples[0], 0x234);
    EXPECT_EQ(samples[1], 0xAB1);

    const uint8_t o[3] = {100, 100, 90}, u[3] = {90, 90, 100};
    uint8_t out[3];
    UnsharpMask8Plain(o, u, out, 1, 128, 5);
    // The difference here is exactly the threshold of 10, and the sample stays 100: only a larger
    // difference is sharpened. The neighbouring calls, with threshold 5, move by the full
    // difference, to 110 and 80.
    UnsharpMask8Plain(o + 1, u + 1, out + 1, 1, 128, 10);
    UnsharpMask8Plain(o + 2, u + 2, out + 2, 1, 128, 5);
    EXPECT_EQ(out[0], 110);
    EXPECT_EQ(out[1], 100);
    EXPECT_EQ(out[2], 80);

    uint16_t inv[2] = {4095, 4095};
    // The inverse is taken from the maximum of the depth: 65535 - 4095 = 61440 at 16 bits, 4095 -
    // 4095 = 0 at 12.
    InvertRows16Plain(inv, 1, 1, 1, 16);
    InvertRows16Plain(inv + 1, 1, 1, 1, 12);
    EXPECT_EQ(inv[0], 61440);
    EXPECT_EQ(inv[1], 0);

    uint16_t rows[3] = {1023, 512, 5};
    uint8_t narrow[4] = {};
    // From 10 bits the two lowest bits are dropped: 1023 becomes 255 and 512 becomes 128.
    Rows16To8Plain(rows, narrow, 3, 1, 1, 10);
    EXPECT_EQ(narrow[0], 255);
    EXPECT_EQ(narrow[1], 128);
}

}  // namespace
}  // namespace zv

// The cap of the instruction sets leaves each level and those below it as the processor has them, clears
// the rest and names the best level left; an unknown name caps nothing.
TEST(SimdKernelsTest, TheLevelCapClearsTheSetsAboveIt) {
    DetectCpuFeatures();
    // Copied before the loop because each detection below overwrites these globals.
    const bool avx512 = cpuHasAvx512, vbmi = cpuHasAvx512Vbmi, avx2 = cpuHasAvx2, sse41 = cpuHasSse41,
               ssse3 = cpuHasSsse3;
    struct Cap {
        const char* level;
        bool avx512, vbmi, avx2, sse41, ssse3;
    };
    // Expected flags are built from the detected ones, so a processor without AVX2 still expects
    // false under the "avx2" cap.
    const Cap caps[] = {
        {"avx512", avx512, vbmi, avx2, sse41, ssse3},  {"avx2", false, false, avx2, sse41, ssse3},
        {"sse4.1", false, false, false, sse41, ssse3}, {"ssse3", false, false, false, false, ssse3},
        {"sse2", false, false, false, false, false},   {"fastest", avx512, vbmi, avx2, sse41, ssse3}};
    for (const Cap& cap : caps) {
        setenv(kCpuLevelVariable, cap.level, 1);
        // The variable takes effect only when detection runs again.
        DetectCpuFeatures();
        EXPECT_EQ(cpuHasAvx512, cap.avx512) << cap.level;
        EXPECT_EQ(cpuHasAvx512Vbmi, cap.vbmi) << cap.level;
        EXPECT_EQ(cpuHasAvx2, cap.avx2) << cap.level;
        EXPECT_EQ(cpuHasSse41, cap.sse41) << cap.level;
        EXPECT_EQ(cpuHasSsse3, cap.ssse3) << cap.level;
    }
    setenv(kCpuLevelVariable, "avx2", 1);
    DetectCpuFeatures();
    // Without AVX2 the best level left under this cap is a lower one, so the name is checked only
    // where AVX2 exists.
    if (avx2) {
        EXPECT_STREQ(CpuKernelLevel(), "avx2");
    }
    // Removing the cap and detecting again gives later tests in the same process the uncapped
    // flags.
    unsetenv(kCpuLevelVariable);
    DetectCpuFeatures();
}
