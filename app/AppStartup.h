// AppStartup.h - the program's start-up and shutdown steps, kept apart from its windows.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/AppState.h"
#include "app/LibraryBinding.h"
#include "app/PublicKeyRecord.h"
#include "app/SingleInstance.h"
#include "app/TempFolder.h"

class Profile;

// The program's start-up and shutdown without its windows: configuration, localisation,
// libraries, settings. The window layer runs these between its own steps, in the fixed order.
class AppStartup {
  public:
    struct Fatal {
        int exitCode = 1;     // 0: the files went to the running instance, no failure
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
    // Makes this start the user's only instance; a second start hands `arguments` (the program's
    // name first) to the running one and ends with exit code 0.
    void EnableSingleInstance(std::vector<std::string> arguments) {
        singleInstance_ = true;
        arguments_ = std::move(arguments);
    }
    // The lock of the first instance; null when the rule does not apply.
    const InstanceLock* instanceLock() const { return instanceLock_.get(); }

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
    // Whether another instance runs: then the files are handed over and true returned.
    bool HandOverToRunningInstance(const AppState& state);

    Profile& profile_;
    Paths paths_;
    const PublicKeyRecord& key_;
    LibraryBinding binding_;
    TempFolder temp_;
    int screenDpi_ = 96;
    bool singleInstance_ = false;
    std::vector<std::string> arguments_;
    std::unique_ptr<InstanceLock> instanceLock_;
};

// The company whose builds let every start open its own main window.
extern const char* const kMultiInstanceCompany;

// The astronomy target list used when the target file cannot be read.
const std::vector<std::string>& DefaultAstronomyTargets();
