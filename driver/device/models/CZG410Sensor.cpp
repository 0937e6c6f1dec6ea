// CZG410Sensor.cpp - the sensor readout options of the ZG410 with sensor options, one register each.
#include "driver/device/models/CZG410Sensor.h"

#include <iterator>

#include "driver/device/FamilyRegisters.h"

namespace {

// Capability bits of the options: denoise, anti-shutter effect, global reset, readout mode, HDR, CDS,
// mechanical shutter.
constexpr uint64_t kCapsSensorOptions = 0x20 | 0x100 | 0x400 | 0x2000 | 0x4000 | 0x100000 | 0x2000000;
// The FPGA registers that take the options.
enum SensorOptionRegister : uint16_t {
    kRegReadoutMode = 0x5800,
    kRegCds = 0x5801,
    kRegLanes = 0x5802,
    kRegGlobalReset = 0x5803,
    kRegAntiShutter = 0x5804,
    kRegMechanicalShutter = 0x5805,
    kRegBinSkip = 0x5806,
    kRegAntiBlooming = 0x5807,
    kRegVoltageBias = 0x5808,
    kRegLamp = 0x5809,
    kRegDenoise = 0x580A,
    kRegConversionGain = 0x580B,
    kRegHdrK = 0x580C,
    kRegHdrB = 0x580D,
    kRegHdrThreshold = 0x580E,
};
constexpr uint32_t kSensorLaneCounts[] = {1, 2, 4};
// Each overclock level runs the sensor clock a quarter faster than its rate.
constexpr uint8_t kSensorOverclockMax = 3;
constexpr uint32_t kOverclockQuarters = 4;
// Pixel-format code of HDR12HL.
constexpr int32_t kSensorDeviceFormats[] = {17};

}  // namespace

CZG410Sensor::CZG410Sensor(const ModelInfo* model, CfgStore* store, const char16_t* path)
    : CZG410(model, store, path) {}

uint64_t CZG410Sensor::GetCaps() {
    return CZG410::GetCaps() | kCapsSensorOptions;
}

HRESULT CZG410Sensor::SetReadoutMode(uint8_t mode) {
    return WriteRegister(kRegReadoutMode, mode);
}

HRESULT CZG410Sensor::bSetCds(uint8_t value) {
    return WriteRegister(kRegCds, value);
}

HRESULT CZG410Sensor::bSetLane(uint8_t lane) {
    return WriteRegister(kRegLanes, lane);
}

CamList* CZG410Sensor::GetLaneList(CamList* list) {
    list->count = static_cast<uint32_t>(std::size(kSensorLaneCounts));
    for (uint32_t i = 0; i < list->count; ++i)
        list->values[i] = kSensorLaneCounts[i];
    return list;
}

HRESULT CZG410Sensor::bSetGlobalReset(uint8_t value) {
    return WriteRegister(kRegGlobalReset, value);
}

HRESULT CZG410Sensor::bSetAntiShutter(uint8_t value) {
    return WriteRegister(kRegAntiShutter, value);
}

HRESULT CZG410Sensor::SetMechanicalShutter(uint8_t value) {
    return WriteRegister(kRegMechanicalShutter, value);
}

HRESULT CZG410Sensor::bSetBinSkip(uint8_t skip) {
    return WriteRegister(kRegBinSkip, skip);
}

HRESULT CZG410Sensor::bSetAntiBlooming(uint8_t value) {
    return WriteRegister(kRegAntiBlooming, value);
}

HRESULT CZG410Sensor::bSetVoltageBias(uint16_t bias) {
    return WriteRegister(kRegVoltageBias, bias);
}

HRESULT CZG410Sensor::bSetLightSource(uint16_t level) {
    return WriteRegister(kRegLamp, level);
}

uint32_t CZG410Sensor::DevicePixelFormats(const int32_t** codes) {
    *codes = kSensorDeviceFormats;
    return static_cast<uint32_t>(std::size(kSensorDeviceFormats));
}

// The parameter layer offers the device's own formats beside the ones the model flags name.
CamList* CZG410Sensor::GetValueList(CamList* list) {
    list->count = static_cast<uint32_t>(std::size(kSensorDeviceFormats));
    for (uint32_t i = 0; i < list->count; ++i)
        list->values[i] = static_cast<uint32_t>(kSensorDeviceFormats[i]);
    return list;
}

HRESULT CZG410Sensor::bSetCG(uint8_t cg) {
    return WriteRegister(kRegConversionGain, cg);
}

HRESULT CZG410Sensor::bSetDenoise(uint8_t value) {
    return WriteRegister(kRegDenoise, value);
}

HRESULT CZG410Sensor::SetHdrKb(double k, uint16_t b) {
    const HRESULT hr = WriteRegister(kRegHdrK, static_cast<uint16_t>(k));
    return Failed(hr) ? hr : WriteRegister(kRegHdrB, b);
}

HRESULT CZG410Sensor::SetHdrThreshold(uint16_t threshold) {
    return WriteRegister(kRegHdrThreshold, threshold);
}

uint8_t CZG410Sensor::GetMaxOverclock() {
    return kSensorOverclockMax;
}

HRESULT CZG410Sensor::bSetOverclock(uint32_t level) {
    overclock_ = level;
    // The line changes with the clock; the speed is applied again, and the exposure with it.
    return SetSpeed(speed, true);
}

HRESULT CZG410Sensor::bSetSpeed(uint16_t level) {
    const HRESULT hr = CZG410::bSetSpeed(level);
    if (Failed(hr) || overclock_ == 0) return hr;
    lineLength = lineLength * kOverclockQuarters / (kOverclockQuarters + overclock_);
    return WriteRegister(kRegLineLength, static_cast<uint16_t>(lineLength));
}
