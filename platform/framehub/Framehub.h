#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/framehub/CaptureEngineInit.h"

// The capture engine: configured once from the main window's creation, then enumerates the
// cameras that the driver library reports.

struct FramehubDevice {
    char16_t* id;  // null ends an enumerated array
    char16_t* name;
    int32_t kind;  // 1 driver camera, 3 UVC camera
    int32_t index;
    intptr_t model;  // the driver's model record
};

// Copies the record; 0 on success, -1 when the record is null or the engine already runs.
int framehub_init(const CaptureEngineInit* record);
void framehub_fini();
// Copy of the record given to framehub_init, or null when the engine does not run.
const CaptureEngineInit* framehub_record();

int marker_init(intptr_t root, const char16_t* company, const char16_t* application);
void marker_fini();
bool marker_running();

// The attached devices, ended by an entry with a null id; null when there are none.
// Release with framehub_free_dsvi.
FramehubDevice* framehub_enum_device();
void framehub_free_dsvi(FramehubDevice* devices);

// Blocks handed between the program and the engine in either direction.
void* framehub_malloc(size_t size);
void framehub_free(void* block);
