// ModuleSiblingFile.cpp - finding a companion file above the program's folder, else within it.
#include "imaging/multi/ModuleSiblingFile.h"

#include <filesystem>

#include "platform/framehub/ProgramModule.h"

// Joins the program's base name and an extension into one path, with the one-argument form
// supplying the running program's own folder and name to the three-argument form.
std::optional<std::string> FindModuleSiblingFile(const std::string& extension) {
    return FindModuleSiblingFile(ProgramFolder(), ProgramBaseName(), extension);
}

std::optional<std::string> FindModuleSiblingFile(const std::string& programFolder,
                                                 const std::string& baseName, const std::string& extension) {
    if (programFolder.empty() || baseName.empty()) return std::nullopt;
    const std::filesystem::path folder(programFolder);
    const std::string name = baseName + extension;
    std::error_code ec;
    const auto above = folder.parent_path() / name;
    if (std::filesystem::exists(above, ec)) return above.string();
    // This path is returned without an existence check, so a value says where to look, not that a
    // file is there.
    return (folder / name).string();
}
