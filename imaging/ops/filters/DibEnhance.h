// DibEnhance.h - histogram equalisation and stretching, the rank filter and the enhance dispatcher.
#pragma once

#include <cstdint>

// Whole-picture histogram operations on 8- and 24-bit images (24 bits: each channel through the
// curve of the luminance distribution). False for a null image or another depth.
bool DibEqualize(uint8_t* image);
bool DibEqualizeLog(uint8_t* image);
bool DibEqualizeExp(uint8_t* image);
bool DibStretch(uint8_t* image);
// The same over square tiles of `tile` pixels from the top-left corner (24 bits: the three channels
// of a pixel scaled by one factor). Other depths stay as they are and succeed.
bool DibLocalEqualize(uint8_t* image, int tile);
bool DibLocalEqualizeLog(uint8_t* image, int tile);
bool DibLocalEqualizeExp(uint8_t* image, int tile);
bool DibLocalStretch(uint8_t* image, int tile);
// Each inner pixel becomes the sample at `rank` percent of its sorted window of window x window
// samples (rank 50: the median); the border band keeps its values.
bool DibRankFilter(uint8_t* image, int window, int passes, int rank);

// The enhance page's filter codes.
enum EnhanceFilterCode {
    kEnhanceLopass = 0,
    kEnhanceHipass = 1,
    kEnhanceGauss = 2,
    kEnhanceHigauss = 3,
    kEnhanceHistogram = 4,
    kEnhanceUnsharp = 5,
    kEnhanceMedian = 7,
    kEnhanceRank = 8,
};
enum EnhanceScope { kEnhanceWholePicture = 0, kEnhanceTiles = 1 };
enum EnhanceMethod {
    kEnhanceEqualize = 0,
    kEnhanceEqualizeLog = 1,
    kEnhanceEqualizeExp = 2,
    kEnhanceStretch = 3
};

// Runs the enhance filter of the page's settings; false for codes outside the page's tables.
bool DibEnhanceFilter(uint8_t* image, int size, int passes, int strength, int window, int rank, int filter,
                      int scope, int method);
