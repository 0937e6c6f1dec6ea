// MosaicLayoutTest.cpp - tests of the mosaic grid, cells, pages and page numbers.
#include <gtest/gtest.h>

#include "imaging/multi/mosaic/MosaicLayout.h"

namespace mosaic_layout_test {

// Checks the mosaic arithmetic: the automatic grid, printer page sizes, the split of images into
// pages of cells, and page number text. LayoutMosaicPages takes its column and row counts by
// reference, so a test either passes a fixed grid in or reads the chosen one back. An empty page
// list is the sign of refusal. This title height goes into each layout call.
constexpr int kTitleHeight = 16;

// The cases fit the whole part of the root plus one, with just enough rows: 10 images give 3 + 1 =
// 4 columns and 3 rows.
TEST(MosaicLayoutTest, TheAutomaticGridHasOneColumnMoreThanTheRoot) {
    struct Case {
        size_t n;
        int columns, rows;
    } cases[] = {{1, 2, 1}, {4, 3, 2}, {5, 3, 2}, {9, 4, 3}, {10, 4, 3}};
    for (const Case& c : cases) {
        int columns = 0, rows = 0;
        MosaicAutoGrid(c.n, columns, rows);
        EXPECT_EQ(columns, c.columns) << c.n;
        EXPECT_EQ(rows, c.rows) << c.n;
    }
}

// A Letter page at 600 dots per inch: a quarter page, and the whole page.
TEST(MosaicLayoutTest, APrinterPageIsThePaperAtThePrintersDensity) {
    // Paper sizes are in thousandths of an inch: 8500 * 600 / 1000 = 5100 pixels. The quarter page
    // divides each side by four, giving 1275.
    const MosaicPageSize quarter = MosaicPrinterPage(8500, 11000, 600, 600, true);
    EXPECT_EQ(quarter.width, 1275);
    EXPECT_EQ(quarter.height, 1650);
    const MosaicPageSize whole = MosaicPrinterPage(8500, 11000, 600, 600, false);
    EXPECT_EQ(whole.width, 5100);
    EXPECT_EQ(whole.height, 6600);
    // Fractions of a pixel are cut off: A4 at 300 by 150 dots per inch.
    const MosaicPageSize a4 = MosaicPrinterPage(8268, 11693, 300, 150, false);
    // 2480.4 and 1753.95 before the cut; rounding would make the height 1754.
    EXPECT_EQ(a4.width, 2480);
    EXPECT_EQ(a4.height, 1753);
}

TEST(MosaicLayoutTest, FiveImagesFillOnePageOfThreeByTwo) {
    int columns = 1, rows = 1;
    const auto pages = LayoutMosaicPages(5, MosaicSettings{}, kTitleHeight, true, columns, rows);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(rows, 2);
    // One cell per image, not per grid place: the sixth place gets none.
    ASSERT_EQ(pages[0].cells.size(), 5u);
    const MosaicCell& first = pages[0].cells[0];
    EXPECT_EQ(first.left, 10);
    EXPECT_EQ(first.top, 36);
    EXPECT_EQ(first.right - first.left, 328);
    EXPECT_EQ(first.bottom - first.top, 599);
}

TEST(MosaicLayoutTest, AFixedGridSpreadsOverPagesNumberedOfTheirCount) {
    // Four images fit a 2 by 2 page, so the fifth, index 4, goes alone onto a second.
    int columns = 2, rows = 2;
    const auto pages = LayoutMosaicPages(5, MosaicSettings{}, kTitleHeight, false, columns, rows);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].items, (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_EQ(pages[1].items, (std::vector<size_t>{4}));
    EXPECT_EQ(MosaicPageNumber(1, 2), "Pg.   1/2");
    EXPECT_EQ(MosaicPageNumber(2, 2), "Pg.   2/2");
}

TEST(MosaicLayoutTest, PagesThatCannotHoldTheGridAreRefused) {
    struct Case {
        int width, height, columns, rows;
    } cases[] = {
        {0, 1280, 1, 1}, {1024, 40000, 1, 1}, {-5, 1280, 1, 1}, {1024, 1280, 100, 1}, {1024, 1280, 1, 1000}};
    // Too fine a grid fails like a bad page size: 1000 rows in 1280 pixels leave about one pixel
    // each, less than a title.
    for (const Case& c : cases) {
        MosaicSettings settings;
        settings.pageWidth = c.width;
        settings.pageHeight = c.height;
        int columns = c.columns, rows = c.rows;
        EXPECT_TRUE(LayoutMosaicPages(3, settings, kTitleHeight, false, columns, rows).empty())
            << c.width << "x" << c.height << " " << c.columns << "x" << c.rows;
    }
    int columns = 1, rows = 1;
    EXPECT_TRUE(LayoutMosaicPages(0, MosaicSettings{}, kTitleHeight, true, columns, rows).empty());
}

}  // namespace mosaic_layout_test
