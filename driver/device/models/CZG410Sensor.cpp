// CZG410Sensor.cpp - the sensor readout options of the ZG410 with sensor options, one register each.
#include "driver/device/models/CZG410Sensor.h"

#include <iterator>

namespace {

// Capability bits of the options: anti-shutter effect, global reset, readout mode, CDS, mechanical shutter.
constexpr uint64_t kCapsSensorOptions = 0x100 | 0x400 | 0x2000 | 0x100000 | 0x2000000;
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
};
constexpr uint32_t kSensorLaneCounts[] = {1, 2, 4};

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
