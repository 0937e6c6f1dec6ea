// SegmentExport.h - export of an object's segment values to the clipboard or a CSV file.
#pragma once

#include <string>

class Mobj;
class wxWindow;

// Hands an object's segment lengths or angles to the user: the clipboard (mode 0) or a CSV file
// (mode 1). Lengths are in the current length unit, angles in the angle unit of the settings.

// The values joined by "," in the number format; a value that cannot be computed is left out.
std::string FormatSegmentValues(const Mobj& object, bool lengths);
// Writes `text` to `path` through a temporary file renamed into place; false when that failed.
bool WriteSegmentCsv(const std::string& path, const std::string& text);
// Runs the export; a file that cannot be written is reported in a message box over `parent`.
void ExportSegmentValues(const Mobj& object, bool lengths, int mode, wxWindow* parent);
