// BrowseGeometry.h - the sizes of the folder browser's thumbnail boxes, margins and cells.
#pragma once

struct BrowseGeometry {
    int largeBox = 96;
    int largeMargin = 8;
    int largeCaption = 24;
    int smallBox = 32;
    int smallMargin = 6;
    int smallExtra = 8;
    int smallText = 144;
    int largeCellWidth = 112;
    int largeCellHeight = 136;
    int smallCellWidth = 164;
    int smallCellHeight = 44;
};

// Every value scaled separately from 96 dots per inch to `dpi`, then the cells computed from them.
BrowseGeometry ScaledBrowseGeometry(int dpi);
