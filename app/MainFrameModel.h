// What the main frame decides without a window: help document, title, capture engine record.
#pragma once

#include <optional>
#include <string>

#include "app/AppState.h"
#include "controls/WindowMessages.h"
#include "platform/framehub/CaptureEngineInit.h"

// "<folder above the program's folder>/help/<language>.pdf", else ".../help/en.pdf", else none.
std::optional<std::string> FindHelpDocument(const std::string& programFolder, const std::string& language);

// The configuration's title for the language, else the display name when it is to be shown,
// else the application name, with the company in front when that is to be shown.
std::string MainWindowTitle(const ProductConfig& config, const std::string& language);

// Texts the record points at; they must outlive the capture engine's use of the record.
struct CaptureEngineTexts {
    std::u16string company, application, version, driverLibrary, networkLibrary;
};

CaptureEngineTexts MakeCaptureEngineTexts(const ProductConfig& config);
CaptureEngineInit MakeCaptureEngineInit(const AppState& state, const CaptureEngineTexts& texts,
                                        void* mainWindow, bool direct2d);
