// The header keywords the FITS writers add: capture values, list-driven items and user keywords.
#include "files/fits/FitsKeywords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "files/MetadataList.h"

namespace {

// Adds header cards to an open FITS file in two passes: first the capture values that are set and
// switched on in the metadata list, then the list's own items and its custom keys. The small typed
// helpers pass each value to CFITSIO by address with a matching type code, and all of them share
// the caller's status. The creator text is shared by the whole process, so it is replaced and
// copied only under its mutex.
std::mutex g_fitsCreatorLock;
std::string g_fitsCreatorText = "Vireon";

// A missing metadata list counts as every item being off, so WriteFitsKeywords then writes no card
// at all, even with writeMetadata set.
bool FitsItemOn(const FitsWriteParams& params, const char* key) {
    return params.metadata && params.metadata->IsEnabled(key);
}

// The most characters one card holds between the quotes of a text; a quote in the text takes two.
constexpr size_t kFitsCardTextLength = 68;

void WriteFitsText(fitsfile* file, const char* keyword, const std::string& value, const char* comment,
                   int* status) {
    // Quotes are counted because each is stored doubled: 66 characters with two quotes among them
    // take 68 places and still fit one card, while 67 with two quotes take 69 and go the long way.
    const size_t quotes = size_t(std::count(value.begin(), value.end(), '\''));
    if (value.size() + quotes <= kFitsCardTextLength) {
        // fits_write_key takes a non-const pointer for every type but only reads through it, so
        // casting the const away changes nothing in the value.
        fits_write_key(file, TSTRING, keyword, const_cast<char*>(value.c_str()), comment, status);
        return;
    }
    // One card would cut the text: it goes whole onto CONTINUE cards (the long-string convention), which
    // the LONGSTRN keyword announces once.
    fits_write_key_longwarn(file, status);
    fits_write_key_longstr(file, keyword, value.c_str(), comment, status);
}

void WriteFitsDouble(fitsfile* file, const char* keyword, double value, const char* comment, int* status) {
    fits_write_key(file, TDOUBLE, keyword, &value, comment, status);
}

void WriteFitsUint(fitsfile* file, const char* keyword, unsigned value, const char* comment, int* status) {
    // TUINT makes the library read an unsigned int at this address, so the parameter's type and
    // the code must change together.
    fits_write_key(file, TUINT, keyword, &value, comment, status);
}

void WriteFitsListItems(fitsfile* file, const MetadataList& list, int* status) {
    for (const MetadataItem& item : list.Items()) {
        // An item without a keyword or a value gets no card, rather than an empty one.
        if (!item.enabled || item.fitsKeyword.empty() || item.value.empty() || item.IsAutomatic()) continue;
        const char* keyword = item.fitsKeyword.c_str();
        if (item.fitsKeyword == "COMMENT") {
            // A commentary card, as readers expect it, rather than a keyword with a value.
            fits_write_comment(file, item.value.c_str(), status);
        } else if (item.type && std::strcmp(item.type, "real") == 0) {
            WriteFitsDouble(file, keyword, std::strtod(item.value.c_str(), nullptr), "", status);
        } else if (item.type &&
                   (std::strcmp(item.type, "latitude") == 0 || std::strcmp(item.type, "longitude") == 0)) {
            double degrees = 0;
            // The last argument is true for a latitude and false for a longitude. Text that does
            // not parse as a coordinate leaves the keyword out instead of writing the 0 that
            // degrees starts with.
            if (ParseGpsCoordinate(item.value, degrees, std::strcmp(item.type, "latitude") == 0))
                WriteFitsDouble(file, keyword, degrees, "", status);
        } else {
            // Items with no type, or with one not matched above, are written as text.
            WriteFitsText(file, keyword, item.value, "", status);
        }
    }
    for (const FitsCustomKey& key : list.CustomKeys()) {
        if (!key.enabled || key.value.empty()) continue;
        if (std::strcmp(key.type, "int") == 0) {
            // TINT needs a real int to point at. atoi stops at the first character that is not a
            // digit, so "12.7" is written as 12.
            int value = std::atoi(key.value.c_str());
            fits_write_key(file, TINT, key.keyword.c_str(), &value, "", status);
        } else if (std::strcmp(key.type, "real") == 0) {
            WriteFitsDouble(file, key.keyword.c_str(), std::strtod(key.value.c_str(), nullptr), "", status);
        } else {
            WriteFitsText(file, key.keyword.c_str(), key.value, "", status);
        }
    }
}

}  // namespace

// Takes effect for the next file whose creator text is copied; a write that already holds its copy
// keeps the old text.
void SetFitsCreatorText(const std::string& text) {
    std::lock_guard<std::mutex> hold(g_fitsCreatorLock);
    g_fitsCreatorText = text;
}

