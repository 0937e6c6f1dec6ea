// ImageFileInfo.h - the 2208-byte open-and-save record of an image and its copies to and from metadata.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "files/CaptureMetadata.h"
#include "platform/picfile/PicFileRecord.h"

// The open-and-save record of one image: 2208 bytes, little-endian. The first 1724 bytes are
// the record picfile reads and writes (offsets in PicFileRecord.h); the rest holds the program's
// own values for its container, FITS and RAW writers and the calibration.
class ImageFileInfo {
  public:
    static constexpr size_t kSize = 2208;

    // The program's part.
    static constexpr size_t kContainerKind = 1724;
    static constexpr size_t kContainerRatio = 1728;
    static constexpr size_t kReservedFlag = 1732;
    static constexpr size_t kFitsCompression = 1736;
    static constexpr size_t kFitsStretch = 1740;
    static constexpr size_t kRawOptions = 1744;
    static constexpr size_t kRawOptionsSize = 20;
    static constexpr size_t kPixelWidth = 1764;
    static constexpr size_t kPixelHeight = 1768;
    static constexpr size_t kResolution = 1776;
    static constexpr size_t kGain = 1784;
    static constexpr size_t kBinning = 1788;
    static constexpr size_t kCcdTemperature = 1792;
    static constexpr size_t kCcdTemperatureSize = 32;
    static constexpr size_t kFitsText1 = 1824;
    static constexpr size_t kFitsText1Size = 256;
    static constexpr size_t kFitsText2 = 2080;
    static constexpr size_t kFitsText2Size = 128;

    // Format ids the program handles itself, and the mark of an image that cannot be written back.
    static constexpr int32_t kFormatFits = 65;
    static constexpr int32_t kFormatRaw = 66;
    static constexpr int32_t kFormatNoWriteBack = 17;

    ImageFileInfo() { Clear(); }
    void Clear() { bytes_.fill(0); }

    uint8_t* data() { return bytes_.data(); }
    const uint8_t* data() const { return bytes_.data(); }

    template <typename T>
    T Get(size_t offset) const {
        return picrec::Get<T>(bytes_.data(), offset);
    }
    template <typename T>
    void Set(size_t offset, T value) {
        picrec::Set<T>(bytes_.data(), offset, value);
    }

    int32_t FormatId() const { return Get<int32_t>(picrec::kFormatId); }
    void SetFormatId(int32_t id) { Set<int32_t>(picrec::kFormatId, id); }
    picrec::OptionBlock Options() const { return picrec::GetOptions(bytes_.data()); }
    void SetOptions(const picrec::OptionBlock& block) { picrec::SetOptions(bytes_.data(), block); }

    uint8_t* LayerData() const { return picrec::LayerData(bytes_.data()); }
    uint32_t LayerDataSize() const { return picrec::LayerDataSize(bytes_.data()); }
    void SetLayerData(uint8_t* data, uint32_t size) {
        Set<uint8_t*>(picrec::kLayerData, data);
        Set<uint32_t>(picrec::kLayerDataSize, size);
    }

    double Resolution() const { return Get<double>(kResolution); }
    void SetResolution(double pixelsPerMetre) { Set<double>(kResolution, pixelsPerMetre); }

    std::u16string Message() const { return picrec::GetMessage(bytes_.data()); }

    // Zero-terminated 8-bit text of a fixed field.
    std::string Text(size_t offset, size_t size) const;
    void SetText(size_t offset, size_t size, const char* text);

    bool IsAllZero() const;

  private:
    std::array<uint8_t, kSize> bytes_;
};

// Copies between the capture values of a grabbed frame and the record. A null source makes each
// copy do nothing.
void CopyMetadataToSaveInfo(ImageFileInfo& info, const CaptureMetadata* metadata);
void CopyMetadataToSaveInfoFull(ImageFileInfo& info, const CaptureMetadata* metadata);
void CopySaveInfoToMetadata(CaptureMetadata& metadata, const ImageFileInfo* info);
void CopySaveInfoToMetadataFull(CaptureMetadata& metadata, const ImageFileInfo* info);
