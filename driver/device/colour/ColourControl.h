// ColourControl.h - the camera's colour part: hue, saturation, brightness, contrast, gamma, monochrome and
// negative, white balance (gains or temperature and tint), the colour matrix and initial gains, black
// balance, the level range, the linear tables and the histogram requests.
#pragma once

#include <cstdint>

#include "driver/core/HResult.h"
#include "driver/device/PartHost.h"
#include "driver/pipeline/Pipeline.h"

// What the colour part needs of the parameter layer besides the pipeline, the store and the model.
class ColourHost : public PartHost {
  public:
    // True while colour output puts blue first.
    virtual bool BlueFirst() = 0;
    // Hands black-balance levels to a device that balances them in its own image processor.
    virtual HRESULT SendIspBlackBalance(const int16_t levels[3]) = 0;

  protected:
    ~ColourHost() = default;
};

// A caller's callback with its context, for a one-shot result.
template <typename Callback>
struct OneShotCallback {
    Callback callback = nullptr;
    void* context = nullptr;

    // Calls it and keeps it.
    template <typename... Args>
    void Call(Args... args) const {
        if (callback) callback(args..., context);
    }
    // Empties it before the call, so that a callback which asks for the next result from inside stays set.
    template <typename... Args>
    void Take(Args... args) {
        const OneShotCallback taken = *this;
        *this = {};
        taken.Call(args...);
    }
};

// Owned by the parameter layer and the one writer of the colour settings. Their values live in the
// pipeline's settings, the record the pipeline works on per frame and keeps in the settings store and in
// the presets; this part sets and reads them there, keeps the black balance of each pixel format in the
// store, raises the one-shot white- and black-balance requests and reports their results to the caller.
// Every call but the store's needs the pipeline to exist: the setters and getters return E_UNEXPECTED
// without one.
class ColourControl {
  public:
    using TempTintCallback = void (*)(int32_t temperature, int32_t tint, void* context);
    using GainsCallback = void (*)(const int32_t* gains, void* context);
    using BlackBalanceCallback = void (*)(const int16_t* levels, void* context);

    explicit ColourControl(ColourHost& host) : host_(host) {}
    ColourControl(const ColourControl&) = delete;
    ColourControl& operator=(const ColourControl&) = delete;

    // Hue, saturation and brightness share one setter; `which` picks the one changed.
    enum Hsb : int { kHue = 0, kSaturation = 1, kBrightness = 2 };
    HRESULT SetHsb(Hsb which, int32_t value);
    HRESULT GetHsb(Hsb which, int32_t* value);

    // S_FALSE when the value was already set.
    HRESULT SetContrast(int32_t contrast);
    HRESULT SetGamma(int32_t gamma);
    HRESULT GetContrast(int32_t* contrast);
    HRESULT GetGamma(int32_t* gamma);

    HRESULT SetMono(bool mono);
    HRESULT GetMono(int32_t* mono);
    HRESULT SetNegative(bool on);
    HRESULT GetNegative(int32_t* on);

    // White-balance gains -127..127 (clamped in place), kept in the store as "WBGainR/G/B".
    HRESULT SetWhiteBalanceGain(int32_t gains[3]);
    HRESULT GetWhiteBalanceGain(int32_t gains[3]);
    // Temperature and tint, kept in the store; S_FALSE when both were already set.
    HRESULT SetTempTint(int32_t temperature, int32_t tint);
    HRESULT GetTempTint(int32_t* temperature, int32_t* tint);
    // The next frame measures the white or black balance in its rectangle (one-shot).
    HRESULT RequestWhiteBalance();
    HRESULT RequestBlackBalance();
    // The caller's callbacks of the one-shot results: white balance as temperature and tint or as gains, and
    // black balance. Each is emptied as its pipeline result is reported; a start empties the white ones.
    void SetTempTintCallback(TempTintCallback callback, void* context) { tempTint_ = {callback, context}; }
    void SetGainsCallback(GainsCallback callback, void* context) { gains_ = {callback, context}; }
    void SetBlackBalanceCallback(BlackBalanceCallback callback, void* context) {
        black_ = {callback, context};
    }
    void ClearWhiteBalanceCallbacks();
    // The pipeline's one-shot results, each to its callback, which is then emptied.
    void ReportTempTint(int32_t temperature, int32_t tint) { tempTint_.Take(temperature, tint); }
    void ReportGains(const int32_t* gains) { gains_.Take(gains); }
    // The one-push black balance of a frame: the measured levels (null when the frame gave none) become the
    // black balance, reach a device that balances itself, and the black balance goes to the callback.
    void ReportBlackBalance(const int16_t* measured);
    // Results the device's own image processor announced, to the callbacks, which stay set.
    void AnnounceTempTint(int32_t temperature, int32_t tint) const { tempTint_.Call(temperature, tint); }
    void AnnounceGains(const int32_t* gains) const { gains_.Call(gains); }
    void AnnounceBlackBalance(const int16_t* levels) const { black_.Call(levels); }
    // The continuous white balance's switch: S_FALSE when it is so already, E_UNEXPECTED without a pipeline.
    HRESULT SetWhiteBalanceContinuous(int32_t on);
    HRESULT GetWhiteBalanceContinuous(int32_t* on);
    // The display histogram of the next frame, or of every frame with the continuous bit in `kind`, handed
    // to `callback` with `context`. E_UNEXPECTED without a pipeline.
    HRESULT RequestHistogram(HistCallback callback, void* context, uint32_t kind);
    // The paced full-depth histogram's callback, kept for the next pipeline too; a new context starts its
    // pacing afresh.
    void SetFullHistogram(Hist2Callback callback, void* context);
    // The white- and black-balance rectangles in pixels (left, top, right, bottom).
    HRESULT GetWhiteBalanceRect(int32_t rect[4]);
    HRESULT GetBlackBalanceRect(int32_t rect[4]);

