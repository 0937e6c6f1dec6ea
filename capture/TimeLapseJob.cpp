// TimeLapseJob - the stored time-lapse choices and the AVI file name rule.
#include "capture/TimeLapseJob.h"

#include <algorithm>
#include <cctype>

#include "files/SettingsStore.h"

void ReadTimeLapseChoices(const SettingsStore& settings, TimeLapseJob& job) {
    job.avi = settings.GetInt("Auto", "Avi", 0) != 0;
    job.captureAll = settings.GetInt("Auto", "CaptureAll", 0) != 0;
    job.limitCount = settings.GetInt("Auto", "Limit", 1) != 0;
    // A stored value out of range moves to the nearest limit: a "Slot" of 0 becomes 1 second,
    // 100000 becomes 86400.
    job.intervalSeconds = std::clamp(settings.GetInt("Auto", "Slot", 6), 1, 86400);
    job.totalImages = std::clamp(settings.GetInt("Auto", "Times", 100), 1, 99999);
    // The counter and the path are not read from the settings; they are reset so that a job used
    // again carries nothing over.
    job.counterStart = 1;
    job.counterEnabled = false;
    job.path.clear();
    job.mjpg = settings.GetInt("Auto", "Mjpg", 0) != 0;
    job.quality = std::clamp(settings.GetInt("Auto", "Quality", 100), 25, 100);
    job.frameRate = std::clamp(settings.GetInt("Auto", "FrameRate", 5), 1, 30);
}

// The values are stored as the job holds them; ReadTimeLapseChoices applies the ranges when they
// are read back.
void WriteTimeLapseStep1(SettingsStore& settings, const TimeLapseJob& job) {
    settings.WriteInt("Auto", "Avi", job.avi ? 1 : 0);
    settings.WriteInt("Auto", "CaptureAll", job.captureAll ? 1 : 0);
    settings.WriteInt("Auto", "Limit", job.limitCount ? 1 : 0);
    settings.WriteInt("Auto", "Slot", job.intervalSeconds);
    settings.WriteInt("Auto", "Times", job.totalImages);
}

std::string AviTimeLapseFileName(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The size test keeps the subtraction from wrapping on short names. "Sky.AVI" comes back
    // unchanged, "sky." gives "sky.avi".
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".avi") == 0) return name;
    return name + (!name.empty() && name.back() == '.' ? "avi" : ".avi");
}
