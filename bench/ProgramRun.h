// ProgramRun.h - runs the real `vireon` with the start agent preloaded, as a user starts it, and reads
// what the agent says; for benchmarks of the whole program.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The program and the agent beside the running benchmark in the build tree; empty paths when either is
// missing.
struct ProgramFiles {
    std::filesystem::path program, agent;
};
ProgramFiles FindProgramFiles();

// Runs this benchmark again under a virtual display of the given screen ("1600x1000x24") when it has
// none; returns only when it has a display already (true) or could not start one (false).
bool EnsureDisplay(char** argv, const char* screen);

using ProgramEnvironment = std::vector<std::pair<std::string, std::string>>;

// A started program: its process, the read end of its error output and its private home folder, removed
// at its end unless the caller gave it.
struct RunningProgram {
    pid_t pid = -1;
    int output = -1;
    std::string home;
    bool ownsHome = false;
    std::chrono::steady_clock::time_point started;
};

// Starts the program with the simulated cameras switched on, the agent's scenario and `environment` set,
// in `home` as its settings and runtime folder (a fresh one when empty); a pid of -1 when it could not.
RunningProgram StartProgram(const ProgramFiles& files, const std::string& scenario,
                            const ProgramEnvironment& environment, const std::string& home = {});

// Appends the program's error output to `output` until a line holding `line` came (true) or the output
// ended (false); an empty `line` reads to the end.
bool ReadUntil(const RunningProgram& program, const std::string& line, std::string& output);

// Waits for the program to end, after killing it when `kill` is set, and removes its own folder; the
// processor seconds (user and system) it used.
double EndProgram(RunningProgram& program, bool kill);

// What one run gave: the seconds from the fork to the first line holding `line` (negative when none
// came), the processor seconds the program used, and everything it wrote to its error output.
struct ProgramRunResult {
    double seconds = -1;
    double processorSeconds = 0;
    std::string output;
};

// Starts the program (in `home` when given, as StartProgram) and waits for it to end.
ProgramRunResult RunProgram(const ProgramFiles& files, const std::string& scenario,
                            const ProgramEnvironment& environment, const std::string& line,
                            const std::string& home = {});
