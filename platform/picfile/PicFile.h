// picfile: reading and writing the common image formats. Images are packed DIB blocks in picfile's
// own allocation (free them with PicFile_Free); `info` is the 1724-byte record of PicFileRecord.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/picfile/DibLayout.h"
#include "platform/picfile/PicFileRecord.h"

// Format ids of this picfile. Id 0 in a save record means "choose by the path's extension".
enum PicFileFormat : int {
    kPicFmtAuto = 0,
    kPicFmtBmp = 1,
    kPicFmtJpeg = 2,
    kPicFmtPng = 3,
    kPicFmtTiff = 4,
    kPicFmtDng = 5,
    // The program's container: saved only from a full save record, which carries its kind and ratio.
    kPicFmtTft = 6,
};

// Capability flags of the format information.
constexpr uint32_t kPicFlagCapture = 0x10;
constexpr uint32_t kPicFlagLayers = 0x200;
// The JPEG format keeps layer data in one application segment; larger data does not fit.
constexpr uint32_t kJpegLayerLimit = 65001;

struct PicFileFormatInfo {
    const char16_t* secondName;
    const char16_t* displayName;
    uint8_t capability;  // 64 or more: writable
    uint32_t flags;
};

struct PicFileExt {
    const char16_t* ext;  // without dot; null ends the table
    int formatId;
};

uint8_t* PicFile_Open(const std::string& path, uint8_t* info);
uint8_t* PicFile_OpenMemory(const uint8_t* data, size_t size, uint8_t* info);
int PicFile_Save(const std::string& path, const uint8_t* image, uint8_t* info);
void PicFile_Free(void* block);
int PicFile_CanSave(const uint8_t* image, const uint8_t* probe);

const PicFileExt* PicFile_ExtFmt();
int PicFile_GetExtFmt(const std::string& path);
const PicFileFormatInfo* PicFile_GetFmtInfo(int id);

// Non-zero when a colour image holds only grey pixels.
int picfile_checkgreyscale(const uint8_t* image);
// A grey copy in the raw-frame layout ("YYYY", samples right after the header, rows unpadded),
// in picfile's allocation; null for images it cannot convert.
uint8_t* picfile_convertgreyscale(const uint8_t* image, int reserved);

picrec::OptionBlock iopt_get_default(int id);
int iopt_bDlg(int id);
picrec::OptionBlock iopt_Dlg(int id, void* parent);
