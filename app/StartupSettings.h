// Settings the application object reads at start-up, each clamped to its range at the read.
#pragma once

#include <string>

#include "capture/CaptureSettings.h"
#include "count/CountGlobal.h"

class Profile;

struct GeneralSettings {
    std::string external;
    bool ctrlZoom = true;
    int imageInterp = -1;         // -1..4
    int videoInterp = -1;         // -1..4
    int cameraSidebarButton = 0;  // 0..2
    bool quickSaveRenameDialog = false;
    int endPoint = 0;  // 0..1
    bool dblclickFolders = true;
    bool autoMeasurePane = true;
    bool autoFoldersPane = true;
    bool startupCameraPane = true;
    int frontEnd = 4;  // 2..1024
    int backEnd = 3;   // 2..1024
    bool centigrade = true;
    bool rgbGain = false;
    bool greyCalibration = false;
};

struct TriggerSettings {
    bool triggerSeqNew = false;
    int seqMode = 0;  // 0..2; 1 only in the new trigger-sequence mode
    bool seqStart = true;
    bool seqEnable = false;
    bool recordRenameDialog = false;
};

struct MicroscopeRecordSettings {
    bool quickRecord = false;
    int decimals = 2;  // 0..6
    std::string measureFormat = "%.2f";
    int dateFormat = 0;  // 0..8
};

struct RulerSettings {
    int gridColour = 255;
    int gridStyle = 0;      // 0..3
    int gridPixel = 0;      // 0..3
    int pixelReadout = -1;  // -1..5
    int reticuleColour = 255;
    bool stitchScrollMode = true;
    int stitchBackground = 0;  // 0..2
    int stitchThreshold = 2;   // 0..4
    int stitchPrecision = 2;   // 0..4
};

struct FileNamingSettings {
    std::string title;
    std::string ext;
    std::string raw;
    int rawByteOrder = 0;  // 0..1
    int rawStretch = 1;    // 0..1
};

// Whether the user's territory is the one whose calibration lines default to the H style.
bool DefaultHStyleEndPoint();

GeneralSettings ReadGeneralSettings(const Profile& p, bool astronomy, int configQuickSave);
TriggerSettings ReadTriggerSettings(const Profile& p);
void ReadAstronomyCaptureSettings(const Profile& p, CaptureSettings& s);
MicroscopeRecordSettings ReadMicroscopeRecordSettings(const Profile& p);
CountGlobal ReadCountGlobal(const Profile& p);
RulerSettings ReadRulerSettings(const Profile& p);

// isSaveExtension answers whether the image writer can write an extension.
FileNamingSettings ReadFileNamingSettings(const Profile& p, bool astronomy,
                                          bool (*isSaveExtension)(const std::string&, bool astronomy));
void ReadAutoCaptureNaming(const Profile& p, bool astronomy, CaptureSettings& s);
