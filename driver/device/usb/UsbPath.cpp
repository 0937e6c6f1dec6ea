// UsbPath.cpp - makes and parses the device paths of USB devices.
#include "driver/device/usb/UsbPath.h"

#include <cstdio>

namespace {

std::string AsciiPath(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c > 0x7E || c < 0x20) return {};
        out.push_back(static_cast<char>(c));
    }
    return out;
}

bool ReadHex4(const std::string& text, size_t at, uint16_t& out) {
    if (at + 4 > text.size()) return false;
    uint32_t v = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        uint32_t d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return false;
        }
        v = v * 16 + d;
    }
    out = static_cast<uint16_t>(v);
    return true;
}

}  // namespace

std::u16string MakeUsbDevicePath(const usb::UsbDeviceInfo& device) {
    char head[40];
    std::snprintf(head, sizeof head, "\\\\?\\usb#vid_%04hx&pid_%04hx#", device.vendorId, device.productId);
    std::string text = head + device.backend + ":" + device.busPath;
    return std::u16string(text.begin(), text.end());
}

bool ParseUsbDevicePath(const std::u16string& path, UsbPathParts& out) {
    const std::string text = AsciiPath(path);
    const bool lower = text.starts_with("\\\\?\\usb#vid_");
    const bool upper = text.starts_with("\\\\?\\USB#VID_");
    if (!lower && !upper) return false;
    constexpr size_t kVidAt = 12;
    constexpr size_t kPidAt = kVidAt + 4 + 5;  // "&pid_"
    if (text.compare(kVidAt + 4, 5, upper ? "&PID_" : "&pid_") != 0) return false;
    if (!ReadHex4(text, kVidAt, out.vid) || !ReadHex4(text, kPidAt, out.pid)) return false;
    if (out.vid == 0 || out.pid == 0) return false;
    out.backend.clear();
    out.busPath.clear();
    const size_t hash = kPidAt + 4;
    if (hash < text.size() && text[hash] == '#') {
        const std::string instance = text.substr(hash + 1);
        const size_t colon = instance.find(':');
        if (colon != std::string::npos) {
            out.backend = instance.substr(0, colon);
            out.busPath = instance.substr(colon + 1);
        }
    }
    return true;
}
