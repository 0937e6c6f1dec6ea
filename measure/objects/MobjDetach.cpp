// MobjDetach.cpp - the hook a destroyed measurement object calls so tools drop their pointers.
#include "measure/objects/MobjDetach.h"

namespace {
MobjDestroyedHook g_hook = nullptr;
}

void SetMobjDestroyedHook(MobjDestroyedHook hook) {
    g_hook = hook;
}

void NotifyMobjDestroyed(Mobj* object) {
    if (g_hook) g_hook(object);
}
