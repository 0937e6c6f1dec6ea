// EngineFamily - family bits of an engine device from its family and his version, and of a driver camera
// from its model.
#include "camera/engine/EngineFamily.h"

#include "camera/CameraAttach.h"
#include "camera/readout/CodecGroup.h"
#include "capture/CaptureFamilyFlags.h"
#include "driver/include/ModelFlags.h"
#include "platform/framehub/FramehubEngine.h"
#include "platform/framehub/VideoProcAmp.h"

// Derives the family bits from the source, and for his also from the version in property 20. If
// that read fails or gives no positive number, the version stays 0 and the bits are those
// HisFamilyFlags gives for 0.
EngineFamilyProbe ProbeEngineFamily(FramehubHandle handle, int sourceFamily) {
    EngineFamilyProbe probe;
    if (sourceFamily == 1) {
        probe.flags = kFamilyFbs;
    } else if (sourceFamily == 3) {
        probe.flags = kFamilySam;
    } else if (sourceFamily == 2) {
        int32_t version = 0;
        if (framehub_get_his(handle, 20, &version) >= 0 && version > 0) probe.hisVersion = version;
        const int v = probe.hisVersion;
        probe.flags = v >= 40 ? kFamilyHisModern : HisFamilyFlags(v);
        int32_t minimum = 0, maximum = 0, defaultValue = 0, zone = 0;
        if (v >= 40 && framehub_range_his(handle, 35, &minimum, &maximum, &defaultValue) >= 0) {
            // The maximum of property 35 packs the zone grid, columns in the low byte and rows in
            // the next: 0x0907 means 7 columns and 9 rows. If either is 0 there is no grid, and no
            // focus bit is added.
            probe.zoneColumns = maximum & 0xFF;
            probe.zoneRows = (maximum >> 8) & 0xFF;
            if (probe.zoneColumns && probe.zoneRows) {
                if (framehub_get_his(handle, 35, &zone) >= 0) probe.zoneIndex = zone;
                // The version picks exactly one focus bit: 45 gives autofocus, 65 zoom focus, 85
                // lens.
                probe.flags = kFamilyHisModern | (v >= 80   ? kFamilyLens
                                                  : v >= 60 ? kFamilyZoomFocus
                                                            : kFamilyAutoFocus);
            }
        }
    }
    return probe;
}

bool EngineUvcWhiteBalance(FramehubHandle handle) {
    auto* amp = static_cast<IVideoProcAmp*>(framehub_get_interface(handle, kIidVideoProcAmp));
    int32_t minimum = 0, maximum = 0, step = 0, defaultValue = 0, flags = 0;
    return amp && amp->getRange_WhiteBalance(&minimum, &maximum, &step, &defaultValue, &flags) >= 0 &&
           (flags & 0x3);
}

// Sets switches to 1 and never clears them, so the caller must pass caps in their starting state.
void ProbeEngineRanges(FramehubHandle handle, uint32_t family, CameraPaneCaps& caps) {
    int32_t minimum = 0, maximum = 0, defaultValue = 0;
    auto hisRange = [&](int32_t property) {
        // An answer with equal ends, such as 0 to 0, offers no choice and counts as unsupported.
        // The sam light source below needs only a successful answer.
        return framehub_range_his(handle, property, &minimum, &maximum, &defaultValue) >= 0 &&
               maximum > minimum;
    };
    if (!(family & kFamilyFbs) && (family & kFamilyHis10) && hisRange(50)) caps[CapSupportBps] = 1;
    if (!(family & (kFamilyFbs | kFamilyHis)) && (family & kFamilySam)) {
        if (framehub_range_sam(handle, kSamLightSource, &minimum, &maximum, &defaultValue) >= 0)
            caps[CapSupportLightSource] = 1;
        // A sam device offers a codec choice when its capabilities name two stream formats or more.
        if (GetCaptureFourccList(handle).size() >= 2) caps[CapSupportCodec] = 1;
    } else if (!(family & kFamilyFbs) && (family & kFamilyHis)) {
        if (hisRange(kHisLightSource)) caps[CapSupportLightSource] = 1;
        if (family & kFamilyHisCodecs) caps[CapSupportCodec] = 1;
    }
}

uint32_t DriverCameraFamily(uint64_t modelFlags) {
    return modelFlags & ModelFlag::kLens ? uint32_t{kFamilyLens} : 0;
}
