// DyeList.cpp - reading and writing the dye list's text, with its names in CP1252.
#include "imaging/multi/composite/DyeList.h"

#include <iconv.h>

#include <cctype>
#include <cstdio>
#include <sstream>

#include "platform/registry/ReadKeptFile.h"
#include "platform/registry/ReplaceFile.h"

namespace {

// Both ends are valid wavelengths. Since -1 lies outside the range, the terminator line fails this
// test as well.
constexpr int kShortestWavelength = 300;
constexpr int kLongestWavelength = 800;
constexpr int kRecordNumbers = 5;
constexpr int kNoValue = -1;
constexpr uint32_t kByteMask = 0xFF;
// Thousands of dyes of a line each; a longer file is not a dye list.
constexpr size_t kDyeFileMaxBytes = 1024 * 1024;

// When iconv has no such conversion, the text comes back unconverted.
std::string Convert(const std::string& text, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return text;
    // Four bytes for each input byte are more than either direction between CP1252 and UTF-8
    // needs, so the output does not run full.
    std::string in = text, out(text.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    // Characters the other side lacks are left out rather than ending the name.
    while (inLeft > 0 && iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1)) {
        // iconv stops with the pointer at the input it could not convert, so stepping one byte on
        // makes progress certain. The remaining bytes of a multi-byte character are then invalid
        // by themselves and are dropped the same way, one round each.
        ++inPtr;
        --inLeft;
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

bool IsWavelength(long v) {
    return v >= kShortestWavelength && v <= kLongestWavelength;
}

}  // namespace

DyeList ParseDyeList(const std::string& text) {
    DyeList list;
    const size_t headerEnd = text.find('\n');
    // A text without a line end is all header and gives no dyes.
    list.header = text.substr(0, headerEnd == std::string::npos ? text.size() : headerEnd);
    if (!list.header.empty() && list.header.back() == '\r') list.header.pop_back();
    size_t at = headerEnd == std::string::npos ? text.size() : headerEnd + 1;
    for (;;) {
        long numbers[kRecordNumbers];
        int read = 0;
        // Each number is preceded by any white space, line ends included, as a formatted scan reads it.
        for (; read < kRecordNumbers; ++read) {
            while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
                ++at;
            size_t used = 0;
            try {
                // The window of 12 characters saves copying the rest of the file for each number.
                // At the end of the text it is empty, stol throws, and the list ends there.
                numbers[read] = std::stol(text.substr(at, 12), &used);
            } catch (const std::exception&) {
                break;
            }
            at += used;
        }
        // Ends the whole list rather than skipping the record; this is also how the terminator
        // line is met. The file has emission first, then excitation.
        if (read < kRecordNumbers || !IsWavelength(numbers[0]) || !IsWavelength(numbers[1])) break;
        if (numbers[2] == kNoValue || numbers[3] == kNoValue || numbers[4] == kNoValue) break;
        // White space before the name is skipped; the name is the rest of its line.
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        const size_t end = text.find('\n', at);
        std::string name = text.substr(at, (end == std::string::npos ? text.size() : end) - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (!name.empty() && name.back() == '\r') name.pop_back();
        // Cut before the conversion, while one byte is one character; in UTF-8 the cut could split
        // a character.
        if (name.size() > kLongestDyeName) name.resize(kLongestDyeName);
        name = Convert(name, "UTF-8", "CP1252");
        if (name.empty()) break;
        // Packs red lowest: 255, 128, 0 gives 0x0080FF. Just the low byte of each number counts,
        // so 300 becomes 44.
        const uint32_t colour = (uint32_t(numbers[2]) & kByteMask) | (uint32_t(numbers[3]) & kByteMask) << 8 |
                                (uint32_t(numbers[4]) & kByteMask) << 16;
        // The first two numbers change places here, as DyeEntry holds excitation before emission.
        list.dyes.push_back({int32_t(numbers[1]), int32_t(numbers[0]), colour, name});
    }
    return list;
}

std::string FormatDyeList(const DyeList& list) {
    std::ostringstream out;
    out << list.header << "\n";
    for (const DyeEntry& d : list.dyes)
        out << d.emission << '\t' << d.excitation << '\t' << (d.colour & kByteMask) << '\t'
            << ((d.colour >> 8) & kByteMask) << '\t' << ((d.colour >> 16) & kByteMask) << '\t'
            << Convert(d.name, "CP1252", "UTF-8") << "\n";
    // ParseDyeList stops at this line because -1 is no wavelength; it has no line end of its own.
    out << "-1\t-1\t-1\t-1\t-1";
    return out.str();
}

std::optional<DyeList> ReadDyeList(const std::vector<std::string>& paths) {
    // The first file that can be read decides, even if it holds no dyes; the later paths are not
    // merged in.
    for (const std::string& path : paths)
        if (const auto text = ReadKeptFile(path, kDyeFileMaxBytes)) return ParseDyeList(*text);
    return std::nullopt;
}

bool WriteDyeList(const std::string& path, const DyeList& list) {
    return ReplaceFileBytes(path, FormatDyeList(list));
}

std::map<uint32_t, std::string> DyeColourNames(const DyeList& list) {
    std::map<uint32_t, std::string> names;
    for (const DyeEntry& d : list.dyes)
        names.emplace(d.colour, d.name);
    return names;
}

std::string DefaultDyeListPath(const std::string& programFolder, const std::string& programBaseName) {
    return programFolder + "/" + programBaseName + ".dye";
}