    // The black balance the pipeline applies: the one place it is written and read. The setter checks each
    // value against the depth of the pixel format `format` (E_INVALIDARG; a monochrome camera takes three
    // equal values). The reader needs the pipeline and returns the pixel format the values belong to.
    HRESULT SetBlackBalance(const uint16_t values[3], uint8_t format);
    uint8_t GetBlackBalance(uint16_t values[3]);
    // The black balance kept for pixel format `format` applied (the first pipeline of an open).
    void ApplyStoredBlackBalance(uint8_t format);
    // The black balance of a preset record of pixel format `format`, kept for that format.
    void KeepPresetBlackBalance(const PipelineSettings& record, uint8_t format);
    // The pipeline's black balance kept for the format it was built for.
    void SaveAppliedBlackBalance();
    // Keeps the pipeline's black balance and writes into `next`, the settings a pipeline of `newFormat` is
    // built from, the black balance for that format.
    void CarryBlackBalance(PipelineSettings& next, uint8_t newFormat);

    // Level-range limits from the low byte of each level (red, green, blue, grey); pairs with low >= high
    // become the full range. Nothing without a pipeline.
    void SetLevelRange(const uint16_t low[4], const uint16_t high[4]);
    HRESULT GetLevelRange(uint16_t low[4], uint16_t high[4]);
    // One automatic level range from the histograms of the last counted frame; nothing on a model whose
    // image processor stretches levels itself, or without a pipeline.
    void ApplyAutoLevelRange();
    // On a model whose image processor stretches levels itself: the mode asked for (-2..2), the region
    // (left, top, right, bottom) and the range the device reported, taken by every pipeline and kept in the
    // store as the fixed range of the next open once, for the second report after automatic mode started.
    void SetDeviceLevelRangeMode(int16_t mode) { deviceLevelMode_ = mode; }
    int16_t DeviceLevelRangeMode() const { return deviceLevelMode_; }
    void SetDeviceLevelRangeRegion(const int32_t rect[4]);
    const int32_t* DeviceLevelRangeRegion() const { return deviceLevelRegion_; }
    // Automatic mode started: its second report is kept.
    void RestartDeviceLevelRange() { deviceLevelReports_ = 0; }
    // One report of the device: every pipeline takes it, then it is kept when it is the one to keep.
    void TakeDeviceLevelRange(uint8_t low, uint8_t high);
    void KeepDeviceLevelRange(uint8_t low, uint8_t high);

    // The colour matrix and the initial white-balance gains (ColourMatrixGains.cpp): the model's own from the
    // start (its matrix only with the library option "ThisMatrix", else the identity).
    void InitMatrixAndGains();
    // The caller's matrix, or with none the model's own, applied.
    void SetColourMatrix(const double matrix[9]);
    void SetInitialGains(const uint16_t gains[3]);
    // Their switches: S_FALSE when already so; on a change the matrix or the gains are applied again.
    HRESULT EnableColourMatrix(bool on);
    HRESULT EnableInitialGains(bool on);
    bool ColourMatrixEnabled() const { return matrixOn_; }
    bool InitialGainsEnabled() const { return initialGainsOn_; }
    // The matrix (rows normalised) while switched on, else the identity; nothing while it is unset or
    // without a pipeline.
    void ApplyColourMatrix();
    // The initial gains while switched on, else unity; nothing while they are unset or without a pipeline.
    void ApplyInitialGains();

    // The caller's linear tables for raw samples (not owned). The pipeline drops a table the caller takes
    // back, so that it never reads freed memory.
    void SetLinearTables(const uint8_t* table8, const uint16_t* table16);
    // What a new pipeline takes over: the linear tables, the matrix and the initial gains (in its creation
    // parameters) and the full-depth histogram's callback.
    void FillPipelineParams(PipelineParams& params) const;
    void ResumeOnNewPipeline();

  private:
    void ApplyBlackBalance(const uint16_t values[3]);
    void LoadBlackBalance(uint16_t values[3], uint8_t format);
    void SaveBlackBalance(const uint16_t values[3], uint8_t format);
    bool LevelsSwapped() { return !host_.BlueFirst(); }
    void SetModelMatrix();

    ColourHost& host_;
    OneShotCallback<TempTintCallback> tempTint_;
    OneShotCallback<GainsCallback> gains_;
    OneShotCallback<BlackBalanceCallback> black_;
    Hist2Callback fullHistogram_ = nullptr;
    void* fullHistogramContext_ = nullptr;
    double matrix_[9] = {};
    bool matrixOn_ = true;
    int32_t initialGains_[3] = {};
    bool initialGainsOn_ = true;
    const uint8_t* linear8_ = nullptr;
    const uint16_t* linear16_ = nullptr;
    int16_t deviceLevelMode_ = 0;
    int16_t deviceLevelReports_ = 0;
    int32_t deviceLevelRegion_[4] = {};
};
