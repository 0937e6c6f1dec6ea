// CaptureMetadataFill.h - filling a grabbed frame's capture metadata from the live source and the metadata
// list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "driver/include/zenvoycam.h"
#include "files/CaptureMetadata.h"

class MetadataList;

// What the grab told about the frame; each flag bit says which part is valid.
struct CaptureFrameInfo {
    static constexpr uint32_t kTimeAndSequence = 0x2, kExposure = 0x4, kGain = 0x8;
    uint32_t flags = 0;
    uint32_t sequence = 0;
    uint64_t timestamp = 0;
    uint32_t exposure = 0;  // microseconds
    uint16_t gain = 0;
};

// The live source as the metadata reads it; `kind` is a CameraKind.
struct CaptureMetadataSource {
    bool astronomy = false;
    int kind = 0;
    ICam* camera = nullptr;
    const ZenvoycamModelV2* model = nullptr;
    std::string currentTarget;  // empty: no target chosen
    std::string imageType;
    int digitalBin = 1;
    std::string displayName;
    // Network camera: its model and serial texts, its parameters and colour state.
    std::string netModel, netSerial;
    std::function<bool(uint32_t para, int32_t* value)> netPara;
    std::function<bool(int32_t* mono)> netChrome;
    // Engine sources: the exposure as a base-2 logarithm of seconds, and whether the video is mono.
    std::function<bool(int32_t* log2Seconds)> engineExposure;
    std::function<bool()> engineMono;
};

// Fills `metadata` (already zeroed by its owner) with what the enabled items of `list` ask for; a
// failing camera call leaves its field as it was.
void FillCaptureMetadata(const MetadataList& list, const CaptureMetadataSource& source,
                         CaptureMetadata* metadata, const CaptureFrameInfo* info, bool stillResolution);

// A base-2 logarithm of seconds as a fraction: 3 gives 8/1, -5 gives 1/32.
void LogTwoExposureFraction(int32_t log2Seconds, uint32_t* numerator, uint32_t* denominator);
