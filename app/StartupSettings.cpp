// StartupSettings.cpp - reading the start-up settings from the profile, each clamped to its range.
#include "app/StartupSettings.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Profile.h"
#include "files/SaveRules.h"

bool DefaultHStyleEndPoint() {
    for (const char* var : {"LC_ALL", "LC_MEASUREMENT", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        return std::string(value).find("_CN") != std::string::npos;
    }
    return false;
}

GeneralSettings ReadGeneralSettings(const Profile& p, bool astronomy, int configQuickSave) {
    GeneralSettings s;
    s.external = p.GetString("Settings", "External");
    s.ctrlZoom = p.GetBool("Settings", "CtrlZoom", true);
    s.imageInterp = p.GetClamped("Settings", "imageInterp", -1, -1, 4);
    s.videoInterp = p.GetClamped("Settings", "videoInterp", -1, -1, 4);
    s.cameraSidebarButton = p.GetClamped("CameraSidebar", "button", configQuickSave, 0, 2);
    s.quickSaveRenameDialog = p.GetBool("QuickSave", "ShowRenameDlg", false);
    s.endPoint = p.GetClamped("Settings", "EndPoint", DefaultHStyleEndPoint() ? 1 : 0, 0, 1);
    s.dblclickFolders = p.GetBool("Settings", "DblclickFolders", true);
    s.autoMeasurePane = p.GetBool("Settings", "AutoMeasurePane", true);
    s.autoFoldersPane = p.GetBool("Settings", "AutoFoldersPane", true);
    s.startupCameraPane = p.GetBool("Settings", "StartupCameraPane", true);
    s.frontEnd = p.GetClamped("Settings", "FrontEnd", 4, 2, 1024);
    s.backEnd = p.GetClamped("Settings", "BackEnd", 3, 2, 1024);
    s.centigrade = p.GetBool("Settings", "Centigrade", true);
    s.rgbGain = astronomy || p.GetBool("Settings", "RGBGain", false);
    s.greyCalibration = p.GetBool("Settings", "GreyCalibration", false);
    return s;
}

TriggerSettings ReadTriggerSettings(const Profile& p) {
    TriggerSettings s;
    s.triggerSeqNew = p.GetBool("Settings", "TriggerSeqNew", false);
    s.seqMode = p.GetClamped("Auto", "seqmode", 0, 0, 2);
    if (!s.triggerSeqNew && s.seqMode == 1) s.seqMode = 0;
    s.seqStart = p.GetBool("Sequence", "SeqStart", true);
    s.seqEnable = p.GetBool("Sequence", "SeqEnable", false);
    s.recordRenameDialog = p.GetBool("Record", "ShowRenameDlg", false);
    return s;
}

void ReadAstronomyCaptureSettings(const Profile& p, CaptureSettings& s) {
    s.recordFormat = p.GetClamped("Record", "Format", 4, 0, 6);
    s.recordContainer = p.GetClamped("Record", "Ext", 0, 0, 2);
    s.recordTitle = p.GetString("Record", "Title");
    RemoveInvalidFileNameChars(s.recordTitle);
    s.limitFrame = p.GetClamped("Record", "LimitFrame", 1000, 1, 1000000);
    s.limitTime = p.GetClamped("Record", "LimitTime", 60, 1, 36000);
    s.useLimitTime = p.GetBool("Record", "bLimitTime", false);
    s.useLimitFrame = p.GetBool("Record", "bLimitFrame", false);
    s.recordSubdir = p.GetClamped("Record", "Subdir", 6, 0, 7);
    s.autoAstroAll = p.GetBool("Autoastro", "AutoastroAll", false);
    s.autoAstroUseCount = p.GetBool("Autoastro", "bAutoastroTimes", true);
    s.autoAstroCount = p.GetClamped("Autoastro", "AutoastroTimes", 100, 1, 99999);
    s.autoAstroInterval = p.GetClamped("Autoastro", "AutoastroInteval", 6, 1, 86400);
    s.autoAstroSubdir = p.GetClamped("Autoastro", "Subdir", 6, 0, 7);
}

MicroscopeRecordSettings ReadMicroscopeRecordSettings(const Profile& p) {
    MicroscopeRecordSettings s;
    s.quickRecord = p.GetBool("Record", "QuickRecord", false);
    s.decimals = p.GetClamped("Db", "Decimal", 2, 0, 6);
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", s.decimals);
    s.measureFormat = format;
    s.dateFormat = p.GetClamped("Db", "DateFormat", 0, 0, 8);
    return s;
}

CountGlobal ReadCountGlobal(const Profile& p) {
    CountGlobal c;
    c.scene = p.GetClamped("CountGlobal", "scene", 0, 0, 2);
    c.label = p.GetClamped("CountGlobal", "label", 0, 0, 2);
    c.labelType = p.GetClamped("CountGlobal", "labeltype", 0, 0, 2);
    c.separation = p.GetClamped("CountGlobal", "os", 1, 0, 2);
    c.withHoles = p.GetBool("CountGlobal", "withholes", false);
    c.border = p.GetBool("CountGlobal", "border", false);
    return c;
}

RulerSettings ReadRulerSettings(const Profile& p) {
    RulerSettings s;
    s.gridColour = p.GetInt("Ruler", "clrGrid", 255);
    s.gridStyle = p.GetClamped("Ruler", "GridStyle", 0, 0, 3);
    s.gridPixel = p.GetClamped("Ruler", "GridPixel", 0, 0, 3);
    s.pixelReadout = p.GetClamped("imgMouse", "hv", -1, -1, 5);
    s.reticuleColour = p.GetInt("Ruler", "clrReticule", 255);
    s.stitchScrollMode = p.GetBool("Stitch", "ScrollMode", true);
    s.stitchBackground = p.GetClamped("Stitch", "Background", 0, 0, 2);
    s.stitchThreshold = p.GetClamped("Stitch", "Threshold", 2, 0, 4);
    s.stitchPrecision = p.GetClamped("Stitch", "Precision", 2, 0, 4);
    return s;
}

FileNamingSettings ReadFileNamingSettings(const Profile& p, bool astronomy,
                                          bool (*isSaveExtension)(const std::string&, bool)) {
    FileNamingSettings s;
    s.title = p.GetString("titleext", "title");
    RemoveInvalidFileNameChars(s.title);
    const std::string fallback = astronomy ? "png" : "tif";
    s.ext = TitleExtText(p.GetString("titleext", "ext", fallback), fallback);
    if (!isSaveExtension(s.ext, astronomy)) s.ext = fallback;
    if (astronomy) return s;
    s.raw = TitleExtText(p.GetString("titleext", "raw", "dng"), "dng");
    if (!IsRawExtension(s.raw)) s.raw = "dng";
    s.rawByteOrder = p.GetClamped("Settings", "RawByteOrder", 0, 0, 1);
    s.rawStretch = p.GetClamped("Settings", "RawStretch", 1, 0, 1);
    return s;
}

void ReadAutoCaptureNaming(const Profile& p, bool astronomy, CaptureSettings& s) {
    s.fileNameFormat = p.GetClamped("Auto", "filenameFormat", astronomy ? 0 : 4, 0, 6);
    s.autoSubdir = p.GetClamped("Auto", "Subdir", 0, 0, 2);
}
