// AstroFileSupport.h - helpers shared by the FITS, SER, RAW and container tests.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "driver/include/zenvoycam.h"
#include "files/FileDemosaic.h"
#include "platform/picfile/DibLayout.h"

// Shared by the FITS, SER, RAW and container tests: a scratch folder, the driver's demosaic,
// raw frames with known samples and the python tools that check files independently.

class AstroScratch {
  public:
    AstroScratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vireon-astro-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        dir_ = ::mkdtemp(name.data());
        SetFileDemosaicRoutine(reinterpret_cast<FileDemosaicRoutine>(&Zenvoycam_deBayerV2));
    }
    ~AstroScratch() { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    const std::filesystem::path& Dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

inline std::vector<uint8_t> ReadAstroBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteAstroBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A raw frame whose sample at picture (x, y), y counted from the top, is f(x, y).
template <typename F>
DibBuffer MakeAstroRawFrame(int width, int height, int bits, const char* code, F f) {
    DibBuffer frame = AllocateDib(width, height, uint16_t(bits), MakeFourCC(code));
    uint8_t* pixels = DibPixels(frame.get());
    for (int y = 0; y < height; ++y) {
        size_t stored = size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            uint32_t v = f(x, y);
            if (bits > 8) {
                uint16_t s = uint16_t(v);
                std::memcpy(pixels + (stored * size_t(width) + size_t(x)) * 2, &s, 2);
            } else {
                pixels[stored * size_t(width) + size_t(x)] = uint8_t(v);
            }
        }
    }
    return frame;
}

// Sample c (0 blue, 1 green, 2 red) of picture pixel (x, y), y counted from the top.
inline uint32_t AstroPixel(const uint8_t* dib, int x, int y, int c) {
    const BitmapInfoHeader& h = *DibHeader(dib);
    bool deep = IsDeepRgbBitCount(h.biBitCount);
    const uint8_t* row = DibPixels(dib) + DibStride(h) * (DibHeight(h) - 1 - uint32_t(y));
    if (!deep) return row[3 * x + c];
    uint16_t v;
    std::memcpy(&v, row + 6 * x + 2 * c, 2);
    return v;
}

// Runs a python script with the system interpreter (where the Debian packages are) and gives its
// standard output; `ok` is false when it did not exit with 0.
inline std::string RunAstroPython(const std::string& script, const std::vector<std::string>& args, bool& ok) {
    std::string scriptPath = (std::filesystem::temp_directory_path() / "vireon-astro-check.py").string();
    scriptPath += std::to_string(::getpid());
    {
        std::ofstream out(scriptPath);
        out << script;
    }
    std::string command = "/usr/bin/python3 '" + scriptPath + "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    command += " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    ok = pipe && ::pclose(pipe) == 0;
    std::filesystem::remove(scriptPath);
    return output;
}

// Prefixes of the file (their length passed) and seeded random byte flips (SIZE_MAX passed), each
// handed to `read`, which checks that a short file gives nothing; nothing may crash.
template <typename Read>
void ForEachDamagedCopy(const std::string& source, const std::string& target, Read read, int flips = 80) {
    std::vector<uint8_t> bytes = ReadAstroBytes(source);
    size_t step = bytes.size() > 240 ? bytes.size() / 120 : 1;
    for (size_t n = 0; n < bytes.size(); n += step) {
        WriteAstroBytes(target, std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)));
        read(target, n);
    }
    std::mt19937 random(7);
    for (int i = 0; i < flips; ++i) {
        std::vector<uint8_t> copy = bytes;
        for (int k = 0; k < 4; ++k)
            copy[random() % copy.size()] ^= uint8_t(1 + random() % 255);
        WriteAstroBytes(target, copy);
        read(target, SIZE_MAX);
    }
}
