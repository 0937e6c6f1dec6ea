// ProcessingControl.cpp - the processing part's setters and getters of the pipeline's demosaic, sharpening,
// pseudo-colour, linear, mode and byte-order settings, its callbacks, and the pipeline's interrupt and stop.
#include "driver/device/processing/ProcessingControl.h"

#include <algorithm>
#include <mutex>

#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/pipeline/PipelineSettings.h"
#include "driver/pipeline/PseudoColourUpdate.h"
#include "driver/pipeline/tone/ToneTables.h"

namespace {

// Each operation on live settings goes through WithPipeline; without a pipeline it reports
// E_UNEXPECTED, returns 0 or does nothing. Demosaic, pseudo-colour, linear and mode values are
// held in the pipeline alone. Sharpening, byte order and the callbacks are also kept in members,
// so they can be set before a pipeline exists. ResumeOnNewPipeline installs the kept callbacks,
// and ApplySharpening copies the kept sharpening. Changes that affect lookup tables rebuild them
// within the same call.
constexpr uint8_t kLastDemosaicMethod = 4;
// A pseudo-colour range end the caller has set carries this bit; its low 24 bits are the value.
constexpr uint32_t kPseudoSet = 0x80000000u;
constexpr uint32_t kPseudoValue = 0xFFFFFF;
constexpr int32_t kSingleComponent = 1;
constexpr const char* kStrengthKey = "UsmStrength";
constexpr const char* kRadiusKey = "UsmRadius";
constexpr const char* kThresholdKey = "UsmThreshold";

// Callers change the flag or mode first, because the updates get only the pipeline to work from.
// The white-balance table is rebuilt for colour only.
template <typename P>
void RebuildToneTables(P& p, bool colour) {
    PL_UpdateLut(p);
    if (colour) PL_UpdateWbLut(p);
}

}  // namespace

HRESULT ProcessingControl::SetDemosaic(bool video, bool still, uint8_t method) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    if (method > kLastDemosaicMethod) return E_INVALIDARG;
    return WithPipeline(host_, [&](auto& p) {
        std::lock_guard lock(p.settingsLock);
        PipelineSettings& s = p.settings;
        // A path that was not selected counts as already matching. With video alone selected, only
        // videoDemosaic decides, and with neither selected the answer is S_FALSE.
        if ((!video || s.videoDemosaic == method) && (!still || s.stillDemosaic == method)) return S_FALSE;
        if (video) s.videoDemosaic = method;
        if (still) s.stillDemosaic = method;
        return S_OK;
    });
}

HRESULT ProcessingControl::GetDemosaic(uint8_t* video, uint8_t* still) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    WithPipeline(host_, [&](auto& p) {
        *video = p.settings.videoDemosaic;
        *still = p.settings.stillDemosaic;
    });
    return S_OK;
}

void ProcessingControl::InitSharpening() {
    // This has to run before LoadSharpening, which hands the current strength to the store as the
    // default; run afterwards, it would overwrite the loaded strength.
    sharpening_.strength = host_.Model().defUsm;
}

void ProcessingControl::LoadSharpening() {
    CfgStore& store = host_.Store();
    Sharpening& s = sharpening_;
    // The limits go to the store and are applied again to its answer, so the kept strength is in
    // range whatever comes back.
    s.strength = std::min(store.GetUShort(kStrengthKey, s.strength, 0, kLargestSharpeningStrength),
                          kLargestSharpeningStrength);
    s.radius =
        std::clamp(store.GetUChar(kRadiusKey, s.radius, kSmallestSharpeningRadius, kLargestSharpeningRadius),
                   kSmallestSharpeningRadius, kLargestSharpeningRadius);
    // Every value of the byte is allowed, so this one needs no clamp.
    s.threshold = store.GetUChar(kThresholdKey, s.threshold, 0, UINT8_MAX);
}

HRESULT ProcessingControl::SetSharpening(const Sharpening& values, bool deviceSharpens) {
    if (values.strength > kLargestSharpeningStrength || values.radius > kLargestSharpeningRadius)
        return E_INVALIDARG;
    // Equal values end here, before the store is written or the pipeline's lock taken.
    if (values == sharpening_) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: sfalse", "SetUSM");
        return S_FALSE;
    }
    sharpening_ = values;
    CfgStore& store = host_.Store();
    store.PutUShort(kStrengthKey, values.strength);
    store.PutUChar(kRadiusKey, values.radius);
    store.PutUChar(kThresholdKey, values.threshold);
    // When the device does the sharpening, the values are kept and stored but the pipeline is not
    // given them.
    if (deviceSharpens) return S_FALSE;
    return ApplySharpening();
}

HRESULT ProcessingControl::ApplySharpening() {
    // SetSharpening has already kept and stored its values by the time it gets here, so
    // E_UNEXPECTED does not undo them; a later call with a pipeline delivers them.
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    WithPipeline(host_, [this](auto& p) {
        // One lock spans the three writes, so another holder never sees a new strength with an old
        // radius or threshold.
        std::lock_guard lock(p.settingsLock);
        p.usmStrength = sharpening_.strength;
        p.usmRadius = sharpening_.radius;
        p.usmThreshold = sharpening_.threshold;
    });
    return S_OK;
}

