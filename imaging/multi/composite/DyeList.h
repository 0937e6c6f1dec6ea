// DyeList.h - the dye list file: dyes with their wavelengths, display colour and name.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct DyeEntry {
    int32_t excitation;  // nanometres, 300..800
    int32_t emission;
    uint32_t colour;   // red in the lowest byte, then green, then blue
    std::string name;  // UTF-8, 1..kLongestDyeName characters
};

// Names longer than this are cut when read; the editor takes no longer name.
constexpr size_t kLongestDyeName = 199;

struct DyeList {
    std::string header;  // the first line, kept as read
    std::vector<DyeEntry> dyes;
};

// The dyes of a dye file's text (the header line, then records of emission, excitation, red, green,
// blue and the name, tab-separated, up to the first record that is not a dye). Names are CP1252 in
// the file.
DyeList ParseDyeList(const std::string& text);
// The file's text: the header line, a record line per dye, then the terminator line.
std::string FormatDyeList(const DyeList& list);

// Reads the first of the paths that opens; nullopt when none does.
std::optional<DyeList> ReadDyeList(const std::vector<std::string>& paths);
bool WriteDyeList(const std::string& path, const DyeList& list);

// Colour to dye name, the first dye of a colour naming it.
std::map<uint32_t, std::string> DyeColourNames(const DyeList& list);

// The default dye list lies in the program's own folder (never above it).
std::string DefaultDyeListPath(const std::string& programFolder, const std::string& programBaseName);
