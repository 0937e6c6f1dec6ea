// CaptureFolders.cpp - the record folder and the astronomy image folder, created on request.
#include "app/live/CaptureFolders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "capture/CaptureSubfolder.h"
#include "files/ImageDocument.h"
#include "files/SettingsStore.h"

namespace {

// `section`\Path without trailing blanks, else the quick-save folder, with the astronomy sub-folder
// of `section`\Subdir when asked; created.
std::string CaptureSectionFolder(const SettingsStore& settings, const char* section, bool subfolder,
                                 const std::string& target) {
    std::string folder = settings.GetString(section, "Path", "");
    while (!folder.empty() && folder.back() == ' ')
        folder.pop_back();
    if (folder.empty()) folder = QuickSaveFolder(settings);
    if (subfolder)
        folder = AppendAstronomySubfolder(folder, std::clamp(settings.GetInt(section, "Subdir", 6), 0, 7),
                                          target, CaptureLocalDate());
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

}  // namespace

std::string GetRecordFolder(const SettingsStore& settings, bool astronomy, const std::string& target) {
    return CaptureSectionFolder(settings, "Record", astronomy, target);
}

std::string GetImageFolder(const SettingsStore& settings, const std::string& target) {
    return CaptureSectionFolder(settings, "Autoastro", true, target);
}
