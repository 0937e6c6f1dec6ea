// PlUsb.h - the parameter layer of a USB device class, reaching the device itself where it must.
#pragma once

#include "driver/device/PlBase.h"

// The parameter layer of a USB device class T, which derives from both CUsb and PlUsb<T>: the
// operations that need the device itself reach it here.
template <typename T>
class PlUsb : public PlBase {
  public:
    PlUsb(const ModelInfo* model, CfgStore* store) : PlBase(model, store) {}

    // Switches on the device processor's white balance and colour matrix.
    void EnableIsp() override {
        Self().IspEnWB();
        Self().IspEnMatrix();
    }

    bool LoadDefectsAtStart() override { return loadDefectsAtStart; }

    // The light-frequency code 0 (60 Hz), 1 (50 Hz) or 2 (no rounding) of the exposure.
    void SetLightFrequency(uint8_t code) override { exposure.SetLightFrequency(code); }

    void SetReservedEeprom(uint32_t length, uint32_t address) override {
        Self().eepromWindowLen = length;
        Self().eepromWindowAddr = address;
    }

    // Defect tables load at every pipeline start instead of once at first open.
    bool loadDefectsAtStart = false;

  private:
    T& Self() { return static_cast<T&>(*this); }
};
