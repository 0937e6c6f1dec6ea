// Cam.cpp - the default bodies of the device interface, mostly E_NOTIMPL for what a device lacks.
#include "driver/device/Cam.h"

#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"

// Supplies the fallback behaviour of the device interface, so that a device class overrides just
// the operations its hardware answers. Most defaults end in this one function and return E_NOTIMPL
// without touching their arguments or the object's state. Queries that return a plain value or a
// list have no room for an error code, so they answer a neutral value such as 0, -1 or an empty
// list. The real work here is the binned frame size, which BinnedSize takes from the model and the
// current binning factors.
HRESULT NotImplemented() {
    return E_NOTIMPL;
}

// Keeps the three pointers as given. The destructor releases none of them, so what they point to
// must outlive the device.
Cam::Cam(std::atomic<uint8_t>* resolutionRef, const ModelInfo* model, CfgStore* store)
    : resolutionRef(resolutionRef), model(model), store(store) {}

// Runs after the derived destructors, so a virtual call made here would reach Cam's own defaults
// and not the device's overrides.
Cam::~Cam() {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "~Cam");
}

// Tolerates a null model, unlike BinnedSize. The single capability bit, 0x10000, depends on the
// model flag alone.
uint64_t Cam::GetCaps() {
    return model && (model->flag & ModelFlag::kDefectHardware) ? 0x10000 : 0;
}

// The list pointer is set to null along with the zero count, so a caller must go by the count
// before reading an entry.
uint32_t Cam::DevicePixelFormats(const int32_t** codes) {
    *codes = nullptr;
    return 0;
}

uint32_t Cam::BinningValues(const char* const** values) {
    *values = nullptr;
    return 0;
}

uint32_t Cam::BinningMethods(const char* const** methods) {
    *methods = nullptr;
    return 0;
}

ModelResolution BinnedResolution(const ModelInfo& model, uint8_t res, uint8_t binX, uint8_t binY) {
    // An index past the table falls back to resolution 0 instead of reading outside the array.
    ModelResolution r = model.res[res < kModelMaxResolutions ? res : 0];
    // Division binds before the mask, so the quotient is what gets rounded: 1936 / 3 is 645, which
    // becomes 644. A factor of 1 leaves the side as it is, even if odd, and a factor of 0 never
    // reaches the division.
    if (binX > 1) r.width = r.width / binX & ~1u;
    if (binY > 1) r.height = r.height / binY & ~1u;
    return r;
}

// Uses the factors set at the time of the call, so the result changes with binX and binY. The
// model must not be null.
ModelResolution Cam::BinnedSize(uint8_t res) const {
    return BinnedResolution(*model, res, binX, binY);
}

HRESULT Cam::bWriteRoi(const CamRect* rects, uint32_t count, const CamRect& real) {
    return NotImplemented();
}

HRESULT Cam::bWriteRoi(const CamRect& rect) {
    return NotImplemented();
}

HRESULT Cam::bSetExpoTime(uint32_t us) {
    return NotImplemented();
}

HRESULT Cam::bSetExpoGain(uint16_t gain) {
    return NotImplemented();
}

HRESULT Cam::bSetExpoBoth(uint32_t us, uint16_t gain) {
    return NotImplemented();
}

HRESULT Cam::bSetSpeed(uint16_t speed) {
    return NotImplemented();
}

// E_NOTIMPL is negative as an int32_t, so a caller can tell it from a byte count by the sign.
int32_t Cam::bReadDefect(uint32_t length, uint8_t* buffer) {
    return NotImplemented();
}

// 1 is a success code by the HRESULT convention, so starting a device without a stream command is
// not an error.
HRESULT Cam::bStartStream() {
    return 1;
}

void Cam::bSetBitDepth(uint8_t highBitDepth) {}

// Leaves state[5] alone, so TriggerMode() keeps its old answer unless an override or the caller
// stores the new mode.
void Cam::bSetTriggerMode(uint8_t mode) {}

HRESULT Cam::bTrigger(uint16_t count) {
    return NotImplemented();
}

HRESULT Cam::bRwcFlash(uint32_t command, uint32_t address, uint32_t length, uint8_t* buffer) {
    return NotImplemented();
}

HRESULT Cam::bSetBinSkip(uint8_t skip) {
    return NotImplemented();
}

HRESULT Cam::bSetHeat(uint16_t level) {
    return NotImplemented();
}

HRESULT Cam::bSetTec(uint8_t on) {
    return NotImplemented();
}

HRESULT Cam::bSetTecTarget(int16_t target) {
    return NotImplemented();
}

HRESULT Cam::bSetFan(uint16_t speed) {
    return NotImplemented();
}

HRESULT Cam::bSetCG(uint8_t cg) {
    return NotImplemented();
}

HRESULT Cam::bSetBlackLevel(uint16_t level) {
    return NotImplemented();
}

// The temperature is not written on this path; a caller has to check the result before using its
// variable.
HRESULT Cam::bGetTemperature(int16_t* temperature) {
    return NotImplemented();
}

uint32_t Cam::PreciseMax() {
    return 0;
}

