// CaptureSubfolder.h - sub-folders, name checks and format identifiers of captured files.
#pragma once

#include <ctime>
#include <string>

// False when the text holds one of < > : " / \ | ? *.
bool IsValidFileNamePart(const std::string& text);

// Microscope styles: 0 nothing, 1 "YYYYMMDD", 2 "YYYY/MM/DD" (nested), of the local date `date`.
std::string AppendDateSubfolder(const std::string& folder, int style, const std::tm& date);

// Astronomy styles 0..7: 0 nothing, 1 the target, 2 "YYYYMMDD", 3 "YYYY/MM/DD", 4 target then
// "YYYYMMDD", 5 target then "YYYY/MM/DD", 6 "YYYYMMDD" then target, 7 "YYYY/MM/DD" then target.
// "NA" (no target), and a target that is not one valid folder name, add no target folder.
std::string AppendAstronomySubfolder(const std::string& folder, int style, const std::string& target,
                                     const std::tm& date);

// The local date now.
std::tm CaptureLocalDate();

// The format identifier of a file-type text ("tif", ".fits", "png (PNG)"): 65 FITS in astronomy mode,
// 66 RAW in microscope mode, else the image-file format of the extension, 0 when unknown.
int CaptureFormatIdOf(const std::string& typeText, bool astronomy);
