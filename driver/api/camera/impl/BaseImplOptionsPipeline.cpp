// Option codes of the image pipeline's processing: demosaic methods, rotation, sharpening, defect
// switches and thresholds, pseudo colour; and the reset of the defect tables.
#include "driver/api/camera/BaseImpl.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/CapabilityBits.h"
#include "driver/device/PlBase.h"
#include "driver/device/geometry/GeometryControl.h"

namespace {

// A radius of 0 asks for the default one.
constexpr uint32_t kDefaultUsmRadius = Sharpening{}.radius;

void LogPutOption(const char* format, int32_t value) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf(format, "putOption", value);
}

ProcessingControl::Pseudo PseudoOf(uint32_t option) {
    if (option == ZENVOYCAM_OPTION_PSEUDO_COLOR_START) return ProcessingControl::kPseudoStart;
    return option == ZENVOYCAM_OPTION_PSEUDO_COLOR_END ? ProcessingControl::kPseudoEnd
                                                       : ProcessingControl::kPseudoEnable;
}

CalibrationControl::Kind CalibrationOf(uint32_t option) {
    if (option == ZENVOYCAM_OPTION_FFC) return CalibrationControl::kFlat;
    return option == ZENVOYCAM_OPTION_DFC ? CalibrationControl::kDark : CalibrationControl::kPattern;
}

}  // namespace

HRESULT BaseImpl::PutDemosaicOption(uint32_t option, int32_t value) {
    if (model->isMono()) return S_FALSE;
    LogPutOption(option == ZENVOYCAM_OPTION_DEMOSAIC         ? "%s: demosaic = %d"
                 : option == ZENVOYCAM_OPTION_DEMOSAIC_VIDEO ? "%s: demosaic video = %d"
                                                             : "%s: demosaic still = %d",
                 value);
    return params->processing.SetDemosaic(option != ZENVOYCAM_OPTION_DEMOSAIC_STILL,
                                          option != ZENVOYCAM_OPTION_DEMOSAIC_VIDEO,
                                          static_cast<uint8_t>(value));
}

HRESULT BaseImpl::PutRotateOption(int32_t value) {
    LogPutOption("%s: rotate = %d", value);
    if (value != 0 && value != 90 && value != 180 && value != 270) return E_INVALIDARG;
    if (!params->HasPipeline()) return E_UNEXPECTED;
    const auto apply = [this, value] { params->geometry.SetRotation(value); };
    const bool quarter = value == 90 || value == 270;
    const bool swaps = params->geometry.QuarterTurned() != quarter;
    if (swaps && started) {
        const HRESULT wrongThread = CheckWrongThread();
        if (Failed(wrongThread)) return wrongThread;
        stopStep();
        apply();
        startStep(true);
    } else {
        apply();
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: rotate, ok", "putOption");
    return S_OK;
}

HRESULT BaseImpl::PutSharpeningOption(int32_t value) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: sharpening = 0x%08x", "putOption", static_cast<uint32_t>(value));
    const uint32_t word = static_cast<uint32_t>(value);
    const uint32_t strength = word & 0xFFFF;
    uint32_t radius = (word >> 16) & 0xFF;
    const uint32_t threshold = word >> 24;
    if (radius == 0) radius = kDefaultUsmRadius;
    if (strength > ProcessingControl::kLargestSharpeningStrength ||
        radius > ProcessingControl::kLargestSharpeningRadius)
        return E_INVALIDARG;
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: strength = %d, radius = %d, threshold = %d", "SetUSM", strength, radius, threshold);
    const Sharpening values{static_cast<uint16_t>(strength), static_cast<uint8_t>(radius),
                            static_cast<uint8_t>(threshold)};
    return params->processing.SetSharpening(values, (device->GetCaps() & kCapsHardwareSharpening) != 0);
}

HRESULT BaseImpl::PutDynamicDefectOption(int32_t value) {
    const auto t1 = static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16);
    const auto t2 = static_cast<uint16_t>(value & 0xFFFF);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: dynamic defect = %hu, %hu", "putOption", t1, t2);
    return params->calibration.SetDynamicDefect(t1, t2);
}

HRESULT BaseImpl::PutPseudoOption(uint32_t option, int32_t value) {
    LogPutOption(option == ZENVOYCAM_OPTION_PSEUDO_COLOR_START ? "%s: pseudo color start = %d"
                 : option == ZENVOYCAM_OPTION_PSEUDO_COLOR_END ? "%s: pseudo color end = %d"
                                                               : "%s: pseudo color enable = %d",
                 value);
    const auto low = static_cast<int8_t>(value & 0xFF);
    if (option == ZENVOYCAM_OPTION_PSEUDO_COLOR_ENABLE) {
        if (low < -1 || low > 26) return E_INVALIDARG;
    } else if (static_cast<uint32_t>(value) & 0xFF000000u) {
        return E_INVALIDARG;
    }
    return params->processing.SetPseudo(PseudoOf(option), value);
}

int32_t BaseImpl::reset_Defect() {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s", "reset_Defect");
    const auto state = LockState();
    if (!state.owns_lock()) return StateBusy();
    // No device class of this driver keeps a defect table of its own; the software tables are read again.
    const bool wasStarted = started;
    if (wasStarted) {
        const HRESULT wrongThread = CheckWrongThread();
        if (Failed(wrongThread)) return wrongThread;
        stopStep();
    }
    const bool loaded = params->InitDefect();
    if (wasStarted) startStep(true);
    return loaded ? S_OK : E_FAIL;
}

