// LayerSetStore.h - a view's layer set as the file code sees it: blobs in image files and the calibration.
#pragma once

#include "files/ImageDocument.h"
#include "measure/layers/LayerSet.h"

// The blob of a layer set, with its layers or with the calibration alone; empty when it cannot be made.
std::vector<uint8_t> LayerSetBlob(const LayerSet& set, bool withLayers);
// The blob of a layer set that holds nothing but a calibration; empty for no calibration.
std::vector<uint8_t> CalibrationOnlyBlob(double pixelsPerMetre);

// A view's layer set as the file code sees it: the blob it embeds in image files and loads back,
// and the calibration.
class LayerSetStore : public LayerStore {
  public:
    explicit LayerSetStore(LayerSet& set) : set_(set) {}

    bool HasLayers() const override;
    double Resolution() const override;
    void SetResolution(double pixelsPerMetre) override;
    std::vector<uint8_t> SaveBlob() const override;
    size_t BlobSize() const override;
    bool LoadBlob(const uint8_t* data, size_t size) override;
    std::vector<uint8_t> CalibrationBlob(double pixelsPerMetre) const override;

  private:
    LayerSet& set_;
};
