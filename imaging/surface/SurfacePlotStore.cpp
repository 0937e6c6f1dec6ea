// SurfacePlotStore.cpp - reading and writing the surface plot's kept choices.
#include "imaging/surface/SurfacePlotStore.h"

#include "imaging/ops/PddllKey.h"

namespace {

// Keeps each choice as a DWORD in one subkey, which writing creates when needed while reading only
// opens it.
constexpr const char* kSurfacePlotSubkey = "3DDlg";

}  // namespace

bool ReadSurfacePlotChoice(const char* value) {
    const registry::RegKey* key = PddllKey();
    if (!key) return false;
    const auto sub = key->OpenSubKey(kSurfacePlotSubkey);
    if (!sub) return false;
    const auto stored = sub->QueryDword(value);
    return stored && *stored != 0;
}

// Nothing is returned, so a caller cannot tell whether the choice was kept.
void WriteSurfacePlotChoice(const char* value, bool on) {
    if (const registry::RegKey* key = PddllKey())
        if (auto sub = key->CreateSubKey(kSurfacePlotSubkey)) sub->SetDword(value, on ? 1 : 0);
}
