// One-shot flat-field, dark-field and fixed-pattern calibrations, their status words and their files.
#include <string>

#include "driver/api/camera/BaseImpl.h"
#include "driver/device/PlBase.h"

// Passes the one-shot runs, status words and files of three calibrations on to
// params->calibration, which gets the kind as its first argument and whose result is returned
// unchanged. Exports and imports meet in CalibrationFile, which refuses a null or empty path
// before the calibration part is called.
int32_t BaseImpl::CalibrationFile(int kind, const char16_t* path, bool save) {
    if (path == nullptr || path[0] == u'\0') return E_INVALIDARG;
    const std::filesystem::path file{std::u16string(path)};
    // The cast is unchecked, so callers must pass a value of CalibrationControl::Kind.
    const auto which = static_cast<CalibrationControl::Kind>(kind);
    return save ? params->calibration.Export(which, file) : params->calibration.Import(which, file);
}

int32_t BaseImpl::FfcOnce() {
    return params->calibration.Once(CalibrationControl::kFlat);
}

int32_t BaseImpl::get_FfcStatus(int32_t* value) {
    // The pointer goes on without a test here; a null is left to GetStatus to deal with.
    return params->calibration.GetStatus(CalibrationControl::kFlat, value);
}

int32_t BaseImpl::put_FfcStatus(int32_t value) {
    return params->calibration.SetStatus(CalibrationControl::kFlat, value);
}

int32_t BaseImpl::DfcOnce() {
    return params->calibration.Once(CalibrationControl::kDark);
}

int32_t BaseImpl::get_DfcStatus(int32_t* value) {
    return params->calibration.GetStatus(CalibrationControl::kDark, value);
}

int32_t BaseImpl::put_DfcStatus(int32_t value) {
    return params->calibration.SetStatus(CalibrationControl::kDark, value);
}

int32_t BaseImpl::FpncOnce() {
    return params->calibration.Once(CalibrationControl::kPattern);
}

int32_t BaseImpl::get_FpncStatus(int32_t* value) {
    return params->calibration.GetStatus(CalibrationControl::kPattern, value);
}

int32_t BaseImpl::put_FpncStatus(int32_t value) {
    return params->calibration.SetStatus(CalibrationControl::kPattern, value);
}

// The last argument chooses the direction: true writes the file, false, as in FfcImport, reads it.
int32_t BaseImpl::FfcExport(const char16_t* path) {
    return CalibrationFile(CalibrationControl::kFlat, path, true);
}

int32_t BaseImpl::FfcImport(const char16_t* path) {
    return CalibrationFile(CalibrationControl::kFlat, path, false);
}

int32_t BaseImpl::DfcExport(const char16_t* path) {
    return CalibrationFile(CalibrationControl::kDark, path, true);
}

int32_t BaseImpl::DfcImport(const char16_t* path) {
    return CalibrationFile(CalibrationControl::kDark, path, false);
}

int32_t BaseImpl::FpncExport(const char16_t* path) {
    return CalibrationFile(CalibrationControl::kPattern, path, true);
}

// Differs from FpncExport in the flag alone, so a wrong flag would overwrite the file meant to be
// read.
int32_t BaseImpl::FpncImport(const char16_t* path) {
    return CalibrationFile(CalibrationControl::kPattern, path, false);
}
