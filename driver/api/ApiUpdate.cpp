// The firmware-update exports: a whole package by device id, and one flash block through an open camera.
#include <string>

#include "driver/api/ArgText.h"
#include "driver/api/camera/FirmwareUpdate.h"
#include "driver/core/CamId.h"
#include "driver/core/HResult.h"
#include "driver/core/Log.h"
#include "driver/include/zenvoycam.h"

int32_t Zenvoycam_Update(const char16_t* id, const char16_t* file, ZenvoycamProgressCallback progress,
                         void* context) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_Update", "%s, %s, %p, %p", ArgText(id).c_str(), ArgText(file).c_str(),
                reinterpret_cast<const void*>(progress), context);
    if (id == nullptr || file == nullptr) return E_POINTER;
    if (id[0] == 0 || file[0] == 0) return E_INVALIDARG;
    return UpdateFirmwareHelper(StripCamId(id), file, progress, context);
}

int32_t DllWriteFlashBlock(HZenvoycam h, int32_t noVerify, uint32_t bank, const void* data, uint32_t length,
                           uint32_t address, uint32_t blockSize) {
    return WriteFlashBlockOf(h, noVerify != 0, bank, static_cast<const uint8_t*>(data), length, address,
                             blockSize);
}