bool BaseImpl::PutPipelineOption(uint32_t option, int32_t value, HRESULT& result) {
    switch (option) {
        case ZENVOYCAM_OPTION_FFC:
        case ZENVOYCAM_OPTION_DFC:
        case ZENVOYCAM_OPTION_FPNC:
            result = params->calibration.SetStatus(CalibrationOf(option), value);
            return true;
        case ZENVOYCAM_OPTION_DEMOSAIC:
        case ZENVOYCAM_OPTION_DEMOSAIC_VIDEO:
        case ZENVOYCAM_OPTION_DEMOSAIC_STILL:
            result = PutDemosaicOption(option, value);
            return true;
        case ZENVOYCAM_OPTION_ROTATE:
            result = PutRotateOption(value);
            return true;
        case ZENVOYCAM_OPTION_SHARPENING:
            result = PutSharpeningOption(value);
            return true;
        case ZENVOYCAM_OPTION_DEFECT_PIXEL:
            LogPutOption("%s: defect pixel = %d", value);
            result = params->calibration.SetDefectCorrection(value != 0);
            return true;
        case ZENVOYCAM_OPTION_DEFECT_SW:
            LogPutOption("%s: defect sw = %d", value);
            result = params->calibration.SetDefectCorrection(value != 0);
            return true;
        case ZENVOYCAM_OPTION_DEFECT_HW:
            // No device class of this driver repairs defects itself.
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: defect hw, notimpl", "putOption");
            result = E_NOTIMPL;
            return true;
        case ZENVOYCAM_OPTION_DYNAMIC_DEFECT:
            result = PutDynamicDefectOption(value);
            return true;
        case ZENVOYCAM_OPTION_PSEUDO_COLOR_START:
        case ZENVOYCAM_OPTION_PSEUDO_COLOR_END:
        case ZENVOYCAM_OPTION_PSEUDO_COLOR_ENABLE:
            result = PutPseudoOption(option, value);
            return true;
        default:
            return false;
    }
}

bool BaseImpl::GetPipelineOption(uint32_t option, int32_t* value, HRESULT& result) {
    const bool known =
        option == ZENVOYCAM_OPTION_DEMOSAIC || option == ZENVOYCAM_OPTION_DEMOSAIC_VIDEO ||
        option == ZENVOYCAM_OPTION_DEMOSAIC_STILL || option == ZENVOYCAM_OPTION_ROTATE ||
        option == ZENVOYCAM_OPTION_SHARPENING || option == ZENVOYCAM_OPTION_DEFECT_PIXEL ||
        option == ZENVOYCAM_OPTION_DYNAMIC_DEFECT || option == ZENVOYCAM_OPTION_PSEUDO_COLOR_START ||
        option == ZENVOYCAM_OPTION_PSEUDO_COLOR_END || option == ZENVOYCAM_OPTION_PSEUDO_COLOR_ENABLE ||
        option == ZENVOYCAM_OPTION_DEFECT_HW || option == ZENVOYCAM_OPTION_DEFECT_SW;
    if (option == ZENVOYCAM_OPTION_FFC || option == ZENVOYCAM_OPTION_DFC || option == ZENVOYCAM_OPTION_FPNC) {
        result = params->calibration.GetStatus(CalibrationOf(option), value);
        return true;
    }
    if (!known) return false;
    const bool demosaic = option == ZENVOYCAM_OPTION_DEMOSAIC || option == ZENVOYCAM_OPTION_DEMOSAIC_VIDEO ||
                          option == ZENVOYCAM_OPTION_DEMOSAIC_STILL;
    if (demosaic && model->isMono()) {
        result = E_NOTIMPL;
        return true;
    }
    if (value == nullptr) {
        result = E_POINTER;
        return true;
    }
    if (option == ZENVOYCAM_OPTION_DEFECT_HW || option == ZENVOYCAM_OPTION_DEFECT_SW) {
        result = E_INVALIDARG;
        return true;
    }
    if (option == ZENVOYCAM_OPTION_SHARPENING) {
        const Sharpening& s = params->processing.GetSharpening();
        *value =
            static_cast<int32_t>((uint32_t{s.threshold} << 24) | (uint32_t{s.radius} << 16) | s.strength);
        result = S_OK;
        return true;
    }
    if (option == ZENVOYCAM_OPTION_DEFECT_PIXEL || option == ZENVOYCAM_OPTION_DYNAMIC_DEFECT) {
        *value = option == ZENVOYCAM_OPTION_DEFECT_PIXEL ? params->calibration.DefectCorrection()
                                                         : params->calibration.DynamicDefect();
        result = S_OK;
        return true;
    }
    if (!params->HasPipeline()) {
        result = E_UNEXPECTED;
        return true;
    }
    if (option == ZENVOYCAM_OPTION_ROTATE) {
        *value = params->geometry.Rotation();
        result = S_OK;
        return true;
    }
    if (demosaic) {
        uint8_t video = 0;
        uint8_t still = 0;
        result = params->processing.GetDemosaic(&video, &still);
        const bool both = option == ZENVOYCAM_OPTION_DEMOSAIC;
        if (both && model->stillCount != 0 && video != still) result = E_INVALIDARG;
        if (result == S_OK) *value = option == ZENVOYCAM_OPTION_DEMOSAIC_STILL ? still : video;
        return true;
    }
    result = params->processing.GetPseudo(PseudoOf(option), value);
    return true;
}
