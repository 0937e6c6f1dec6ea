// The camera's preset interface: listing, adding, replacing and loading named parameter presets.
#include <cstring>
#include <string_view>

#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/EventCodes.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

int32_t BaseImpl::get_PresetCount() {
    return static_cast<int32_t>(params->presets.size());
}

int32_t BaseImpl::get_CurrentPresetName(char16_t name[128]) {
    if (name == nullptr) return E_POINTER;
    const std::u16string& current = params->currentName;
    const size_t n = std::min(current.size(), PersistenceControl::kNameUnits - 1);
    std::memcpy(name, current.data(), n * sizeof(char16_t));
    name[n] = 0;
    return S_OK;
}

int32_t BaseImpl::get_PresetName(uint32_t index, void* record) {
    if (record == nullptr) return E_POINTER;
    PresetRecord copy{};
    if (index < params->presets.size()) copy = params->presets[index];
    std::memcpy(record, &copy, sizeof copy);
    return S_OK;
}

int32_t BaseImpl::AddPreset(const char16_t* name) {
    return params->persistence.Add(name ? std::u16string_view(name) : std::u16string_view());
}

int32_t BaseImpl::UpdatePreset(uint32_t index) {
    return params->persistence.Update(index);
}

int32_t BaseImpl::put_Presets(const void* records, uint32_t count) {
    if (count != 0 && records == nullptr) return E_POINTER;
    return params->persistence.Replace(static_cast<const PresetRecord*>(records), count);
}

int32_t BaseImpl::get_PresetModelName(char16_t tag[64]) {
    if (tag == nullptr) return E_POINTER;
    static_assert(64 * sizeof(char16_t) == sizeof params->name);
    std::memcpy(tag, params->name, sizeof params->name);
    return S_OK;
}

int32_t BaseImpl::LoadPreset(int32_t index) {
    const auto state = LockState();
    if (!state.owns_lock()) return StateBusy();
    const bool factory = index == -1;
    const bool wasStarted = started;
    if (wasStarted) {
        const HRESULT wrongThread = CheckWrongThread();
        if (Failed(wrongThread)) return wrongThread;
        stopStep();
    }
    const int result = params->ApplyPreset(index);
    if (factory && result >= 0) {
        device->softBin = 1;
        device->roiRecord = CamRect{};
        device->roi = CamRect{};
    }
    if (wasStarted) startStep(true);
    if (result < 0) return result;
    if (factory) EvtCallback(EventCode::kFactory, 0, nullptr);
    return S_OK;
}
