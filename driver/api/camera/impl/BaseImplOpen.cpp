// First open of the device, the settings written back at stop, and close.
#include <cstdio>

#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/DeviceEeprom.h"
#include "driver/core/CfgStore.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/PlBase.h"
#include "driver/device/usb/CUsb.h"

HRESULT BaseImpl::EnsureOpen() {
    // E_UNEXPECTED in hrOpen marks a device that has not been checked yet. The result of
    // CheckDevice replaces it, so later calls return the kept result without checking again.
    if (device->hrOpen == E_UNEXPECTED) device->hrOpen = params->CheckDevice();
    if (Succeeded(device->hrOpen)) EnsureAutofocus();
    return device->hrOpen;
}

HRESULT BaseImpl::FirstOpen() {
    const HRESULT hrOpen = EnsureOpen();
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: hropen = 0x%08x", "FirstOpen", static_cast<uint32_t>(hrOpen));
    // A failed open also ends in S_OK here; the failure stays in device->hrOpen, where EnsureOpen
    // returns it to its callers.
    if ((logFlags.load() & BARE_DEVICE) != 0 || Failed(hrOpen)) return S_OK;
    params->PlbFirstOpen1();
    LogDeviceInfo();
    if (model->isAccessory()) return S_OK;
    if (settings->tree) {
        DeviceEeprom eeprom(*device);
        // The settings get the EEPROM before the first stored value is read below.
        settings->init_eeprom(eeprom);
        if (model->stillCount > 1)
            stillResolution = static_cast<uint8_t>(
                settings->GetUInt("StillSize", stillResolution, 0, model->stillCount - 1));
    }
    // The stored settings reach the device at start; the pipeline they configure exists from now on.
    params->PlbFirstOpen2();
    RestoreRoi();
    RestoreIoLines();
    return S_OK;
}

void BaseImpl::RestoreRoi() {
    if (!settings->tree) return;
    const uint32_t res = params->resolution;
    char key[32];
    RoiSettingKey(key, "roi");
    // The "roi" key holds the resolution index its region belongs to. A missing key gives -1,
    // which matches no resolution, so nothing is restored.
    if (settings->GetInt(key, -1) != static_cast<int32_t>(res)) return;
    int32_t values[4] = {};
    const char* const names[4] = {"xOffset", "yOffset", "xWidth", "yHeight"};
    for (int i = 0; i < 4; ++i) {
        RoiSettingKey(key, names[i]);
        values[i] = settings->GetInt(key, 0);
    }
    // A negative number would turn into a huge unsigned one in the casts below.
    if (values[0] < 0 || values[1] < 0 || values[2] < 0 || values[3] < 0) return;
    put_Roi(static_cast<uint32_t>(values[0]), static_cast<uint32_t>(values[1]),
            static_cast<uint32_t>(values[2]), static_cast<uint32_t>(values[3]));
}

// With resolution 1 and 2x2 binning "xOffset" becomes "xOffset122"; on a model with fewer than two
// binnings it is "xOffset1". Regions are thus kept apart for each binning.
void BaseImpl::RoiSettingKey(char (&key)[32], const char* name) {
    const uint32_t res = params->resolution;
    if (get_BinningNumber() >= 2)
        std::snprintf(key, sizeof key, "%s%u%u%u", name, res, device->binX, device->binY);
    else
        std::snprintf(key, sizeof key, "%s%u", name, res);
}

void BaseImpl::SaveSettings() {
    if (model->previewCount > 1) {
        settings->PutUInt("PreviewSize", params->resolution);
        if (model->stillCount > 1) settings->PutUChar("StillSize", stillResolution);
    }
    params->FlushCfg();
}

void BaseImpl::Close() {
    if (Failed(CheckWrongThread())) return;
    // Held until the object is about to go: a call still waiting for it on another thread uses a closed
    // handle, which is the caller's error.
    auto state = LockState();
    // LockState can come back without the lock, and then nothing is torn down.
    if (!state.owns_lock()) return;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: <--", "close");
    if (model->isAccessory()) {
        if (usbDevice) usbDevice->CloseUSB();
    } else {
        Stop(1);
    }
    // The controller refers to this object and its device, so it goes while both still exist.
    autofocus.reset();
    relay.Finish();
    if (usbDevice) {
        // CloseUSB depends on the revision, the command set or the bare-device flag, while
        // DelHandle runs for every USB device.
        if (usbDevice->revision >= 256 || (model->flag & ModelFlag::kNewCommandSet) != 0 ||
            (logFlags.load() & BARE_DEVICE) != 0)
            usbDevice->CloseUSB();
        usbDevice->DelHandle();
    }
    // Unlocked by hand because the lock's destructor would otherwise run after the object is gone.
    state.unlock();
    delete this;
    // No member may be touched from here on.
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: -->", "close");
}
