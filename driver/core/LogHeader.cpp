// The log header: one line per fact about the host, each dropped when its source is missing.
#include <dirent.h>
#include <dlfcn.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <string>

#include "driver/core/Log.h"

namespace {

// Collects facts about the driver file, the host program and the machine, and logs them one per
// line. LogHeader drives it: small readers take values from /proc, /sys and system calls and
// return an empty text or 0 when a source fails. Lines with an empty text are skipped, while the
// core and memory lines are written even with zeros. Everything goes straight to LogText, so the
// log target must be chosen before LogHeader runs.
void HeaderLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void HeaderLine(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    LogText(text);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// First line of a small system file, cut to 255 characters like the values it replaces.
std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line.substr(0, 255);
}

std::string ComputerText() {
    const std::string dmi = "/sys/class/dmi/id/";
    const std::string product = ReadFirstLine(dmi + "product_name");
    // Without a product name the maker alone is not reported.
    if (product.empty()) return {};
    std::string text;
    const std::string maker = ReadFirstLine(dmi + "sys_vendor");
    if (!maker.empty()) text = maker + " ";
    text += product;
    const std::string family = ReadFirstLine(dmi + "product_family");
    // The family is added only when the text does not already contain it: product "Book 5" with
    // family "Book" stays as it is.
    if (!family.empty() && text.find(family) == std::string::npos) text += ", " + family;
    return text;
}

std::string CpuName() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        // rfind with position 0 matches only at the start of the line. The first processor's entry
        // decides the name for the whole machine.
        if (line.rfind("model name", 0) != 0) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) return {};
        const size_t start = line.find_first_not_of(' ', colon + 1);
        return start == std::string::npos ? std::string{} : line.substr(start);
    }
    return {};
}

unsigned long long MemoryKb() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    unsigned long long kb = 0;
    // Reads just the first key and number of the file; if that is not MemTotal, the size is worked
    // out from the page count instead.
    if (in >> key >> kb && key == "MemTotal:") return kb;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<uint32_t>(static_cast<unsigned long long>(pages) * pageSize / 1024u);
}

bool AllAscii(const std::string& text) {
    // The bytes are read as unsigned because a signed char is negative from 128 on and would never
    // reach the limit.
    for (unsigned char c : text)
        if (c >= 128) return false;
    return true;
}

}  // namespace

std::string OwnModulePath() {
    Dl_info info{};
    // Looks up which loaded object contains this function's own address, which is why it works
    // both in a shared library and when linked into a program.
    if (dladdr(reinterpret_cast<void*>(&OwnModulePath), &info) == 0 || info.dli_fname == nullptr) return {};
    char resolved[PATH_MAX];
    // When the path cannot be resolved, the name known to the loader is returned unchanged.
    if (realpath(info.dli_fname, resolved) == nullptr) return info.dli_fname;
    return resolved;
}

uint32_t CountPhysicalCores() {
    DIR* dir = opendir("/sys/devices/system/cpu");
    if (dir == nullptr) return 0;
    std::set<std::string> cores;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // Accepts cpu0 or cpu12 and passes over entries such as cpufreq and cpuidle, whose names
        // go on with letters.
        if (name.size() < 4 || name.rfind("cpu", 0) != 0 ||
            name.find_first_not_of("0123456789", 3) != std::string::npos)
            continue;
        // Hardware threads of one core share one sibling list, so each distinct list is one core.
        const std::string base = "/sys/devices/system/cpu/" + name + "/topology/";
        // Two file names are tried for the same list. If cpu0 and cpu8 both read "0,8", the set
        // holds one entry and counts one core; a processor with neither file adds nothing.
        std::string siblings = ReadFirstLine(base + "core_cpus_list");
        if (siblings.empty()) siblings = ReadFirstLine(base + "thread_siblings_list");
        if (!siblings.empty()) cores.insert(siblings);
    }
    closedir(dir);
    return static_cast<uint32_t>(cores.size());
}

void LogHeader(bool withTimeLine) {
    const std::string library = OwnModulePath();
    if (!library.empty()) HeaderLine("sdk: %s, %s", BaseName(library).c_str(), kLibraryVersion);

    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        // readlink writes no terminator, hence the byte held back in the size passed to it.
        exe[n] = '\0';
        const std::string name = BaseName(exe);
        if (AllAscii(name)) HeaderLine("exe: %s", name.c_str());
    }

    const std::string computer = ComputerText();
    if (!computer.empty()) HeaderLine("computer: %s", computer.c_str());
    const std::string cpu = CpuName();
    if (!cpu.empty()) HeaderLine("cpu: %s", cpu.c_str());
    const long threads = sysconf(_SC_NPROCESSORS_ONLN);
    HeaderLine("cpu: cores = %u, threads = %u", CountPhysicalCores(),
               threads > 0 ? static_cast<unsigned>(threads) : 0u);

    const unsigned long long kb = MemoryKb();
    // The unit is KB, so 0x100000 is one gigabyte. 16777216 prints as 16G; 16384000 is not a whole
    // number of gigabytes and prints as 16000M.
    if (kb >= 0x100000 && kb % 0x100000 == 0)
        HeaderLine("mem: %lluG", kb / 0x100000);
    else
        HeaderLine("mem: %lluM", kb / 1024);

    utsname host{};
    if (uname(&host) == 0) {
        HeaderLine("os: linux, %s", host.release);
        const std::string machine = host.machine;
        HeaderLine("arch: %s", machine == "x86_64" ? "x64" : machine.c_str());
    }

    // InitDll asks for the time line when local-time stamps are off; lines in a log file then show
    // only time elapsed, and this line ties them to a date.
    if (!withTimeLine) return;
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    HeaderLine("time: %04d%02d%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
               local.tm_hour, local.tm_min, local.tm_sec);
}
