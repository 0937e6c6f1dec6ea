// UserDataPath.cpp - the per-user data folder and the file paths below it.
#include "measure/settings/UserDataPath.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace {

struct Names {
    std::mutex mutex;
    std::string company = "Zenvoy";
    std::string application = "Vireon";
};

Names& UserDataNames() {
    static Names names;
    return names;
}

std::optional<fs::path> DataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return fs::path(xdg);
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return fs::path(home) / ".local" / "share";
    return std::nullopt;
}

std::optional<std::string> ProgramFileName() {
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return std::nullopt;
    exe[n] = '\0';
    return fs::path(exe).filename().string();
}

// Only a plain folder name may come from the configuration: no separators and no "." or "..".
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

void SetUserDataNames(std::string company, std::string application) {
    Names& names = UserDataNames();
    std::lock_guard lock(names.mutex);
    names.company = std::move(company);
    names.application = std::move(application);
}

std::optional<std::string> GetUserDataFolder() {
    const auto base = DataFolder();
    if (!base) return std::nullopt;
    std::string company;
    std::string application;
    {
        Names& names = UserDataNames();
        std::lock_guard lock(names.mutex);
        company = names.company;
        application = names.application;
    }
    if (!PlainName(company) || !PlainName(application)) return std::nullopt;
    const fs::path folder = *base / company / application;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder.string();
}

std::optional<std::string> GetUserDataPath(const std::string& extension) {
    const auto program = ProgramFileName();
    const auto folder = GetUserDataFolder();
    if (!program || !folder) return std::nullopt;
    return (fs::path(*folder) / fs::path(*program).replace_extension(extension)).string();
}
