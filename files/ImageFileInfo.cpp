// ImageFileInfo.cpp - the record's text fields and the copies between it and a frame's capture values.
#include "files/ImageFileInfo.h"

#include <algorithm>

namespace {

// Copies a text up to its terminator into a fixed field, always leaving the field terminated.
void CopyText(char* to, size_t toSize, const char* from, size_t fromSize) {
    size_t n = strnlen(from, fromSize);
    n = std::min(n, toSize - 1);
    std::memset(to, 0, toSize);
    std::memcpy(to, from, n);
}

template <size_t N>
void FieldToText(const ImageFileInfo& info, size_t offset, char (&to)[N]) {
    CopyText(to, N, reinterpret_cast<const char*>(info.data() + offset), N);
}

template <size_t N>
void TextToField(ImageFileInfo& info, size_t offset, const char (&from)[N]) {
    info.SetText(offset, N, from);
}

}  // namespace

std::string ImageFileInfo::Text(size_t offset, size_t size) const {
    const char* p = reinterpret_cast<const char*>(bytes_.data() + offset);
    return std::string(p, strnlen(p, size));
}

void ImageFileInfo::SetText(size_t offset, size_t size, const char* text) {
    CopyText(reinterpret_cast<char*>(bytes_.data() + offset), size, text, size);
}

bool ImageFileInfo::IsAllZero() const {
    return std::all_of(bytes_.begin(), bytes_.end(), [](uint8_t b) { return b == 0; });
}

void CopyMetadataToSaveInfo(ImageFileInfo& info, const CaptureMetadata* m) {
    if (!m) return;
    info.Set<uint32_t>(picrec::kExposureNum, m->exposureNumerator);
    info.Set<uint32_t>(picrec::kExposureDen, m->exposureDenominator);
    info.Set<int32_t>(picrec::kLatitude, m->latitude);
    info.Set<int32_t>(picrec::kLongitude, m->longitude);
    info.Set<uint64_t>(picrec::kFrameTimeStamp, m->frameTimeStamp);
    info.Set<uint32_t>(picrec::kSequenceNumber, m->sequenceNumber);
    info.Set<uint8_t>(picrec::kImageId, m->imageId);
    TextToField(info, picrec::kDateTimeOriginal, m->dateTimeOriginal);
    TextToField(info, picrec::kDateTimeDigitised, m->dateTimeDigitised);
    TextToField(info, picrec::kCameraModel, m->model);
    TextToField(info, picrec::kSerialNumber, m->serialNumber);
    for (size_t i = 0; i < 4; ++i)
        TextToField(info, picrec::kDescriptions + i * picrec::kDescriptionSize, m->descriptions[i]);
    info.Set<uint8_t>(picrec::kMono, m->mono);
}

void CopyMetadataToSaveInfoFull(ImageFileInfo& info, const CaptureMetadata* m) {
    if (!m) return;
    CopyMetadataToSaveInfo(info, m);
    info.Set<uint32_t>(ImageFileInfo::kGain, m->gain);
    info.Set<uint32_t>(ImageFileInfo::kBinning, m->binning);
    info.Set<uint32_t>(ImageFileInfo::kPixelWidth, m->pixelWidth);
    info.Set<uint32_t>(ImageFileInfo::kPixelHeight, m->pixelHeight);
    TextToField(info, ImageFileInfo::kCcdTemperature, m->ccdTemperature);
    TextToField(info, ImageFileInfo::kFitsText1, m->fitsText1);
    TextToField(info, ImageFileInfo::kFitsText2, m->fitsText2);
}

void CopySaveInfoToMetadata(CaptureMetadata& m, const ImageFileInfo* info) {
    if (!info) return;
    m.exposureNumerator = info->Get<uint32_t>(picrec::kExposureNum);
    m.exposureDenominator = info->Get<uint32_t>(picrec::kExposureDen);
    m.latitude = info->Get<int32_t>(picrec::kLatitude);
    m.longitude = info->Get<int32_t>(picrec::kLongitude);
    m.frameTimeStamp = info->Get<uint64_t>(picrec::kFrameTimeStamp);
    m.sequenceNumber = info->Get<uint32_t>(picrec::kSequenceNumber);
    m.imageId = info->Get<uint8_t>(picrec::kImageId);
    FieldToText(*info, picrec::kDateTimeOriginal, m.dateTimeOriginal);
    FieldToText(*info, picrec::kDateTimeDigitised, m.dateTimeDigitised);
    FieldToText(*info, picrec::kCameraModel, m.model);
    FieldToText(*info, picrec::kSerialNumber, m.serialNumber);
    for (size_t i = 0; i < 4; ++i)
        FieldToText(*info, picrec::kDescriptions + i * picrec::kDescriptionSize, m.descriptions[i]);
    m.mono = info->Get<uint8_t>(picrec::kMono);
}

void CopySaveInfoToMetadataFull(CaptureMetadata& m, const ImageFileInfo* info) {
    if (!info) return;
    CopySaveInfoToMetadata(m, info);
    m.gain = info->Get<uint32_t>(ImageFileInfo::kGain);
    m.binning = info->Get<uint32_t>(ImageFileInfo::kBinning);
    m.pixelWidth = info->Get<uint32_t>(ImageFileInfo::kPixelWidth);
    m.pixelHeight = info->Get<uint32_t>(ImageFileInfo::kPixelHeight);
    FieldToText(*info, ImageFileInfo::kCcdTemperature, m.ccdTemperature);
    FieldToText(*info, ImageFileInfo::kFitsText1, m.fitsText1);
    FieldToText(*info, ImageFileInfo::kFitsText2, m.fitsText2);
}
