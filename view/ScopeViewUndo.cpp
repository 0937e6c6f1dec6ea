// ScopeViewUndo.cpp - the view's side of its undo history: starting it, recording image steps and
// showing a step again.
#include <cstdlib>
#include <cstring>

#include "files/PackedDib.h"
#include "platform/lingo/Lingo.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

void CScopeView::StartUndoHistory(const std::string& path, const uint8_t* image, int) {
    UndoHistories& histories = UndoHistories::Instance();
    if (IsLive() || histories.FindUndoHistory(this)) return;
    UndoCallbacks callbacks;
    callbacks.restore = [this](const UndoEntry& step) { return RestoreUndoState(step); };
    callbacks.applySnapshot = [this](const uint8_t* image) { return ApplyUndoSnapshot(image); };
    callbacks.takeSnapshot = [this] { return TakeUndoSnapshot(); };
    callbacks.openCopy = [](const uint8_t* image) {
        auto& open = GetViewEnvironment().openNewImage;
        if (open) open(CopyDib(image));
    };
    histories.CreateUndoHistory(path, this, std::move(callbacks));
    // The first step keeps no copy until the image is about to change.
    histories.PushUndoEntry(this, lingo_string_utf8("ids_open"), image, 0, 0);
}

DibBuffer CScopeView::TakeUndoSnapshot() const {
    return m_image ? CopyDib(m_image.get()) : nullptr;
}

bool CScopeView::ApplyUndoSnapshot(const uint8_t* image) {
    if (!image) return false;
    DibBuffer copy = CopyDib(image);
    if (!copy) return false;
    const BitmapInfoHeader& after = *DibHeader(copy.get());
    const bool sameSize = m_image && DibHeader(m_image.get())->biWidth == after.biWidth &&
                          DibHeight(*DibHeader(m_image.get())) == DibHeight(after);
    SetImage(std::move(copy));
    UpdateImageLayout(sameSize ? 0 : 1);
    OnImageModified(true);
    return true;
}

bool CScopeView::RestoreUndoState(const UndoEntry& step) {
    // Segmentation steps need the counting session, which still images do not run here.
    if (step.kind != 0) return false;
    if (!ApplyUndoSnapshot(step.image.get())) return false;
    m_imageOriginX = step.xOffset;
    m_imageOriginY = step.yOffset;
    // The objects follow the content back (or forth) through every crop, turn, mirror and resize between
    // the two steps.
    MoveObjectsWithPicture(step.placement.After(m_placement.Inverse()));
    m_placement = step.placement;
    return true;
}

void CScopeView::MoveObjectsWithPicture(const PointMap& map) {
    m_placement = map.After(m_placement);
    if (map.IsIdentity() || GetViewEnvironment().astronomy || m_layers.GetObjectCount() == 0) return;
    m_layers.TransformObjects(map);
    OnLayersModified();
    Refresh(false);
}

void CScopeView::BeforeImageChange() {
    UndoHistories::Instance().FillFirstStep(this, m_image.get());
}

void CScopeView::PushImageStep(const std::string& title) {
    UndoHistories& histories = UndoHistories::Instance();
    if (!histories.PushUndoEntry(this, title, m_image.get(), 0, 0)) return;
    // Every step carries the origin its image has, so that going to it puts the objects right.
    if (UndoHistory* history = histories.FindUndoHistory(this); history && !history->entries.empty()) {
        history->entries.back().xOffset = m_imageOriginX;
        history->entries.back().yOffset = m_imageOriginY;
        history->entries.back().placement = m_placement;
    }
}
