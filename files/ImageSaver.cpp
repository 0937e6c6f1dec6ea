// ImageSaver.cpp - the one image writer: format by extension, the layer-format reminder, failure texts.
#include "files/ImageSaver.h"

#include <cstdlib>

#include "files/FileLock.h"
#include "files/FileTexts.h"
#include "files/PackedDib.h"
#include "files/RawWriter.h"
#include "files/SaveRules.h"
#include "files/SettingsStore.h"
#include "platform/lingo/Utf.h"
#include "platform/picfile/PicFile.h"

namespace {

constexpr int64_t kBusyCursorPixels = 5242880;

int SaveFits(const FileContext& ctx, const std::string& path, const uint8_t* image, const ImageFileInfo& info,
             bool captured, bool rawPlane) {
    CaptureMetadata metadata;
    CopySaveInfoToMetadataFull(metadata, &info);
    double exposure = 0;
    if (captured && metadata.exposureNumerator > 0 && metadata.exposureDenominator > 0)
        exposure = double(metadata.exposureNumerator) / metadata.exposureDenominator;
    if (!ctx.fitsWriter) return -1;
    return ctx.fitsWriter(path, image, info, metadata, exposure, rawPlane);
}

void AddAutomaticExtension(const FileContext& ctx, std::string& path, const ImageFileInfo& info) {
    if (!LowerExtension(path).empty()) return;
    SaveExtensions exts = ReadSaveExtensions(ctx.settings, ctx.astronomy);
    std::string ext = "." + exts.capture;
    uint32_t layerSize = info.LayerDataSize();
    if (layerSize != 0) {
        bool bmpStays = exts.capture == "bmp" && ctx.settings.GetInt("Auto", "BMP", 0) != 0;
        if (!bmpStays && !CanStoreLayers(ext, layerSize))
            ext = ChooseLayerSaveExtension(exts, layerSize, false);
    }
    path += ext;
}

int Fail(const FileContext& ctx, const std::string& path, const ImageFileInfo& info, bool autoSave) {
    std::string text =
        autoSave ? FileText("ids_savefilefail3") : FormatOne(FileText("ids_savefilefail2"), path);
    std::u16string detail = info.Message();
    if (!detail.empty()) text += "\r\n" + Utf16ToUtf8(detail);
    ctx.ui.ShowWarning(text);
    return kSaveFailed;
}

}  // namespace

int SavePicfileImage(const FileContext& ctx, const std::string& path, const uint8_t* image,
                     ImageFileInfo& info, bool busyCursor) {
    const BitmapInfoHeader& h = *DibHeader(image);
    bool busy = busyCursor && int64_t(h.biWidth) * DibHeight(h) > kBusyCursorPixels;
    if (!ctx.timestampEnabled) info.Set<uint64_t>(picrec::kFrameTimeStamp, 0);
    if (ctx.settings.GetInt("Settings", "CaptureMono", 1) == 0) info.Set<uint8_t>(picrec::kMono, 0);
    if (busy) ctx.ui.SetBusy(true);
    int ok = PicFile_Save(path, image, info.data());
    if (busy) ctx.ui.SetBusy(false);
    return ok;
}

int SaveImageFile(const FileContext& ctx, std::string& path, uint8_t* image, ImageFileInfo& info,
                  bool captured, bool fileBacked, bool rawPlane, bool autoSave) {
    if (!image) return Fail(ctx, path, info, autoSave);
    // Writing over a file another program keeps locked would spoil its work and ours.
    if (IsFileLockedElsewhere(path)) {
        ctx.ui.ShowWarning(FileText("ids_filelock") + "\r\n" + path);
        return kSaveFailed;
    }
    SetFullColorCount(image);
    // Every FITS extension goes to the program's FITS writer in both modes: picfile has no FITS format.
    if (IsFitsExtension(LowerExtension(path))) {
        if (SaveFits(ctx, path, image, info, captured, rawPlane) == 0) return kSaveImage;
        return Fail(ctx, path, info, autoSave);
    }
    if (!ctx.astronomy && LowerExtension(path) == "raw" && IsRawFrameDib(*DibHeader(image))) {
        if (WriteRawImage(path, image, info)) return kSaveImage;
        return Fail(ctx, path, info, autoSave);
    }
    if (autoSave && !fileBacked) AddAutomaticExtension(ctx, path, info);
    uint32_t layerSize = info.LayerDataSize();
    if (layerSize != 0) {
        if (CanPicfileStoreLayers(path, layerSize)) {
            if (SavePicfileImage(ctx, path, image, info, true)) return kSaveImageAndLayers;
            return Fail(ctx, path, info, autoSave);
        }
        if (ctx.settings.GetInt("Settings", "RemindSaveNotSft", 1) != 0) {
            bool dontRemind = false;
            int answer = ctx.ui.AskLayerFormatReminder(layerSize, dontRemind);
            if (dontRemind) ctx.settings.WriteInt("Settings", "RemindSaveNotSft", 0);
            if (answer == kSaveReselect || answer == kSaveCancelled) return answer;
        }
    }
    if (SavePicfileImage(ctx, path, image, info, true)) return kSaveImage;
    return Fail(ctx, path, info, autoSave);
}
