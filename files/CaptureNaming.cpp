// CaptureNaming.cpp - capture folders, time and counter names, unique paths and the current calibration.
#include "files/CaptureNaming.h"

#include <sys/time.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "platform/picfile/PicFile.h"

namespace {

// Builds the full path of a new capture in a fixed order: folder, name, extension, and last a
// number that avoids files already there. MakeCaptureFilePath drives this and creates the folder
// before it looks for a free name. Two pieces of state outlive a call: the atomic NamingCounter,
// shared by counter names and untitled images, and the last locked path with its next number,
// which this mutex guards. The calibration lookup stands apart and works only on its arguments.
std::mutex g_lockedMutex;
// Path, before numbering, of the latest locked request; g_lastCounter is the next number to try
// for it.
std::string g_lastBase;
int g_lastCounter = 0;

// Uses the overload that does not throw; a path that cannot be examined counts as free, which also
// ends the numbering loops.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::string DateSubfolder(int style) {
    if (style != 1 && style != 2) return {};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, style == 1 ? "%Y%m%d" : "%Y/%m/%d", &local);
    return text;
}

std::string CaptureFolder(const NamingSettings& s, const std::string& given) {
    std::string folder = given.empty() ? s.folder : given;
    // The separator is added later, so trailing slashes go, but the root "/" itself stays.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // Date subfolders apply outside astronomy mode only; in it the callback decides, and an unset
    // callback leaves the folder as it is.
    if (s.extensions.astronomy) {
        if (s.appendAstronomySubfolder) folder = s.appendAstronomySubfolder(folder);
    } else {
        std::string sub = DateSubfolder(s.dateSubfolder);
        if (!sub.empty()) folder += "/" + sub;
    }
    return folder;
}

// Later rules override earlier ones: a raw request returns at once, layers may replace the capture
// extension, and `deep` has the last word. Capture type "jpg" with `deep` set ends as ".tif".
std::string ChooseExtension(const NamingSettings& s, const CaptureNameRequest& r) {
    bool astronomy = s.extensions.astronomy;
    if (r.useRawExt) return astronomy ? ".fit" : "." + s.rawExt;
    std::string ext = "." + s.extensions.capture;
    if (r.layerSize != 0) {
        // An allowed bmp is kept even with layers, without asking CanStoreLayers.
        bool bmpStays = s.extensions.capture == "bmp" && s.allowBmp;
        if (!bmpStays && !CanStoreLayers(ext, r.layerSize))
            ext = ChooseLayerSaveExtension(s.extensions, r.layerSize, false);
    }
    if (r.deep) {
        bool keep = ext == ".png" || (astronomy && (ext == ".fit" || ext == ".fits"));
        if (!keep) ext = ".tif";
    }
    return ext;
}

// Expects `ext` without its dot. An id of 0 leaves the options in `info` untouched.
void SetFormat(ImageFileInfo& info, const std::string& ext, bool astronomy) {
    int id = 0;
    if (astronomy && (ext == "fit" || ext == "fits"))
        id = ImageFileInfo::kFormatFits;
    else if (!astronomy && ext == "raw")
        id = ImageFileInfo::kFormatRaw;
    else
        id = PicFile_GetExtFmt("." + ext);
    info.SetFormatId(id);
    if (id != 0) info.SetOptions(iopt_get_default(id));
}

std::string UniquePath(const std::string& path, bool locked) {
    if (!locked) {
        std::string candidate = path;
        for (int n = 1; Exists(candidate); ++n)
            candidate = MakeNumberedFileName(path, n);
        return candidate;
    }
    std::lock_guard<std::mutex> lock(g_lockedMutex);
    std::string candidate = path;
    // A worker may ask for a name before the previous file is on disk, so existence alone cannot
    // show that a name is taken. With nothing written yet, three requests for a.tif give a.tif,
    // a(1).tif and a(2).tif.
    if (path == g_lastBase) {
        do {
            candidate = MakeNumberedFileName(path, g_lastCounter++);
        } while (Exists(candidate));
        return candidate;
    }
    // Only one path is remembered; a different one replaces it and numbering restarts at 1,
    // passing over files that exist.
    g_lastBase = path;
    g_lastCounter = 1;
    while (Exists(candidate))
        candidate = MakeNumberedFileName(path, g_lastCounter++);
    return candidate;
}

}  // namespace

LocalTime CurrentLocalTime() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm local{};
    time_t seconds = tv.tv_sec;
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,         local.tm_hour,
            local.tm_min,         local.tm_sec,     int(tv.tv_usec / 1000)};
}

