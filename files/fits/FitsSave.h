// FitsSave.h - FITS saves with the program's metadata list.
#pragma once

#include <cstdint>
#include <string>

#include "files/CaptureMetadata.h"
#include "files/ImageFileInfo.h"

class MetadataList;

// The program's one metadata list, for the life of the program.
MetadataList& ProgramMetadataList();

// Writes an image as FITS with the capture values: raw frames and grey images as one plane, the
// rest as colour. `exposureSeconds` 0 writes no exposure. The metadata list is copied under its
// lock first, so the preferences page may change it meanwhile. 0 on success, else the writer's status.
int SaveFitsWithMetadata(const std::string& path, const uint8_t* image, const CaptureMetadata& metadata,
                         double exposureSeconds, int compression, bool stretch);

// Save As and quick save: the compression and stretch come from the save record.
int SaveFitsFromInfo(const std::string& path, const uint8_t* image, const ImageFileInfo& info,
                     const CaptureMetadata& metadata, double exposureSeconds);
