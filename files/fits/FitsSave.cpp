// Writing images as FITS with their capture values and the program's metadata list.
#include "files/fits/FitsSave.h"

#include <cstring>

#include "files/MetadataList.h"
#include "files/fits/FitsFile.h"

namespace {

// A capture field may fill its whole array with no closing zero. strnlen stops at the first zero
// or at `size`, so a full field gives all its characters and nothing beyond the array is read.
std::string FitsCaptureText(const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
}

// Takes the bit pattern as it stands instead of converting the number: 0x3F800000 gives 1.0, where
// a cast would give 1065353216.
float FitsCaptureFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

}  // namespace

MetadataList& ProgramMetadataList() {
    static MetadataList list;
    return list;
}

namespace {

int SaveFitsImage(const std::string& path, const uint8_t* image, const CaptureMetadata& m,
                  double exposureSeconds, int compression, bool stretch, bool greyCheck) {
    // The parameters hold only a pointer to this copy, so it has to stay alive until the writer
    // returns.
    MetadataList snapshot = ProgramMetadataList().Snapshot();
    FitsWriteParams p;
    p.exposure = exposureSeconds;
    p.gain = m.gain;
    p.model = FitsCaptureText(m.model, sizeof m.model);
    p.pixelWidth = FitsCaptureFloat(m.pixelWidth);
    p.pixelHeight = FitsCaptureFloat(m.pixelHeight);
    p.binning = int32_t(m.binning);
    p.observationDate = FitsCaptureText(m.dateTimeOriginal, sizeof m.dateTimeOriginal);
    p.fileDate = FitsCaptureText(m.dateTimeDigitised, sizeof m.dateTimeDigitised);
    p.object = FitsCaptureText(m.fitsText1, sizeof m.fitsText1);
    p.ccdTemperature = FitsCaptureText(m.ccdTemperature, sizeof m.ccdTemperature);
    p.setTemperature = FitsCaptureText(m.setTemperature, sizeof m.setTemperature);
    p.imageType = FitsCaptureText(m.fitsText2, sizeof m.fitsText2);
    p.compression = compression;
    p.stretch = stretch;
    p.timeStamp = m.frameTimeStamp;
    p.sequence = m.sequenceNumber;
    p.greyCheck = greyCheck;
    p.metadata = &snapshot;
    // Raw frames go straight to the one-plane writer, so the grey test does not apply to them.
    if (IsRawFrameDib(*DibHeader(image))) return WriteFitsMonoImage(path, image, p);
    return WriteFitsImage(path, image, p);
}

}  // namespace

int SaveFitsWithMetadata(const std::string& path, const uint8_t* image, const CaptureMetadata& metadata,
                         double exposureSeconds, int compression, bool stretch) {
    // Captured colour frames are tested for grey only when the camera says they are mono.
    return SaveFitsImage(path, image, metadata, exposureSeconds, compression, stretch, metadata.mono != 0);
}

int SaveFitsFromInfo(const std::string& path, const uint8_t* image, const ImageFileInfo& info,
                     const CaptureMetadata& metadata, double exposureSeconds) {
    // The final `true` asks for the grey test whatever `metadata.mono` says: a saved colour
    // picture that holds only greys becomes one plane.
    return SaveFitsImage(path, image, metadata, exposureSeconds,
                         info.Get<int32_t>(ImageFileInfo::kFitsCompression),
                         info.Get<int32_t>(ImageFileInfo::kFitsStretch) != 0, true);
}
