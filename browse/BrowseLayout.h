// BrowseLayout.h - the grid of the folder browser and the texts of its status panes.
#pragma once

#include <string>
#include <vector>

#include "browse/BrowseList.h"

struct BrowseGrid {
    int columns = 0;
    int rows = 0;
};

// Columns and rows for `count` cells of cellWidth x cellHeight in a client area. The width the
// scroll bars take back is added first; when the rows overflow the height, the vertical bar's width
// is taken off again.
BrowseGrid ComputeBrowseGrid(int count, int clientWidth, int clientHeight, int cellWidth, int cellHeight,
                             bool verticalBarShown, bool horizontalBarShown, int barWidth, int barHeight);

// Gives every item its cell of the current mode in list order.
void PlaceBrowseCells(std::vector<BrowseItemPtr>& items, const BrowseGrid& grid, int cellWidth,
                      int cellHeight, bool largeMode);

// Pane texts: the one selected item's name (a link adds " --> " and its target), the position or the
// selection count with the item count, and the common image size of the selection.
std::string BrowseSelectionText(const std::vector<BrowseItemPtr>& items);
std::string BrowseCountText(const std::vector<BrowseItemPtr>& items);
std::string BrowseImageSizeText(const std::vector<BrowseItemPtr>& items, const std::string& times);
