// ProgramRun.h - runs the real `vireon` with the start agent preloaded, as a user starts it, and reads
// what the agent says; for benchmarks of the whole program.
#pragma once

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

// What one run gave: the seconds from the fork to the first line holding `line` (negative when none
// came) and everything the program wrote to its error output.
struct ProgramRunResult {
    double seconds = -1;
    std::string output;
};

// Starts the program in a fresh settings and runtime folder with the simulated cameras switched on, the
// agent's scenario and `environment` set, and waits for it to end.
ProgramRunResult RunProgram(const ProgramFiles& files, const std::string& scenario,
                            const std::vector<std::pair<std::string, std::string>>& environment,
                            const std::string& line);
