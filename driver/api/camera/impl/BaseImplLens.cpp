// The camera object's lens operations: the lens controller's making, its register channel, its device
// events, and the lens, autofocus, aperture and focus operations of the API.
#include <chrono>
#include <cstring>
#include <thread>

#include "driver/api/camera/BaseImpl.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"

namespace {

// Record layout: byte 0 is 1, byte 1 the aperture index, bytes 2 and 3 the lens id, bytes 4 and 5
// the focus target, both low byte first.
constexpr uint32_t kLensStateBytes = 6;
// Returned when the stored record carries another lens id than the fitted lens.
constexpr HRESULT kOtherLensState = static_cast<HRESULT>(0x80070017);

}  // namespace

// Runs on each successful EnsureOpen. The mutex and the test under it keep concurrent callers from
// making a second controller.
void BaseImpl::EnsureAutofocus() {
    if (settings->disableAf || !(model->flag & ModelFlag::kLens)) return;
    std::lock_guard lock(autofocusMutex);
    if (autofocus) return;
    if (model->flag & ModelFlag::kEvent) {
        hardwareEvents = true;
        device->SetHwEvent(0xF001, 1);
        device->SetHwEvent(0xF002, 1);
    }
    // The controller is given this object and reaches the device registers through it, so it must
    // be destroyed before the object is; Close resets it first.
    autofocus = std::make_unique<AfCtl>((model->flag & ModelFlag::kOtherKindsA) != 0, *this);
}

// Asks for mode 5 and polls until the controller reports state 5. The wait is bounded at one
// second and a timeout returns in the same way as success, so a caller cannot take the return as
// proof that the controller has stopped.
void BaseImpl::StopAutofocus() {
    if (!autofocus) return;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: begin to wait af", "stop");
    autofocus->AF_Set_Mode(5, false, 0, 0);
    // The steady clock keeps the limit right when the system time is changed during the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    while (autofocus->state != 5) {
        if (std::chrono::steady_clock::now() >= until) {
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: end to wait af, timeout", "stop");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: end to wait af", "stop");
}

HRESULT BaseImpl::AfWriteRegister(uint16_t reg, uint16_t value) {
    return device->WriteRegister(reg, value);
}

HRESULT BaseImpl::AfReadRegister(uint16_t reg, uint16_t* value) {
    return device->ReadRegister(reg, value);
}

int32_t BaseImpl::get_LensInfo(void* out) {
    if (!autofocus) return E_NOTIMPL;
    if (!out) return E_POINTER;
    // A local copy, so the shift of the positions below does not reach the controller.
    LensInfo lens = autofocus->Info();
    // Focus positions are told relative to the lower end of the travel.
    lens.motorMax = static_cast<int16_t>(lens.motorMax - lens.motorMin);
    // With motorMin -200, motorMax 800 and motorCur 100 the caller sees 0, 1000 and 300. Both
    // subtractions need motorMin, so it is cleared last.
    lens.motorCur = static_cast<int16_t>(lens.motorCur - lens.motorMin);
    lens.motorMin = 0;
    std::memcpy(out, &lens, sizeof lens);
    return S_OK;
}

int32_t BaseImpl::get_AFState(void* out) {
    if (!autofocus) return E_NOTIMPL;
    if (!out) return E_POINTER;
    // The mode in force (1 manual, 2 a one-shot search, 3 continuous), the last search's result, then
    // whether the aperture table is built.
    const int32_t words[2] = {autofocus->mode, autofocus->result};
    // The caller's buffer must hold 9 bytes: the mode at offset 0, the result at 4 and the
    // aperture flag at 8. Copying bytes puts no alignment demand on the buffer.
    auto* bytes = static_cast<uint8_t*>(out);
    std::memcpy(bytes, words, sizeof words);
    bytes[sizeof words] = autofocus->apertureReady ? 1 : 0;
    return S_OK;
}

