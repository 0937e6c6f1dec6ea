#pragma once

#include <wx/app.h>

#include <memory>

#include "app/AppStartup.h"
#include "app/AppState.h"
#include "app/RegistryProfile.h"

// The application object: runs the start-up in its fixed order, opens the main window and
// takes the program down again at exit.
class VireonApp : public wxApp {
  public:
    bool OnInit() override;
    int OnExit() override;

    // Exit code of a start-up that ended the program; 0 when start-up did not fail.
    static int FatalExitCode();

  private:
    bool Fail(const AppStartup::Fatal& fatal);

    RegistryProfile profile_;
    AppState state_;
    std::unique_ptr<AppStartup> startup_;
};