// Together with a PreciseMax of 0 this forms an empty range: no value is at least 1 and at most 0.
uint32_t Cam::PreciseMin() {
    return 1;
}

HRESULT Cam::bSetPrecise(uint32_t value) {
    return NotImplemented();
}

HRESULT Cam::bSetBandwidth(uint32_t value) {
    return NotImplemented();
}

HRESULT Cam::bSetUsm(uint16_t value) {
    return NotImplemented();
}

HRESULT Cam::bSetDenoise(uint8_t value) {
    return NotImplemented();
}

HRESULT Cam::Reload() {
    return NotImplemented();
}

HRESULT Cam::bSetAePercent(uint8_t value) {
    return NotImplemented();
}

HRESULT Cam::bSetAntiShutter(uint8_t value) {
    return NotImplemented();
}

// Only the count is cleared. The values array keeps its former contents, so entries at or beyond
// count mean nothing. The same pointer comes back, and it must not be null.
CamList* Cam::GetReadoutOffsets(CamList* list) {
    list->count = 0;
    return list;
}

HRESULT Cam::bSetGlobalReset(uint8_t value) {
    return NotImplemented();
}

HRESULT Cam::GetSequencerOn(uint8_t* on) {
    return NotImplemented();
}

HRESULT Cam::SetSequencer(uint8_t) {
    return NotImplemented();
}

HRESULT Cam::bSetSeqExpoTime(uint32_t index, uint32_t us) {
    return NotImplemented();
}

HRESULT Cam::bSetSeqExpoGain(uint32_t index, uint16_t gain) {
    return NotImplemented();
}

HRESULT Cam::GetHeartbeat(uint16_t* heartbeat) {
    return NotImplemented();
}

HRESULT Cam::SetHeartbeat(uint16_t heartbeat) {
    return NotImplemented();
}

HRESULT Cam::bEnableLevelRange(uint8_t on) {
    return NotImplemented();
}

// A plain number cannot signal an error, so callers get a non-zero alignment even where
// bWriteLevelRange is not implemented.
uint32_t Cam::GetLevelRangeAlign() {
    return 4;
}

HRESULT Cam::bWriteLevelRange(uint16_t enable, const CamRect* rect, const uint16_t* low,
                              const uint16_t* high) {
    return NotImplemented();
}

HRESULT Cam::bSetTecVoltageMax(uint16_t) {
    return NotImplemented();
}

HRESULT Cam::GetTecReading(uint16_t* reading) {
    return NotImplemented();
}

HRESULT Cam::bSetLightSource(uint16_t level) {
    return NotImplemented();
}

HRESULT Cam::bFeedPipe(uint32_t argument) {
    return NotImplemented();
}

// Returns at once without waiting on the abort event or filling the buffer.
int32_t Cam::bReadPipe(uint32_t pipe, uint8_t* buffer, uint32_t size, usb::SyncEvent* abortEvent) {
    return NotImplemented();
}

int32_t Cam::bWritePipe(uint32_t pipe, const uint8_t* buffer, uint32_t size) {
    return NotImplemented();
}

int32_t Cam::bWriteUart(const uint8_t* bytes, uint32_t length) {
    return NotImplemented();
}

// Negative like the other byte transfers, and therefore distinct from a read of 0 bytes.
int32_t Cam::bReadUart(uint8_t* bytes, uint32_t length) {
    return NotImplemented();
}

HRESULT Cam::ST4Guide(uint32_t direction, uint32_t durationMs) {
    return NotImplemented();
}

// 0 is a success code, so asking for the state succeeds even on a device whose ST4Guide answers
// E_NOTIMPL.
HRESULT Cam::ST4GuideState() {
    return 0;
}

HRESULT Cam::SetHdrKb(double k, uint16_t b) {
    return NotImplemented();
}

HRESULT Cam::SetHdrThreshold(uint16_t threshold) {
    return NotImplemented();
}

int32_t Cam::bWriteDefect(uint32_t length, const uint8_t* buffer) {
    return NotImplemented();
}

HRESULT Cam::bSetOverclock(uint32_t value) {
    return NotImplemented();
}

HRESULT Cam::bSetBitRange(uint8_t value) {
    return NotImplemented();
}

CamList* Cam::GetValueList(CamList* list) {
    list->count = 0;
    return list;
}

CamList* Cam::GetSecondList(CamList* list) {
    list->count = 0;
    return list;
}

HRESULT Cam::bSetSelfTrigger(uint8_t value) {
    return NotImplemented();
}

HRESULT Cam::bSetLowPower(uint8_t value) {
    return NotImplemented();
}

HRESULT Cam::WriteRegister(uint16_t reg, uint16_t value) {
    return NotImplemented();
}

// Leaves the value unwritten, so the caller must test the result first, as CFwUpdater::CheckDevice
// does by clearing its variable on failure.
HRESULT Cam::ReadRegister(uint16_t reg, uint16_t* value) {
    return NotImplemented();
}

HRESULT Cam::bPixelFormatChanged(uint8_t format) {
    return NotImplemented();
}

HRESULT Cam::SetReadoutMode(uint8_t mode) {
    return NotImplemented();
}

