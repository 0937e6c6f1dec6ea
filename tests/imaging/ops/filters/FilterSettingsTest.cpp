// FilterSettingsTest.cpp - the filter sheet's stored values: page defaults and clamps, the apply
// defaults, and the kernel editor's rules for names and cells.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "../DibTestImages.h"
#include "imaging/ops/PddllKey.h"
#include "imaging/ops/filters/DibConvolve.h"
#include "imaging/ops/filters/FilterSettings.h"
#include "imaging/ops/filters/KernelDefaults.h"
#include "imaging/ops/filters/KernelLibraryEdit.h"

namespace {

class FilterSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string templ = std::string(TEST_BINARY_DIR) + "/filter-settings-XXXXXX";
        folder_ = mkdtemp(templ.data());
        registry::SetUserConfigRoot(folder_.string());
        ASSERT_TRUE(OpenPddllKey("Calvexa", "Vireon"));
    }
    void TearDown() override {
        registry::SetUserConfigRoot("");
        OpenPddllKey("Calvexa", "Vireon");
        std::filesystem::remove_all(folder_);
    }
    void Store(const char* subkey, const char* value, uint32_t v) {
        PddllKey()->CreateSubKey(subkey)->SetDword(value, v);
    }

    std::filesystem::path folder_;
};

}  // namespace

TEST_F(FilterSettings, PagesClampWhatTheyReadAndTheApplyUsesItsOwnDefaults) {
    EXPECT_EQ(ReadEnhanceSettings().window, 128);
    EXPECT_EQ(ReadEnhanceSettings().strength, 1);
    Store("Enhance_Page", "WindowSize", 200);
    Store("Enhance_Page", "MedianRank", 0);
    Store("Morphological_Page", "Threshold", 500);
    EXPECT_EQ(ReadEnhanceSettings().window, 200);
    EXPECT_EQ(ReadEnhanceSettings().rank, 1);
    EXPECT_EQ(ReadMorphologySettings().threshold, 100);
    Store("Enhance_Page", "MedianRank", 150);
    EXPECT_EQ(ReadEnhanceSettings().rank, 100);

    // Nothing stored: the apply runs "lopass 3x3" at full strength, the page would show strength 1.
    TestDib dib(5, 5, 8);
    dib.Pixel(2, 2)[0] = 160;
    ASSERT_TRUE(ApplyStoredPageFilter(dib.Get(), kEnhancePage));
    EXPECT_EQ(dib.Pixel(2, 2)[0], 0);  // "lopass 3x3" leaves the centre out
    EXPECT_EQ(dib.Pixel(1, 1)[0], 160 / 8);

    Store("Share_Data", "CurrentPage", kMorphologicalPage);
    EXPECT_EQ(ReadCurrentFilterPage(), kMorphologicalPage);
    // Variance and Flatten have no operation: nothing is filtered.
    Store("Edge_Page", "FilterType", 4);
    EXPECT_FALSE(ApplyStoredPageFilter(dib.Get(), kEdgePage));
    Store("Enhance_Page", "FilterType", 6);
    EXPECT_FALSE(ApplyStoredPageFilter(dib.Get(), kEnhancePage));
}

TEST(KernelEditorRules, NamesMatchWholeIgnoringCaseAndCellsBecomeTaps) {
    const KernelList& elements = DefaultStructuringElements();
    EXPECT_EQ(FindKernelByName(elements, u"ring 3x3"), 4);
    EXPECT_EQ(FindKernelByName(elements, u"Ring"), -1);
    EXPECT_EQ(SortedKernelPlace(elements, u"Ring"), 4u);

    // "Cross 3x3" shows 1 in the five cells of the cross.
    const KernelCells cross = CellsOfKernel(elements[3]);
    EXPECT_EQ(cross.values, (std::vector<int>{0, 1, 0, 1, 1, 1, 0, 1, 0}));
    const KernelEntry again = KernelFromCells(u"Cross 3x3", cross, true);
    EXPECT_EQ(again.taps.size(), 5u);
    EXPECT_EQ(again.WeightSum(), 0);

    // A convolution kernel keeps its weights of 1: a 3x3 box of 1s averages.
    KernelCells box{3, 3, 1, 1, 0, std::vector<int>(9, 1)};
    const KernelEntry average = KernelFromCells(u"box", box, false);
    EXPECT_EQ(average.WeightSum(), 9);
    TestDib dib(3, 3, 8);
    for (int i = 0; i < 9; ++i)
        dib.Pixel(i % 3, i / 3)[0] = uint8_t(10 * i);
    ASSERT_TRUE(DibConvolve(dib.Get(), average, 1, 10));
    EXPECT_EQ(dib.Pixel(1, 1)[0], 40);

    EXPECT_EQ(CellValue("  -12abc"), -12);
    EXPECT_EQ(CellValue("x"), 0);
}