HRESULT ProcessingControl::SetPseudo(Pseudo which, int32_t value) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    return WithPipeline(host_, [&](auto& p) {
        // Refused for enabling and for both range ends alike, before anything is changed.
        if (p.comp == kSingleComponent) return E_NOTIMPL;
        std::lock_guard lock(p.settingsLock);
        PipelineSettings& s = p.settings;
        if (which == kPseudoEnable) {
            const auto map = static_cast<int8_t>(value);
            if (s.pseudoEnable == map) return S_FALSE;
            s.pseudoEnable = map;
        } else {
            uint32_t& stored = which == kPseudoStart ? s.pseudoStart : s.pseudoEnd;
            // The mark tells an explicit 0 from an end that was never set: 0 is stored as
            // 0x80000000 and 100 as 0x80000064, which GetPseudo masks back to 100.
            const uint32_t marked = static_cast<uint32_t>(value) | kPseudoSet;
            if (stored == marked) return S_FALSE;
            stored = marked;
        }
        // settingsLock is still held here, so no other holder can change the range between the
        // store and the rebuild.
        PL_UpdatePseudoColor(p);
        return S_OK;
    });
}

HRESULT ProcessingControl::GetPseudo(Pseudo which, int32_t* value) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    return WithPipeline(host_, [&](auto& p) {
        const PipelineSettings& s = p.settings;
        if (which == kPseudoEnable) {
            *value = s.pseudoEnable;
            return S_OK;
        }
        const uint32_t stored = which == kPseudoStart ? s.pseudoStart : s.pseudoEnd;
        // An end without the mark gives E_NOTIMPL and leaves the caller's value unwritten.
        if (!(stored & kPseudoSet)) return E_NOTIMPL;
        *value = static_cast<int32_t>(stored & kPseudoValue);
        return S_OK;
    });
}

HRESULT ProcessingControl::SetLinear(bool on, bool colour) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    WithPipeline(host_, [on, colour](auto& p) {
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
    if (!HasPipeline(host_)) return 0;
    return WithPipeline(host_, [](auto& p) { return (p.settings.flags & PipelineFlag::kLinear) ? 1 : 0; });
}

HRESULT ProcessingControl::SetMode(uint8_t mode, bool colour) {
    if (!HasPipeline(host_)) return E_UNEXPECTED;
    WithPipeline(host_, [mode, colour](auto& p) {
        // There is no test for an unchanged mode, so each call with a pipeline pays for rebuilding
        // the tables.
        p.processingMode = mode;
        RebuildToneTables(p, colour);
    });
    return S_OK;
}

uint8_t ProcessingControl::Mode() {
    return HasPipeline(host_) ? WithPipeline(host_, [](auto& p) { return p.processingMode; }) : 0;
}

void ProcessingControl::SetByteOrder(uint8_t order) {
    byteOrder_ = order;
    // The member keeps the exact order, while the pipeline only hears zero or non-zero: 1 and 2
    // have the same effect on it.
    if (HasPipeline(host_)) WithPipeline(host_, [order](auto& p) { PL_SetByteOrder(p, order != 0); });
}

int32_t ProcessingControl::AntiShutter() {
    if (!HasPipeline(host_)) return 0;
    return WithPipeline(host_, [](auto& p) { return static_cast<int32_t>(p.settings.antiShutter); });
}

void ProcessingControl::SetProcessCallback(ProcessCallback callback, void* context) {
    processCallback_ = callback;
    processContext_ = context;
    // Without a pipeline the members above are enough, since ResumeOnNewPipeline installs them
    // later. With one, a null callback is passed on as well and so clears the installed one.
    if (!HasPipeline(host_)) return;
    WithPipeline(host_, [&](auto& p) {
        p.processCallback = callback;
        p.processContext = context;
    });
}

void ProcessingControl::SetDemosaicCallback(DemosaicCallback callback, void* context) {
    demosaicCallback_ = callback;
    demosaicContext_ = context;
    if (!HasPipeline(host_)) return;
    WithPipeline(host_, [&](auto& p) {
        p.demosaicCallback = callback;
        p.demosaicContext = context;
    });
}

void ProcessingControl::ResumeOnNewPipeline() {
    // A pipeline must exist by now, as there is no check here. A callback that is null is skipped,
    // leaving the new pipeline's own fields alone. Sharpening and byte order are not restored by
    // this call.
    WithPipeline(host_, [this](auto& p) {
        if (demosaicCallback_) {
            p.demosaicCallback = demosaicCallback_;
            p.demosaicContext = demosaicContext_;
        }
        if (processCallback_) {
            p.processCallback = processCallback_;
            p.processContext = processContext_;
        }
    });
}

void ProcessingControl::Interrupt(bool on) {
    if (HasPipeline(host_)) WithPipeline(host_, [on](auto& p) { p.interrupt = on ? 1 : 0; });
}

void ProcessingControl::Stop() {
    // The kept callbacks, sharpening and byte order stay in the members, ready for a later
    // pipeline.
    if (HasPipeline(host_)) WithPipeline(host_, [](auto& p) { PL_Stop(&p); });
}
