// LayerSet.cpp - a view's layer set: its layers, objects, image rectangle and the sets of all views.
#include "measure/layers/LayerSet.h"
#include "measure/layers/sheet/SheetExport.h"

#include <algorithm>

#include <wx/window.h>

#include "measure/layers/LayerMessages.h"
#include "measure/layers/LengthUnits.h"
#include "measure/layers/MeasureEvents.h"
#include "measure/objects/Mobj.h"
#include "platform/lingo/Lingo.h"

namespace {

// Equals DBL_EPSILON. A resolution at or below it counts as no calibration, so the 0 that Reset
// stores reads as uncalibrated.
constexpr double kLayerEpsilon = 2.220446049250313e-16;

// Holds borrowed pointers: Init adds a set that has a view, and Destroy must take it out before
// the set's memory goes.
std::vector<LayerSet*>& AllSets() {
    static std::vector<LayerSet*> sets;
    return sets;
}

// The last successful lookup of FindLayerSetForView, kept as a pair. Destroy empties both when
// their set goes, so no later lookup returns a dead set.
wxWindow* g_cachedView = nullptr;
LayerSet* g_cachedSet = nullptr;
LayerSet* g_shownSet = nullptr;

}  // namespace

LayerSet::~LayerSet() {
    // Either condition means Init ran without a Destroy after it. Destroy resets both, so an
    // explicit call earlier does not lead to a second run here.
    if (registered_ || selection_) Destroy();
}

void LayerSet::Init(wxWindow* view, ChangeCallback callback) {
    selection_ = std::make_unique<MobjSelection>(*this, view);
    labelsDirty = true;
    image_ = nullptr;
    view_ = view;
    changeCallback_ = callback;
    // On a first Init the reset event goes out before the set is in the list, so a listener cannot
    // find it by its view yet.
    Reset();
    // A set without a view can never be looked up; keeping it out of the list lets a capture
    // thread build one without touching the list the user-interface thread searches.
    if (view) {
        AllSets().push_back(this);
        registered_ = true;
    }
}

void LayerSet::Reset() {
    calibration.magnification.clear();
    current_ = nullptr;
    currentIndex_ = -1;
    imageRect_ = {};
    calibration.unitIndex = 0;
    calibration.resolution = 0;
    NotifyMeasureEvent(this, kEventSetReset, this);
}

void LayerSet::Clear() {
    // The shown set is dropped before the event, while the layers still exist: a listener can read
    // them through the set it is handed, but ShownLayerSet no longer returns it.
    if (g_shownSet == this) g_shownSet = nullptr;
    NotifyMeasureEvent(this, kEventSetCleared, this);
    current_ = nullptr;
    currentIndex_ = -1;
    calibration.magnification.clear();
    while (!layers_.empty())
        layers_.pop_back();
    // The selected objects were owned by the layers just deleted, so the state is reset field by
    // field without calling into the selection.
    if (selection_) {
        selection_->focus = -1;
        selection_->hotPart = -1;
        selection_->selected.clear();
    }
}

void LayerSet::Destroy() {
    // This has to come before Clear: `all` borrows the objects, and Clear deletes them.
    if (GetCsvAppendState().on) {
        std::vector<Mobj*> all;
        for (const auto& layer : layers_)
            for (const auto& object : layer->objects)
                all.push_back(object.get());
        if (!all.empty()) AppendDeletedObjectsToCsv(all, view_);
    }
    Clear();
    selection_.reset();
    if (registered_) {
        auto& sets = AllSets();
        sets.erase(std::remove(sets.begin(), sets.end(), this), sets.end());
        registered_ = false;
    }
    if (g_cachedSet == this) {
        g_cachedSet = nullptr;
        g_cachedView = nullptr;
    }
}

// The layer-added event goes out while the old layer is still current; SetCurrentLayer then sends
// its own. With two layers present the new one gets index 2. The returned pointer stays valid when
// the list grows, because the list holds owning pointers and not the layers themselves.
CLayer* LayerSet::AddLayer(const std::u16string* name) {
    layers_.push_back(std::make_unique<CLayer>(*this, name));
    int index = int(layers_.size()) - 1;
    NotifyMeasureEvent(this, kEventLayerAdded, &index);
    SetCurrentLayer(index);
    return layers_.back().get();
}

