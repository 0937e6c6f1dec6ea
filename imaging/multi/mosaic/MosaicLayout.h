// MosaicLayout.h - the grid, cells and pages of a mosaic of images.
#pragma once

#include <string>
#include <vector>

struct MosaicCell {
    int left, top, right, bottom;
};

// One page: the cells in order and the index of the image each shows.
struct MosaicPageLayout {
    std::vector<MosaicCell> cells;
    std::vector<size_t> items;
};

struct MosaicSettings {
    int pageWidth = 1024;
    int pageHeight = 1280;
    int columnSpacing = 10;
    int rowSpacing = 10;
    std::string title = "Title";
    std::string footer;
};

// The automatic grid for n images: floor(sqrt(n)) + 1 columns and as many rows as needed.
void MosaicAutoGrid(size_t n, int& columns, int& rows);

// Lays n images out: with `autoGrid` one page in the automatic grid (written back to columns and
// rows), else as many pages of columns × rows as needed. `titleHeight` is the title's text height.
// Empty for no images, page sizes outside 1..32767 or cells smaller than a pixel.
std::vector<MosaicPageLayout> LayoutMosaicPages(size_t n, const MosaicSettings& settings, int titleHeight,
                                                bool autoGrid, int& columns, int& rows);

// Whether a layout can be made of these settings and grid: page sizes 1..32767, cells of a pixel or more.
bool MosaicLayoutFits(const MosaicSettings& settings, int titleHeight, int columns, int rows);

// A printer page in pixels: the paper (thousandths of an inch) at the printer's dots per inch, each side
// divided by 4 for a quarter page, truncated.
struct MosaicPageSize {
    int width, height;
};
MosaicPageSize MosaicPrinterPage(int paperWidth, int paperHeight, int dotsPerInchX, int dotsPerInchY,
                                 bool quarter);

// "Pg.   k/P".
std::string MosaicPageNumber(int page, int pages);
