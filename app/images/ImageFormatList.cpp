// ImageFormatList.cpp - the image file component's formats read from its extension and information records.
#include "app/images/ImageFormatList.h"

#include "platform/lingo/Utf.h"
#include "platform/picfile/PicFile.h"

// Walks the component's extension table up to the entry with a null extension and copies the texts
// as UTF-8, so a format with several extensions gives one entry for each and a missing name
// becomes an empty string.
std::vector<ImageFormatInfo> ImageFileFormats() {
    std::vector<ImageFormatInfo> formats;
    for (const PicFileExt* e = PicFile_ExtFmt(); e && e->ext; ++e) {
        const PicFileFormatInfo* info = PicFile_GetFmtInfo(e->formatId);
        if (!info) continue;
        formats.push_back({Utf16ToUtf8(e->ext),
                           info->secondName ? Utf16ToUtf8(info->secondName) : std::string(),
                           info->displayName ? Utf16ToUtf8(info->displayName) : std::string()});
    }
    return formats;
}
