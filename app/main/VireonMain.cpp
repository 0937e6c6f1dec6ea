#include <wx/app.h>

#include "app/main/VireonApp.h"

wxIMPLEMENT_APP_NO_MAIN(VireonApp);

int main(int argc, char** argv) {
    const int code = wxEntry(argc, argv);
    return VireonApp::FatalExitCode() != 0 ? VireonApp::FatalExitCode() : code;
}
