// MosaicLayout.cpp - the automatic grid and the cell arithmetic of mosaic pages.
#include "imaging/multi/mosaic/MosaicLayout.h"

#include <cmath>

namespace {

// Splits a page into equal cells and deals the images out to them row by row, going on to a
// further page when one is full. LayoutMosaicPages settles the grid, has MosaicLayoutFits check it
// and then places the cells. The check and the placing take cell sizes from the same two helpers,
// so a grid that passes gives cells of at least a pixel.
constexpr int kLargestPageSide = 32767;
constexpr int kTitleGap = 10;     // below the title
constexpr int kCaptionRoom = 20;  // taken off the rows for the page number and footer line
constexpr double kThousandthsPerInch = 1000;
constexpr double kQuarterDivisor = 4;

// Spacing also runs along both outer edges, hence one more gap than columns: 1024 wide with 3
// columns and gaps of 10 gives (1024 - 40) / 3 = 328.
int CellWidth(const MosaicSettings& s, int columns) {
    return (s.pageWidth - (columns + 1) * s.columnSpacing) / columns;
}

// The title height is taken off twice, so that as much room stays free at the bottom as the title
// uses at the top.
int CellHeight(const MosaicSettings& s, int titleHeight, int rows) {
    return (s.pageHeight - 2 * titleHeight - (rows + 1) * s.rowSpacing - kCaptionRoom) / rows;
}

}  // namespace

void MosaicAutoGrid(size_t n, int& columns, int& rows) {
    // The added column also applies to exact squares: 4 images get 3 columns and 2 rows, 9 get 4
    // and 3.
    columns = int(std::floor(std::sqrt(double(n)))) + 1;
    rows = int((n + size_t(columns) - 1) / size_t(columns));
}

bool MosaicLayoutFits(const MosaicSettings& s, int titleHeight, int columns, int rows) {
    if (s.pageWidth < 1 || s.pageWidth > kLargestPageSide || s.pageHeight < 1 ||
        s.pageHeight > kLargestPageSide)
        return false;
    // Has to come before the cell sizes, which divide by these two.
    if (columns < 1 || rows < 1) return false;
    return CellWidth(s, columns) >= 1 && CellHeight(s, titleHeight, rows) >= 1;
}

std::vector<MosaicPageLayout> LayoutMosaicPages(size_t n, const MosaicSettings& s, int titleHeight,
                                                bool autoGrid, int& columns, int& rows) {
    if (n == 0) return {};
    if (autoGrid) MosaicAutoGrid(n, columns, rows);
    if (!MosaicLayoutFits(s, titleHeight, columns, rows)) return {};
    const size_t perPage = size_t(columns) * size_t(rows);
    // Rounded up: 10 images in a grid of 6 cells take 2 pages, the second with 4 cells filled.
    const size_t pages = autoGrid ? 1 : (n + perPage - 1) / perPage;
    const int cw = CellWidth(s, columns), ch = CellHeight(s, titleHeight, rows);
    std::vector<MosaicPageLayout> layout(pages);
    size_t item = 0;
    for (MosaicPageLayout& page : layout)
        for (size_t j = 0; j < perPage && item < n; ++j, ++item) {
            const int c = int(j % size_t(columns)), r = int(j / size_t(columns));
            // The right edge equals left + cw: with cw 328 and gaps of 10, column 1 runs from 348
            // to 676.
            page.cells.push_back({c * cw + (c + 1) * s.columnSpacing,
                                  titleHeight + kTitleGap + r * ch + (r + 1) * s.rowSpacing,
                                  (c + 1) * (cw + s.columnSpacing),
                                  titleHeight + kTitleGap + (r + 1) * (ch + s.rowSpacing)});
            page.items.push_back(item);
        }
    return layout;
}

MosaicPageSize MosaicPrinterPage(int paperWidth, int paperHeight, int dotsPerInchX, int dotsPerInchY,
                                 bool quarter) {
    const double divisor = quarter ? kQuarterDivisor : 1;
    return {int(paperWidth / kThousandthsPerInch * dotsPerInchX / divisor),
            int(paperHeight / kThousandthsPerInch * dotsPerInchY / divisor)};
}

std::string MosaicPageNumber(int page, int pages) {
    return "Pg.   " + std::to_string(page) + "/" + std::to_string(pages);
}
