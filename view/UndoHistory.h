// UndoHistory.h - a view's undo history of image steps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "measure/objects/ObjectPoints.h"
#include "measure/objects/PointMap.h"
#include "platform/picfile/DibLayout.h"

// What an undo step undoes.
enum UndoKind : int32_t { kUndoImage = 0, kUndoSegmentSplit = 1, kUndoSegmentationStart = 2 };

// One step of a view's undo history: for image steps a full copy of the image after the step.
struct UndoEntry {
    int32_t kind = kUndoImage;
    int32_t id = 0;
    int64_t size = 0;
    DibBuffer image;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    // How the picture as opened became this step's picture; the measurement objects follow it.
    PointMap placement;
    // A geometric step keeps the objects' points from before it, the placement they had and the edit
    // version of the objects, so that undoing it right away puts them back exactly.
    PointMap placementBefore;
    ObjectPointSnapshot objectsBefore;
    uint64_t objectsVersion = 0;
    std::string title;
};

// What a view does for its history.
struct UndoCallbacks {
    // Makes the view show the state of the step; false leaves it as it was.
    std::function<bool(const UndoEntry&)> restore;
    std::function<bool(const uint8_t* image)> applySnapshot;
    std::function<void(const uint8_t* image)> openCopy;
    std::function<DibBuffer()> takeSnapshot;
    std::function<void(int32_t id)> stepRemoved;
};

struct UndoHistory {
    const void* owner = nullptr;
    int32_t current = -1;
    std::string name;
    std::vector<UndoEntry> entries;
    UndoCallbacks callbacks;
};

// The process-wide list of histories, one per view, and the view whose history the undo pane
// shows. Every change is announced to the listener so that the pane can show it.
class UndoHistories {
  public:
    static UndoHistories& Instance();

    void CreateUndoHistory(const std::string& name, const void* view, UndoCallbacks callbacks);
    UndoHistory* FindUndoHistory(const void* view);
    // 1 when a step was added; 0 without a history or, for image steps, without an image.
    int PushUndoEntry(const void* view, const std::string& title, const uint8_t* image, int32_t kind,
                      int32_t id);
    void PopUndoEntry(const void* view);
    void DeleteUndoHistory(const void* view);
    bool RestoreUndoSnapshot(const void* view);
    // Stores a copy of the image in the first step while it is the only one and still has none,
    // before the image changes.
    void FillFirstStep(const void* view, const uint8_t* image);

    void ShowUndoHistory(const void* view);
    const void* ShownView() const { return shown_; }
    UndoHistory* Shown() { return FindUndoHistory(shown_); }

    // The pane's commands on the shown history.
    bool CanUndo();
    bool CanRedo();
    void Undo();
    void Redo();
    void GoToStep(int row);
    bool CanOpenCopy();
    void OpenCopy();
    // The image of a row of the shown history for a drag; the first step is filled first when it is
    // still empty. Null for a row without an image.
    const uint8_t* DragImage(int row);
    bool CanDeleteRows(const std::vector<int>& rows);
    void DeleteRows(const std::vector<int>& rows);

    void SetListener(std::function<void()> listener) { listener_ = std::move(listener); }

  private:
    void Changed();
    bool MoveTo(UndoHistory& history, int32_t row);

    std::vector<UndoHistory> histories_;
    const void* shown_ = nullptr;
    int32_t stepCounter_ = 0;
    std::function<void()> listener_;
};
