// UndoHistory.cpp - the undo steps of every image view and the operations of the undo pane.
#include "view/UndoHistory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Keeps a linear list of undo steps per view with the index of the current one, and tells one
// listener about changes. A push cuts off the steps after the current one and appends a copy of
// the picture; Undo, Redo and GoToStep ask the view's restore callback first and change the index
// only when it succeeds. The first step starts without a picture, which FillFirstStep, OpenCopy or
// DragImage supply later. While a history has steps, its current index stays within them, and the
// code indexes the list on that basis.
constexpr size_t kUndoTitleLimit = 79;

// The size comes from the bitmap's own header, so the image must start with a valid one. It is
// written before the allocation and stays set when the result is null.
DibBuffer CopyUndoImage(const uint8_t* image, int64_t& size) {
    size = int64_t(DibBlockSize(*DibHeader(image)));
    DibBuffer copy(static_cast<uint8_t*>(std::malloc(size_t(size))));
    if (copy) std::memcpy(copy.get(), image, size_t(size));
    return copy;
}

bool HasSegmentationSteps(const UndoHistory& history) {
    return std::any_of(history.entries.begin(), history.entries.end(), [](const UndoEntry& e) {
        return e.kind == kUndoSegmentSplit || e.kind == kUndoSegmentationStart;
    });
}

}  // namespace

UndoHistories& UndoHistories::Instance() {
    static UndoHistories histories;
    return histories;
}

void UndoHistories::Changed() {
    if (listener_) listener_();
}

// A view that already has a history keeps it with its old name and callbacks. Adding to the vector
// can move the histories, so a pointer from FindUndoHistory must not be held across this call.
void UndoHistories::CreateUndoHistory(const std::string& name, const void* view, UndoCallbacks callbacks) {
    if (!view || FindUndoHistory(view)) return;
    UndoHistory history;
    history.owner = view;
    history.name = name;
    history.callbacks = std::move(callbacks);
    histories_.push_back(std::move(history));
}

UndoHistory* UndoHistories::FindUndoHistory(const void* view) {
    if (!view) return nullptr;
    for (auto& history : histories_)
        if (history.owner == view) return &history;
    return nullptr;
}

int UndoHistories::PushUndoEntry(const void* view, const std::string& title, const uint8_t* image,
                                 int32_t kind, int32_t id) {
    if (kind == kUndoImage && !image) return 0;
    UndoHistory* history = FindUndoHistory(view);
    if (!history) return 0;
    // Undone steps end here: with five steps and current 2, three stay and the new one becomes
    // index 3. An empty history has current -1, which gives a size of 0.
    history->entries.resize(size_t(history->current + 1));
    UndoEntry entry;
    // Zero asks for a number from the counter that all histories share; another id is kept as
    // given, and DeleteRows later hands it to stepRemoved.
    entry.id = id != 0 ? id : ++stepCounter_;
    entry.kind = kind;
    entry.title = title.substr(0, kUndoTitleLimit);
    if (!history->entries.empty() && image) {
        entry.image = CopyUndoImage(image, entry.size);
        if (!entry.image) {
            history->current = int32_t(history->entries.size()) - 1;
            Changed();
            return 0;
        }
    }
    history->entries.push_back(std::move(entry));
    history->current = int32_t(history->entries.size()) - 1;
    Changed();
    return 1;
}

void UndoHistories::PopUndoEntry(const void* view) {
    UndoHistory* history = FindUndoHistory(view);
    if (!history || history->entries.size() < 2) return;
    // Removing the last step alters what the view shows only when it is the current one; otherwise
    // it was an undone step and nothing is restored.
    const bool moved = history->current == int32_t(history->entries.size()) - 1;
    if (moved) --history->current;
    history->entries.pop_back();
    if (moved && history->callbacks.restore)
        history->callbacks.restore(history->entries[size_t(history->current)]);
    Changed();
}

void UndoHistories::DeleteUndoHistory(const void* view) {
    auto it = std::find_if(histories_.begin(), histories_.end(),
                           [view](const UndoHistory& h) { return h.owner == view; });
    if (it == histories_.end()) return;
    histories_.erase(it);
    if (shown_ == view) {
        shown_ = nullptr;
        Changed();
    }
}

bool UndoHistories::RestoreUndoSnapshot(const void* view) {
    UndoHistory* history = FindUndoHistory(view);
    if (!history || history->entries.empty() || !history->callbacks.applySnapshot) return false;
    return history->callbacks.applySnapshot(history->entries[size_t(history->current)].image.get());
}

void UndoHistories::FillFirstStep(const void* view, const uint8_t* image) {
    UndoHistory* history = FindUndoHistory(view);
    if (!history || history->entries.size() != 1 || history->entries[0].image || !image) return;
    history->entries[0].image = CopyUndoImage(image, history->entries[0].size);
}

