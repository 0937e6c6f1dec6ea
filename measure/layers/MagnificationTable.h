// The microscope's table of named magnifications, each with its calibration, and the per-user
// ".magn" file that keeps it between runs.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

struct MagnificationRecord {
    char16_t name[32] = {};  // empty: entry not in use
    double resolution = 0;   // pixels per metre
    char16_t unit[16] = {};  // abbreviation of the unit the calibration was entered in
};

constexpr int kMagnificationCount = 1024;
using MagnificationEntries = std::array<MagnificationRecord, kMagnificationCount>;

// The process-wide table and the index of its current entry (-1 none).
MagnificationEntries& MagnificationTable();
int& CurrentMagnificationIndex();

// The number of leading entries with a name.
int CountMagnifications(const MagnificationEntries& table);
// No entry is current: the index lies outside the table or names an empty entry.
bool IsMagnificationUnset();

// Reads the file in its current layout or one of the three older ones; the digest must match.
// Any failure empties the table and sets the index to -1. True when the file was taken.
bool ReadMagnFile(MagnificationEntries& table, int& index, const std::string& path);
// Writes the 1024 records, the index and the digest; a file that cannot be written stays as it was.
void WriteMagnFile(const MagnificationEntries& table, int index, const std::string& path);

// The current position of a motorised nosepiece, which takes the place of the table's current entry
// in every lookup below while the nosepiece is active.
struct ActiveNosePosition {
    std::u16string name;
    double resolution = 0;  // pixels per metre
    std::u16string unit;
};
// Set by the program, which keeps the nosepiece with the camera: the current position while the
// nosepiece is active (configured, with a port, a vendor and positions, and a position chosen).
std::function<std::optional<ActiveNosePosition>()>& ActiveNosePositionHook();

// The name of the nosepiece's current position or of the current entry; nullopt when there is none.
std::optional<std::u16string> GetCurrentMagnificationName();
// The resolution of the nosepiece's current position (false when not above 0) or of the current
// entry (false when there is none); 0 with false.
bool GetCurrentMagnificationResolution(double& resolution);