std::atomic<uint32_t>& NamingCounter() {
    static std::atomic<uint32_t> counter{0};
    return counter;
}

uint32_t NextUntitledNumber() {
    return ++NamingCounter();
}

std::string FormatTimeFileName(int style, const LocalTime* time) {
    LocalTime t = time ? *time : CurrentLocalTime();
    unsigned y = unsigned(t.year), y2 = unsigned(t.year % 100), mo = unsigned(t.month), d = unsigned(t.day);
    unsigned h = unsigned(t.hour), mi = unsigned(t.minute), s = unsigned(t.second),
             ms = unsigned(t.millisecond);
    char name[64];
    // Styles 0 to 3 stop at seconds, so two captures within one second get the same name and
    // UniquePath must tell them apart. The others add milliseconds.
    switch (style) {
        case 0:
            std::snprintf(name, sizeof name, "%02u%02u%02u%02u%02u%02u", y2, mo, d, h, mi, s);
            break;
        case 1:
            std::snprintf(name, sizeof name, "%04u%02u%02u%02u%02u%02u", y, mo, d, h, mi, s);
            break;
        case 2:
            std::snprintf(name, sizeof name, "%02u-%02u-%02u-%02u-%02u-%02u", y2, mo, d, h, mi, s);
            break;
        case 3:
            std::snprintf(name, sizeof name, "%04u-%02u-%02u-%02u-%02u-%02u", y, mo, d, h, mi, s);
            break;
        case 4:
            std::snprintf(name, sizeof name, "%04u%02u%02u%02u%02u%02u%03u", y, mo, d, h, mi, s, ms);
            break;
        default:
            std::snprintf(name, sizeof name, "%04u-%02u-%02u-%02u-%02u-%02u-%03u", y, mo, d, h, mi, s, ms);
            break;
    }
    return name;
}

std::string MakeNumberedFileName(const std::string& base, int n) {
    size_t slash = base.find_last_of('/');
    size_t dot = base.find_last_of('.');
    // A dot before the last slash belongs to a folder: /data.v2/img with 3 becomes
    // /data.v2/img(3).
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return base + "(" + std::to_string(n) + ")";
    return base.substr(0, dot) + "(" + std::to_string(n) + ")." + base.substr(dot + 1);
}

void ResetBmpExtension(NamingSettings& settings) {
    if (!settings.allowBmp && settings.extensions.capture == "bmp") settings.extensions.capture = "tif";
}

std::string MakeCaptureFilePath(const NamingSettings& s, const CaptureNameRequest& r, ImageFileInfo* info) {
    std::string folder = CaptureFolder(s, r.folder);
    std::error_code ec;
    // Creation is tried only for a missing folder, because create_directories also returns false
    // when there was nothing to create.
    if (!std::filesystem::is_directory(folder, ec) && !std::filesystem::create_directories(folder, ec))
        return {};
    std::string name;
    if (!r.fixedName.empty()) {
        name = r.fixedName;
    } else if (s.nameStyle > 5) {
        // The shared counter advances only here, when the request brings no number; fixed and time
        // names leave it alone. 7 is written as 0007, and 12345 keeps its five digits.
        uint32_t n = r.counter == 0 ? ++NamingCounter() : r.counter;
        char text[16];
        std::snprintf(text, sizeof text, "%04u", n);
        name = text;
    } else {
        name = FormatTimeFileName(s.nameStyle, r.time);
    }
    std::string ext = ChooseExtension(s, r);
    std::string path = folder + "/" + s.prefix + name + ext;
    // Taken from the extension finally chosen, not the configured one, so the format id agrees
    // with the file name.
    if (info) SetFormat(*info, ext.substr(1), s.extensions.astronomy);
    return UniquePath(path, r.locked);
}

double GetCurrentCalibration(const CalibrationSources& src, std::pair<int, int> sizes) {
    double value = 0;
    // A nosepiece position within the list decides alone: if its value is not positive, the result
    // is 0 and the magnification row is not tried.
    if (src.noseConfigured && src.nosePosition >= 0 &&
        size_t(src.nosePosition) < src.nosePositionResolutions.size()) {
        value = src.nosePositionResolutions[size_t(src.nosePosition)];
        if (!(value > 0)) return 0;
    } else if (src.magnificationRow >= 0 && src.magnificationRow <= 1023 && !src.magnificationName.empty()) {
        value = src.magnificationResolution;
    }
    // 2000 pixels per metre with sizes (1000, 500) gives 1000. A zero size skips the scaling and
    // so the division by zero.
    if (sizes.first != 0 && sizes.second != 0) value = value * sizes.second / sizes.first;
    return value;
}
