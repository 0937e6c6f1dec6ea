// DriverPort.h - the port of cameras the driver runs: the camera pane's needs met through the driver's
// camera interface.
#pragma once

#include "camera/ports/AntiFlickerPort.h"
#include "camera/ports/BinningPort.h"
#include "camera/ports/BlackBalancePort.h"
#include "camera/ports/CameraPorts.h"
#include "camera/ports/CoolerPort.h"
#include "camera/ports/FlipPort.h"
#include "camera/ports/FocusMotorPort.h"
#include "camera/ports/LightPort.h"
#include "camera/ports/OptionPort.h"
#include "camera/ports/PixelFormatPort.h"
#include "camera/ports/RotatePort.h"
#include "camera/ports/SamplePort.h"
#include "driver/include/zenvoycam.h"

class DriverPort : public CameraPort,
                   public AntiFlickerPort,
                   public BinningPort,
                   public BlackBalancePort,
                   public CoolerPort,
                   public FlipPort,
                   public FocusMotorPort,
                   public LightPort,
                   public OptionPort,
                   public PixelFormatPort,
                   public RotatePort,
                   public SamplePort {
  public:
    explicit DriverPort(const CameraGroupContext& context) : context_(context) {}

    std::optional<int32_t> AntiFlicker() const override;
    void SetAntiFlicker(int32_t hz) override;

    int32_t GetDigitalBinning(int32_t* value) const override {
        return Camera()->get_Option(ZENVOYCAM_OPTION_BINNING, value);
    }
    int32_t BinningCount() const override { return Camera()->get_BinningNumber(); }
    int32_t GetBinningValue(uint32_t index, const char** value) const override {
        return Camera()->get_BinningValue(index, value);
    }
    int32_t GetBinningMethod(uint32_t index, const char** name) const override {
        return Camera()->get_BinningMethod(index, name);
    }
    int32_t GetBinning(const char** value, const char** method) const override {
        return Camera()->get_Binning(value, method);
    }
    int32_t SetBinning(const char* value, const char* method) override {
        return Camera()->put_Binning(value, method);
    }

    int32_t GetBlackBalance(uint16_t offsets[3]) const override {
        return Camera()->get_BlackBalance(offsets);
    }
    int32_t SetBlackBalance(const uint16_t offsets[3]) override {
        return Camera()->put_BlackBalance(offsets);
    }
    int BlackBalanceLimit() const override;
    int32_t MeasureBlackBalance(ZenvoycamBlackBalanceCallback done, void* context) override {
        return Camera()->AbbOnce(done, context);
    }

    int32_t GetCooler(int32_t* on) const override { return Camera()->get_TEC(on); }
    int32_t SetCooler(int32_t on) override { return Camera()->put_TEC(on); }
    int32_t GetCoolerTarget(int32_t* tenths) const override { return Camera()->get_TECTarget(tenths); }
    int32_t SetCoolerTarget(int32_t tenths) override { return Camera()->put_TECTarget(tenths); }
    int32_t GetFan(int32_t* speed) const override { return Camera()->get_Fan(speed); }
    int32_t SetFan(int32_t speed) override { return Camera()->put_Fan(speed); }
    int32_t FanMaxSpeed() const override { return Camera()->get_FanMaxSpeed(); }

    bool HasMirror(bool) const override { return true; }
    std::optional<bool> Mirror(bool horizontal) const override;
    bool SetMirror(bool horizontal, bool on) override;

    Travel FocusTravel() const override;
    int32_t FocusPosition() const override;
    void SetFocusPosition(int32_t position) override;

    std::optional<Range> LightRange() const override;
    std::optional<int32_t> Light() const override;
    void SetLight(int32_t level) override;
    Follow LightFollow() const override { return Follow::kRefresh; }

    int32_t GetOption(uint32_t option, int32_t* value) const override;
    int32_t PutOption(uint32_t option, int32_t value) override;
    int32_t QueryFeature(const char* name, int32_t* value) const override;

    int32_t GetPixelFormat(int32_t* code) const override {
        return Camera()->get_Option(ZENVOYCAM_OPTION_PIXEL_FORMAT, code);
    }
    int32_t SetPixelFormat(int32_t code) override {
        return Camera()->put_Option(ZENVOYCAM_OPTION_PIXEL_FORMAT, code);
    }
    int32_t GetDevicePixelFormat(int32_t index, int32_t* code) const override {
        return Camera()->get_DevicePixelFormat(index, code);
    }
    bool TakesPixelFormat(int32_t code) const override;
    bool PixelFormatsFollowRestart() const override;

    int32_t Rotation() const override;

    std::optional<int32_t> Sampling() const override;
    void SetSampling(int32_t skip) override;
    bool SamplingMovesFrameRate() const override;

  private:
    ICam* Camera() const;

    const CameraGroupContext& context_;
};
