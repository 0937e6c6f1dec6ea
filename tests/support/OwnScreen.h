// OwnScreen.h - an X server of a test's own with one screen of a chosen size, and the test program run on it.
#pragma once
// A window test that must see a screen of the size users have starts its own X server of that size and runs
// one of its own cases there as a child process, with the display and extra variables in its environment.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// A process started with extra environment variables and its output in a file; stopped with the object.
class ChildProcess {
  public:
    ChildProcess(std::vector<std::string> argv, const std::vector<std::string>& extraEnv,
                 const std::string& output) {
        std::vector<std::string> env = extraEnv;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        std::vector<char*> args, envp;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    bool started() const { return pid_ > 0; }
    // The exit status once it ended within `wait`, else -1 (it is then stopped).
    int Wait(std::chrono::seconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            constexpr auto kPoll = std::chrono::milliseconds(50);
            std::this_thread::sleep_for(kPoll);
        }
        return -1;
    }

  private:
    pid_t pid_ = -1;
};

// An X server of its own with one screen of the given size; its display name is empty when it did not start.
class OwnScreen {
  public:
    OwnScreen(int width, int height, const std::string& log) {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size,
                                     "-nolisten", "tcp"},
            std::vector<std::string>{}, log);
        close(fds[1]);
        // The server writes its display number once it accepts clients.
        constexpr int kStartMilliseconds = 20000;
        pollfd ready{fds[0], POLLIN, 0};
        char number[16] = {};
        if (server_->started() && poll(&ready, 1, kStartMilliseconds) == 1 &&
            read(fds[0], number, sizeof number - 1) > 0)
            display = ":" + std::string(number, strcspn(number, "\n"));
        close(fds[0]);
    }
    std::string display;

  private:
    std::unique_ptr<ChildProcess> server_;
};

// Runs the test program's own case `testCase` on a screen of its own of `size` pixels, `variable` set to
// "<width>x<height>" for it; what went wrong, empty when the case ran and passed. The server's and the
// case's output go to files under `scratch`.
inline std::string RunCaseOnOwnScreen(const std::string& testCase, int width, int height,
                                      const char* variable, const std::string& scratch,
                                      std::chrono::seconds wait) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return "the test program was not found";
    std::filesystem::create_directories(scratch);
    const std::string name = std::to_string(width) + "x" + std::to_string(height);
    OwnScreen screen(width, height, scratch + "/xvfb-" + name + ".log");
    if (screen.display.empty()) return "Xvfb did not start for " + name;
    const std::string output = scratch + "/case-" + name + ".log";
    ChildProcess run({self, "--gtest_filter=" + testCase},
                     {"DISPLAY=" + screen.display, std::string(variable) + "=" + name}, output);
    if (!run.started()) return "the case did not start on " + name;
    const int status = run.Wait(wait);
    std::ostringstream text;
    text << std::ifstream(output).rdbuf();
    if (status == 0 && text.str().find("[  PASSED  ] 1 test") != std::string::npos) return {};
    return name + " (exit " + std::to_string(status) + "):\n" + text.str();
}
