// VireonMain.cpp - the program's entry point; returns the exit code of a start-up that ended early.
#include <wx/app.h>

#include "app/main/VireonApp.h"

wxIMPLEMENT_APP_NO_MAIN(VireonApp);

int main(int argc, char** argv) {
    const int code = wxEntry(argc, argv);
    if (const auto early = VireonApp::EarlyExitCode()) return *early;
    return code;
}
