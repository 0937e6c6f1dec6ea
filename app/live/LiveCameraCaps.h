// LiveCameraCaps.h - what a driver camera proved it can do when its live frame opened it.
#pragma once

#include <cstdint>

#include "camera/trigger/IoAdvancedPage.h"
#include "driver/include/zenvoycam.h"

class SettingsStore;

// Filled at every opening of a driver camera; all false until the camera proves a feature. The UART
// settings are the stored ones, restored only when the camera has a UART.
struct LiveCameraCaps {
    bool triggerMix = false;
    bool hasSequencerSwitch = false;
    bool hasExpoActiveMode = false;
    bool hasUart = false;
    bool hasGlobalReset = false;
    UartSettings uart;
};

// The record of the camera opened last.
LiveCameraCaps& TheLiveCameraCaps();

// Applies the stored settings to a driver camera that has just started (Settings\AeSheet 0 switches
// the auto-exposure damping and over-exposure policy off, Settings\RealTime, the light frequency of
// astronomy mode) and probes its features into `caps`.
// Settings\RealTime (default on): the real-time mode a driver camera takes when it opens.
bool RealtimeSetting(const SettingsStore& settings);
// Realtime: the setting turned over and handed to the live driver camera, when there is one.
void ToggleRealtime(SettingsStore& settings, ICam* camera);

void OpenDriverCameraSettings(ICam* camera, const ZenvoycamModelV2* model, const SettingsStore& settings,
                              bool astronomy, LiveCameraCaps& caps);
