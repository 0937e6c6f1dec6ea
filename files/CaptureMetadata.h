// CaptureMetadata.h - the capture values a grabbed frame carries: exposure, gain, place, time, camera, texts.
#pragma once

#include <cstdint>

// What a grabbed frame carries about its capture. Texts are 8-bit and zero-terminated.
struct CaptureMetadata {
    uint32_t exposureNumerator = 0;
    uint32_t exposureDenominator = 0;
    uint32_t gain = 0;
    uint32_t binning = 0;
    uint32_t pixelWidth = 0;
    uint32_t pixelHeight = 0;
    int32_t latitude = 0;   // degrees x 1 000 000
    int32_t longitude = 0;  // degrees x 1 000 000
    uint64_t frameTimeStamp = 0;
    uint32_t sequenceNumber = 0;
    uint8_t imageId = 0;
    char dateTimeOriginal[24] = {};
    char dateTimeDigitised[24] = {};
    char model[32] = {};
    char serialNumber[32] = {};
    char descriptions[4][256] = {};
    char ccdTemperature[32] = {};
    char setTemperature[32] = {};
    char fitsText1[256] = {};
    char fitsText2[128] = {};
    uint8_t mono = 0;
};