int32_t BaseImpl::put_AFMode(uint32_t mode, int32_t fixwd, uint32_t nearValue, uint32_t farValue) {
    if (!autofocus) return E_NOTIMPL;
    if (!started) return E_UNEXPECTED;
    // Modes 0 to 4 are open to callers. Mode 5 is the stop request of StopAutofocus and is refused
    // here.
    if (mode > 4) return E_INVALIDARG;
    autofocus->AF_Set_Mode(mode, fixwd != 0, nearValue, farValue);
    return S_OK;
}

int32_t BaseImpl::put_AFRoi(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    if (!autofocus) return E_NOTIMPL;
    if (!started) return E_UNEXPECTED;
    // Zero x, y and width select roiMode 1 whatever the height is. The registers and the stored
    // region stay as they were.
    if (x == 0 && y == 0 && width == 0) {
        autofocus->roiMode = 1;
        return S_OK;
    }
    int32_t binnedWidth = 0;
    int32_t binnedHeight = 0;
    const HRESULT hr = get_FinalSize(&binnedWidth, &binnedHeight);
    if (Failed(hr)) return hr;
    // The bounds are compared in 64 bits, so x + width and y + height cannot wrap around.
    const auto w = static_cast<uint64_t>(binnedWidth);
    const auto h = static_cast<uint64_t>(binnedHeight);
    if (width < 8 || height < 8 || x >= w || y >= h || width > w || height > h || x + uint64_t{width} > w ||
        y + uint64_t{height} > h)
        return E_INVALIDARG;
    // The controller counts rows from the bottom edge. For a final height of 1080, y 100 and
    // height 200 give 1080 - 100 - 200 = 780.
    const auto bottom = static_cast<uint16_t>(h - y - height);
    autofocus->afRoi[0] = static_cast<uint16_t>(width);
    autofocus->afRoi[1] = static_cast<uint16_t>(height);
    autofocus->afRoi[2] = static_cast<uint16_t>(x);
    autofocus->afRoi[3] = bottom;
    if (LogOn(LOGMASK_DEBUG))
        LogPrintf("%s: %hu, %hu, %hu, %hu", "CL_Set_AF_ROI", static_cast<uint16_t>(x / 4), bottom,
                  static_cast<uint16_t>(width / 4), static_cast<uint16_t>(height));
    AfWriteRegister(0x3030, 1);
    // Horizontal values are written in units of four pixels, rounded down: x 10 becomes 2.
    // Vertical values are written in single rows. afRoi keeps the unrounded numbers, so get_AFRoi
    // returns what the caller asked for.
    AfWriteRegister(0x3031, static_cast<uint16_t>(x / 4));
    AfWriteRegister(0x3032, bottom);
    AfWriteRegister(0x3033, static_cast<uint16_t>(width / 4));
    AfWriteRegister(0x3034, static_cast<uint16_t>(height));
    // Set after the registers hold the new region, so roiMode does not announce a region that is
    // still being written.
    autofocus->roiMode = 0;
    return S_OK;
}

int32_t BaseImpl::get_AFRoi(uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height) {
    if (!autofocus) return E_NOTIMPL;
    int32_t binnedWidth = 0;
    int32_t binnedHeight = 0;
    get_FinalSize(&binnedWidth, &binnedHeight);
    if (x) *x = autofocus->afRoi[2];
    if (width) *width = autofocus->afRoi[0];
    if (height) *height = autofocus->afRoi[1];
    // Turns the bottom offset back into a top one: 1080 - 200 - 780 = 100. The result matches the
    // requested y as long as the final size is the one put_AFRoi saw.
    if (y) *y = static_cast<uint32_t>(binnedHeight - autofocus->afRoi[1] - autofocus->afRoi[3]);
    return S_OK;
}

int32_t BaseImpl::put_AFAperture(int32_t value) {
    if (!autofocus) return E_NOTIMPL;
    if (!started) return E_UNEXPECTED;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %u", "AF_Set_Aperture", static_cast<uint32_t>(value));
    // This leaves a request in the controller; no register is written here, and S_OK says nothing
    // about the aperture having moved.
    autofocus->apertureIndexRequest = static_cast<uint8_t>(value);
    return S_OK;
}

