// Loading a firmware package file: digest check, descrambling and the descriptor language.
#include "driver/device/FirmwarePackage.h"

#include <openssl/evp.h>
#include <strings.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/registry/Utf16Text.h"

namespace {

constexpr size_t kPackageDigestBytes = 16;
constexpr size_t kPackageMinimumBytes = kPackageDigestBytes + FirmwarePackage::kDescriptorArea;
// The digest, the descriptor area and the three images at their largest.
constexpr uint64_t kPackageMaximumBytes = kPackageMinimumBytes + 3 * uint64_t{FirmwarePackage::kImageMaximum};
constexpr char kPackageKeyTable[] = "Zv7QmR2kLp9XwT4nBc6JhY1sDf8GtE3uKa5WqN0oIe2VrM7xCz4PbS9lHj6UgO1y";
static_assert(sizeof kPackageKeyTable == 65);

bool PackageDigest(const uint8_t* bytes, size_t length, uint8_t out[kPackageDigestBytes]) {
    unsigned int size = 0;
    return EVP_Digest(bytes, length, out, &size, EVP_md5(), nullptr) == 1 && size == kPackageDigestBytes;
}

std::vector<std::string> SplitPackageText(const std::string& text, const char* separators) {
    std::vector<std::string> parts;
    size_t start = text.find_first_not_of(separators);
    while (start != std::string::npos) {
        const size_t end = text.find_first_of(separators, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(separators, end);
    }
    return parts;
}

// A decimal number filling the whole field.
bool WholeDecimal(const std::string& field, uint32_t& out) {
    if (field.empty() || field.size() > 10) return false;
    uint64_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > UINT32_MAX) return false;
    out = static_cast<uint32_t>(value);
    return true;
}

bool ImagePlace(const std::vector<std::string>& fields, size_t first, size_t length, uint32_t& offset,
                uint32_t& size) {
    uint32_t o = 0, s = 0;
    if (!WholeDecimal(fields[first], o) || !WholeDecimal(fields[first + 1], s)) return false;
    if (uint64_t{FirmwarePackage::kDescriptorArea} + o + s > length) return false;
    offset = o;
    size = s;
    return true;
}

bool PackageFlag(const std::string& field) {
    return field == "1";
}

}  // namespace

void ScrambleFirmwarePayload(uint8_t* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const size_t k = i % 64;
        const auto mix = static_cast<uint32_t>(i * 0x9E3779B1u);
        const auto key = static_cast<uint8_t>(kPackageKeyTable[k] ^ kPackageKeyTable[64 - k] ^ (mix >> 24) ^
                                              (i >> 8) ^ 0xA5);
        bytes[i] ^= key;
    }
}

bool ParseFirmwarePackage(FirmwarePackage& p, const uint8_t* text, size_t length) {
    const auto* end = static_cast<const uint8_t*>(std::memchr(text, 0, length));
    const std::string descriptor(reinterpret_cast<const char*>(text),
                                 end ? static_cast<size_t>(end - text) : length);
    const std::vector<std::string> lines = SplitPackageText(descriptor, "\n");
    if (lines.size() < 2) return false;
    int imageLines = 0;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = SplitPackageText(line, ": \t");
        if (f.empty()) continue;
        const char* key = f[0].c_str();
        const auto is = [key](const char* name) { return strcasecmp(key, name) == 0; };
        if (is("MPFSPI") || is("SPI") || is("GIGE") || is("IIC")) {
            if (f.size() < 2) break;
            uint8_t& flag = is("MPFSPI") ? p.mpfSpi : is("SPI") ? p.spi : is("GIGE") ? p.gige : p.iic;
            flag = PackageFlag(f[1]) ? 1 : 0;
        } else if (is("HARDWARE")) {
            if (f.size() < 3) break;
            std::sscanf(f[1].c_str(), "%u.%u", &p.hwMin[0], &p.hwMin[1]);
            std::sscanf(f[2].c_str(), "%u.%u", &p.hwMax[0], &p.hwMax[1]);
        } else if (is("MODEL")) {
            if (f.size() < 2) break;
            p.models.insert(p.models.end(), f.begin() + 1, f.end());
            ++imageLines;
        } else if (is("FIRMWARE")) {
            uint32_t v[4] = {};
            if (f.size() != 4) break;
            const bool four = std::sscanf(f[1].c_str(), "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]) == 4;
            if (!four && std::sscanf(f[1].c_str(), "%u.%u.%u", &v[0], &v[1], &v[2]) != 3) break;
            if (!four) v[3] = 0;
            if (!ImagePlace(f, 2, length, p.firmwareOffset, p.firmwareSize)) break;
            std::memcpy(p.firmwareVersion, v, sizeof v);
            ++imageLines;
        } else if (is("FPGA")) {
            uint32_t v[2] = {};
            if (f.size() != 4 || std::sscanf(f[1].c_str(), "%u.%u", &v[0], &v[1]) != 2) break;
            if (!ImagePlace(f, 2, length, p.fpgaOffset, p.fpgaSize)) break;
            std::memcpy(p.fpgaVersion, v, sizeof v);
            ++imageLines;
        } else if (is("SENSOR")) {
            if (f.size() != 3 || !ImagePlace(f, 1, length, p.sensorOffset, p.sensorSize)) break;
            ++imageLines;
        }
    }
    return imageLines >= 2;
}

namespace {

// The whole file into `out`: only a regular file no larger than a package can be, so that a folder, a
// pipe or a device never blocks the update or fills the memory. The file is opened without waiting for
// a writer (a FIFO), and its type and size are those of the opened file itself.
bool ReadPackageFile(const std::u16string& path, std::vector<uint8_t>& out) {
    const int fd = ::open(registry::Utf16ToUtf8(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
              static_cast<uint64_t>(st.st_size) <= kPackageMaximumBytes;
    if (ok) {
        out.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ok = done == out.size();
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

}  // namespace

bool LoadFirmwarePackage(const std::u16string& path, FirmwarePackage& p) {
    p = FirmwarePackage{};
    std::vector<uint8_t> file;
    if (!ReadPackageFile(path, file) || file.size() <= kPackageMinimumBytes) return false;
    uint8_t digest[kPackageDigestBytes] = {};
    if (!PackageDigest(file.data() + kPackageDigestBytes, file.size() - kPackageDigestBytes, digest) ||
        std::memcmp(digest, file.data(), kPackageDigestBytes) != 0)
        return false;
    p.payload.assign(file.begin() + kPackageDigestBytes, file.end());
    ScrambleFirmwarePayload(p.payload.data(), p.payload.size());
    return ParseFirmwarePackage(p, p.payload.data(), p.payload.size());
}

std::vector<uint8_t> BuildFirmwarePackage(const std::string& descriptor, const std::vector<uint8_t>& images) {
    std::vector<uint8_t> payload(FirmwarePackage::kDescriptorArea, 0);
    std::memcpy(payload.data(), descriptor.data(), std::min(descriptor.size(), payload.size() - 1));
    payload.insert(payload.end(), images.begin(), images.end());
    ScrambleFirmwarePayload(payload.data(), payload.size());
    std::vector<uint8_t> file(kPackageDigestBytes);
    PackageDigest(payload.data(), payload.size(), file.data());
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}
