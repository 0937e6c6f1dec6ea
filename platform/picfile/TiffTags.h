// TiffTags.h - the private TIFF tag that carries the measurement layers.
#pragma once

#include <cstdint>

// Private tag that carries the measurement layer data of a TIFF file.
constexpr uint32_t kTiffLayerTag = 65123;

// Registers the private tag with libtiff and silences its console messages (once per process).
void InitTiffLibrary();
