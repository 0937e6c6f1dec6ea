// TimeLapseJob.h - what a time-lapse takes: images or one AVI, how often, how many, and where.
#pragma once

#include <cstdint>
#include <string>

class SettingsStore;

struct TimeLapseJob {
    bool avi = false;             // one AVI file instead of images
    bool mjpg = false;            // AVI compression MJPG, else none
    bool counterEnabled = false;  // counter-style names start at counterStart
    bool captureAll = false;      // every frame instead of one every intervalSeconds
    bool limitCount = false;      // stop after totalImages frames
    int32_t intervalSeconds = 0;  // 1..86400
    int32_t totalImages = 0;      // 1..99999
    uint32_t counterStart = 1;
    int32_t quality = 0;    // MJPG quality 25..100
    int32_t frameRate = 0;  // AVI frames per second 1..30
    std::string path;       // image folder, or the AVI file
};

constexpr int32_t kTimeLapseNoLimit = 2147483647;

// The wizard's stored choices of section "Auto": kind, mode, limit, interval and count (first page),
// and compression, quality and frame rate (video page), each brought into its range.
void ReadTimeLapseChoices(const SettingsStore& settings, TimeLapseJob& job);
// Stores the first page's choices.
void WriteTimeLapseStep1(SettingsStore& settings, const TimeLapseJob& job);

// The AVI file name as typed with ".avi" added unless it already ends so (in any case); a name
// ending with a dot gets "avi".
std::string AviTimeLapseFileName(const std::string& name);
