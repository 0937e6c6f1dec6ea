// ThreadTimes.cpp - reads the threads' processor times from /proc and the X server's through its lock file.
#include "tests/app/start/ThreadTimes.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr double kMillisecondsPerSecond = 1000;
// The fields of /proc/<pid>/stat after the name: state is the first, utime the 12th, stime the 13th.
constexpr int kUserTimeField = 12;

// The name and processor seconds of a /proc stat file; false when it could not be read.
bool ReadStat(const std::string& path, std::string& name, double& seconds) {
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The name sits in parentheses and may hold spaces or parentheses itself.
    const size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    name = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 1));
    std::string field;
    for (int i = 1; i < kUserTimeField && rest >> field; ++i) {
    }
    long user = 0, system = 0;
    if (!(rest >> user >> system)) return false;
    seconds = double(user + system) / double(sysconf(_SC_CLK_TCK));
    return true;
}

// The X server of DISPLAY (":N" or ":N.S") names its process in /tmp/.XN-lock.
double XServerSeconds() {
    const char* display = std::getenv("DISPLAY");
    if (!display || display[0] != ':') return -1;
    std::ifstream lock("/tmp/.X" + std::to_string(std::atoi(display + 1)) + "-lock");
    long pid = 0;
    std::string name;
    double seconds = 0;
    if (!(lock >> pid) || pid <= 0 || !ReadStat("/proc/" + std::to_string(pid) + "/stat", name, seconds))
        return -1;
    return seconds;
}

// The busy seconds of the processors in this process's affinity mask, from /proc/stat: every field but idle
// and waiting for input and output.
double AllowedBusySeconds() {
    cpu_set_t mask;
    if (sched_getaffinity(0, sizeof mask, &mask) != 0) return 0;
    constexpr int kIdleField = 3, kIoWaitField = 4, kFields = 8;
    std::ifstream stat("/proc/stat");
    double busy = 0;
    for (std::string line; std::getline(stat, line);) {
        int cpu = -1;
        if (line.rfind("cpu", 0) != 0 || std::sscanf(line.c_str(), "cpu%d", &cpu) != 1 ||
            !CPU_ISSET(cpu, &mask))
            continue;
        std::istringstream fields(line.substr(line.find(' ')));
        long value = 0;
        for (int i = 0; i < kFields && fields >> value; ++i)
            if (i != kIdleField && i != kIoWaitField) busy += double(value);
    }
    return busy / double(sysconf(_SC_CLK_TCK));
}

long AllowedProcessors() {
    cpu_set_t mask;
    return sched_getaffinity(0, sizeof mask, &mask) == 0 ? CPU_COUNT(&mask) : sysconf(_SC_NPROCESSORS_ONLN);
}

}  // namespace

ThreadTimes ReadThreadTimes() {
    ThreadTimes times;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        ThreadTimes::Thread thread;
        if (ReadStat(entry.path() / "stat", thread.name, thread.seconds))
            times.threads[static_cast<pid_t>(std::atol(entry.path().filename().c_str()))] = thread;
    }
    times.xServer = XServerSeconds();
    times.allowedBusy = AllowedBusySeconds();
    return times;
}

std::string ThreadTimeText(const ThreadTimes& before, const ThreadTimes& after, double wall, long frames) {
    struct Group {
        std::string name;
        double seconds = 0;
        int threads = 0;
    };
    std::vector<Group> groups;
    double program = 0;
    // Threads started during the span count from zero; those that ended during it are not seen.
    for (const auto& [tid, thread] : after.threads) {
        const auto was = before.threads.find(tid);
        const double used = thread.seconds - (was != before.threads.end() ? was->second.seconds : 0);
        program += used;
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.name == thread.name; });
        if (group == groups.end()) group = groups.insert(groups.end(), Group{thread.name});
        group->seconds += used;
        ++group->threads;
    }
    std::sort(groups.begin(), groups.end(),
              [](const Group& a, const Group& b) { return a.seconds > b.seconds; });
    const double x = before.xServer >= 0 && after.xServer >= 0 ? after.xServer - before.xServer : -1;
    const double all = after.allowedBusy - before.allowedBusy;
    char text[256];
    std::snprintf(
        text, sizeof text,
        "processors busy %.2f of %ld allowed (program %.2f, X server %s%.2f, other processes %.2f); ms a "
        "frame:",
        all / wall, AllowedProcessors(), program / wall, x < 0 ? "unread " : "", std::max(x, 0.0) / wall,
        std::max(all - program - std::max(x, 0.0), 0.0) / wall);
    std::string out = text;
    const double perFrame = frames > 0 ? kMillisecondsPerSecond / double(frames) : 0;
    if (x >= 0) {
        std::snprintf(text, sizeof text, " X server %.2f,", x * perFrame);
        out += text;
    }
    for (const Group& g : groups) {
        if (g.seconds <= 0) continue;
        std::snprintf(text, sizeof text, " %s %.2f", g.name.c_str(), g.seconds * perFrame);
        out += text;
        if (g.threads > 1) out += " (" + std::to_string(g.threads) + ")";
        out += ',';
    }
    if (out.back() == ',') out.pop_back();
    return out;
}
