// ProgramRun.cpp - runs the real program with the start agent in a fresh settings folder.
#include "bench/ProgramRun.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Survives the exec in the environment, so the second run does not start xvfb-run again.
constexpr char kRerunMarker[] = "PROGRAM_BENCH_RERUN";
constexpr double kSecondsPerMicrosecond = 1e-6;

}  // namespace

ProgramFiles FindProgramFiles() {
    // Resolves the running binary itself, so neither the working directory nor argv[0] matters.
    const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    ProgramFiles files{bin / "vireon", bin / "libvireon_start_agent.so"};
    if (!std::filesystem::exists(files.program) || !std::filesystem::exists(files.agent)) return {};
    return files;
}

bool EnsureDisplay(char** argv, const char* screen) {
    if (std::getenv("DISPLAY") || std::getenv(kRerunMarker)) return true;
    ::setenv(kRerunMarker, "1", 1);
    const std::string server = std::string("-screen 0 ") + screen;
    std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                            const_cast<char*>(server.c_str()), nullptr};
    // Each argument goes in just before the closing null that execvp needs, which keeps their
    // order: xvfb-run's options, then this program and its own arguments.
    for (char** arg = argv; *arg; ++arg)
        args.insert(args.end() - 1, *arg);
    ::execvp("xvfb-run", args.data());
    // Reached only when execvp failed, as a successful one does not return.
    std::perror("xvfb-run");
    return false;
}

RunningProgram StartProgram(const ProgramFiles& files, const std::string& scenario,
                            const ProgramEnvironment& environment, const std::string& home) {
    RunningProgram program;
    program.home = home;
    if (home.empty()) {
        char fresh[] = "/tmp/vireon-bench-XXXXXX";
        if (!::mkdtemp(fresh)) return program;
        program.home = fresh;
        // Set only once the folder exists, so EndProgram never deletes a home the caller gave.
        program.ownsHome = true;
    }
    int pipeFds[2];
    // From here on a failure can leave a folder or an open pipe behind, so callers pass the result
    // to EndProgram even when pid is -1.
    if (::pipe(pipeFds) != 0) return program;
    program.started = std::chrono::steady_clock::now();
    program.pid = ::fork();
    if (program.pid == 0) {
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        const std::string& h = program.home;
        ::setenv("HOME", h.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (h + "/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (h + "/.local/share").c_str(), 1);
        // A private runtime folder: the program's one-instance check looks there, and a shared one would
        // hand this run over to a copy the user already has open.
        ::setenv("XDG_RUNTIME_DIR", h.c_str(), 1);
        ::setenv("ZENVOYCAM_MACHINE_REGISTRY", (h + "/machine.reg").c_str(), 1);
        ::setenv("ZENVOYCAM_SIM", "1", 1);
        ::setenv("START_AGENT_SCENARIO", scenario.c_str(), 1);
        // Set after the defaults above, so a caller's value replaces one of the same name;
        // LD_PRELOAD comes later still and cannot be replaced this way.
        for (const auto& [name, value] : environment)
            ::setenv(name.c_str(), value.c_str(), 1);
        ::setenv("LD_PRELOAD", files.agent.c_str(), 1);
        ::execl(files.program.c_str(), files.program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent's write end is closed by now; were it open, reads would never see the end of the
    // output.
    program.output = pipeFds[0];
    return program;
}

bool ReadUntil(const RunningProgram& program, const std::string& line, std::string& output) {
    // Text already in `output` before this call is not searched.
    const size_t from = output.size();
    char buffer[4096];
    for (ssize_t n; (n = ::read(program.output, buffer, sizeof buffer)) > 0;) {
        // A line may arrive split over two reads.
        const size_t lookFrom = output.size() - std::min(output.size() - from, line.size());
        // `lookFrom` was taken before this append: with 100 bytes read by this call and a line of
        // 28, the search starts 72 bytes into them.
        output.append(buffer, size_t(n));
        if (!line.empty() && output.find(line, lookFrom) != std::string::npos) return true;
    }
    return false;
}

double EndProgram(RunningProgram& program, bool kill) {
    double processorSeconds = 0;
    if (program.pid > 0) {
        // Without the kill, wait4 below blocks until the program ends by itself.
        if (kill) ::kill(program.pid, SIGKILL);
        int status = 0;
        rusage usage{};
        ::wait4(program.pid, &status, 0, &usage);
        const auto seconds = [](const timeval& t) {
            return double(t.tv_sec) + double(t.tv_usec) * kSecondsPerMicrosecond;
        };
        processorSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    if (program.output >= 0) ::close(program.output);
    // Comes after the wait, when the program can no longer write into the folder.
    if (program.ownsHome) std::filesystem::remove_all(program.home);
    // Clears pid, descriptor and ownership, so a second call does nothing.
    program = {};
    return processorSeconds;
}

ProgramRunResult RunProgram(const ProgramFiles& files, const std::string& scenario,
                            const ProgramEnvironment& environment, const std::string& line,
                            const std::string& home) {
    ProgramRunResult result;
    RunningProgram program = StartProgram(files, scenario, environment, home);
    if (program.pid < 0) {
        EndProgram(program, false);
        return result;
    }
    if (ReadUntil(program, line, result.output))
        result.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - program.started).count();
    // Drains the pipe before the wait: a program blocked on a full pipe would never end, and wait4
    // would never return. When the line did not come, the output has already ended and `seconds`
    // stays -1.
    ReadUntil(program, "", result.output);
    result.processorSeconds = EndProgram(program, false);
    return result;
}
