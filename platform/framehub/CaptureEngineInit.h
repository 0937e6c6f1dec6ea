// The record that configures the capture engine once, laid out as the engine reads it
// (160 bytes on a 64-bit build).
#pragma once

#include <cstddef>
#include <cstdint>

using CaptureTriggerFrameCallback = void (*)();
using CaptureWaitCallback = void (*)(int);
using CaptureDemosaicCallback = int (*)(int, uint32_t, uint32_t, void*, void*, uint8_t);
// Returns a block from framehub_malloc of one entry per preview resolution of the camera (the rectangle of
// its default ROI preset, all zero without one), or null; the engine frees it.
using CaptureRoiPresetsCallback = void* (*)(void* camera);

struct CaptureRoiPreset {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
static_assert(sizeof(CaptureRoiPreset) == 16);

// Predefined root of the per-user settings store, as the engine's marker support takes it.
constexpr intptr_t kCaptureRootCurrentUser = -0x7fffffff;

struct CaptureEngineInit {
    intptr_t registryRoot;
    const char16_t* company;
    const char16_t* application;
    const char16_t* version;
    const char16_t* driverLibrary;
    const char16_t* networkLibrary;
    uint32_t msgCameraEvent;        // 1128
    uint32_t msgVideoSize;          // 1131
    uint32_t msgRecordState;        // 1126
    uint32_t msgDarkFieldProgress;  // 1127
    uint32_t msgFlatFieldProgress;  // 1137
    uint32_t msgFrameEvent;         // 2124
    uint32_t msgCaptureDone;        // 2125
    uint32_t msgCameraParameter;    // 2138
    uint32_t msgDeviceList;         // 1164
    uint32_t astronomy;
    uint32_t networkCameras;
    uint32_t gigeCameras;
    uint32_t reserved;
    uint32_t uvcCameras;
    void* mainWindow;
    uint32_t direct2d;
    uint32_t rgbGain;
    uint32_t enumByName;
    uint32_t uvcsam;
    CaptureTriggerFrameCallback triggerFrame;
    CaptureWaitCallback wait;
    CaptureDemosaicCallback demosaic;
    CaptureRoiPresetsCallback roiPresets;
};

static_assert(sizeof(CaptureEngineInit) == 160);
static_assert(offsetof(CaptureEngineInit, msgCameraEvent) == 48);
static_assert(offsetof(CaptureEngineInit, msgDeviceList) == 80);
static_assert(offsetof(CaptureEngineInit, mainWindow) == 104);
static_assert(offsetof(CaptureEngineInit, uvcsam) == 124);
static_assert(offsetof(CaptureEngineInit, roiPresets) == 152);
