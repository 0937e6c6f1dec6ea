// FramehubCalibration - the dark- and flat-field calls reach the correction of the live handle's source.
#include "platform/framehub/FramehubCalibration.h"

#include <string>
#include <vector>

#include "platform/framehub/LiveSession.h"
#include "platform/registry/Utf16Text.h"

namespace {

// Routes dark-field and flat-field calls to the correction tables of a live session. DarkTable and
// FlatTable decide whether a handle has the correction and answer null when it does not; the
// shared helpers turn that null into kCalibCallNotImpl, and the two queries turn it into 0. The
// public functions therefore differ in little but the table they pick, and a rule about which
// sources are supported belongs in those two pickers.
constexpr int32_t kCalibCallNotImpl = static_cast<int32_t>(0x80004001);
constexpr int32_t kCalibCallInvalidArg = static_cast<int32_t>(0x80070057);
constexpr int32_t kCalibCallFail = static_cast<int32_t>(0x80004005);
constexpr int kHisFlatFieldVersion = 10;

// A null path becomes an empty view, since building a view from a null pointer is not allowed.
std::string CalibPath(const char16_t* path) {
    return registry::Utf16ToUtf8(path ? std::u16string_view(path) : std::u16string_view());
}

// The table belongs to the session's correction, so the pointer must not be kept beyond the
// handle.
FieldTable* DarkTable(FramehubHandle handle) {
    return handle && (handle->Kind() == 2 || handle->Kind() == 3) ? &handle->Correction().Dark() : nullptr;
}

FieldTable* FlatTable(FramehubHandle handle) {
    if (!handle || handle->Kind() != 3 || !handle->Engine()) return nullptr;
    const EngineDevice& device = *handle->Engine();
    int32_t version = 0;
    // A his device has to answer the version query and report at least 10: version 9 or a failed
    // read gives null, and the flat-field calls then answer kCalibCallNotImpl. A sam device needs
    // no version.
    const bool his =
        device.Family() == kEngineHis && device.Get(20, &version) >= 0 && version >= kHisFlatFieldVersion;
    return his || device.Family() == kEngineSam ? &handle->Correction().Flat() : nullptr;
}

int32_t Enable(FieldTable* table, int on) {
    if (!table) return kCalibCallNotImpl;
    return table->Enable(on != 0) ? 0 : kCalibCallInvalidArg;
}

// A success means that the table accepted the frame count and started; the averaging takes place
// as later frames arrive.
int32_t Once(FieldTable* table, int frames) {
    if (!table) return kCalibCallNotImpl;
    return table->Start(frames) ? 0 : kCalibCallInvalidArg;
}

int32_t Import(FieldTable* table, FramehubHandle handle, const char16_t* path) {
    if (!table) return kCalibCallNotImpl;
    std::vector<uint8_t> bgr;
    int width = 0, height = 0, videoWidth = 0, videoHeight = 0;
    // An unreadable file fails before the video size is asked for, so kCalibCallFail points to the
    // file and kCalibCallInvalidArg to its size.
    if (!path || !ReadFieldFile(CalibPath(path), &bgr, &width, &height)) return kCalibCallFail;
    // A field of another size than the video does not fit the camera as it runs.
    if (!framehub_video_size(handle, &videoWidth, &videoHeight) || width != videoWidth ||
        height != videoHeight)
        return kCalibCallInvalidArg;
    // Reached after the checks, so a refused import leaves the present field in place.
    table->SetField(bgr, width, height);
    return 0;
}

int32_t Export(FieldTable* table, const char16_t* path) {
    if (!table) return kCalibCallNotImpl;
    std::vector<uint8_t> bgr;
    int width = 0, height = 0;
    // No field to export is reported as kCalibCallInvalidArg, even when the path is null as well.
    if (!table->Field(&bgr, &width, &height)) return kCalibCallInvalidArg;
    return path && WriteFieldFile(CalibPath(path), bgr, width, height) ? 0 : kCalibCallFail;
}

}  // namespace

int framehub_is_dfc(FramehubHandle handle) {
    const FieldTable* table = DarkTable(handle);
    return table && table->Enabled() ? 1 : 0;
}

int framehub_has_dfc(FramehubHandle handle) {
    const FieldTable* table = DarkTable(handle);
    return table && table->Has() ? 1 : 0;
}

int32_t framehub_dfc_enable(FramehubHandle handle, int on) {
    return Enable(DarkTable(handle), on);
}

int32_t framehub_dfc_once(FramehubHandle handle, int frames) {
    return Once(DarkTable(handle), frames);
}

int32_t framehub_dfc_import(FramehubHandle handle, const char16_t* path) {
    return Import(DarkTable(handle), handle, path);
}

int32_t framehub_dfc_export(FramehubHandle handle, const char16_t* path) {
    return Export(DarkTable(handle), path);
}

int framehub_is_ffc(FramehubHandle handle) {
    const FieldTable* table = FlatTable(handle);
    return table && table->Enabled() ? 1 : 0;
}

int framehub_has_ffc(FramehubHandle handle) {
    const FieldTable* table = FlatTable(handle);
    return table && table->Has() ? 1 : 0;
}

int32_t framehub_ffc_enable(FramehubHandle handle, int on) {
    return Enable(FlatTable(handle), on);
}

int32_t framehub_ffc_once(FramehubHandle handle, int frames) {
    return Once(FlatTable(handle), frames);
}

int32_t framehub_ffc_import(FramehubHandle handle, const char16_t* path) {
    return Import(FlatTable(handle), handle, path);
}

int32_t framehub_ffc_export(FramehubHandle handle, const char16_t* path) {
    return Export(FlatTable(handle), path);
}
