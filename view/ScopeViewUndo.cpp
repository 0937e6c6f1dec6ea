// ScopeViewUndo.cpp - the view's side of its undo history: starting it, recording image steps and
// showing a step again.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "files/PackedDib.h"
#include "platform/lingo/Lingo.h"
#include "platform/pixwork/PixworkSegm.h"
#include "view/ScopeView.h"
#include "view/ViewEnvironment.h"

void CScopeView::StartUndoHistory(const std::string& path, const uint8_t* image, int) {
    UndoHistories& histories = UndoHistories::Instance();
    if (IsLive() || histories.FindUndoHistory(this)) return;
    UndoCallbacks callbacks;
    callbacks.restore = [this](const UndoEntry& step) { return RestoreUndoState(step); };
    callbacks.applySnapshot = [this](const uint8_t* image) { return ApplyUndoSnapshot(image); };
    callbacks.takeSnapshot = [this] { return TakeUndoSnapshot(); };
    // A split's row deleted from the history takes its cut out of the count.
    callbacks.stepRemoved = [this](int32_t id) {
        if (!m_segRun || !m_image) return;
        pwx_segm_split_del(m_segRun, m_image.get(), id);
        RefreshSegmentation(true);
    };
    callbacks.openCopy = [](const uint8_t* image) {
        auto& open = GetViewEnvironment().openNewImage;
        if (open) open(CopyDib(image));
    };
    histories.CreateUndoHistory(path, this, std::move(callbacks));
    // The first step keeps no copy until the image is about to change.
    histories.PushUndoEntry(this, lingo_string_utf8("ids_open"), image, kUndoImage, 0);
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
    if (step.kind == kUndoSegmentSplit || step.kind == kUndoSegmentationStart) {
        if (!m_segRun || pwx_segm_split_uid(m_segRun, m_image.get(), step.id) != 0) return false;
        RefreshSegmentation(true);
        return true;
    }
    UndoHistory* history = UndoHistories::Instance().FindUndoHistory(this);
    if (!history) return false;
    const int32_t from = history->current;
    const int32_t to = int32_t(&step - history->entries.data());
    const uint64_t version = m_objectsVersion;
    if (!ApplyUndoSnapshot(step.image.get())) return false;
    m_imageOriginX = step.xOffset;
    m_imageOriginY = step.yOffset;
    // The objects follow the content back (or forth) through every crop, turn, mirror and resize between
    // the two steps.
    const PointMap map = step.placement.After(m_placement.Inverse());
    const bool adjacent =
        from >= 0 && size_t(from) < history->entries.size() && (to == from - 1 || to == from + 1);
    if (!adjacent) {
        MoveObjectsWithPicture(map);
    } else if (to == from - 1) {
        // Rounding to whole pixels may have moved a point on the way: one step back puts the points taken
        // before the step back, as long as the objects were not edited since.
        const UndoEntry& undone = history->entries[size_t(from)];
        MoveObjectsWithPicture(map);
        if (version == undone.objectsVersion && undone.placementBefore == step.placement &&
            !undone.objectsBefore.empty())
            m_layers.RestorePointSnapshot(undone.objectsBefore);
    } else {
        UndoEntry& redone = history->entries[size_t(to)];
        redone.placementBefore = m_placement;
        redone.objectsBefore = m_layers.TakePointSnapshot();
        redone.objectsVersion = version;
        MoveObjectsWithPicture(map);
    }
    m_placement = step.placement;
    return true;
}

void CScopeView::MoveObjectsWithPicture(const PointMap& map) {
    m_placement = map.After(m_placement);
    if (map.IsIdentity() || GetViewEnvironment().astronomy || m_layers.GetObjectCount() == 0) return;
    m_layers.TransformObjects(map);
    // Following the picture is no edit of the objects: their version stays.
    m_document.MarkLayersModified();
    Refresh(false);
}

void CScopeView::FollowPicture(const PointMap& map) {
    m_stepStart = StepStart{m_placement, m_layers.TakePointSnapshot()};
    MoveObjectsWithPicture(map);
}

void CScopeView::BeforeImageChange() {
    // A count ends first with its overlay taken off the pixels: the command works on the image itself,
    // and its step follows the state before the count.
    if (m_segRun) {
        pwx_segm_inimg(m_segRun, m_image.get());
        EndSegmentation();
        InvalidateDisplayCache();
    }
    UndoHistories::Instance().FillFirstStep(this, m_image.get());
}

void CScopeView::PushImageStep(const std::string& title) {
    UndoHistories& histories = UndoHistories::Instance();
    const bool pushed = histories.PushUndoEntry(this, title, m_image.get(), kUndoImage, 0);
    // The objects from before belong to this step only, recorded or not.
    std::optional<StepStart> start = std::exchange(m_stepStart, std::nullopt);
    if (!pushed) return;
    // Every step carries the origin its image has, so that going to it puts the objects right.
    if (UndoHistory* history = histories.FindUndoHistory(this); history && !history->entries.empty()) {
        UndoEntry& step = history->entries.back();
        step.xOffset = m_imageOriginX;
        step.yOffset = m_imageOriginY;
        step.placement = m_placement;
        step.placementBefore = start ? start->placement : m_placement;
        if (start) step.objectsBefore = std::move(start->objects);
        step.objectsVersion = m_objectsVersion;
    }
}
