// HostileServer.h - the misbehaving HTTP(S) server of the download tests (hostile_http_server.py) started on
// 127.0.0.1 for the length of a test, and a listener that takes connections and never answers them.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/TestPaths.h"

extern char** environ;

// The server stops by itself after this, should a test end without stopping it.
constexpr int kHostileServerLifetimeSeconds = 120;

class HostileServer {
  public:
    // Serves the files of `folder`; with a certificate and its key, over TLS.
    explicit HostileServer(const std::string& folder, const std::string& cert = {},
                           const std::string& key = {})
        : tls_(!cert.empty()) {
        ::setenv("no_proxy", "127.0.0.1", 1);
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> arguments = {
            "/usr/bin/python3", (test_paths::SourceRoot() / "tests/support/hostile_http_server.py").string(),
            folder, std::to_string(kHostileServerLifetimeSeconds)};
        if (tls_) arguments.insert(arguments.end(), {cert, key});
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        FILE* reader = ::fdopen(out[0], "r");
        if (reader && std::fscanf(reader, "%d", &port_) != 1) port_ = 0;
        if (reader) std::fclose(reader);
    }
    ~HostileServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    // The address of `path` ("/name" or "/mode-name?length=N", see the script).
    std::string Url(const std::string& path) const {
        return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    bool tls_;
    pid_t pid_ = 0;
    int port_ = 0;
};

// A socket on 127.0.0.1 that listens and never accepts: the system completes each connection, and then
// nothing comes, not even a TLS handshake.
class SilentListener {
  public:
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::listen(fd_, 16) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() {
        if (fd_ >= 0) ::close(fd_);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};
