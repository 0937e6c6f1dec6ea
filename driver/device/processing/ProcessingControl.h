// ProcessingControl.h - the camera's processing part: the demosaic methods, sharpening, pseudo colour, the
// linear output, the caller's mode byte, the byte order, the caller's process and demosaic callbacks, and
// the pipeline's interrupt and stop.
#pragma once

#include <cstdint>

#include "driver/core/HResult.h"
#include "driver/pipeline/Pipeline.h"

class PlBase;

// Owned by the parameter layer and the one writer of the processing settings. They live in the pipeline's
// settings (kept in the settings store and the presets) or in the pipeline itself; this part sets and reads
// them there. The setters return E_UNEXPECTED without a pipeline unless said otherwise.
class ProcessingControl {
  public:
    explicit ProcessingControl(PlBase& layer) : layer_(layer) {}
    ProcessingControl(const ProcessingControl&) = delete;
    ProcessingControl& operator=(const ProcessingControl&) = delete;

    // The demosaic method of video frames, of stills or of both: E_INVALIDARG past the last method, S_FALSE
    // when it is set already.
    HRESULT SetDemosaic(bool video, bool still, uint8_t method);
    // The methods of video frames and stills; E_UNEXPECTED without a pipeline.
    HRESULT GetDemosaic(uint8_t* video, uint8_t* still);

    // The parameter layer's sharpening values handed to the pipeline.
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
    // The anti-shutter setting; 0 without a pipeline.
    int32_t AntiShutter();

    // The caller's callbacks, kept for the next pipeline too.
    void SetProcessCallback(ProcessCallback callback, void* context);
    void SetDemosaicCallback(DemosaicCallback callback, void* context);

    // Asks the pipeline to leave its frame early (on) or lets it run again; nothing without a pipeline.
    void Interrupt(bool on);
    // Stops the pipeline's workers; nothing without a pipeline.
    void Stop();

  private:
    PlBase& layer_;
};
