// Loading the library, its version and the host's application name.
#include <dlfcn.h>

#include "driver/core/AppName.h"
#include "driver/core/LibraryInit.h"
#include "driver/core/Log.h"
#include "driver/include/zenvoycam.h"

namespace {

// The library's state lives for the whole process, so it is pinned: a dlclose never unloads it.
__attribute__((constructor)) void LoadLibrary() {
    const std::string path = OwnModulePath();
    if (!path.empty()) dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    InitDll(path);
}

}  // namespace

const char16_t* Zenvoycam_Version(void) {
    return kLibraryVersionWide;
}

void DllAppName(const char* name) {
    SetAppName(name);
}
