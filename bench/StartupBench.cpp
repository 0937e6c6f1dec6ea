// StartupBench.cpp - the time from starting `vireon` to a usable main window, as a user starts it with
// `make run` (the simulated cameras, an empty settings folder), measured from the fork to the start agent's
// word that the main window is shown and idle; runs itself again under a virtual display when it has none.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/AllowedCpus.h"

namespace {

constexpr int kRuns = 5;
constexpr double kGoalSeconds = 0.8;
constexpr char kUsableLine[] = "start agent: usable main window";

int RerunOnVirtualDisplay(char** argv) {
    ::setenv("STARTUP_BENCH_RERUN", "1", 1);
    std::vector<char*> args{const_cast<char*>("xvfb-run"),
                            const_cast<char*>("-a"),
                            const_cast<char*>("-s"),
                            const_cast<char*>("-screen 0 1600x1000x24"),
                            argv[0],
                            nullptr};
    ::execvp("xvfb-run", args.data());
    std::perror("xvfb-run");
    return 1;
}

// Seconds from the fork to the agent's line, or a negative value when the program ended without it.
double TimeOneStart(const std::filesystem::path& program, const std::filesystem::path& agent) {
    char home[] = "/tmp/vireon-startup-XXXXXX";
    if (!::mkdtemp(home)) return -1;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        const std::string h = home;
        ::setenv("HOME", h.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (h + "/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (h + "/.local/share").c_str(), 1);
        ::setenv("ZENVOYCAM_MACHINE_REGISTRY", (h + "/machine.reg").c_str(), 1);
        ::setenv("ZENVOYCAM_SIM", "1", 1);
        ::setenv("FRAMEHUB_SIM_ENGINE_DEVICES", "1", 1);
        ::setenv("ORIELNAM_SIM", "1", 1);
        ::setenv("START_AGENT_SCENARIO", "startup", 1);
        ::setenv("LD_PRELOAD", agent.c_str(), 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string output;
    double seconds = -1;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, size_t(n));
        if (seconds < 0 && output.find(kUsableLine) != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::filesystem::remove_all(home);
    if (seconds < 0) std::fprintf(stderr, "the program ended without a usable window:\n%s\n", output.c_str());
    return seconds;
}

}  // namespace

int main(int, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("STARTUP_BENCH_RERUN")) return RerunOnVirtualDisplay(argv);
    // The program and the agent sit beside this benchmark in the build tree.
    const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::filesystem::path program = bin / "vireon", agent = bin / "libvireon_start_agent.so";
    if (!std::filesystem::exists(program) || !std::filesystem::exists(agent)) {
        std::printf("start-up: no program or start agent in %s, skipped\n", bin.c_str());
        return 0;
    }
    TimeOneStart(program, agent);  // the first start reads the libraries from disk
    std::vector<double> took;
    for (int i = 0; i < kRuns; ++i) {
        const double seconds = TimeOneStart(program, agent);
        if (seconds < 0) return 1;
        took.push_back(seconds);
    }
    std::sort(took.begin(), took.end());
    std::printf(
        "start-up to a usable main window           %5.2f s  (median %.2f s of %d, allowed CPUs %ld, goal <= "
        "%.1f s)\n",
        took.front(), took[took.size() / 2], kRuns, AllowedCpus(), kGoalSeconds);
    return 0;
}
