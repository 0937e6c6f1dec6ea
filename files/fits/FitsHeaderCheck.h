// FitsHeaderCheck.h - a bounded reading of a FITS file's headers before the FITS library gets the file.
#pragma once

#include <cstdint>
#include <string>

// What the headers say about a file before the FITS library, which trusts them, reads it.
enum class FitsHeaderVerdict {
    kReadable,     // an image the FITS reader takes, within the decode budget
    kUnreadable,   // cannot be opened, or is no regular file (a FIFO would block the library's open)
    kNotFits,      // does not begin with a FITS primary header
    kUnsupported,  // well-formed, but holds no image the FITS reader takes
    kDamaged,      // broken headers, data declared past the end of the file, or a picture over the budget
};

// The image a file's headers declare (for a tile-compressed one, the image its table holds); all 0 when
// the headers hold none.
struct FitsImageKind {
    int64_t bitpix = 0;
    int64_t axisCount = 0;
    int64_t planes = 0;  // the third axis's length
};

// Reads the primary header card by card, and the first extension's when the primary unit holds no
// image; never reads past the end of the file or keeps more than a few values. `kind`, when given,
// receives the image the headers declare.
FitsHeaderVerdict CheckFitsHeaders(const std::string& path, FitsImageKind* kind = nullptr);

// What to tell the user about an image the reader does not take ("32-bit floating-point FITS images are
// not supported."); empty for a kind it takes and for no image.
std::string UnsupportedFitsKindText(const FitsImageKind& kind);
