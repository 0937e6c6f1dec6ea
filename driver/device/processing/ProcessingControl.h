// ProcessingControl.h - the camera's processing part: the demosaic methods, sharpening, pseudo colour, the
// linear output, the caller's mode byte, the byte order, the caller's process and demosaic callbacks, and
// the pipeline's interrupt and stop.
#pragma once

#include <cstdint>

#include "driver/core/HResult.h"
#include "driver/device/PartHost.h"
#include "driver/pipeline/Pipeline.h"

// The unsharp mask's values.
struct Sharpening {
    uint16_t strength = 0;
    uint8_t radius = 2;
    uint8_t threshold = 0;

    bool operator==(const Sharpening&) const = default;
};

// Owned by the parameter layer and the one writer of the processing settings. They live in the pipeline's
// settings (kept in the settings store and the presets), in the pipeline itself, or here (sharpening, byte
// order and the callbacks, which each new pipeline takes over); this part sets and reads them there. The
// setters return E_UNEXPECTED without a pipeline unless said otherwise.
class ProcessingControl {
  public:
    static constexpr uint16_t kLargestSharpeningStrength = 500;
    static constexpr uint8_t kSmallestSharpeningRadius = 1;
    static constexpr uint8_t kLargestSharpeningRadius = 10;

    explicit ProcessingControl(PartHost& host) : host_(host) {}
    ProcessingControl(const ProcessingControl&) = delete;
    ProcessingControl& operator=(const ProcessingControl&) = delete;

    // The demosaic method of video frames, of stills or of both: E_INVALIDARG past the last method, S_FALSE
    // when it is set already.
    HRESULT SetDemosaic(bool video, bool still, uint8_t method);
    // The methods of video frames and stills; E_UNEXPECTED without a pipeline.
    HRESULT GetDemosaic(uint8_t* video, uint8_t* still);

    // The sharpening: the model's default strength, then what the store keeps (clamped) at the first open.
    void InitSharpening();
    void LoadSharpening();
    // New values: E_INVALIDARG past the largest strength or radius, S_FALSE when already so; kept in the
    // store and handed to the pipeline, unless the device sharpens itself (S_FALSE: it takes them at its
    // next open).
    HRESULT SetSharpening(const Sharpening& values, bool deviceSharpens);
    // A preset's values, taken as they are (the preset was made valid before).
    void RestoreSharpening(const Sharpening& values) { sharpening_ = values; }
    const Sharpening& GetSharpening() const { return sharpening_; }
    // The sharpening values handed to the pipeline.
    HRESULT ApplySharpening();

    enum Pseudo : int { kPseudoStart, kPseudoEnd, kPseudoEnable };
    // The pseudo-colour range ends (marked as set) or the colour map: E_NOTIMPL on a monochrome pipeline,
    // S_FALSE when set already.
    HRESULT SetPseudo(Pseudo which, int32_t value);
    // E_NOTIMPL for a range end never set.
    HRESULT GetPseudo(Pseudo which, int32_t* value);

    // Linear output: the tone tables are rebuilt. The reader gives 0 without a pipeline.
    HRESULT SetLinear(bool on, bool colour);
    int32_t Linear();
    // The caller's mode byte: the tone tables are rebuilt. The reader gives 0 without a pipeline.
    HRESULT SetMode(uint8_t mode, bool colour);
    uint8_t Mode();

    // The byte order of colour output (blue first when set), kept for the next pipeline too.
    void SetByteOrder(uint8_t order);
    uint8_t ByteOrder() const { return byteOrder_; }
    // The anti-shutter setting; 0 without a pipeline.
    int32_t AntiShutter();

    // The caller's callbacks, kept for the next pipeline too.
    void SetProcessCallback(ProcessCallback callback, void* context);
    void SetDemosaicCallback(DemosaicCallback callback, void* context);
    // A new pipeline takes over the callbacks that are set.
    void ResumeOnNewPipeline();

    // Asks the pipeline to leave its frame early (on) or lets it run again; nothing without a pipeline.
    void Interrupt(bool on);
    // Stops the pipeline's workers; nothing without a pipeline.
    void Stop();

  private:
    PartHost& host_;
    Sharpening sharpening_;
    uint8_t byteOrder_ = 1;
    ProcessCallback processCallback_ = nullptr;
    void* processContext_ = nullptr;
    DemosaicCallback demosaicCallback_ = nullptr;
    void* demosaicContext_ = nullptr;
};
