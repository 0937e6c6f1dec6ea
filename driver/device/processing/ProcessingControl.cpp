// ProcessingControl.cpp - the processing part's setters and getters of the pipeline's demosaic, sharpening,
// pseudo-colour, linear, mode and byte-order settings, its callbacks, and the pipeline's interrupt and stop.
#include "driver/device/processing/ProcessingControl.h"

#include <mutex>

#include "driver/device/PlBase.h"
#include "driver/pipeline/PipelineSettings.h"
#include "driver/pipeline/PseudoColourUpdate.h"
#include "driver/pipeline/tone/ToneTables.h"

namespace {

constexpr uint8_t kLastDemosaicMethod = 4;
// A pseudo-colour range end the caller has set carries this bit; its low 24 bits are the value.
constexpr uint32_t kPseudoSet = 0x80000000u;
constexpr uint32_t kPseudoValue = 0xFFFFFF;
constexpr int32_t kSingleComponent = 1;

template <typename P>
void RebuildToneTables(P& p, bool colour) {
    PL_UpdateLut(p);
    if (colour) PL_UpdateWbLut(p);
}

}  // namespace

HRESULT ProcessingControl::SetDemosaic(bool video, bool still, uint8_t method) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    if (method > kLastDemosaicMethod) return E_INVALIDARG;
    return layer_.WithPipeline([&](auto& p) {
        std::lock_guard lock(p.settingsLock);
        PipelineSettings& s = p.settings;
        if ((!video || s.videoDemosaic == method) && (!still || s.stillDemosaic == method)) return S_FALSE;
        if (video) s.videoDemosaic = method;
        if (still) s.stillDemosaic = method;
        return S_OK;
    });
}

HRESULT ProcessingControl::GetDemosaic(uint8_t* video, uint8_t* still) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([&](auto& p) {
        *video = p.settings.videoDemosaic;
        *still = p.settings.stillDemosaic;
    });
    return S_OK;
}

HRESULT ProcessingControl::ApplySharpening() {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([this](auto& p) {
        std::lock_guard lock(p.settingsLock);
        p.usmStrength = layer_.usmStrength;
        p.usmRadius = layer_.usmRadius;
        p.usmThreshold = layer_.usmThreshold;
    });
    return S_OK;
}

HRESULT ProcessingControl::SetPseudo(Pseudo which, int32_t value) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    return layer_.WithPipeline([&](auto& p) {
        if (p.comp == kSingleComponent) return E_NOTIMPL;
        std::lock_guard lock(p.settingsLock);
        PipelineSettings& s = p.settings;
        if (which == kPseudoEnable) {
            const auto map = static_cast<int8_t>(value);
            if (s.pseudoEnable == map) return S_FALSE;
            s.pseudoEnable = map;
        } else {
            uint32_t& stored = which == kPseudoStart ? s.pseudoStart : s.pseudoEnd;
            const uint32_t marked = static_cast<uint32_t>(value) | kPseudoSet;
            if (stored == marked) return S_FALSE;
            stored = marked;
        }
        PL_UpdatePseudoColor(p);
        return S_OK;
    });
}

HRESULT ProcessingControl::GetPseudo(Pseudo which, int32_t* value) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    return layer_.WithPipeline([&](auto& p) {
        const PipelineSettings& s = p.settings;
        if (which == kPseudoEnable) {
            *value = s.pseudoEnable;
            return S_OK;
        }
        const uint32_t stored = which == kPseudoStart ? s.pseudoStart : s.pseudoEnd;
        if (!(stored & kPseudoSet)) return E_NOTIMPL;
        *value = static_cast<int32_t>(stored & kPseudoValue);
        return S_OK;
    });
}

HRESULT ProcessingControl::SetLinear(bool on, bool colour) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([on, colour](auto& p) {
        if (on) {
            p.settings.flags |= PipelineFlag::kLinear;
        } else {
            p.settings.flags &= ~PipelineFlag::kLinear;
        }
        RebuildToneTables(p, colour);
    });
    return S_OK;
}

int32_t ProcessingControl::Linear() {
    if (!layer_.HasPipeline()) return 0;
    return layer_.WithPipeline([](auto& p) { return (p.settings.flags & PipelineFlag::kLinear) ? 1 : 0; });
}

HRESULT ProcessingControl::SetMode(uint8_t mode, bool colour) {
    if (!layer_.HasPipeline()) return E_UNEXPECTED;
    layer_.WithPipeline([mode, colour](auto& p) {
        p.processingMode = mode;
        RebuildToneTables(p, colour);
    });
    return S_OK;
}

uint8_t ProcessingControl::Mode() {
    return layer_.HasPipeline() ? layer_.WithPipeline([](auto& p) { return p.processingMode; }) : 0;
}

void ProcessingControl::SetByteOrder(uint8_t order) {
    layer_.byteOrder = order;
    if (layer_.HasPipeline()) layer_.WithPipeline([order](auto& p) { PL_SetByteOrder(p, order != 0); });
}

int32_t ProcessingControl::AntiShutter() {
    if (!layer_.HasPipeline()) return 0;
    return layer_.WithPipeline([](auto& p) { return static_cast<int32_t>(p.settings.antiShutter); });
}

void ProcessingControl::SetProcessCallback(ProcessCallback callback, void* context) {
    layer_.processCallback = callback;
    layer_.processContext = context;
    if (!layer_.HasPipeline()) return;
    layer_.WithPipeline([&](auto& p) {
        p.processCallback = callback;
        p.processContext = context;
    });
}

void ProcessingControl::SetDemosaicCallback(DemosaicCallback callback, void* context) {
    layer_.demosaicCallback = callback;
    layer_.demosaicContext = context;
    if (!layer_.HasPipeline()) return;
    layer_.WithPipeline([&](auto& p) {
        p.demosaicCallback = callback;
        p.demosaicContext = context;
    });
}

void ProcessingControl::Interrupt(bool on) {
    if (layer_.HasPipeline()) layer_.WithPipeline([on](auto& p) { p.interrupt = on ? 1 : 0; });
}

void ProcessingControl::Stop() {
    if (layer_.HasPipeline()) layer_.WithPipeline([](auto& p) { PL_Stop(&p); });
}
