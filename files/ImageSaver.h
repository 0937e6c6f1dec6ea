// ImageSaver.h - writing an image to a path (FITS, RAW or picfile) and the result codes of a save.
#pragma once

#include <cstdint>
#include <string>

#include "files/FileContext.h"
#include "files/ImageFileInfo.h"

// Result codes of a save: bit 1 (2) the image was written, bit 0 (1) the layers were written.
enum SaveResult : int {
    kSaveFailed = 0,
    kSaveImage = 2,
    kSaveImageAndLayers = 3,
    kSaveReselect = 4,
    kSaveCancelled = 8,
};
// The reminder's third answer: go on and save without the layers.
constexpr int kReminderContinue = 1;

// The one writer of an image to a path: FITS by extension, else picfile. `path` may receive an
// extension (automatic saves); `info` is the caller's copy of the image's record.
int SaveImageFile(const FileContext& ctx, std::string& path, uint8_t* image, ImageFileInfo& info,
                  bool captured, bool fileBacked, bool rawPlane, bool autoSave);

// Non-zero on success.
int SavePicfileImage(const FileContext& ctx, const std::string& path, const uint8_t* image,
                     ImageFileInfo& info, bool busyCursor);
