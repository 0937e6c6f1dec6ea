// Options by code: the accessories' codes, then the option core, which hands each code to the file of its
// kind; a code no row knows is refused as an argument.
#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/DeviceEeprom.h"
#include "driver/api/camera/DeviceValueOptions.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/CFilterWheel.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

// Checks run from general to specific: calling thread, state lock, accessory or camera, the codes
// handled here, then the groups. Each group method returns true when the code is its own and
// leaves its answer in `result`, so the first group that claims a code ends the search.
int32_t BaseImpl::put_Option(uint32_t option, int32_t value) {
    const HRESULT wrongThread = CheckWrongThread();
    if (Failed(wrongThread)) return wrongThread;
    // The lock is held by this local until the method returns, so the handlers called below all
    // run under it.
    const auto state = LockState();
    if (!state.owns_lock()) return StateBusy();
    if (model->isAccessory()) return PutAccessoryOption(option, value);
    // A camera is no filter wheel, so the wheel's codes stop here and don't reach the groups.
    if (option == ZENVOYCAM_OPTION_FILTERWHEEL_SLOT || option == ZENVOYCAM_OPTION_FILTERWHEEL_POSITION)
        return E_NOTIMPL;
    // These two can only be read; get_Option answers them.
    if (option == ZENVOYCAM_OPTION_EEPROM_SIZE || option == ZENVOYCAM_OPTION_SETTINGS_VALID)
        return E_INVALIDARG;
    if (option == ZENVOYCAM_OPTION_DUMP_CFG) return PutDumpCfg(value);
    if (option == ZENVOYCAM_OPTION_AFMODE || option == ZENVOYCAM_OPTION_AFSTATE)
        return PutLensOption(option, value);
    if (option == ZENVOYCAM_OPTION_LENSSTATE) return PutLensStateOption(value);
    if (option == ZENVOYCAM_OPTION_MULTITHREAD) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: multithread = %d", "putOption", value);
        // Every nonzero value becomes 1, so it can be compared with the stored 0 or 1: with
        // multithread at 1, a value of 5 counts as unchanged and gives S_FALSE.
        const uint8_t on = value != 0 ? 1 : 0;
        if (on == params->multithread) return S_FALSE;
        // A change is refused while the camera runs. The comparison comes first, so repeating the
        // current value on a running camera gives S_FALSE, not E_UNEXPECTED.
        if (started) {
            if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: multithread, unexpected", "putOption");
            return E_UNEXPECTED;
        }
        params->SetMultithread(on != 0);
        return S_OK;
    }
    if (option == ZENVOYCAM_OPTION_FACTORY) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: factory = %d", "putOption", value);
        // The code is an action, not a setting: 0 is the one value that triggers it, and the
        // answer is that of LoadPreset.
        if (value != 0) return E_INVALIDARG;
        return LoadPreset(-1);
    }
    if (option == ZENVOYCAM_OPTION_DEVICE_RESET) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: device reset", "putOption");
        // The reset is sent to an opened device; if opening fails, that failure is returned and no
        // reset is tried.
        const HRESULT opened = EnsureOpen();
        return Failed(opened) ? opened : device->DeviceReset();
    }
    // This start value doesn't reach the caller: either a group claims the code and its answer is
    // returned, or none does and the last line answers E_INVALIDARG.
    HRESULT result = E_NOTIMPL;
    if (PutTriggerOptionCode(option, value, result)) return result;
    if (PutOutputOption(option, value, result)) return result;
    if (PutTableOption(option, value, result)) return result;
    if (PutImageOption(option, value, result)) return result;
    if (PutPipelineOption(option, value, result)) return result;
    if (PutAeOption(option, value, result)) return result;
    if (PutStateOption(option, value, result)) return result;
    if (PutProcessingOption(option, value, result)) return result;
    if (PutSensorOption(option, value, result)) return result;
    if (PutDeviceOption(option, value, result)) return result;
    // The value isn't passed on, so the answer here can't depend on it.
    if (PutDeviceValueOption(option, result)) return result;
    return E_INVALIDARG;
}

// The filter wheel's device, or null for the other accessories.
IFILTERWHEEL* BaseImpl::FilterWheel() {
    // Null covers two cases, a model without the wheel flag and a device object that isn't an
    // IFILTERWHEEL, so callers need just one null check.
    return (model->flag & ModelFlag::kFilterWheel) ? dynamic_cast<IFILTERWHEEL*>(device) : nullptr;
}

// An accessory takes only the filter wheel's slot and position; it has none of a camera's options.
HRESULT BaseImpl::PutAccessoryOption(uint32_t option, int32_t value) {
    IFILTERWHEEL* wheel = FilterWheel();
    if (!wheel) return E_NOTIMPL;
    if (option == ZENVOYCAM_OPTION_FILTERWHEEL_SLOT) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: slot = %d", "putAccessoryOption", value);
        return wheel->SetSlot(value);
    }
    if (option == ZENVOYCAM_OPTION_FILTERWHEEL_POSITION) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: position = %d", "putAccessoryOption", value);
        return wheel->SetPosition(value);
    }
    return E_NOTIMPL;
}

