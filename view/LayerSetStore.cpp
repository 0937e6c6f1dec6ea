#include "view/LayerSetStore.h"

#include <limits>

namespace {

std::vector<uint8_t> BlobOf(const LayerSet& set, bool withLayers) {
    std::vector<uint8_t> blob(set.GetBlobSize(withLayers));
    if (blob.empty() || !set.SaveToBlob(blob.data(), withLayers)) return {};
    return blob;
}

}  // namespace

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
    return BlobOf(set_, true);
}

size_t LayerSetStore::BlobSize() const {
    return set_.GetBlobSize(true);
}

bool LayerSetStore::LoadBlob(const uint8_t* data, size_t size) {
    return set_.LoadFromBlob(data, size);
}

std::vector<uint8_t> LayerSetStore::CalibrationBlob(double pixelsPerMetre) const {
    // A short-lived set without a view carries nothing but the calibration.
    LayerSet calibration;
    calibration.Init(nullptr, nullptr);
    calibration.SetResolution(pixelsPerMetre);
    std::vector<uint8_t> blob;
    if (calibration.calibration.resolution > std::numeric_limits<double>::epsilon())
        blob = BlobOf(calibration, false);
    return blob;
}