bool LayerSet::RemoveLayer(int index, bool ask) {
    LayerMessages& messages = GetLayerMessages();
    if (layers_.empty()) {
        if (ask) messages.showError(view_, "ids_only1layer");
        return false;
    }
    if (index < 0 || index >= int(layers_.size())) return false;
    // Refusing the current layer keeps current_ pointing at a live layer. Another layer must be
    // made current first, or none.
    if (layers_[size_t(index)].get() == current_) {
        if (ask) messages.showError(view_, "ids_removecurrent");
        return false;
    }
    if (ask && !messages.askYesNo(view_, "ids_removelayer")) return false;
    // Asked before the erase, since the layer is gone afterwards.
    if (layers_[size_t(index)]->IsVisible()) InvalidateView();
    layers_.erase(layers_.begin() + index);
    // current_ itself is unaffected; only its position shifts. With current index 3, removing
    // layer 1 makes it 2. Listeners still get the removed layer's former index.
    if (index < currentIndex_) --currentIndex_;
    NotifyMeasureEvent(this, kEventLayerRemoved, &index);
    RunChangeCallback();
    return true;
}

// An index outside the list means no current layer: going from layer 2 to index 9 sends {2, -1}.
// Choosing the index that is already current does nothing, not even an event.
void LayerSet::SetCurrentLayer(int index) {
    if (index == currentIndex_) return;
    int old = currentIndex_;
    if (current_) {
        // The selection is emptied while the old layer is still current, before current_ moves on.
        if (selection_ && !selection_->selected.empty()) selection_->Select(nullptr, true, false, false);
        InvalidateView();
    }
    if (index < 0 || index >= int(layers_.size())) {
        current_ = nullptr;
        currentIndex_ = -1;
    } else {
        current_ = layers_[size_t(index)].get();
        currentIndex_ = index;
        // The current layer is made visible here, and ToggleLayerVisibility refuses to hide it.
        current_->visible = 1;
        InvalidateView();
    }
    RunChangeCallback();
    int indices[2] = {old, currentIndex_};
    NotifyMeasureEvent(this, kEventCurrentLayerChanged, indices);
}

void LayerSet::AddObject(std::unique_ptr<Mobj> object) {
    if (!current_) return;
    current_->AddObject(std::move(object));
    RunChangeCallback();
}

int32_t LayerSet::GetObjectCount() const {
    int32_t count = 0;
    for (const auto& layer : layers_)
        count += int32_t(layer->objects.size());
    return count;
}

void LayerSet::SetImageRect(const IRect& rect) {
    IRect r = rect.Normalised();
    // A rectangle without width or height is ignored: the previous one stays and no event goes
    // out.
    if (r.left == r.right || r.top == r.bottom) return;
    imageRect_ = r;
    NotifyMeasureEvent(this, kEventImageRectChanged, &imageRect_);
}

void LayerSet::ImageToClient(IRect& rect) const {
    if (!selection_) return;
    IPoint a = selection_->ImageToClient({rect.left, rect.top});
    IPoint b = selection_->ImageToClient({rect.right, rect.bottom});
    rect = {a.x, a.y, b.x, b.y};
}

void LayerSet::SetImage(const uint8_t* image) {
    image_ = image;
    // The cached intensities were taken for the previous image. They are dropped before the event,
    // so a listener that reads them does not get old values.
    for (const auto& layer : layers_)
        for (const auto& object : layer->objects)
            object->intensityCache.reset();
    NotifyMeasureEvent(this, kEventImageChanged, nullptr);
}

int32_t LayerSet::GetFocusedObjectGeometry(ObjectGeometry& geometry) const {
    geometry.Clear();
    if (!current_ || !selection_) return -1;
    int32_t focus = selection_->focus;
    // The focus is a position in the selection, which may have shrunk, so it is checked against
    // the size. On failure the record is left cleared.
    if (focus < 0 || size_t(focus) >= selection_->selected.size()) return -1;
    selection_->selected[size_t(focus)]->GetGeometry(geometry);
    return focus;
}

void LayerSet::OffsetObjects(int dx, int dy) {
    if (layers_.empty() || (dx == 0 && dy == 0)) return;
    for (const auto& layer : layers_)
        for (const auto& object : layer->objects)
            object->Translate(dx, dy);
    NotifyMeasureEvent(this, kEventObjectsMoved, this);
}

void LayerSet::TransformObjects(const PointMap& map) {
    if (layers_.empty() || map.IsIdentity()) return;
    for (const auto& layer : layers_)
        for (const auto& object : layer->objects)
            object->Transform(map);
    InvalidateView();
    NotifyMeasureEvent(this, kEventObjectsMoved, this);
}

// Entries follow the layer order and then the object order. RestorePointSnapshot walks the same
// way and compares object addresses, so adding, removing or reordering objects makes a snapshot
// unusable.
ObjectPointSnapshot LayerSet::TakePointSnapshot() const {
    ObjectPointSnapshot snapshot;
    for (const auto& layer : layers_)
        for (const auto& object : layer->objects)
            snapshot.push_back({object.get(), object->Points()});
    return snapshot;
}

