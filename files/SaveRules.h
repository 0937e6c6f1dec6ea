// Which formats can carry measurement layers, and which extension a save with layers falls back to.
#pragma once

#include <cstdint>
#include <string>

class SettingsStore;

// Extension after the last "." of the file name, lower case, without the dot; empty when none.
std::string LowerExtension(const std::string& path);
// The path with its extension replaced by `extWithDot` (or given one when it has none).
std::string ReplaceExtension(const std::string& path, const std::string& extWithDot);
// The file name after the last "/".
std::string FileNamePart(const std::string& path);
bool IsUrl(const std::string& path);

bool CanPicfileStoreLayers(const std::string& path, uint32_t layerSize);
// picfile's formats, or the program's own container ".tft".
bool CanStoreLayers(const std::string& path, uint32_t layerSize);
bool IsRawExtension(const std::string& ext);
// The extensions of the program's own FITS format (any letter case), and their file-dialog patterns.
bool IsFitsExtension(const std::string& ext);
inline constexpr const char* kFitsPatterns = "*.fit;*.fits;*.fts";
bool IsSaveExtension(const std::string& ext, bool astronomy);

// The extension values these rules read: the capture extension (titleext\ext, default "tif")
// and the remembered Save As type (titleext\save).
struct SaveExtensions {
    std::string capture = "tif";
    std::string rememberedSave;
    bool astronomy = false;
};

// A "titleext" value as an extension: blanks trimmed, cut before its first blank, lower-cased
// ("  TIF (Tagged)" reads as "tif"); `def` when nothing is left.
std::string TitleExtText(const std::string& value, const std::string& def);
std::string GetTitleExtSetting(const SettingsStore& settings, const std::string& name,
                               const std::string& def);

SaveExtensions ReadSaveExtensions(const SettingsStore& settings, bool astronomy);
// An extension with its dot that can carry `layerSize` bytes of layers.
std::string ChooseLayerSaveExtension(const SaveExtensions& exts, uint32_t layerSize, bool preferSaveType);
