// CaptureSettings.h - the recording and automatic astronomy capture values, and file-name cleaning.
#pragma once

#include <string>

// Recording and automatic astronomy capture values kept by the application object.
struct CaptureSettings {
    int recordFormat = 4;     // 0..6, 6 numbered
    int recordContainer = 0;  // 0..2
    std::string recordTitle;
    int limitFrame = 1000;  // 1..1000000
    int limitTime = 60;     // 1..36000 s
    bool useLimitTime = false;
    bool useLimitFrame = false;
    int recordSubdir = 6;  // 0..7
    bool autoAstroAll = false;
    bool autoAstroUseCount = true;
    int autoAstroCount = 100;   // 1..99999
    int autoAstroInterval = 6;  // 1..86400 s
    int autoAstroSubdir = 6;    // 0..7
    int fileNameFormat = 4;     // 0..6
    int autoSubdir = 0;         // 0..2
};

// Removes the characters < > : " / \ | ? * in place.
void RemoveInvalidFileNameChars(std::string& text);
