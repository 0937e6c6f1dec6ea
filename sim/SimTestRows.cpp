// Test rows of the simulator: copies of the ZG410 row with the capabilities a test asks for.
#include "sim/SimTestRows.h"

#include <cstdlib>
#include <cstring>

#include "driver/core/ModelInfo.h"
#include "driver/core/ModelTable.h"

namespace sim {
namespace {

constexpr uint16_t kSimZg410Pid = 0x14C8;
const ResolutionRow kSimTestRowFrames[] = {{128, 100, 30, 1, 1}};
constexpr uint32_t kSimIoLines = 4;
constexpr uint32_t kSimIoLowPowerTimeUs = 2000;
constexpr uint32_t kSimIoMaxExposureUs = 1000000;
const ResolutionRow kSimStillRowFrames[] = {{128, 100, 30, 1, 1}, {64, 50, 60, 2, 1}};
constexpr uint16_t kSimLampLevels = 100;
constexpr uint8_t kSimAntiBloomingMax = 40, kSimAntiBloomingDefault = 10;
constexpr uint8_t kSimCdsMax = 5, kSimCdsDefault = 2;
constexpr uint16_t kSimVoltageBiasMin = 16, kSimVoltageBiasMax = 255, kSimVoltageBiasDefault = 100;
// The HDR factors the camera restores: K 1.50 (in hundredths), B 2000, and the switching threshold.
constexpr uint16_t kSimHdrK = 150, kSimHdrB = 2000, kSimHdrThreshold = 1000;

void RegisterSimStillsRow(ModelTable& table, const ModelEntry& plain) {
    if (table.Find(kVendorFamily, kSimStillsPid)) return;
    ModelInfo row = plain.info;
    row.name = u"ZG410 with stills (simulated)";
    row.pid[0] = kSimStillsPid;
    row.pid[1] = 0;
    row.pid[2] = 0;
    row.flag &= ~(ModelFlag::kTriggerSoftware | ModelFlag::kTriggerExternal);
    row.resTable = kSimStillRowFrames;
    row.previewCount = 2;
    row.stillCount = 2;
    table.Register(row, plain.factory);
}

// The ZG410 with four I/O lines, a UART, an exposure-active output and a low-power exposure time; its own
// code gives it the device class with I/O lines.
void RegisterSimIoLinesRow(ModelTable& table, const ModelEntry& plain) {
    if (table.Find(kVendorFamily, kSimIoLinesPid)) return;
    ModelInfo row = plain.info;
    row.name = u"ZG410 with I/O lines (simulated)";
    row.code = "ZG410IO";
    row.pid[0] = kSimIoLinesPid;
    row.pid[1] = 0;
    row.pid[2] = 0;
    row.ioctrol = kSimIoLines;
    // Its input lines take an external trigger.
    row.flag |= ModelFlag::kTriggerExternal;
    row.lowPowerTime = kSimIoLowPowerTimeUs;
    // Below the longest trigger delay, so that delays and strobe times meet the exposure limit first.
    row.expoMax = kSimIoMaxExposureUs;
    row.resTable = kSimTestRowFrames;
    row.previewCount = 1;
    row.stillCount = 0;
    table.Register(row, nullptr);
}

// The ZG410 with a focus motor; its own code gives it the device class that drives the motor.
void RegisterSimFocusMotorRow(ModelTable& table, const ModelEntry& plain) {
    if (table.Find(kVendorFamily, kSimFocusMotorPid)) return;
    ModelInfo row = plain.info;
    row.name = u"ZG410 with focus motor (simulated)";
    row.code = "ZG410FM";
    row.pid[0] = kSimFocusMotorPid;
    row.pid[1] = 0;
    row.pid[2] = 0;
    row.flag |= ModelFlag::kFocusMotor | ModelFlag::kEvent;
    row.flag &= ~ModelFlag::kLens;
    table.Register(row, nullptr);
}

// The ZG410 with a lens mount: the simulated device answers the lens registers and sends its events.
void RegisterSimLensRow(ModelTable& table, const ModelEntry& plain) {
    if (table.Find(kVendorFamily, kSimLensPid)) return;
    ModelInfo row = plain.info;
    row.name = u"ZG410 with lens (simulated)";
    row.pid[0] = kSimLensPid;
    row.pid[1] = 0;
    row.pid[2] = 0;
    row.flag |= ModelFlag::kLens;
    table.Register(row, plain.factory);
}

// The ZG410 with bin and skip, a lamp, an anti-blooming level, a voltage bias and a conversion gain in its
// model row; its own code gives it the device class that also takes the readout mode, CDS, lanes, shutters,
// denoise and its own HDR format.
void RegisterSimSensorOptionsRow(ModelTable& table, const ModelEntry& plain) {
    if (table.Find(kVendorFamily, kSimSensorOptionsPid)) return;
    ModelInfo row = plain.info;
    row.name = u"ZG410 with sensor options (simulated)";
    row.code = "ZG410SO";
    row.pid[0] = kSimSensorOptionsPid;
    row.pid[1] = 0;
    row.pid[2] = 0;
    row.flag |= ModelFlag::kBinSkip | ModelFlag::kLedLight | ModelFlag::kCg;
    row.lightSourceMax = kSimLampLevels;
    row.defHdrK = kSimHdrK;
    row.defHdrB = kSimHdrB;
    row.defHdrThreshold = kSimHdrThreshold;
    row.antiBloomingMax = kSimAntiBloomingMax;
    row.defAntiBlooming = kSimAntiBloomingDefault;
    row.voltageBiasMin = kSimVoltageBiasMin;
    row.voltageBiasMax = kSimVoltageBiasMax;
    row.defVoltageBias = kSimVoltageBiasDefault;
    row.cdsMax = kSimCdsMax;
    row.defCds = kSimCdsDefault;
    row.resTable = kSimTestRowFrames;
    row.previewCount = 1;
    row.stillCount = 0;
    table.Register(row, nullptr);
}

// The ZG410 with the image options of the pane's misc group: low noise, high full-well capacity, a
// tone-mapping curve, and the precise frame rate whose range low noise changes.
void RegisterSimLowNoiseRow(ModelTable& table, const ModelEntry& plain) {
    if (table.Find(kVendorFamily, kSimLowNoisePid)) return;
    ModelInfo row = plain.info;
    row.name = u"ZG410 with low noise (simulated)";
    row.pid[0] = kSimLowNoisePid;
    row.pid[1] = 0;
    row.pid[2] = 0;
    row.flag |= ModelFlag::kLowNoise | ModelFlag::kHighFullwell | ModelFlag::kPrecise;
    row.curveCaps = 1;
    row.defLowNoise = 1;
    row.resTable = kSimTestRowFrames;
    row.previewCount = 1;
    row.stillCount = 0;
    table.Register(row, plain.factory);
}

}  // namespace

void RegisterSimTestRowsIfAsked() {
    const char* asked = std::getenv("ZENVOYCAM_SIM_TEST_ROWS");
    if (!asked || std::strcmp(asked, "1") != 0) return;
    ModelTable& table = ModelTable::Instance();
    const ModelEntry* plain = table.Find(kVendorFamily, kSimZg410Pid);
    if (!plain) return;
    RegisterSimStillsRow(table, *plain);
    plain = table.Find(kVendorFamily, kSimZg410Pid);
    RegisterSimIoLinesRow(table, *plain);
    plain = table.Find(kVendorFamily, kSimZg410Pid);
    RegisterSimFocusMotorRow(table, *plain);
    plain = table.Find(kVendorFamily, kSimZg410Pid);
    RegisterSimLensRow(table, *plain);
    plain = table.Find(kVendorFamily, kSimZg410Pid);
    RegisterSimSensorOptionsRow(table, *plain);
    plain = table.Find(kVendorFamily, kSimZg410Pid);
    RegisterSimLowNoiseRow(table, *plain);
    if (table.Find(kVendorFamily, kSimLevelRangeMonoPid)) return;
    // Registering may have moved the table's entries.
    plain = table.Find(kVendorFamily, kSimZg410Pid);
    ModelInfo row = plain->info;
    row.name = u"ZG410 mono level range (simulated)";
    row.pid[0] = kSimLevelRangeMonoPid;
    row.pid[1] = 0;
    row.pid[2] = 0;
    row.flag |= ModelFlag::kMono | ModelFlag::kLevelRangeHardware;
    row.resTable = kSimTestRowFrames;
    row.previewCount = 1;
    row.stillCount = 0;
    // The factory follows the row's code when the device classes register later.
    table.Register(row, plain->factory);
}

}  // namespace sim
