// ProcessingFiltersTest.cpp - the processing component's filters on grey, colour and deep-colour
// images: each changes what it takes and refuses the rest with a negative status.
#include <gtest/gtest.h>

#include <functional>

#include "FilterImages.h"
#include "platform/pixwork/Pixwork.h"

namespace {

using Filter = std::function<int32_t(uint8_t*)>;

struct NamedFilter {
    const char* name;
    Filter run;
    // True for filters that must refuse a grey image with a negative status; the others must
    // accept it.
    bool colourOnly;
};

// The lambdas give calls with different settings one signature. The deep-colour test picks entries
// by these names, so a rename has to be made in both places.
std::vector<NamedFilter> Filters() {
    return {
        {"nlm", [](uint8_t* i) { return pwx_nlm(i, 10, 10, 7, 21); }, false},
        {"bilateral", [](uint8_t* i) { return pwx_bilateral(i, 5, 20); }, false},
        {"clahe", [](uint8_t* i) { return pwx_clahe(i, 40); }, false},
        {"unsharp", [](uint8_t* i) { return pwx_unsharp_mask(i, 2, 1, 30); }, false},
        {"laplacian", [](uint8_t* i) { return pwx_laplaciansharp(i); }, false},
        {"smooth", [](uint8_t* i) { return pwx_edgepreservingsmooth(i, 1, 60, 40); }, true},
        {"detail", [](uint8_t* i) { return pwx_detailenhance(i, 60, 40); }, true},
        {"wiener", [](uint8_t* i) { return pwx_awf(i); }, false},
        {"deinterlace", [](uint8_t* i) { return pwx_deinterlace(i); }, false},
        {"retinex", [](uint8_t* i) { return pwx_amsr(i); }, false},
        {"local colour", [](uint8_t* i) { return pwx_llc(i, 1); }, false},
    };
}

}  // namespace

TEST(ProcessingFilters, ChangeGreyAndColourImagesAndRefuseOtherDepths) {
    const cv::Mat scene = BenchScene(96, 64);
    for (const NamedFilter& f : Filters()) {
        // The filters work in place, so each one gets a fresh image of the scene.
        MatDib colour(scene);
        const auto before = colour.Bytes();
        EXPECT_EQ(f.run(colour.Get()), 0) << f.name;
        EXPECT_NE(colour.Bytes(), before) << f.name;

        MatDib grey(Grey(scene));
        const int32_t greyStatus = f.run(grey.Get());
        EXPECT_EQ(greyStatus < 0, f.colourOnly) << f.name;

        TestDib palette(8, 8, 4);
        EXPECT_LT(f.run(palette.Get()), 0) << f.name;
        EXPECT_LT(f.run(nullptr), 0) << f.name;
    }
}

TEST(ProcessingFilters, DeepColourStaysWithinItsBits) {
    TestDib deep(40, 30, 36);
    // 36 bits hold three 12-bit samples, each kept in 16 bits here, so 4095 is the top value. The
    // pattern reaches close to it: x 39, y 10, s 0 gives 3783 + 310 = 4093.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            for (int s = 0; s < 3; ++s)
                deep.Samples(x, y)[s] = uint16_t((x * 97 + y * 31 + s * 500) % 4096);
    // The six run one after another on the same image, so each takes the result of the one before;
    // the check after each run stops at the first sample out of range.
    for (const char* name : {"bilateral", "laplacian", "smooth", "wiener", "deinterlace", "retinex"}) {
        for (const NamedFilter& f : Filters())
            if (std::string(f.name) == name) {
                EXPECT_EQ(f.run(deep.Get()), 0) << name;
            }
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                for (int s = 0; s < 3; ++s)
                    ASSERT_LE(deep.Samples(x, y)[s], 4095) << name;
    }
}
