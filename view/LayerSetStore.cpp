// LayerSetStore.cpp - a view's layer set saved to and loaded from blobs, with its calibration.
#include "view/LayerSetStore.h"

#include <limits>

// Turns a layer set into a byte vector and back, with an empty vector as the sign that nothing was
// saved. The store forwards to the set it refers to, except that its calibration blob is built
// from the resolution passed in.
std::vector<uint8_t> LayerSetBlob(const LayerSet& set, bool withLayers) {
    std::vector<uint8_t> blob(set.GetBlobSize(withLayers));
    if (blob.empty() || !set.SaveToBlob(blob.data(), withLayers)) return {};
    return blob;
}

std::vector<uint8_t> CalibrationOnlyBlob(double pixelsPerMetre) {
    // A short-lived set without a view carries nothing but the calibration.
    LayerSet calibration;
    calibration.Init(nullptr, nullptr);
    calibration.SetResolution(pixelsPerMetre);
    // Tests the value the set holds after SetResolution, not the argument. The negated comparison
    // also turns away NaN, along with zero and negative resolutions.
    if (!(calibration.calibration.resolution > std::numeric_limits<double>::epsilon())) return {};
    return LayerSetBlob(calibration, false);
}

bool LayerSetStore::HasLayers() const {
    return !set_.Layers().empty();
}

double LayerSetStore::Resolution() const {
    return set_.calibration.resolution;
}

void LayerSetStore::SetResolution(double pixelsPerMetre) {
    set_.SetResolution(pixelsPerMetre);
}

std::vector<uint8_t> LayerSetStore::SaveBlob() const {
    return LayerSetBlob(set_, true);
}

size_t LayerSetStore::BlobSize() const {
    return set_.GetBlobSize(true);
}

bool LayerSetStore::LoadBlob(const uint8_t* data, size_t size) {
    return set_.LoadFromBlob(data, size);
}

std::vector<uint8_t> LayerSetStore::CalibrationBlob(double pixelsPerMetre) const {
    return CalibrationOnlyBlob(pixelsPerMetre);
}
