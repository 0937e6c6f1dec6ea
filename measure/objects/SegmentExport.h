// SegmentExport.h - export of an object's segment values to the clipboard, a CSV file or a workbook.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/office/OfficeApplications.h"

class Mobj;
class wxWindow;

// Hands an object's segment lengths or angles to the user: the clipboard (mode 0), a CSV file
// (mode 1) or a new workbook of "Excel.Application" shown to the user (mode 2). Lengths are in the current
// length unit, angles in the angle unit of the settings.

// Value i in the number format, empty where it cannot be computed.
std::vector<std::optional<std::string>> SegmentValueTexts(const Mobj& object, bool lengths);

// The values joined by "," in the number format; a value that cannot be computed is left out.
std::string FormatSegmentValues(const Mobj& object, bool lengths);
// Writes `text` to `path` through a temporary file renamed into place; false when that failed.
bool WriteSegmentCsv(const std::string& path, const std::string& text);
// Value i as the text of cell A(i + 1) of the first worksheet of a new workbook of "Excel.Application",
// then shown; gaps leave their row empty. A failure code when the application, its workbook or showing
// it failed; the application then quits.
HRESULT ExportSegmentsToExcel(const std::vector<std::optional<std::string>>& values, const OfficeHost& host);
// Runs the export; a file that cannot be written is reported in a message box over `parent`.
void ExportSegmentValues(const Mobj& object, bool lengths, int mode, wxWindow* parent);
