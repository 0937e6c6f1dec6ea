/*
 * Keeps a fixed table of writable formats and checks save extensions against it, letting two more
 * through in astronomy mode.
 */
#include "app/ImageFormatList.h"

const std::vector<ImageFormatInfo>& KnownImageFormats() {
    static const std::vector<ImageFormatInfo> kFormats = {
        {"tif", "TIFF", "Tagged Image File Format"},
        {"png", "PNG", "Portable Network Graphics"},
        {"jpg", "JPEG", "JPEG File Interchange Format"},
        {"bmp", "BMP", "Windows Bitmap"},
    };
    return kFormats;
}

bool IsSaveExtension(const std::string& extension, bool astronomy) {
    if (astronomy && (extension == "fit" || extension == "fits")) return true;
    // The match is exact: "PNG", ".png" and "jpeg" all fail.
    for (const auto& format : KnownImageFormats())
        if (format.extension == extension) return true;
    return false;
}
