// FitsFile.h - reading and writing FITS images and the header values the writers put in.
#pragma once

#include <cstdint>
#include <string>

#include "platform/picfile/DibLayout.h"

class MetadataList;

// What the FITS writers put into the header besides the pixels. Empty texts skip their keyword.
struct FitsWriteParams {
    bool writeMetadata = true;
    double exposure = 0;  // seconds
    uint32_t gain = 0;
    std::string model;
    float pixelWidth = 0;  // micrometres
    float pixelHeight = 0;
    int32_t binning = 0;
    std::string observationDate;  // "%Y-%m-%dT%H:%M:%S"
    std::string fileDate;
    std::string object;
    std::string ccdTemperature;
    std::string setTemperature;
    std::string imageType;
    int32_t compression = 0;  // 0 none, 1 GZIP, 2 RICE, 3 HCOMPRESS
    bool stretch = false;     // 9 to 15-bit samples shifted up to fill 16 bits
    uint64_t timeStamp = 0;   // microseconds
    uint32_t sequence = 0;
    bool greyCheck = true;  // colour writer: a grey colour image goes to the one-plane writer
    // Decides per key whether a keyword is written; null writes none of the list-driven ones.
    const MetadataList* metadata = nullptr;
};

// Returned for an image whose bit count the colour writer does not take.
inline constexpr int kFitsNotImplemented = int(0x80004001u);
// Returned when the stretched sample buffer cannot be allocated.
inline constexpr int kFitsNoMemory = -1;

// A FITS image as a 24-bit or 48-bit picture (deep colour keeps the depth in its bit count);
// null for anything the reader does not take. The path is used literally.
DibBuffer ReadFitsImage(const std::string& path);

// Writers: 0 on success, else the FITS library's status. The file is written under a temporary
// name beside the target and renamed into place only when complete, so a failure leaves any
// earlier file untouched.
int WriteFitsImage(const std::string& path, const uint8_t* image, const FitsWriteParams& params);
// One plane from a raw-frame image ("YYYY" or a Bayer code, unpadded rows, bottom-up).
int WriteFitsMonoImage(const std::string& path, const uint8_t* image, const FitsWriteParams& params);

// Reverses the row order of an unpadded sample buffer in place.
void FlipRawRows(uint8_t* samples, int width, int height, int bytesPerSample);

// The text the CREATOR, PROGRAM and SWCREATE keywords carry; the application sets it at start-up.
void SetFitsCreatorText(const std::string& text);