// Works in two passes: the whole snapshot is checked first and points are written only afterwards,
// so a mismatch in the last entry still leaves everything unchanged.
bool LayerSet::RestorePointSnapshot(const ObjectPointSnapshot& snapshot) {
    size_t next = 0;
    for (const auto& layer : layers_)
        for (const auto& object : layer->objects) {
            if (next >= snapshot.size() || snapshot[next].object != object.get() ||
                snapshot[next].points.size() != object->Points().size())
                return false;
            ++next;
        }
    // Catches a snapshot with entries left over: 5 entries against 4 objects end with next at 4.
    if (next != snapshot.size()) return false;
    for (const ObjectPoints& entry : snapshot)
        entry.object->SetPoints(entry.points);
    InvalidateView();
    NotifyMeasureEvent(this, kEventObjectsMoved, this);
    return true;
}

void LayerSet::SetResolution(double pixelsPerMetre) {
    calibration.resolution = pixelsPerMetre;
    InvalidateView();
    NotifyMeasureEvent(this, kEventResolutionChanged, this);
}

bool LayerSet::IsCalibrated() const {
    return calibration.resolution > kLayerEpsilon && CurrentLengthUnitEntry().scale > 0;
}

void LayerSet::InvalidateView() {
    // Set even without a view. UpdateIfDirty or an on-screen DrawForOutput lays the labels out
    // again and clears it.
    labelsDirty = true;
    if (view_) view_->Refresh();
}

void LayerSet::RunChangeCallback() {
    if (changeCallback_) changeCallback_(view_);
}

int LayerSet::IndexOf(const CLayer* layer) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].get() == layer) return int(i);
    return -1;
}

// The selection is not touched, so the caller must empty it, as ClearLayerContents does.
void LayerSet::ClearLayers() {
    layers_.clear();
    current_ = nullptr;
    currentIndex_ = -1;
}

// Unlike AddLayer, this sends no event and leaves the current layer as it is.
CLayer* LayerSet::NewLayerForLoad() {
    layers_.push_back(std::make_unique<CLayer>(*this, nullptr));
    return layers_.back().get();
}

LayerSet* FindLayerSetForView(wxWindow* view) {
    // Turned away first because an empty cache also holds a null view. Failed lookups are not
    // cached, so a view registered later is found.
    if (!view) return nullptr;
    if (view == g_cachedView) return g_cachedSet;
    g_cachedView = nullptr;
    g_cachedSet = nullptr;
    for (LayerSet* set : AllSets()) {
        if (set->OwnerView() == view) {
            g_cachedView = view;
            g_cachedSet = set;
            return set;
        }
    }
    return nullptr;
}

void SetActiveLayerSet(wxWindow* view) {
    LayerSet* set = FindLayerSetForView(view);
    if (set == g_shownSet) return;
    // Stored before the mode check: in astronomy mode the shown set changes too, but neither hook
    // is called. A view without a set makes it null.
    g_shownSet = set;
    const MeasureEventHooks& hooks = GetMeasureEventHooks();
    if (IsMeasureAstronomyMode()) return;
    if (hooks.shownSetChanged) hooks.shownSetChanged(set);
    if (hooks.sheetShownSetChanged) hooks.sheetShownSetChanged(set);
}

LayerSet* ShownLayerSet() {
    return g_shownSet;
}
void SetShownLayerSet(LayerSet* set) {
    g_shownSet = set;
}

void ToggleLayerVisibility(int index) {
    LayerSet* set = g_shownSet;
    if (!set || index == set->CurrentIndex() || index < 0 || index >= int(set->Layers().size())) return;
    CLayer& layer = *set->Layers()[size_t(index)];
    layer.visible = layer.visible ? 0 : 1;
    set->InvalidateView();
    set->RunChangeCallback();
    NotifyMeasureEvent(set, kEventLayerVisibility, &index);
}

void ClearLayerContents(bool objectsOnly) {
    LayerSet* set = g_shownSet;
    if (!set) return;
    if (!GetLayerMessages().askYesNo(set->OwnerView(), objectsOnly ? "ids_layerclearobj" : "ids_layerclear"))
        return;
    // Clearing objects keeps the layers and the current one; otherwise the set ends with no layers
    // and current index -1.
    if (objectsOnly) {
        for (const auto& layer : set->Layers())
            layer->Clear();
    } else {
        set->ClearLayers();
    }
    if (MobjSelection* selection = set->Selection()) {
        selection->focus = -1;
        selection->hotPart = -1;
        selection->selected.clear();
    }
    set->RunChangeCallback();
    NotifyMeasureEvent(set, kEventLayersCleared, nullptr);
    set->InvalidateView();
}

const std::u16string& GetBackgroundLayerName() {
    // Looked up on the first call and kept for the life of the process, so a later change of
    // language does not alter it.
    static const std::u16string name = lingo_string("ids_layerbackground");
    return name;
}
