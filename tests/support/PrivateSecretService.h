// PrivateSecretService.h - a session bus of the test's own with a keyring daemon on it, so that the
// desktop's secret store is there for a test and nothing of the user's is touched.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class PrivateSecretService {
  public:
    // While one lives, the test program's session bus is the private one: the secret store is there.
    // Afterwards the program has no session bus again, as under the test runner.
    class Session {
      public:
        Session() {
            Remember("DBUS_SESSION_BUS_ADDRESS", bus_);
            Remember("XDG_RUNTIME_DIR", runtime_);
            running_ = Shared().running_;
            if (!running_) return;
            ::setenv("DBUS_SESSION_BUS_ADDRESS", Shared().address_.c_str(), 1);
            ::unsetenv("XDG_RUNTIME_DIR");
        }
        ~Session() {
            Restore("DBUS_SESSION_BUS_ADDRESS", bus_);
            Restore("XDG_RUNTIME_DIR", runtime_);
        }
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

        bool Running() const { return running_; }

      private:
        std::optional<std::string> bus_, runtime_;
        bool running_ = false;
    };

    ~PrivateSecretService() {
        // The keyring daemon leaves with its bus.
        if (busPid_ > 0) ::kill(busPid_, SIGTERM);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    PrivateSecretService(const PrivateSecretService&) = delete;
    PrivateSecretService& operator=(const PrivateSecretService&) = delete;

  private:
    static constexpr int kReadyAttempts = 100;
    static constexpr int kReadyPauseMicroseconds = 100000;

    // Starts the bus and unlocks a new keyring on it in a folder of its own (short, for the sockets).
    PrivateSecretService() {
        folder_ = std::filesystem::temp_directory_path() / ("secrets-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "data");
        const std::string config = (folder_ / "bus.conf").string();
        std::FILE* out = std::fopen(config.c_str(), "w");
        if (!out) return;
        std::fprintf(out,
                     "<busconfig><type>session</type><listen>unix:dir=%s</listen><auth>EXTERNAL</auth>"
                     "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>",
                     folder_.c_str());
        std::fclose(out);
        std::FILE* bus = ::popen(
            ("dbus-daemon --fork --print-address=1 --print-pid=1 --config-file=" + config + " 2>/dev/null")
                .c_str(),
            "r");
        if (!bus) return;
        char address[512] = {}, pid[32] = {};
        const bool read = std::fgets(address, sizeof address, bus) && std::fgets(pid, sizeof pid, bus);
        ::pclose(bus);
        if (!read) return;
        address_ = address;
        while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r'))
            address_.pop_back();
        busPid_ = std::atoi(pid);
        // The password unlocks the new login keyring, which becomes the default collection.
        const std::string keyring = "printf 'test' | env DBUS_SESSION_BUS_ADDRESS='" + address_ +
                                    "' XDG_DATA_HOME=" + (folder_ / "data").string() +
                                    " XDG_RUNTIME_DIR=" + folder_.string() +
                                    " gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1";
        if (busPid_ <= 0 || std::system(keyring.c_str()) != 0) return;
        // The daemon may still be coming up on a loaded machine: ready once it owns the store's name.
        const std::string owned = "env DBUS_SESSION_BUS_ADDRESS='" + address_ +
                                  "' dbus-send --session --print-reply --dest=org.freedesktop.DBus "
                                  "/org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "
                                  "string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'";
        for (int attempt = 0; attempt < kReadyAttempts && !running_; ++attempt) {
            running_ = std::system(owned.c_str()) == 0;
            if (!running_) ::usleep(kReadyPauseMicroseconds);
        }
    }

    // The one service of the test program: the bus library keeps its first session bus for the whole
    // process, so a second bus would go unheard. It stops when the program ends.
    static PrivateSecretService& Shared() {
        static PrivateSecretService service;
        return service;
    }
    static void Remember(const char* name, std::optional<std::string>& value) {
        if (const char* set = std::getenv(name)) value = set;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::filesystem::path folder_;
    std::string address_;
    int busPid_ = 0;
    bool running_ = false;
};
