// The logic of the Save As dialog: the list of types for one image, the type that matches a
// name, the format id and options of the chosen type, and what is remembered afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/FileContext.h"
#include "files/ImageFileInfo.h"
#include "files/RawPresets.h"
#include "files/SaveRules.h"

struct SaveTypeEntry {
    std::string text;      // "PNG (*.png)"
    std::string patterns;  // "*.png;*.PNG", empty for none
};

class SaveAsModel {
  public:
    // `info` is the save's copy of the image's record (its layer-data size is read).
    SaveAsModel(const FileContext& ctx, const uint8_t* image, const ImageFileInfo& info);

    // Step before the dialog: keeps or corrects the extension of a proposed full path and
    // answers the proposed name (the part after the last "/").
    std::string PrepareProposedName(std::string& path);

    const std::vector<SaveTypeEntry>& Types() const { return types_; }
    int SampleDepth() const { return sampleDepth_; }
    SettingsStore& Settings() const { return ctx_.settings; }
    bool IsRawImage() const { return rawImage_; }

    void SelectInitialType(const std::string& initialName, const std::string& preferred);
    bool SelectTypeForExtension(const std::string& ext);
    // 1-based, as the dialog counts its types.
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int index);
    int GetSelectedFormatId() const;
    std::string GetNameForSelectedType(const std::string& typedName) const;
    // The full path the user chose: an extension that a type lists selects that type (its options back
    // to the format's defaults when the type changes); a name without such an extension gets the
    // selected type's first extension added, so the file's name and format agree. Answers the path.
    std::string TakeTypedPath(const std::string& path);
    // The selected type changed: options back to the format's defaults; answers the new name.
    std::string OnTypeChange(const std::string& typedName);
    bool OptionButtonEnabled() const;
    void SetOptions(const picrec::OptionBlock& block) { options_ = block; }
    // The RAW options the file is written with (the dialog's copy of the current ones).
    RawHeaderOptions RawOptions() const;
    void SetRawOptions(const RawHeaderOptions& options);
    const FileContext& Context() const { return ctx_; }
    void SetFitsOptions(int32_t compression, int32_t stretch) {
        fitsCompression_ = compression;
        fitsStretch_ = stretch;
    }

    // Before accepting `fullPath`: false when it exists and the user does not want it replaced.
    bool ConfirmReplace(const std::string& fullPath) const;
    // After OK: the chosen format and options into `info`, the chosen type remembered.
    void Accept(const std::string& fullPath, ImageFileInfo& info);

  private:
    std::string FirstExtensionOfSelected() const;

    const FileContext& ctx_;
    uint32_t layerSize_;
    bool rawImage_ = false;
    int sampleDepth_ = 8;
    bool keptPath_ = false;
    std::vector<SaveTypeEntry> types_;
    int filterIndex_ = 1;
    int formatId_ = 0;
    picrec::OptionBlock options_;
    int32_t containerKind_ = 1;
    int32_t containerRatio_ = 100;
    int32_t fitsCompression_ = 0;
    int32_t fitsStretch_ = 1;
    uint8_t rawOptions_[ImageFileInfo::kRawOptionsSize] = {};
};

// Runs the Save As dialog for one image: true when the user confirmed; `path` in: the proposed
// path, out: the chosen one; the chosen format and options go into `info`.
class wxWindow;
bool RunSaveAsDialog(const FileContext& ctx, wxWindow* parent, const uint8_t* image, std::string& path,
                     ImageFileInfo& info);
