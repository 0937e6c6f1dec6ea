// Still readout: a still frame of another resolution than the preview's switches the device's readout.
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/FrameRecord.h"
#include "driver/device/usb/CUsb.h"

void CUsb::BeginStillReadout(const FrameRecord& f, uint32_t width, uint32_t height) {
    // While stillMode is set no second switch is made; EndStillReadout clears it.
    if (stillMode != 0 || (f.info.flags & FrameFlag::kStill) == 0 || !model || !resolutionRef) return;
    const ModelResolution preview = BinnedSize(*resolutionRef);
    // A still of the preview's own size needs no switch.
    if (preview.width == width && preview.height == height) return;
    for (uint32_t i = 0; i < model->stillCount && i < kModelMaxResolutions; ++i) {
        const ModelResolution still = BinnedSize(static_cast<uint8_t>(i));
        // Sizes are compared after binning, and the first match wins. If no still resolution
        // matches, the readout stays on the preview.
        if (still.width != width || still.height != height) continue;
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: res = %u", "BeginStillReadout", i);
        stillMode = 1;
        StillReadout(static_cast<uint8_t>(i));
        return;
    }
}

void CUsb::EndStillReadout() {
    // Makes the call harmless without a still readout in progress, so PreviewReadout runs once for
    // each switch.
    if (stillMode == 0) return;
    stillMode = 0;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "EndStillReadout");
    PreviewReadout();
}
