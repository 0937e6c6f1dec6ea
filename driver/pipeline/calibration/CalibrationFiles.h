// CalibrationFiles.h - export and import of calibration tables.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "driver/pipeline/Pipeline.h"

// Calibration tables in files: a 16-byte signature of the kind (0 flat field, 1 dark field, 2 fixed-pattern
// noise), width, height and bit depth, then one plane (raw kinds) or red, green and blue planes (RGB and
// packed YUV kinds) of width x height entries.

// Writes the loaded table through a temporary file renamed into place. 0, E_UNEXPECTED without a table,
// E_INVALIDARG when the file cannot be created, E_FAIL on a short write (the target left untouched).
template <typename T>
int32_t PL_CalibrationExport(Pipeline<T>& pipeline, int kind, const std::filesystem::path& path,
                             uint32_t width, uint32_t height);

// Reads a file of the kind for this frame size and bit depth: 0 when it is the first table, 1 when it
// replaced one, E_INVALIDARG for any file problem (the table in use stays), E_UNEXPECTED for a pixel kind
// without a layout.
template <typename T>
int32_t PL_CalibrationImport(Pipeline<T>& pipeline, int kind, const std::filesystem::path& path,
                             uint32_t width, uint32_t height);

// The 16-byte signature of a kind's files.
const uint8_t* CalibrationSignature(int kind);

// Writes `data` through a temporary file renamed into place: 0, E_INVALIDARG when the file cannot be
// created, E_FAIL on a short write (the target left untouched).
int32_t WriteCalibrationFile(const std::filesystem::path& path, const std::vector<uint8_t>& data);