int32_t BaseImpl::put_AFFMPos(int32_t position) {
    if (!autofocus) return E_NOTIMPL;
    if (!started) return E_UNEXPECTED;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %d", "AF_Set_FMPos", position);
    // Callers count from the lower end of the travel, as get_LensInfo reports it, while the
    // controller uses motor positions. With motorMin -200, position 300 becomes target 100.
    autofocus->focusTargetRequest = position + autofocus->Info().motorMin;
    return S_OK;
}

HRESULT BaseImpl::PutLensOption(uint32_t option, int32_t value) {
    if (!(model->flag & ModelFlag::kLens)) {
        if (option == ZENVOYCAM_OPTION_AFMODE && LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: afmode, notimpl", "put_Option");
        return E_NOTIMPL;
    }
    if (option != ZENVOYCAM_OPTION_AFMODE) return E_NOTIMPL;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: afmode = %d", "put_Option", value);
    if (!autofocus) return E_NOTIMPL;
    if (!started) return E_UNEXPECTED;
    if (value < 0 || value > 4) return E_INVALIDARG;
    // The same request as put_AFMode, with no fixed window and with zero near and far values.
    autofocus->AF_Set_Mode(static_cast<uint32_t>(value), false, 0, 0);
    return S_OK;
}

// Value 1 writes the lens state record to the user EEPROM; any other value restores the aperture and focus
// target from it when the record belongs to the fitted lens.
HRESULT BaseImpl::PutLensStateOption(int32_t value) {
    if (!(model->flag & ModelFlag::kLens)) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: lensstate, notimpl", "putOption");
        return E_NOTIMPL;
    }
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: lensstate = %d", "putOption", value);
    // The model has a lens mount at this point, so a missing controller is reported as
    // E_UNEXPECTED and not as E_NOTIMPL.
    if (!autofocus) return E_UNEXPECTED;
    const LensInfo lens = autofocus->Info();
    uint8_t record[kLensStateBytes] = {};
    if (value == 1) {
        // The cast keeps the bit pattern of a negative target: -2 is stored as FE FF, and the
        // int16_t cast in the restore path brings back -2.
        const uint16_t target = static_cast<uint16_t>(lens.focusTarget);
        const uint8_t fields[kLensStateBytes] = {1,
                                                 lens.apertureIndex,
                                                 static_cast<uint8_t>(lens.lensId),
                                                 static_cast<uint8_t>(lens.lensId >> 8),
                                                 static_cast<uint8_t>(target),
                                                 static_cast<uint8_t>(target >> 8)};
        const int32_t written = write_EEPROM(0, fields, kLensStateBytes);
        // A negative count is itself the error code and is passed on; any other result becomes
        // S_OK.
        return written < 0 ? written : S_OK;
    }
    const int32_t read = read_EEPROM(0, record, kLensStateBytes);
    if (read < 0) return read;
    // The shift binds tighter than the or, so bytes 34 12 give 0x1234. The id is compared before
    // any request is made, so a record from another lens changes nothing.
    if (static_cast<uint16_t>(record[2] | record[3] << 8) != lens.lensId) return kOtherLensState;
    autofocus->apertureIndexRequest = record[1];
    // The record holds the controller's own motor position, so motorMin is not added as it is in
    // put_AFFMPos.
    autofocus->focusTargetRequest = static_cast<int16_t>(record[4] | record[5] << 8);
    return S_OK;
}

HRESULT BaseImpl::GetLensOption(uint32_t option, int32_t* value) {
    // Past this test, any option other than ZENVOYCAM_OPTION_AFMODE reads the result of the last
    // search.
    if (!(model->flag & ModelFlag::kLens) || !autofocus) return E_NOTIMPL;
    if (!value) return E_POINTER;
    *value = option == ZENVOYCAM_OPTION_AFMODE ? autofocus->mode.load() : autofocus->result.load();
    return S_OK;
}
