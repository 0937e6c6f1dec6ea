// MobjDetach.h - the hook a destroyed measurement object calls so tools drop their pointers.
#pragma once

class Mobj;

// The tools above this library hold objects they do not own; an object being destroyed tells
// them through this hook first, so none keeps a dangling pointer.
using MobjDestroyedHook = void (*)(Mobj* object);
void SetMobjDestroyedHook(MobjDestroyedHook hook);
void NotifyMobjDestroyed(Mobj* object);
