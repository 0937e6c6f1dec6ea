// VireonApp.h - the wx application object of the program.
#pragma once

#include <wx/app.h>

#include <memory>
#include <optional>

#include "app/AppStartup.h"
#include "app/AppState.h"
#include "app/RegistryProfile.h"
#include "app/SingleInstance.h"

// The application object: runs the start-up in its fixed order, opens the main window and
// takes the program down again at exit.
class VireonApp : public wxApp {
  public:
    bool OnInit() override;
    int OnExit() override;

    // Exit code of a start-up that ended the program before its window: 0 after handing the files
    // to the running instance; none when the program ran.
    static std::optional<int> EarlyExitCode();

  private:
    bool Fail(const AppStartup::Fatal& fatal);

    RegistryProfile profile_;
    AppState state_;
    std::unique_ptr<AppStartup> startup_;
    std::unique_ptr<InstanceListener> instanceListener_;
};
