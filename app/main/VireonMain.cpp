// VireonMain.cpp - the program's entry point; returns the exit code of a start-up that ended early.
#include <malloc.h>
#include <wx/app.h>

#include <cstdlib>

#include "app/main/VireonApp.h"

wxIMPLEMENT_APP_NO_MAIN(VireonApp);

namespace {

// Blocks from this size up (a 4K frame is 25 MB) are mapped for themselves and go back to the system
// when freed. Left to itself the allocator raises this bound to the largest block freed so far, and
// frames, captures and closed images then stay in its heaps: the program's memory only ever grows.
constexpr int kOwnMappingBytes = 1 << 20;

}  // namespace

int main(int argc, char** argv) {
    // The toolkit would probe OpenGL when it opens the display, loading the GL driver (a software one
    // brings a compiler with it) for windows that never draw with it; the surface plot makes its own GL
    // context without the toolkit's. A user's own setting stands.
    setenv("GDK_GL", "disable", 0);
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    const int code = wxEntry(argc, argv);
    if (const auto early = VireonApp::EarlyExitCode()) return *early;
    return code;
}
