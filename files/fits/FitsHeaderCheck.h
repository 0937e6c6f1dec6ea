// FitsHeaderCheck.h - a bounded reading of a FITS file's headers before the FITS library gets the file.
#pragma once

#include <string>

// What the headers say about a file before the FITS library, which trusts them, reads it.
enum class FitsHeaderVerdict {
    kReadable,     // an image the FITS reader takes, within the decode budget
    kUnreadable,   // cannot be opened, or is no regular file (a FIFO would block the library's open)
    kNotFits,      // does not begin with a FITS primary header
    kUnsupported,  // well-formed, but holds no image the FITS reader takes
    kDamaged,      // broken headers, data declared past the end of the file, or a picture over the budget
};

// Reads the primary header card by card, and the first extension's when the primary unit holds no
// image; never reads past the end of the file or keeps more than a few values.
FitsHeaderVerdict CheckFitsHeaders(const std::string& path);
