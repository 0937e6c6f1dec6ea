// TiffTags.cpp - registers the private layer tag with libtiff and silences its messages.
#include "platform/picfile/TiffTags.h"

#include <tiffio.h>

#include <mutex>

namespace {

// Teaches libtiff the layer tag through an extender that also runs the one installed before it,
// and drops libtiff's messages.
TIFFExtendProc g_previousExtender = nullptr;

const TIFFFieldInfo kLayerField[] = {
    {ttag_t(kTiffLayerTag), TIFF_VARIABLE2, TIFF_VARIABLE2, TIFF_UNDEFINED, FIELD_CUSTOM, 1, 1,
     const_cast<char*>("VireonLayers")},
};

// libtiff calls this while opening a handle, so InitTiffLibrary has to run before the open.
void ExtendTags(TIFF* tif) {
    TIFFMergeFieldInfo(tif, kLayerField, 1);
    if (g_previousExtender) g_previousExtender(tif);
}

void Quiet(const char*, const char*, va_list) {}

}  // namespace

void InitTiffLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_previousExtender = TIFFSetTagExtender(ExtendTags);
        TIFFSetErrorHandler(Quiet);
        TIFFSetWarningHandler(Quiet);
    });
}
