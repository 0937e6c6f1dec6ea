// PicFileFormats.cpp - the file extensions, format names and save options picfile knows.
#include <algorithm>
#include <cctype>

#include "platform/picfile/PicFile.h"

namespace {

const PicFileExt kExtTable[] = {
    {u"bmp", kPicFmtBmp},  {u"dib", kPicFmtBmp}, {u"jpg", kPicFmtJpeg}, {u"jpeg", kPicFmtJpeg},
    {u"jpe", kPicFmtJpeg}, {u"png", kPicFmtPng}, {u"tif", kPicFmtTiff}, {u"tiff", kPicFmtTiff},
    {u"dng", kPicFmtDng},  {nullptr, 0},
};

// Display names lead with the short name a user looks for in a list of file types.
const PicFileFormatInfo kFormats[] = {
    {u"BMP", u"BMP image", 64, kPicFlagCapture},
    {u"JPEG", u"JPEG image", 64, kPicFlagCapture | kPicFlagLayers},
    {u"PNG", u"PNG image", 64, kPicFlagCapture},
    {u"TIFF", u"TIFF image", 64, kPicFlagCapture | kPicFlagLayers},
    {u"DNG", u"DNG raw image", 64, kPicFlagCapture},
    {u"TFT", u"Image with measurements", 64, kPicFlagLayers},
};

// JPEG quality, TIFF compression (1 = LZW) and PNG compression level.
constexpr int32_t kJpegDefaultQuality = 90;
constexpr int32_t kTiffDefaultCompression = 1;
constexpr int32_t kPngDefaultLevel = 6;

std::u16string LowerExtension(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::u16string ext;
    for (char c : path.substr(dot + 1))
        ext.push_back(char16_t(std::tolower(static_cast<unsigned char>(c))));
    return ext;
}

}  // namespace

const PicFileExt* PicFile_ExtFmt() {
    return kExtTable;
}

int PicFile_GetExtFmt(const std::string& path) {
    std::u16string ext = LowerExtension(path);
    if (ext.empty()) return 0;
    for (const PicFileExt* e = kExtTable; e->ext; ++e) {
        if (ext == e->ext) return e->formatId;
    }
    return 0;
}

const PicFileFormatInfo* PicFile_GetFmtInfo(int id) {
    if (id < kPicFmtBmp || id > kPicFmtTft) return nullptr;
    return &kFormats[id - 1];
}

picrec::OptionBlock iopt_get_default(int id) {
    picrec::OptionBlock block;
    int32_t value = 0;
    if (id == kPicFmtJpeg) value = kJpegDefaultQuality;
    if (id == kPicFmtTiff) value = kTiffDefaultCompression;
    if (id == kPicFmtPng) value = kPngDefaultLevel;
    std::memcpy(block.bytes, &value, 4);
    return block;
}

// This picfile has no option dialogs of its own: the defaults stand.
int iopt_bDlg(int) {
    return 0;
}

picrec::OptionBlock iopt_Dlg(int id, void*) {
    return iopt_get_default(id);
}
