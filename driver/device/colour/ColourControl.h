// ColourControl.h - the camera's colour part: hue, saturation, brightness, contrast, gamma, monochrome and
// negative, white balance (gains or temperature and tint), black balance, the level range, the linear
// tables and the histogram requests.
#pragma once

#include <cstdint>

#include "driver/core/HResult.h"
#include "driver/pipeline/Pipeline.h"

class PlBase;

// Owned by the parameter layer and the one writer of the colour settings. Their values live in the
// pipeline's settings, the record the pipeline works on per frame and keeps in the settings store and in
// the presets; this part sets and reads them there, keeps the black balance of each pixel format in the
// store, and raises the one-shot white- and black-balance requests. Every call but the store's needs the
// pipeline to exist: the setters and getters return E_UNEXPECTED without one.
class ColourControl {
  public:
    explicit ColourControl(PlBase& layer) : layer_(layer) {}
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
    // The continuous white balance's switch: S_FALSE when it is so already, E_UNEXPECTED without a pipeline.
    HRESULT SetWhiteBalanceContinuous(int32_t on);
    HRESULT GetWhiteBalanceContinuous(int32_t* on);
    // The display histogram of the next frame, or of every frame with the continuous bit in `kind`, handed
    // to `callback` with `context`; kept for the next pipeline too. E_UNEXPECTED without a pipeline.
    HRESULT RequestHistogram(HistCallback callback, void* context, uint32_t kind);
    // The paced full-depth histogram's callback, kept for the next pipeline too; a new context starts its
    // pacing afresh.
    void SetFullHistogram(Hist2Callback callback, void* context);
    // The white- and black-balance rectangles in pixels (left, top, right, bottom).
    HRESULT GetWhiteBalanceRect(int32_t rect[4]);
    HRESULT GetBlackBalanceRect(int32_t rect[4]);

    // The black balance the pipeline applies: the one place it is written and read. The reader needs the
    // pipeline and returns the pixel format the values belong to.
    void SetBlackBalance(const uint16_t values[3]);
    uint8_t GetBlackBalance(uint16_t values[3]);
    // The black balance of each pixel format under "BBR%u", "BBG%u" and "BBB%u"; a monochrome camera keeps
    // the green one for all three. `values` holds the defaults on entry.
    void LoadBlackBalance(uint16_t values[3], uint8_t format);
    void SaveBlackBalance(const uint16_t values[3], uint8_t format);
    // The pipeline's black balance kept for the format it was built for.
    void SaveAppliedBlackBalance();
    // Keeps the pipeline's black balance and gives in `values` the one for a pipeline of `newFormat`.
    void CarryBlackBalance(uint16_t values[3], uint8_t newFormat);

    // Level-range limits from the low byte of each level (red, green, blue, grey); pairs with low >= high
    // become the full range. Nothing without a pipeline.
    void SetLevelRange(const uint16_t low[4], const uint16_t high[4]);
    HRESULT GetLevelRange(uint16_t low[4], uint16_t high[4]);
    // One automatic level range from the histograms of the last counted frame; nothing on a model whose
    // image processor stretches levels itself, or without a pipeline.
    void ApplyAutoLevelRange();

    // The caller's linear tables for raw samples (not owned). The pipeline drops a table the caller takes
    // back, so that it never reads freed memory.
    void SetLinearTables(const uint8_t* table8, const uint16_t* table16);

  private:
    PlBase& layer_;
};
