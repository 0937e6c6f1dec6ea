// SimCmosSensor.cpp - the register files of the simulated CMOS sensors and the frames they render.
#include "sim/SimCmosSensor.h"

#include <cstdlib>

#include "sim/SceneSwitches.h"
#include "sim/SimRegisters.h"

namespace sim {

// Keeps what the host wrote to the FPGA and to the sensor in two register maps and turns them into
// a scene frame on demand. The public calls take the mutex and then use the Locked helpers and the
// hooks of the derived model, which must not lock again because the mutex is not recursive.
// Exposure, gain, black level and window are decoded anew for each shot, so a write counts from
// the next frame rendered.
SimCmosSensor::SimCmosSensor(const SimIdentity& identity, const SimSensorOptions& options, uint8_t bayerCode,
                             uint32_t highBits)
    : identity_(identity), options_(options), bayerCode_(bayerCode), highBits_(highBits) {}

void SimCmosSensor::fpgaWrite(uint16_t reg, uint16_t value) {
    std::lock_guard lock(mutex_);
    fpga_[reg] = value;
    // The light is sampled when a non-zero run value arrives, so a changed environment shows after
    // the next start; an unset variable gives 0.
    if (reg == kRegRun && value != 0) {
        const char* kelvin = std::getenv("ZENVOYCAM_SIM_LIGHT_KELVIN");
        lightKelvin_ = kelvin ? std::strtod(kelvin, nullptr) : 0;
    }
    // The hook runs after the map is updated, so a model that calls fpga() in it sees the new
    // value.
    onFpgaWrite(reg, value);
}

void SimCmosSensor::sensorWrite(uint16_t reg, uint16_t value) {
    std::lock_guard lock(mutex_);
    sensor_[reg] = value;
}

uint16_t SimCmosSensor::read(uint16_t reg, uint16_t stored) {
    std::lock_guard lock(mutex_);
    if (reg != kRegChipId) return answerRead(reg, stored);
    ++chipIdReads_;
    // The counter has already gone up: with a delay of 2, the first two reads answer 0 and the
    // third gives the id.
    if (options_.chipIdDelay == SimSensorOptions::kNever || chipIdReads_ <= options_.chipIdDelay) return 0;
    return identity_.chipId;
}

void SimCmosSensor::render(uint8_t* pixels, uint32_t width, uint32_t height, bool highBitDepth,
                           uint32_t sequence) {
    std::lock_guard lock(mutex_);
    renderer_.Render(pixels, width, height, shotLocked(highBitDepth, sequence));
}

SceneShot SimCmosSensor::shotLocked(bool high, uint32_t sequence) const {
    SceneShot shot;
    Window w = windowLocked();
    shot.fullWidth = identity_.width;
    shot.fullHeight = identity_.height;
    shot.originX = w.x;
    shot.originY = w.y;
    shot.step = w.step ? w.step : 1;
    shot.bayerCode = bayerCode_;
    shot.exposureMicros = exposureLocked();
    shot.gain = gainLocked();
    // With 12 high bits the top sample is (1 << 12) - 1 = 4095.
    shot.maxValue = high ? (1u << highBits_) - 1 : 255;
    shot.blackLevel = blackLocked();
    shot.twoBytes = high;
    shot.sequence = sequence;
    shot.lightKelvin = lightKelvin_;
    shot.kind = SceneKindNow();
    return shot;
}

double SimCmosSensor::framePeriodMicros() const {
    std::lock_guard lock(mutex_);
    return frameLength() * lineMicrosLocked();
}

double SimCmosSensor::exposureMicros() const {
    std::lock_guard lock(mutex_);
    return exposureLocked();
}

double SimCmosSensor::gain() const {
    std::lock_guard lock(mutex_);
    return gainLocked();
}

uint32_t SimCmosSensor::blackLevel() const {
    std::lock_guard lock(mutex_);
    return blackLocked();
}

uint32_t SimCmosSensor::chipIdReads() const {
    std::lock_guard lock(mutex_);
    return chipIdReads_;
}

uint16_t SimCmosSensor::sensorRegister(uint16_t reg) const {
    std::lock_guard lock(mutex_);
    return sensor(reg);
}

uint16_t SimCmosSensor::fpgaRegister(uint16_t reg) const {
    std::lock_guard lock(mutex_);
    return fpga(reg);
}

double SimCmosSensor::greyPatchLevel() const {
    std::lock_guard lock(mutex_);
    SceneShot shot = shotLocked(highBitDepth(), 0);
    // At half the full-well exposure, gain 1, black level 10 and maximum 255 this gives 10 + 255 *
    // 0.5 * 1 * 0.5 = 73.75.
    double level =
        shot.blackLevel + shot.maxValue * shot.exposureMicros / kSceneFullWellMicros * shot.gain * 0.5;
    return level < shot.maxValue ? level : shot.maxValue;
}

uint16_t SimCmosSensor::fpga(uint16_t reg) const {
    auto it = fpga_.find(reg);
    return it == fpga_.end() ? 0 : it->second;
}

uint16_t SimCmosSensor::sensor(uint16_t reg) const {
    auto it = sensor_.find(reg);
    return it == sensor_.end() ? 0 : it->second;
}

uint32_t SimCmosSensor::frameLength() const {
    // A high word of 1 and a low word of 2 make 65538 lines.
    return uint32_t{fpga(0x0500)} << 16 | fpga(0x0600);
}

}  // namespace sim
