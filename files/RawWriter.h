// RawWriter.h - RAW files: a configurable header followed by the samples.
#pragma once

#include <cstdint>
#include <string>

#include "files/RawPresets.h"

class ImageFileInfo;

// One header number: 1, 2 or 4 bytes of `value` (low bytes first unless big-endian); any other
// byte count writes nothing. False only when the write fails.
bool WriteRawHeaderField(int fd, int byteCount, bool bigEndian, uint32_t value);

// Writes a raw frame (header numbers as the options lay them out, then the samples in stored row
// order) under a temporary name renamed into place. 1 when everything was written, else 0.
int WriteRawImage(const std::string& path, const uint8_t* frame, const RawHeaderOptions& options,
                  uint32_t exposureNumerator, uint32_t gain);
int WriteRawImage(const std::string& path, const uint8_t* frame, const ImageFileInfo& info);
