// Automatic names of captured, quick-saved and batch-saved images, and the calibration that
// captures and new image windows receive.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "files/ImageFileInfo.h"
#include "files/SaveRules.h"

struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};
LocalTime CurrentLocalTime();

// The running number of counter-style names and untitled images: 0 when the program starts,
// incremented before each use, never stored.
std::atomic<uint32_t>& NamingCounter();
uint32_t NextUntitledNumber();

// Names by time style 0..5 (above 5 as 5); the current local time when `time` is null.
std::string FormatTimeFileName(int style, const LocalTime* time);
// name.tif and 3 give name(3).tif; a name without "." gets "(3)" appended.
std::string MakeNumberedFileName(const std::string& base, int n);

struct NamingSettings {
    std::string folder;         // automatic-capture folder of the mode
    std::string prefix;         // Auto\Title
    int nameStyle = 0;          // Auto\filenameFormat: 0..5 time styles, above 5 the counter
    int dateSubfolder = 0;      // microscope: 0 none, 1 "%Y%m%d", 2 "%Y/%m/%d"
    SaveExtensions extensions;  // capture extension, remembered Save As type, mode
    std::string rawExt = "dng";
    bool allowBmp = false;  // Auto\BMP
    // Astronomy: appends the subfolder of the astronomy subfolder style to a folder.
    std::function<std::string(const std::string&)> appendAstronomySubfolder;
};

// When "bmp" is not allowed as the capture extension it becomes "tif".
void ResetBmpExtension(NamingSettings& settings);

struct CaptureNameRequest {
    std::string folder;  // empty: the automatic-capture folder
    std::string fixedName;
    const LocalTime* time = nullptr;
    uint32_t layerSize = 0;
    bool useRawExt = false;
    bool deep = false;
    uint32_t counter = 0;  // 0: take the next value of the naming counter
    bool locked = false;   // capture workers: numbered names continue from the last one given out
};

// The full path of a new file; also sets the format id and picfile's default options in `info`.
// Empty when the folder cannot be created.
std::string MakeCaptureFilePath(const NamingSettings& settings, const CaptureNameRequest& request,
                                ImageFileInfo* info);

// Where a calibration comes from: the motorised nosepiece, else the selected row of the
// magnification table.
struct CalibrationSources {
    bool noseConfigured = false;
    int nosePosition = -1;
    std::vector<double> nosePositionResolutions;  // pixels per metre
    int magnificationRow = -1;
    std::string magnificationName;
    double magnificationResolution = 0;
};
// Pixels per metre, 0 when unknown; scaled by b / a when both sizes are non-zero.
double GetCurrentCalibration(const CalibrationSources& sources, std::pair<int, int> sizes);
