// VireonMain.cpp - the program's entry point; returns the exit code of a start-up that ended early.
#include <wx/app.h>

#include <cstdlib>

#include "app/main/VireonApp.h"

wxIMPLEMENT_APP_NO_MAIN(VireonApp);

int main(int argc, char** argv) {
    // The toolkit would probe OpenGL when it opens the display, loading the GL driver (a software one
    // brings a compiler with it) for windows that never draw with it; the surface plot makes its own GL
    // context without the toolkit's. A user's own setting stands.
    setenv("GDK_GL", "disable", 0);
    const int code = wxEntry(argc, argv);
    if (const auto early = VireonApp::EarlyExitCode()) return *early;
    return code;
}
