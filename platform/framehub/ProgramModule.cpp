// ProgramModule.cpp - the program's own folder and the file names of configured libraries.
#include "platform/framehub/ProgramModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

std::string ProgramFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

std::string ProgramBaseName() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.stem().string();
}

std::string SharedLibraryFileName(const std::string& configuredName) {
    if (configuredName.empty() || configuredName.find_first_of("/\\") != std::string::npos) return {};
    if (configuredName == "." || configuredName == "..") return {};
    const auto dot = configuredName.rfind('.');
    if (dot == std::string::npos) return configuredName;
    std::string ext = configuredName.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != ".dll") return configuredName;
    return "lib" + configuredName.substr(0, dot) + ".so";
}

void* LoadProgramLibrary(const std::string& folder, const std::string& configuredName) {
    const std::string file = SharedLibraryFileName(configuredName);
    if (file.empty()) return nullptr;
    const std::string path = folder + "/" + file;
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}
