// BrowseLayout.cpp - grid computation, cell placement and pane texts of the folder browser.
#include "browse/BrowseLayout.h"

#include <algorithm>
#include <cstdio>

// Turns an item count and a client area into columns and rows, places the items in that grid, and
// words the status texts from the selection. The functions keep no state: the grid computed first
// is handed to PlaceBrowseCells, which needs the same cell size to match it.
BrowseGrid ComputeBrowseGrid(int count, int clientWidth, int clientHeight, int cellWidth, int cellHeight,
                             bool verticalBarShown, bool horizontalBarShown, int barWidth, int barHeight) {
    BrowseGrid grid;
    if (count <= 0 || cellWidth <= 0 || cellHeight <= 0) return grid;
    int usable = clientWidth;
    if (verticalBarShown) usable += barWidth;
    if (horizontalBarShown) usable += barHeight;
    grid.columns = std::max(1, usable / cellWidth);
    // Rounds up: 10 items in 4 columns take (10 + 3) / 4 = 3 rows.
    grid.rows = (count + grid.columns - 1) / grid.columns;
    // With no bars shown, 10 cells of 112 x 136 in 460 x 400 first give 4 columns and 3 rows, 408
    // high; a 16 wide bar leaves 444, so 3 columns and 4 rows.
    if (int64_t(grid.rows) * cellHeight > clientHeight) {
        grid.columns = std::max(1, (usable - barWidth) / cellWidth);
        grid.rows = (count + grid.columns - 1) / grid.columns;
    }
    return grid;
}

void PlaceBrowseCells(std::vector<BrowseItemPtr>& items, const BrowseGrid& grid, int cellWidth,
                      int cellHeight, bool largeMode) {
    // An empty list yields a grid of 0 columns, which would divide by zero below.
    if (grid.columns <= 0) return;
    for (size_t k = 0; k < items.size(); ++k) {
        const int c = int(k % size_t(grid.columns)), r = int(k / size_t(grid.columns));
        const BrowseCell cell{c * cellWidth, r * cellHeight, (c + 1) * cellWidth, (r + 1) * cellHeight};
        (largeMode ? items[k]->largeCell : items[k]->smallCell) = cell;
    }
}

std::string BrowseSelectionText(const std::vector<BrowseItemPtr>& items) {
    const BrowseItem* one = nullptr;
    for (const BrowseItemPtr& item : items) {
        if (!item->selected()) continue;
        // A second selected item makes the text empty, as there is no single name to show.
        if (one) return {};
        one = item.get();
    }
    if (!one) return {};
    std::string text = one->Name();
    if (one->IsLink()) {
        const size_t slash = one->target.rfind('/');
        // A link /p/a.png to /p/b.png reads "a.png --> b.png"; a target in another folder is shown
        // with its full path.
        const bool sameFolder = one->path.substr(0, one->path.rfind('/')) == one->target.substr(0, slash);
        text += " --> " + (sameFolder ? one->target.substr(slash + 1) : one->target);
    }
    return text;
}

std::string BrowseCountText(const std::vector<BrowseItemPtr>& items) {
    int selected = 0;
    size_t position = 0;
    for (size_t k = 0; k < items.size(); ++k)
        if (items[k]->selected()) {
            ++selected;
            // Counted from 1 and used only for a single selection: the third of 20 items reads
            // "3/20", two selected items read "2, 20".
            position = k + 1;
        }
    char text[64];
    if (selected == 1)
        std::snprintf(text, sizeof text, "%zu/%zu", position, items.size());
    else
        std::snprintf(text, sizeof text, "%d, %zu", selected, items.size());
    return text;
}

std::string BrowseImageSizeText(const std::vector<BrowseItemPtr>& items, const std::string& times) {
    const BrowseItem* first = nullptr;
    for (const BrowseItemPtr& item : items) {
        if (!item->selected()) continue;
        // One selected item still loading hides the size, unless two loaded items before it
        // already differed and ended the search.
        if (!item->loaded()) return "Waiting...";
        if (!first)
            first = item.get();
        else if (item->imageWidth != first->imageWidth || item->imageHeight != first->imageHeight)
            return {};
    }
    if (!first) return {};
    return std::to_string(first->imageWidth) + " " + times + " " + std::to_string(first->imageHeight);
}
