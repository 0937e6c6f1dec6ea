// FileDemosaic.h - the driver's demosaic routine as the FITS and SER readers call it.
#pragma once

#include <cstdint>

// The camera driver's demosaic routine, which the FITS and SER readers use to turn Bayer and
// monochrome frames into pictures. The application sets it once the driver is bound.
using FileDemosaicRoutine = void (*)(uint32_t code, int width, int height, const void* raw, void* pixels,
                                     uint8_t bitDepth, uint8_t bitCount);

void SetFileDemosaicRoutine(FileDemosaicRoutine routine);
FileDemosaicRoutine GetFileDemosaicRoutine();

// File pattern text (as FITS BAYERPAT and SER ColorID name it, first file row first) to the
// demosaic code of a picture whose rows are stored bottom-up, for a frame of `height` rows;
// 0 when the text is not a Bayer pattern.
uint32_t BayerCodeForFileText(const char* text, int height);
// The file text for a code and height; null for "YYYY" and unknown codes.
const char* BayerFileTextForCode(uint32_t code, int height);