// The slot, or the position (-1 while the wheel moves or has not found it yet); the wheel's failure as is.
HRESULT BaseImpl::GetAccessoryOption(uint32_t option, int32_t* value) {
    IFILTERWHEEL* wheel = FilterWheel();
    if (!wheel ||
        (option != ZENVOYCAM_OPTION_FILTERWHEEL_SLOT && option != ZENVOYCAM_OPTION_FILTERWHEEL_POSITION))
        return E_NOTIMPL;
    // The code is checked before the pointer, so an unsuitable code gives E_NOTIMPL even with a
    // null `value`.
    if (value == nullptr) return E_POINTER;
    const bool slot = option == ZENVOYCAM_OPTION_FILTERWHEEL_SLOT;
    const int32_t answer = slot ? wheel->GetSlot() : wheel->GetPosition();
    // The wheel returns readings and failures through the same number, and failure codes are
    // negative. A slot below 0 is therefore a failure, but a position only below -1, as -1 is a
    // valid reading. E_FAIL, for example, is far below -1, so it is returned and `value` stays
    // untouched.
    if (answer < (slot ? 0 : -1)) return answer;
    *value = answer;
    return S_OK;
}

// -1 writes the settings out now; 0 and 1 switch writing them at stop.
HRESULT BaseImpl::PutDumpCfg(int32_t value) {
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: dump cfg = %d", "putOption", value);
    // Without a settings tree there is nothing to write, now or at stop, so every value is refused
    // alike.
    if (!settings->tree) return E_NOTIMPL;
    if (value == -1) {
        SaveSettings();
        // The EEPROM object is a local, so the pointer given to dump is valid only during that
        // call.
        DeviceEeprom eeprom(*device);
        return settings->dump(&eeprom);
    }
    if (value != 0 && value != 1) {
        if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: dump cfg, invalidarg", "putOption");
        return E_INVALIDARG;
    }
    // Past the range check `value` is 0 or 1, so comparing with 1 gives the switch's new state; an
    // unchanged switch answers S_FALSE.
    if (saveOnStop == (value == 1)) return S_FALSE;
    saveOnStop = value == 1;
    return S_OK;
}

// The codes ahead of the accessory check are answered for every model, accessories included. The
// remaining ones follow the order of put_Option, ending in the same chain of groups.
int32_t BaseImpl::get_Option(uint32_t option, int32_t* value) {
    if (option == ZENVOYCAM_OPTION_OPEN_RESULT) {
        if (value == nullptr) return E_POINTER;
        *value = device->hrOpen;
        return S_OK;
    }
    // The size is the return value itself. `value` isn't used, so it may be null.
    if (option == ZENVOYCAM_OPTION_EEPROM_SIZE) return device->EepromSize();
    // This answer, too, lies in the return code alone: S_OK when the settings were loaded from the
    // EEPROM, E_NOTIMPL otherwise.
    if (option == ZENVOYCAM_OPTION_SETTINGS_VALID) return params->eepromCfgLoaded ? S_OK : E_NOTIMPL;
    if (option == kOptionDevice121) return GetOption121(value);
    if (model->isAccessory()) return GetAccessoryOption(option, value);
    if (option == ZENVOYCAM_OPTION_FILTERWHEEL_SLOT || option == ZENVOYCAM_OPTION_FILTERWHEEL_POSITION)
        return E_INVALIDARG;
    if (option == ZENVOYCAM_OPTION_DUMP_CFG) {
        if (!settings->tree) return E_NOTIMPL;
        if (value == nullptr) return E_POINTER;
        *value = saveOnStop ? 1 : 0;
        return S_OK;
    }
    if (option == ZENVOYCAM_OPTION_AFMODE || option == ZENVOYCAM_OPTION_AFSTATE)
        return GetLensOption(option, value);
    if (option == ZENVOYCAM_OPTION_LENSSTATE) return value == nullptr ? E_POINTER : E_INVALIDARG;
    // Factory is an action of put_Option and has no state to read.
    if (option == ZENVOYCAM_OPTION_FACTORY) return E_INVALIDARG;
    if (option == ZENVOYCAM_OPTION_MULTITHREAD) {
        if (value == nullptr) return E_POINTER;
        *value = params->multithread;
        return S_OK;
    }
    HRESULT result = E_NOTIMPL;
    if (GetTriggerOptionCode(option, value, result)) return result;
    if (GetOutputOption(option, value, result)) return result;
    if (GetTableOption(option, value, result)) return result;
    if (GetImageOption(option, value, result)) return result;
    if (GetPipelineOption(option, value, result)) return result;
    if (GetAeOption(option, value, result)) return result;
    if (GetStateOption(option, value, result)) return result;
    if (GetProcessingOption(option, value, result)) return result;
    if (GetSensorOption(option, value, result)) return result;
    if (GetDeviceOption(option, value, result)) return result;
    if (GetDeviceValueOption(option, value, result)) return result;
    // No group knows the code. A null pointer is reported ahead of the unknown code.
    return value == nullptr ? E_POINTER : E_INVALIDARG;
}
