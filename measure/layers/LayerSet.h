// LayerSet.h - the layer set of a view: calibration, layers, selection and the image they lie on.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "measure/layers/Layer.h"
#include "measure/layers/MobjSelection.h"
#include "measure/objects/ObjectGeometry.h"
#include "measure/objects/ObjectPoints.h"
#include "measure/objects/PointMap.h"

class wxWindow;
class wxDC;
class wxFont;
class wxGraphicsContext;
class wxColour;

// The calibration a set carries and stores in its blob.
struct ImageCalibration {
    double resolution = 0;         // image pixels per metre; not above DBL_EPSILON: uncalibrated
    int32_t unitIndex = 0;         // kept with the blob; conversions use the current unit
    std::u16string magnification;  // at most 31 units
};

// The measurement model of one image: layers of objects, the current layer, the selection, the
// image rectangle and the calibration.
class LayerSet {
  public:
    using ChangeCallback = void (*)(wxWindow* view);

    LayerSet() = default;
    ~LayerSet();
    LayerSet(const LayerSet&) = delete;
    LayerSet& operator=(const LayerSet&) = delete;

    void Init(wxWindow* view, ChangeCallback callback);
    void Reset();
    void Clear();
    void Destroy();
    // Deletes every layer and leaves no current layer, without events.
    void ClearLayers();

    CLayer* AddLayer(const std::u16string* name);
    bool RemoveLayer(int index, bool ask);
    void SetCurrentLayer(int index);
    void AddObject(std::unique_ptr<Mobj> object);
    int32_t GetObjectCount() const;
    void SetImageRect(const IRect& rect);
    void ImageToClient(IRect& rect) const;
    // The image the objects measure: a packed DIB block owned by the view.
    void SetImage(const uint8_t* image);
    void OffsetObjects(int dx, int dy);
    // Moves every object of every layer by the map its picture went through.
    void TransformObjects(const PointMap& map);
    ObjectPointSnapshot TakePointSnapshot() const;
    // Puts the points back when the set holds exactly the objects of the snapshot, with as many points
    // each; false (nothing changed) otherwise.
    bool RestorePointSnapshot(const ObjectPointSnapshot& snapshot);
    // Lets the focused selected object fill the record; its position in the selection, or -1 when
    // there is no current layer or no focused object.
    int32_t GetFocusedObjectGeometry(ObjectGeometry& geometry) const;

    // Calibration.
    void SetResolution(double pixelsPerMetre);
    bool IsCalibrated() const;

    // Drawing order and drawing.
    bool CanReorderSelection() const;
    void DrawD2D(wxGraphicsContext* gc, wxColour& brush);
    void UpdateIfDirty();
    void DrawForOutput(wxDC* dc, bool forOutput, int fontPoints, int weight);

    // Blob.
    uint32_t GetBlobSize(bool withLayers) const;
    bool SaveToBlob(uint8_t* buffer, bool withLayers) const;
    bool LoadFromBlob(const uint8_t* blob, size_t length);
    bool LoadBlobFromFile(std::FILE* stream);
    CLayer* NewLayerForLoad();
    bool FailLoad();
    // Writes a measurement file through a temporary name; false (after a message) on failure.
    bool WriteMsm(const std::string& path);
    void ExportMsm();

    bool IsDetached() const { return !selection_ || !selection_->view; }
    wxWindow* OwnerView() const { return view_; }
    MobjSelection* Selection() const { return selection_.get(); }
    CLayer* CurrentLayer() const { return current_; }
    int CurrentIndex() const { return currentIndex_; }
    const std::vector<std::unique_ptr<CLayer>>& Layers() const { return layers_; }
    const IRect& GetImageRect() const { return imageRect_; }
    const uint8_t* Image() const { return image_; }
    // The font of the labels while the layers are drawn for output; null otherwise.
    const wxFont* OutputFont() const { return outputFont_; }
    void InvalidateView();
    void RunChangeCallback();
    int IndexOf(const CLayer* layer) const;

    ImageCalibration calibration;
    bool labelsDirty = true;

  private:
    wxWindow* view_ = nullptr;
    const uint8_t* image_ = nullptr;
    const wxFont* outputFont_ = nullptr;
    // Zoom and origin of the selection when the label rectangles were last laid out.
    std::array<int32_t, 4> layoutMapping_{};
    ChangeCallback changeCallback_ = nullptr;
    std::vector<std::unique_ptr<CLayer>> layers_;
    CLayer* current_ = nullptr;
    int currentIndex_ = -1;
    IRect imageRect_;
    std::unique_ptr<MobjSelection> selection_;
    bool registered_ = false;
};

LayerSet* FindLayerSetForView(wxWindow* view);
void SetActiveLayerSet(wxWindow* view);
LayerSet* ShownLayerSet();
void SetShownLayerSet(LayerSet* set);
void ToggleLayerVisibility(int index);
void ClearLayerContents(bool objectsOnly);
const std::u16string& GetBackgroundLayerName();