void WriteFitsKeywords(fitsfile* file, const FitsWriteParams& p, int* status) {
    if (!p.writeMetadata) return;
    if (!p.observationDate.empty() && FitsItemOn(p, "datetimeorg"))
        WriteFitsText(file, "DATE-OBS", p.observationDate, "date of the observation", status);
    if (!p.fileDate.empty() && FitsItemOn(p, "datetimedig"))
        WriteFitsText(file, "DATE", p.fileDate, "date of file creation", status);
    // One exposure value feeds two keywords with separate switches, so either, both or neither may
    // appear. Zero or less counts as not set.
    if (p.exposure > 0 && FitsItemOn(p, "exptime"))
        WriteFitsDouble(file, "EXPTIME", p.exposure, "Exposure time in seconds", status);
    if (p.exposure > 0 && FitsItemOn(p, "exposure"))
        WriteFitsDouble(file, "EXPOSURE", p.exposure, "Exposure time in seconds", status);
    if (p.gain > 0 && FitsItemOn(p, "gain")) WriteFitsUint(file, "GAIN", p.gain, "Analog Gain", status);
    if (p.pixelWidth > 0 && FitsItemOn(p, "xpixsz")) {
        // The local float gives TFLOAT exactly the type it reads, and a writable address that the
        // const params cannot offer.
        float v = p.pixelWidth;
        fits_write_key(file, TFLOAT, "XPIXSZ", &v, "Pixel Width in microns", status);
    }
    if (p.pixelHeight > 0 && FitsItemOn(p, "ypixsz")) {
        float v = p.pixelHeight;
        fits_write_key(file, TFLOAT, "YPIXSZ", &v, "Pixel Height in microns", status);
    }
    // One binning value serves both axes. Testing it for being positive first keeps the cast to
    // unsigned from wrapping a negative number.
    if (p.binning > 0 && FitsItemOn(p, "xbinning"))
        WriteFitsUint(file, "XBINNING", unsigned(p.binning), "Binning level along the X-axis", status);
    if (p.binning > 0 && FitsItemOn(p, "ybinning"))
        WriteFitsUint(file, "YBINNING", unsigned(p.binning), "Binning level along the Y-axis", status);
    if (!p.model.empty() && FitsItemOn(p, "model"))
        WriteFitsText(file, "INSTRUME", p.model, "Camera Model", status);
    if (!p.object.empty() && FitsItemOn(p, "object"))
        WriteFitsText(file, "OBJECT", p.object, "name of observed object", status);
    // Presence is judged by the text being non-empty, not by the number, because 0 and negative
    // temperatures such as -10.5 are real readings that must be written.
    if (!p.ccdTemperature.empty() && FitsItemOn(p, "ccdtemp"))
        WriteFitsDouble(file, "CCD-TEMP", std::strtod(p.ccdTemperature.c_str(), nullptr),
                        "actual measured sensor temperature in degrees C", status);
    if (!p.setTemperature.empty() && FitsItemOn(p, "settemp"))
        WriteFitsDouble(file, "SET-TEMP", std::strtod(p.setTemperature.c_str(), nullptr),
                        "sensor temperature setpoint in degrees C", status);
    if (!p.imageType.empty() && FitsItemOn(p, "imagetype"))
        WriteFitsText(file, "IMAGETYP", p.imageType, "type of image", status);
    // The three keywords carry the same text. It is copied once inside the short inner scope, so
    // the lock is not held while cards are written.
    if (FitsItemOn(p, "creator") || FitsItemOn(p, "program") || FitsItemOn(p, "swcreate")) {
        std::string creator;
        {
            std::lock_guard<std::mutex> hold(g_fitsCreatorLock);
            creator = g_fitsCreatorText;
        }
        const char* task = "the name of the software task that created the file";
        if (FitsItemOn(p, "creator")) WriteFitsText(file, "CREATOR", creator, task, status);
        if (FitsItemOn(p, "program")) WriteFitsText(file, "PROGRAM", creator, task, status);
        if (FitsItemOn(p, "swcreate"))
            WriteFitsText(file, "SWCREATE", creator, "string indicating the software used to create the file",
                          status);
    }
    // The timestamp switch governs SEQUENCE as well; the sequence number is written even when it
    // is 0, as long as there is a time stamp.
    if (p.timeStamp != 0 && FitsItemOn(p, "timestamp")) {
        LONGLONG stamp = LONGLONG(p.timeStamp);
        fits_write_key(file, TLONGLONG, "TIMESTAM", &stamp, "timestamp in microseconds", status);
        WriteFitsUint(file, "SEQUENCE", p.sequence, "sequence number", status);
    }
    // Runs last, so the list's cards follow the capture cards in the header.
    if (p.metadata) WriteFitsListItems(file, *p.metadata, status);
}
