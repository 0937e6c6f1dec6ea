// DibEdge.h - the gradient-magnitude edge operators and the edge dispatcher.
#pragma once

#include <cstdint>

// Sobel and Roberts gradient magnitudes per channel, limited to 255. Sobel's border lines repeat
// their inner neighbours; Roberts' right column and bottom row do. 8- and 24-bit images are
// filtered, other depths left as they are; images too small for the operator (below 3 x 3 for
// Sobel, 2 x 2 for Roberts) and null images are refused.
bool DibSobel(uint8_t* image);
bool DibRoberts(uint8_t* image);

enum EdgeOperatorCode {
    kEdgeSobel = 0,
    kEdgeRoberts = 1,
    kEdgeSculpt = 2,
    kEdgeLaplace = 3,
    kEdgeHorizontal = 5,
    kEdgeVertical = 6,
};

// Runs the edge operator of the page's settings; false for codes outside the page's table.
bool DibEdgeFilter(uint8_t* image, int size, int passes, int strength, int op);
