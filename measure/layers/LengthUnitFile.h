// The per-user ".unit" file: the 24 length-unit slots, the angle unit and the current length unit,
// read at start-up and written at exit (microscope mode).
#pragma once

#include <string>

// Localises the built-in units, empties the user slots, then takes the user units, the angle unit
// and the current unit from the file. A damaged file clears every user slot and gives angle unit 1
// and current unit 0; a file that cannot be opened leaves both as they are. True when it was read.
bool ReadUnitFile(const std::string& path);
// The file's bytes for the units as they stand; written whole, so a failed write leaves the old file.
std::string UnitFileBytes();
void WriteUnitFile(const std::string& path);

// The same on the per-user path of the running program.
void LoadUnitFile();
void SaveUnitFile();
