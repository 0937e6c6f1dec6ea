// LibraryInit.cpp - the library's one-time start-up and its INI file beside the library.
#include "driver/core/LibraryInit.h"

#include <unistd.h>

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <climits>
#include <filesystem>

#include "driver/core/CpuFeatures.h"
#include "driver/core/Log.h"
#include "driver/core/Options.h"
#include "platform/registry/RegKey.h"

namespace {

constexpr const char* kInitTag = "InitDll";

// The INI file beside the library: everything after the last "." of the path becomes "ini".
std::string BesideIniPath(const std::string& libraryPath) {
    const size_t slash = libraryPath.rfind('/');
    const size_t dot = libraryPath.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return libraryPath.substr(0, dot + 1) + "ini";
}

void ApplyIniOptions(const std::string& libraryPath) {
    const std::string path = BesideIniPath(libraryPath);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return;
    try {
        boost::property_tree::ptree root;
        boost::property_tree::read_ini(path, root);
        DllCfg(root);
    } catch (const std::exception& e) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: err = %s", kInitTag, e.what());
    }
}

void ApplyMachineOptions() {
    if (const auto key = registry::RegKey::Open(registry::Hive::LocalMachine, "SYSTEM")) DllCfg(*key);
}

const char* LevelName() {
    if (LogOn(LOG_VERBOSE)) return "verbose";
    if (LogOn(LOG_DEBUG)) return "debug";
    if (LogOn(LOG_ERROR)) return "error";
    return "none";
}

}  // namespace

std::string HostProgramStem() {
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    exe[n] = '\0';
    return std::filesystem::path(exe).stem().string();
}

// Wide texts are converted as UTF-8 explicitly, so start-up leaves the host's locale as the host set it.
void InitDll(const std::string& libraryPath) {
    DetectCpuFeatures();
    if (!libraryPath.empty()) LogOpenBesideModule(libraryPath);
    PutPrivateFlag(USE_IPP | USE_SIMD, 0);
    LogHeader(!LogOn(LOG_LOCALTIME));

    const std::string host = HostProgramStem();
    if (host == "SharpCap" || host == "FireCapture") raw2 = true;
    LogPrintf("raw2: %s", raw2 ? "true" : "false");

    ApplyIniOptions(libraryPath);
    ApplyMachineOptions();
    ApplyOptionEnvironment();

    LogPrintf("simd: %s", LogOn(USE_SIMD) ? "true" : "false");
    if (const char* level = CpuKernelLevel()) LogPrintf("ipp: %s", level);
    LogPrintf("log: %s", LevelName());

    // Linux has no power-scheme interface to drive, so the power-scheme policy becomes the usage policy.
    if (optCpuPolicy == 1) {
        if (LogOn(LOGMASK_ERROR))
            LogPrintf("%s: failed to init powrprof, force cpu policy to usage", kInitTag);
        optCpuPolicy = 2;
    }
}
