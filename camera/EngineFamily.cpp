// EngineFamily - family bits of an engine device from its family and his version.
#include "camera/EngineFamily.h"

#include "camera/CameraAttach.h"
#include "platform/framehub/FramehubEngine.h"

EngineFamilyProbe ProbeEngineFamily(FramehubHandle handle, int sourceFamily) {
    EngineFamilyProbe probe;
    if (sourceFamily == 1) {
        probe.flags = 0x1;
    } else if (sourceFamily == 3) {
        probe.flags = 0x8;
    } else if (sourceFamily == 2) {
        int32_t version = 0;
        if (framehub_get_his(handle, 20, &version) >= 0 && version > 0) probe.hisVersion = version;
        const int v = probe.hisVersion;
        probe.flags = v >= 40 ? 0x32 : HisFamilyFlags(v);
        int32_t minimum = 0, maximum = 0, defaultValue = 0, zone = 0;
        if (v >= 40 && framehub_range_his(handle, 35, &minimum, &maximum, &defaultValue) >= 0) {
            probe.zoneColumns = maximum & 0xFF;
            probe.zoneRows = (maximum >> 8) & 0xFF;
            if (probe.zoneColumns && probe.zoneRows) {
                if (framehub_get_his(handle, 35, &zone) >= 0) probe.zoneIndex = zone;
                probe.flags = v >= 80 ? 0x232 : v >= 60 ? 0xB2 : 0x72;
            }
        }
    }
    return probe;
}
