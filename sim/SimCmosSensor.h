// SimCmosSensor.h - what the simulated CMOS sensors share: register files, chip id, scene frames.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

#include "sim/SceneRenderer.h"
#include "sim/SimIdentity.h"
#include "sim/SimScene.h"
#include "sim/SimSensor.h"

namespace sim {

// Behaviour of a simulated sensor that tests choose.
struct SimSensorOptions {
    static constexpr uint32_t kNever = 0xFFFFFFFF;
    // Reads of the chip id that answer 0 before the id appears (kNever: it never does).
    uint32_t chipIdDelay = 0;
};

// What the two CMOS camera sensors share: the FPGA and sensor register files as the host wrote
// them, the chip id that may appear late, and frames of the synthetic scene taken with the
// exposure, gain, black level and window those registers mean. Each model decodes its own registers.
class SimCmosSensor : public SimSensor {
  public:
    SimCmosSensor(const SimIdentity& identity, const SimSensorOptions& options, uint8_t bayerCode,
                  uint32_t highBits);

    void fpgaWrite(uint16_t reg, uint16_t value) override;
    void sensorWrite(uint16_t reg, uint16_t value) override;
    uint16_t read(uint16_t reg, uint16_t stored) override;
    void render(uint8_t* pixels, uint32_t width, uint32_t height, bool highBitDepth,
                uint32_t sequence) override;
    double framePeriodMicros() const override;

    // The state the registers describe, for tests.
    double exposureMicros() const;
    double gain() const;  // 1.0 = 1x
    uint32_t blackLevel() const;
    uint32_t chipIdReads() const;
    uint16_t sensorRegister(uint16_t reg) const;
    uint16_t fpgaRegister(uint16_t reg) const;
    // Mean sample value a frame of the scene's grey patch would show now, without noise.
    double greyPatchLevel() const;

  protected:
    struct Window {
        uint32_t x = 0;  // sensor position of the first sample
        uint32_t y = 0;
        uint32_t step = 1;  // bin factor
    };

    // Called with the lock held.
    virtual void onFpgaWrite(uint16_t reg, uint16_t value) {}
    virtual uint16_t answerRead(uint16_t reg, uint16_t stored) { return stored; }
    virtual double exposureLocked() const = 0;
    // Microseconds of one line at the line length the host wrote.
    virtual double lineMicrosLocked() const = 0;
    virtual double gainLocked() const = 0;
    virtual uint32_t blackLocked() const = 0;
    virtual Window windowLocked() const = 0;

    uint16_t fpga(uint16_t reg) const;
    uint16_t sensor(uint16_t reg) const;
    bool highBitDepth() const { return fpga(0x0200) != 0; }
    uint32_t frameLength() const;  // FPGA registers 0x0500 (high) and 0x0600 (low)

    mutable std::mutex mutex_;
    std::map<uint16_t, uint16_t> fpga_;
    std::map<uint16_t, uint16_t> sensor_;

  private:
    SceneShot shotLocked(bool highBitDepth, uint32_t sequence) const;

    const SimIdentity identity_;
    const SimSensorOptions options_;
    const uint8_t bayerCode_;
    const uint32_t highBits_;
    uint32_t chipIdReads_ = 0;
    double lightKelvin_ = 0;  // read from ZENVOYCAM_SIM_LIGHT_KELVIN whenever streaming starts
    SceneRenderer renderer_;
};

}  // namespace sim
