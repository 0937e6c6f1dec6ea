// SpawnProgram.cpp - posix_spawnp with an argument vector and a thread that reaps the child.
#include "view/SpawnProgram.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

// Passes an argument vector straight to posix_spawnp and leaves the child's end to a detached
// thread, so the caller gets its answer without waiting for the program.
extern char** environ;

bool SpawnProgram(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // posix_spawnp finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // Without a waitpid the ended child would stay a zombie; its status is dropped.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::string FolderOpenerProgram() {
    const char* program = std::getenv("VIREON_FOLDER_OPENER");
    return program && *program ? program : "xdg-open";
}

std::string ProgramNotFoundLine(const std::string& program) {
    return program + ": " + std::strerror(ENOENT);
}
