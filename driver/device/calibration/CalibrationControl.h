// CalibrationControl.h - the camera's calibration part: the one-shot flat-field, dark-field and
// fixed-pattern calibrations with their status words, files and completion hooks, the defect-pixel
// correction and the vignetting correction.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>

#include "driver/core/HResult.h"
#include "driver/device/calibration/CalibrationHost.h"

// Owned by the parameter layer and the one writer of the calibration, defect and vignetting settings. The
// calibration tables and the values live in the pipeline, which applies them per frame and keeps the values
// in the settings store and the presets; this part checks them, starts, reads and sets them there and
// writes the thresholds' store keys. Every call but the defect readers returns E_UNEXPECTED without a
// pipeline.
class CalibrationControl {
  public:
    explicit CalibrationControl(CalibrationHost& host) : host_(host) {}
    CalibrationControl(const CalibrationControl&) = delete;
    CalibrationControl& operator=(const CalibrationControl&) = delete;

    enum Kind : int { kFlat = 0, kDark = 1, kPattern = 2 };
    static constexpr int kKinds = 3;

    // The next frames build the calibration of `kind`.
    HRESULT Once(Kind kind);
    HRESULT GetStatus(Kind kind, int32_t* status);
    HRESULT SetStatus(Kind kind, int32_t status);
    // The calibration of `kind` written to or read from `file` at the pipeline's frame size.
    HRESULT Export(Kind kind, const std::filesystem::path& file);
    HRESULT Import(Kind kind, const std::filesystem::path& file);
    // Called when the pipeline finished building the calibration of `kind`.
    void SetDoneHook(Kind kind, std::function<void()> hook) { done_[kind] = std::move(hook); }
    void Done(Kind kind);

    // The defect-pixel correction's switch, on when there is no pipeline yet.
    HRESULT SetDefectCorrection(bool on);
    int32_t DefectCorrection();
    // The dynamic defect thresholds t1 and t2, 0..100 each, kept in the store; S_FALSE when both were
    // already set. The reader gives t1 * 65536 + t2, 0 without a pipeline.
    HRESULT SetDynamicDefect(uint16_t t1, uint16_t t2);
    int32_t DynamicDefect();

    // Vignetting correction: the switch, the amount at the corner (radians) and the mid point.
    HRESULT SetVignetEnable(bool enable);
    HRESULT GetVignetEnable(int32_t* enable);
    HRESULT SetVignetAmount(double amount);
    HRESULT GetVignetAmount(double* amount);
    HRESULT SetVignetMidPoint(double midPoint);
    HRESULT GetVignetMidPoint(double* midPoint);

  private:
    // Runs `body` on the pipeline's settings record and gives its result.
    template <typename F>
    auto WithSettings(F body) {
        decltype(body(std::declval<CalibrationSettings&>())) result{};
        host_.OnSettings([&](CalibrationSettings& s) { result = body(s); });
        return result;
    }

    CalibrationHost& host_;
    std::function<void()> done_[kKinds];
};
