// ProgramRun.cpp - runs the real program with the start agent in a fresh settings folder.
#include "bench/ProgramRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char kRerunMarker[] = "PROGRAM_BENCH_RERUN";

}  // namespace

ProgramFiles FindProgramFiles() {
    const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    ProgramFiles files{bin / "vireon", bin / "libvireon_start_agent.so"};
    if (!std::filesystem::exists(files.program) || !std::filesystem::exists(files.agent)) return {};
    return files;
}

bool EnsureDisplay(char** argv, const char* screen) {
    if (std::getenv("DISPLAY") || std::getenv(kRerunMarker)) return true;
    ::setenv(kRerunMarker, "1", 1);
    const std::string server = std::string("-screen 0 ") + screen;
    std::vector<char*> args{const_cast<char*>("xvfb-run"),
                            const_cast<char*>("-a"),
                            const_cast<char*>("-s"),
                            const_cast<char*>(server.c_str()),
                            argv[0],
                            nullptr};
    ::execvp("xvfb-run", args.data());
    std::perror("xvfb-run");
    return false;
}

ProgramRunResult RunProgram(const ProgramFiles& files, const std::string& scenario,
                            const std::vector<std::pair<std::string, std::string>>& environment,
                            const std::string& line) {
    ProgramRunResult result;
    char home[] = "/tmp/vireon-bench-XXXXXX";
    if (!::mkdtemp(home)) return result;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return result;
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
        // A private runtime folder: the program's one-instance check looks there, and a shared one would
        // hand this run over to a copy the user already has open.
        ::setenv("XDG_RUNTIME_DIR", h.c_str(), 1);
        ::setenv("ZENVOYCAM_MACHINE_REGISTRY", (h + "/machine.reg").c_str(), 1);
        ::setenv("ZENVOYCAM_SIM", "1", 1);
        ::setenv("START_AGENT_SCENARIO", scenario.c_str(), 1);
        for (const auto& [name, value] : environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        ::setenv("LD_PRELOAD", files.agent.c_str(), 1);
        ::execl(files.program.c_str(), files.program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, size_t(n));
        if (result.seconds < 0 && result.output.find(line) != std::string::npos)
            result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::filesystem::remove_all(home);
    return result;
}
