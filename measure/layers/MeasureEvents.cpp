// MeasureEvents.cpp - the measurement model's event hooks, loading state and mode flag.
#include "measure/layers/MeasureEvents.h"

#include "measure/layers/LayerSet.h"

namespace {

// While this is set, events are dropped rather than queued, so the displays hear nothing later
// about a change made during a load.
bool g_loading = false;
bool g_astronomy = false;

}  // namespace

// The function-local static is built on the first call, so a hook can be set at any point of
// start-up.
MeasureEventHooks& GetMeasureEventHooks() {
    static MeasureEventHooks hooks;
    return hooks;
}

bool IsLayerLoading() {
    return g_loading;
}
void SetLayerLoading(bool loading) {
    g_loading = loading;
}
void SetMeasureAstronomyMode(bool on) {
    g_astronomy = on;
}
bool IsMeasureAstronomyMode() {
    return g_astronomy;
}

// A null set passes the detached test and still reaches the hooks, the application's with a null
// view.
void NotifyMeasureEvent(LayerSet* set, int code, const void* payload) {
    if (g_loading || g_astronomy) return;
    if (set && set->IsDetached()) return;
    if (code == kEventSetLoaded) SetShownLayerSet(set);
    const MeasureEventHooks& hooks = GetMeasureEventHooks();
    if (hooks.layerList) hooks.layerList(set, code);
    if (hooks.sheet) hooks.sheet(set, code, payload);
    if (hooks.propertyGrid) hooks.propertyGrid(set, code, payload);
    if (hooks.application) hooks.application(code, set ? set->OwnerView() : nullptr, payload);
}