HRESULT Cam::bSetTaillight(uint8_t on) {
    return NotImplemented();
}

HRESULT Cam::GetInfo(const char* name, void* out) {
    return NotImplemented();
}

HRESULT Cam::PutInfo(const char* name, const void* argument) {
    return NotImplemented();
}

HRESULT Cam::bSetCds(uint8_t value) {
    return NotImplemented();
}

HRESULT Cam::bSetTriggerCancel(uint8_t value) {
    return NotImplemented();
}

// 0 stands for no known line time; a caller must rule it out before dividing by it.
uint32_t Cam::GetLineTime() {
    return 0;
}

uint32_t Cam::GetLineLength() {
    return 0;
}

HRESULT Cam::bSetLane(uint8_t lane) {
    return NotImplemented();
}

CamList* Cam::GetLaneList(CamList* list) {
    list->count = 0;
    return list;
}

HRESULT Cam::bSetVoltageBias(uint16_t bias) {
    return NotImplemented();
}

HRESULT Cam::bSetBlackLevelAuto(uint8_t on) {
    return NotImplemented();
}

HRESULT Cam::bSetAntiBlooming(uint8_t value) {
    return NotImplemented();
}

HRESULT Cam::SetZeroOffset(uint8_t) {
    return NotImplemented();
}

HRESULT Cam::SetMotorNumber(uint16_t) {
    return NotImplemented();
}

HRESULT Cam::SetMotorPos(uint32_t, uint32_t) {
    return NotImplemented();
}

HRESULT Cam::SetTimedTriggerNum(uint32_t) {
    return NotImplemented();
}

// The array parameter is really a pointer, so the compiler does not enforce the nine elements.
HRESULT Cam::SetTimedTrigger(uint32_t, const uint16_t[9]) {
    return NotImplemented();
}

HRESULT Cam::SetFocusPos(int32_t position) {
    return NotImplemented();
}

HRESULT Cam::GetFocusPos(int32_t* position) {
    return NotImplemented();
}

uint16_t Cam::GetFocusPosition() {
    return 0;
}

// The exposurePreDelay field stays unchanged, since it records the delay last accepted and this
// one is refused. The three delay setters below follow the same rule.
HRESULT Cam::SetExposurePreDelay(uint32_t us) {
    return NotImplemented();
}

HRESULT Cam::SetExposurePostDelay(uint32_t us) {
    return NotImplemented();
}

HRESULT Cam::SetLinePreDelay(uint32_t us) {
    return NotImplemented();
}

HRESULT Cam::SetLinePostDelay(uint32_t us) {
    return NotImplemented();
}

HRESULT Cam::ApplyHighFullwell() {
    return NotImplemented();
}

uint8_t Cam::GetMaxOverclock() {
    return 0;
}

HRESULT Cam::ResetSensor() {
    return NotImplemented();
}

HRESULT Cam::ResetSeqTimestamp(int32_t value) {
    return NotImplemented();
}

HRESULT Cam::SetMechanicalShutter(uint8_t value) {
    return NotImplemented();
}

HRESULT Cam::SetModeSeqTimestamp(uint8_t mode) {
    return NotImplemented();
}

HRESULT Cam::SetLineLength(uint32_t length) {
    return NotImplemented();
}

HRESULT Cam::SetScanDirection(uint32_t direction) {
    return NotImplemented();
}

HRESULT Cam::GetScanDirection(int32_t* direction) {
    return NotImplemented();
}

// A count of 0 agrees with PutUserSet and GetUserSet, which refuse any number by default.
uint32_t Cam::GetUserSetCount() {
    return 0;
}

uint32_t Cam::GetOption119() {
    return 0;
}

// Here the default is -1, not the 0 of options 119 and 134, so callers cannot use one test for all
// of these values.
int32_t Cam::GetOption129() {
    return -1;
}

int32_t Cam::GetOption130() {
    return -1;
}

int32_t Cam::GetOption131() {
    return -1;
}

uint32_t Cam::GetOption134() {
    return 0;
}

// Status and value are separate for this option: the code is returned and the output stays
// unwritten.
HRESULT Cam::GetOption57(int32_t* value) {
    return NotImplemented();
}

HRESULT Cam::GetOption76(int32_t* value) {
    return NotImplemented();
}

HRESULT Cam::GetOption77(int32_t* value) {
    return NotImplemented();
}

HRESULT Cam::GetOption121(int32_t* value) {
    return NotImplemented();
}

HRESULT Cam::PutUserSet(uint32_t number) {
    return NotImplemented();
}

HRESULT Cam::GetUserSet(uint32_t number) {
    return NotImplemented();
}

HRESULT Cam::SetDigitalGain(int32_t gain) {
    return NotImplemented();
}

// The gain is left unwritten, so a caller that ignores the result would use whatever its variable
// held before.
HRESULT Cam::GetDigitalGain(int32_t* gain) {
    return NotImplemented();
}

HRESULT Cam::SetFpncHw(int32_t value) {
    return NotImplemented();
}

HRESULT Cam::SetHdrGain(uint16_t high, uint16_t low) {
    return NotImplemented();
}
