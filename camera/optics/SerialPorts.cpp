// SerialPorts.cpp - listing the serial ports from /dev and the kernel's tty classes.
#include "camera/optics/SerialPorts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

std::string& TestSerialPort() {
    static std::string path;
    return path;
}

bool HasDigitsAfter(const std::string& name, const std::string& prefix) {
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

}  // namespace

std::vector<std::string> EnumerateSerialPorts() {
    std::vector<std::string> ports;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
        const std::string name = entry.path().filename().string();
        if (HasDigitsAfter(name, "ttyUSB") || HasDigitsAfter(name, "ttyACM")) {
            ports.push_back(entry.path().string());
        } else if (HasDigitsAfter(name, "ttyS")) {
            // Only a ttyS<n> with a device behind it in the kernel's tty class is a port.
            std::error_code existsError;
            if (std::filesystem::exists("/sys/class/tty/" + name + "/device", existsError))
                ports.push_back(entry.path().string());
        }
    }
    std::sort(ports.begin(), ports.end());
    if (!TestSerialPort().empty()) ports.push_back(TestSerialPort());
    return ports;
}

bool IsEnumeratedSerialPort(const std::string& path) {
    const std::vector<std::string> ports = EnumerateSerialPorts();
    return std::find(ports.begin(), ports.end(), path) != ports.end();
}

void SetTestSerialPort(const std::string& path) {
    TestSerialPort() = path;
}
