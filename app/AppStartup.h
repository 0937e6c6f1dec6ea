#pragma once

#include <optional>
#include <string>

#include "app/AppState.h"
#include "app/LibraryBinding.h"
#include "app/PublicKeyRecord.h"
#include "app/TempFolder.h"

class Profile;

// The program's start-up and shutdown without its windows: configuration, localisation,
// libraries, settings. The window layer runs these between its own steps, in the fixed order.
class AppStartup {
  public:
    struct Fatal {
        int exitCode = 1;
        std::string message;  // shown in an error box first; empty: end without a message
    };

    struct Paths {
        std::string programFolder;
        std::string programBaseName;
        std::string lingoFolder;  // the "lingo" folder beside the program's folder
    };

    AppStartup(Profile& profile, Paths paths, const PublicKeyRecord& key);

    // The screen's horizontal dots per inch, read once by the window layer; 96 until set.
    void SetScreenDpi(int dpi) { screenDpi_ = dpi > 0 ? dpi : 96; }

    // Configuration, machine switches, localisation, marker support, library binding and
    // every setting read before the main window exists.
    std::optional<Fatal> RunBeforeMainFrame(AppState& state);
    // Device enumeration and the settings read after the main window exists.
    void RunAfterMainFrame(AppState& state);
    // Writes back what the program keeps and ends the outside components.
    void Shutdown(AppState& state);

    const LibraryBinding& binding() const { return binding_; }
    const TempFolder& tempFolder() const { return temp_; }

  private:
    std::optional<Fatal> LoadConfiguration(AppState& state);
    void StartLocalisation(AppState& state);
    void ReadSettings(AppState& state);
    void ScaleToScreen(AppState& state);
    // Grid presets, then the record kinds, units, per-user lists and the model's callback of the
    // measurements.
    void StartMeasurement(const AppState& state);
    void SendDriverValues(const AppState& state);
    // The report templates of the user's folder; the program's defaults when there are none.
    void FindOrInstallReportTemplates();
    void EnumerateDevices(AppState& state);

    Profile& profile_;
    Paths paths_;
    const PublicKeyRecord& key_;
    LibraryBinding binding_;
    TempFolder temp_;
    int screenDpi_ = 96;
};

// The astronomy target list used when the target file cannot be read.
const std::vector<std::string>& DefaultAstronomyTargets();
