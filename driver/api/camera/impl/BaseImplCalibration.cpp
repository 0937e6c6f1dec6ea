// One-shot flat-field, dark-field and fixed-pattern calibrations, their status words and their files.
#include <string>

#include "driver/api/camera/BaseImpl.h"
#include "driver/core/Log.h"
#include "driver/device/PlBase.h"
#include "driver/pipeline/calibration/Calibration.h"
#include "driver/pipeline/calibration/CalibrationFiles.h"

namespace {

constexpr int kCalFlat = 0;
constexpr int kCalDark = 1;
constexpr int kCalPattern = 2;

const char* const kOnceTags[3] = {"OnceFfc", "OnceDfc", "OnceFpnc"};
const char* const kStatusTags[3] = {"SetFfcStatus", "SetDfcStatus", "SetFpncStatus"};

}  // namespace

int32_t BaseImpl::CalibrationOnce(int kind) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", kOnceTags[kind]);
    if (!params->HasPipeline()) return E_UNEXPECTED;
    return params->WithPipeline([kind](auto& p) { return PL_CalibrationOnce(p, kind); });
}

int32_t BaseImpl::CalibrationStatus(int kind, int32_t* value) {
    if (value == nullptr) return E_POINTER;
    if (!params->HasPipeline()) return E_UNEXPECTED;
    *value = params->WithPipeline([kind](auto& p) { return PL_CalibrationStatus(p, kind); });
    return S_OK;
}

int32_t BaseImpl::PutCalibrationStatus(int kind, int32_t status) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", kStatusTags[kind], status);
    if (!params->HasPipeline()) return E_UNEXPECTED;
    return params->WithPipeline([kind, status](auto& p) { return PL_SetCalibrationStatus(p, kind, status); });
}

int32_t BaseImpl::FfcOnce() {
    return CalibrationOnce(kCalFlat);
}

int32_t BaseImpl::get_FfcStatus(int32_t* value) {
    return CalibrationStatus(kCalFlat, value);
}

int32_t BaseImpl::put_FfcStatus(int32_t value) {
    return PutCalibrationStatus(kCalFlat, value);
}

int32_t BaseImpl::DfcOnce() {
    return CalibrationOnce(kCalDark);
}

int32_t BaseImpl::get_DfcStatus(int32_t* value) {
    return CalibrationStatus(kCalDark, value);
}

int32_t BaseImpl::put_DfcStatus(int32_t value) {
    return PutCalibrationStatus(kCalDark, value);
}

int32_t BaseImpl::FpncOnce() {
    return CalibrationOnce(kCalPattern);
}

int32_t BaseImpl::get_FpncStatus(int32_t* value) {
    return CalibrationStatus(kCalPattern, value);
}

int32_t BaseImpl::put_FpncStatus(int32_t value) {
    return PutCalibrationStatus(kCalPattern, value);
}

int32_t BaseImpl::CalibrationFile(int kind, const char16_t* path, bool save) {
    if (path == nullptr || path[0] == u'\0') return E_INVALIDARG;
    if (!params->HasPipeline()) return E_UNEXPECTED;
    const std::filesystem::path file{std::u16string(path)};
    return params->WithPipeline([&](auto& p) {
        const auto w = static_cast<uint32_t>(p.width);
        const auto h = static_cast<uint32_t>(p.height);
        return save ? PL_CalibrationExport(p, kind, file, w, h) : PL_CalibrationImport(p, kind, file, w, h);
    });
}

int32_t BaseImpl::FfcExport(const char16_t* path) {
    return CalibrationFile(kCalFlat, path, true);
}

int32_t BaseImpl::FfcImport(const char16_t* path) {
    return CalibrationFile(kCalFlat, path, false);
}

int32_t BaseImpl::DfcExport(const char16_t* path) {
    return CalibrationFile(kCalDark, path, true);
}

int32_t BaseImpl::DfcImport(const char16_t* path) {
    return CalibrationFile(kCalDark, path, false);
}

int32_t BaseImpl::FpncExport(const char16_t* path) {
    return CalibrationFile(kCalPattern, path, true);
}

int32_t BaseImpl::FpncImport(const char16_t* path) {
    return CalibrationFile(kCalPattern, path, false);
}
