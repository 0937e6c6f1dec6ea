// MainFrameModel.cpp - help document, window title and capture engine record, decided without a window.
#include "app/MainFrameModel.h"

#include <filesystem>

#include "app/EngineCallbacks.h"
#include "platform/lingo/Utf.h"

std::optional<std::string> FindHelpDocument(const std::string& programFolder, const std::string& language) {
    const std::filesystem::path help = std::filesystem::path(programFolder).parent_path() / "help";
    std::error_code ec;
    if (language != "en" && !language.empty()) {
        const auto local = help / (language + ".pdf");
        if (std::filesystem::exists(local, ec)) return local.string();
    }
    const auto english = help / "en.pdf";
    if (std::filesystem::exists(english, ec)) return english.string();
    return std::nullopt;
}

std::string MainWindowTitle(const ProductConfig& config, const std::string& language) {
    const auto title = config.titles.find(language);
    if (title != config.titles.end()) return Utf16ToUtf8(title->second);
    if (config.showAppDisplayOnMainWindow && !config.appDisplay.empty()) return config.appDisplay;
    if (config.showCompanyOnMainWindow && !config.company.empty()) return config.company + " " + config.app;
    return config.app;
}

CaptureEngineTexts MakeCaptureEngineTexts(const ProductConfig& config) {
    return {Utf8ToUtf16(config.company), Utf8ToUtf16(config.app), Utf8ToUtf16(config.version),
            Utf8ToUtf16(config.driverLibrary), Utf8ToUtf16(config.networkLibrary)};
}

CaptureEngineInit MakeCaptureEngineInit(const AppState& state, const CaptureEngineTexts& texts,
                                        void* mainWindow, bool direct2d) {
    const ProductConfig& c = state.config;
    CaptureEngineInit r{};
    r.registryRoot = kCaptureRootCurrentUser;
    r.company = texts.company.c_str();
    r.application = texts.application.c_str();
    r.version = texts.version.c_str();
    r.driverLibrary = texts.driverLibrary.c_str();
    r.networkLibrary = texts.networkLibrary.c_str();
    r.msgCameraEvent = kMsgCameraEvent;
    r.msgVideoSize = kMsgVideoSize;
    r.msgRecordState = kMsgRecordState;
    r.msgDarkFieldProgress = kMsgDarkFieldProgress;
    r.msgFlatFieldProgress = kMsgFlatFieldProgress;
    r.msgFrameEvent = kMsgFrameEvent;
    r.msgCaptureDone = kMsgCaptureDone;
    r.msgCameraParameter = kMsgCameraParameter;
    r.msgDeviceList = kMsgDeviceList;
    r.astronomy = c.astronomy ? 1 : 0;
    r.networkCameras = c.networkCameras ? 1 : 0;
    r.gigeCameras = c.gige ? 1 : 0;
    r.uvcCameras = c.uvc ? 1 : 0;
    r.mainWindow = mainWindow;
    r.direct2d = direct2d ? 1 : 0;
    r.rgbGain = state.general.rgbGain ? 1 : 0;
    r.enumByName = c.enumByName ? 1 : 0;
    r.uvcsam = c.uvcsam;
    // The trigger-frame and wait callbacks belong to the window; the demosaic callback only where the
    // machine switch asks for it.
    r.triggerFrame = nullptr;
    r.wait = nullptr;
    r.demosaic = state.switches.demosaicCallback ? &DemosaicForEngine : nullptr;
    r.roiPresets = &RoiPresetsForEngine;
    return r;
}