void UndoHistories::ShowUndoHistory(const void* view) {
    shown_ = view;
    Changed();
}

// The row must be a valid index, as it is used unchecked; Undo, Redo and GoToStep test it before
// they call.
bool UndoHistories::MoveTo(UndoHistory& history, int32_t row) {
    // A step the view cannot show leaves the current step where it was.
    if (!history.callbacks.restore || !history.callbacks.restore(history.entries[size_t(row)])) return false;
    history.current = row;
    return true;
}

bool UndoHistories::CanUndo() {
    UndoHistory* history = Shown();
    return history && history->current > 0;
}

bool UndoHistories::CanRedo() {
    UndoHistory* history = Shown();
    // The size is cast before the subtraction, so an empty history compares -1 with -1 and has no
    // redo, instead of wrapping an unsigned number.
    return history && history->current < int32_t(history->entries.size()) - 1;
}

void UndoHistories::Undo() {
    if (!CanUndo()) return;
    UndoHistory& history = *Shown();
    MoveTo(history, history.current - 1);
    Changed();
}

void UndoHistories::Redo() {
    if (!CanRedo()) return;
    UndoHistory& history = *Shown();
    MoveTo(history, history.current + 1);
    Changed();
}

void UndoHistories::GoToStep(int row) {
    UndoHistory* history = Shown();
    if (!history || row < 0 || row >= int(history->entries.size()) || row == history->current) return;
    MoveTo(*history, row);
    Changed();
}

bool UndoHistories::CanOpenCopy() {
    UndoHistory* history = Shown();
    return history && !history->entries.empty() &&
           history->entries[size_t(history->current)].kind == kUndoImage;
}

void UndoHistories::OpenCopy() {
    if (!CanOpenCopy()) return;
    UndoHistory& history = *Shown();
    UndoEntry& first = history.entries[0];
    if (!first.image && history.callbacks.takeSnapshot) {
        first.image = history.callbacks.takeSnapshot();
        first.size = first.image ? int64_t(DibBlockSize(*DibHeader(first.image.get()))) : 0;
    }
    const UndoEntry& step = history.entries[size_t(history.current)];
    if (step.image && history.callbacks.openCopy) history.callbacks.openCopy(step.image.get());
}

// The pointer belongs to the step and is good only until that step is removed or its history goes.
const uint8_t* UndoHistories::DragImage(int row) {
    UndoHistory* history = Shown();
    if (!history || row < 0 || size_t(row) >= history->entries.size()) return nullptr;
    UndoEntry& first = history->entries[0];
    if (history->entries[size_t(row)].kind == kUndoImage && !first.image && history->callbacks.takeSnapshot) {
        first.image = history->callbacks.takeSnapshot();
        first.size = first.image ? int64_t(DibBlockSize(*DibHeader(first.image.get()))) : 0;
    }
    const UndoEntry& step = history->entries[size_t(row)];
    return step.image && step.size > 0 ? step.image.get() : nullptr;
}

bool UndoHistories::CanDeleteRows(const std::vector<int>& rows) {
    UndoHistory* history = Shown();
    if (!history || history->entries.size() < 2 || rows.empty()) return false;
    return !HasSegmentationSteps(*history) || rows.size() == 1;
}

void UndoHistories::DeleteRows(const std::vector<int>& rows) {
    if (!CanDeleteRows(rows)) return;
    UndoHistory& history = *Shown();
    const int first = rows.front();
    if (HasSegmentationSteps(history) && first >= 0 && first < int(history.entries.size()) &&
        history.entries[size_t(first)].kind != kUndoImage) {
        if (history.entries[size_t(first)].kind == kUndoSegmentationStart) {
            // The start step is not erased: the view goes back to the step before it, and the
            // later rows remain for Redo.
            if (first > 0) MoveTo(history, first - 1);
        } else {
            const int32_t id = history.entries[size_t(first)].id;
            history.entries.erase(history.entries.begin() + first);
            if (history.current >= first && history.current != 0) --history.current;
            if (history.callbacks.stepRemoved) history.callbacks.stepRemoved(id);
        }
        Changed();
        return;
    }
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    bool currentDeleted = false;
    // Going from the highest row down keeps the remaining row numbers valid. With five steps,
    // current 3 and rows 1 and 3, erasing 3 makes current 2 and erasing 1 makes it 1, which is the
    // former row 2.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        const int row = *it;
        // Row 0 is passed over, so at least one step is left to restore below.
        if (row <= 0 || row >= int(history.entries.size())) continue;
        currentDeleted |= row == history.current;
        history.entries.erase(history.entries.begin() + row);
        if (row <= history.current && history.current != 0) --history.current;
    }
    // Needed only if the current step itself went; otherwise the index may have moved but still
    // names the same step.
    if (currentDeleted && history.callbacks.restore)
        history.callbacks.restore(history.entries[size_t(history.current)]);
    Changed();
}
