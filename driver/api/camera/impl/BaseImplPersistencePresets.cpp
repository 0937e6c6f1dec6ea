// The camera's preset interface: listing, adding, replacing and loading named parameter presets.
#include <cstring>
#include <string_view>

#include "driver/api/camera/BaseImpl.h"
#include "driver/api/camera/EventCodes.h"
#include "driver/core/Log.h"
#include "driver/core/ModelInfo.h"
#include "driver/device/Cam.h"
#include "driver/device/PlBase.h"

namespace {

constexpr int32_t kPresetFailed = -1;
constexpr int32_t kPresetEmptyName = -2;
constexpr int32_t kPresetDuplicate = -3;
constexpr size_t kPresetNameUnits = 128;  // including the terminator

std::u16string_view RecordName(const PresetRecord& r) {
    size_t n = 0;
    while (n < kPresetNameUnits && r.name[n] != 0)
        ++n;
    return {r.name, n};
}

}  // namespace

int32_t BaseImpl::get_PresetCount() {
    return static_cast<int32_t>(params->presets.size());
}

int32_t BaseImpl::get_CurrentPresetName(char16_t name[128]) {
    if (name == nullptr) return E_POINTER;
    const std::u16string& current = params->currentName;
    const size_t n = std::min(current.size(), kPresetNameUnits - 1);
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
    if (!params->HasPipeline()) return kPresetFailed;
    const std::u16string_view wanted = name ? std::u16string_view(name) : std::u16string_view();
    // A name must fit the record's field with its terminator.
    if (wanted.empty() || wanted.size() >= kPresetNameUnits) return kPresetEmptyName;
    for (const PresetRecord& r : params->presets)
        if (RecordName(r) == wanted) return kPresetDuplicate;
    PresetRecord record;
    params->CapturePreset(record);
    std::memcpy(record.name, wanted.data(), wanted.size() * sizeof(char16_t));
    params->presets.push_back(record);
    params->currentName.assign(wanted);
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %zu", "AddPreset", params->presets.size());
    return params->Save();
}

int32_t BaseImpl::UpdatePreset(uint32_t index) {
    if (index >= params->presets.size()) return kPresetFailed;
    PresetRecord record;
    params->CapturePreset(record);
    std::memcpy(record.name, params->presets[index].name, sizeof record.name);
    params->presets[index] = record;
    return params->Save();
}

int32_t BaseImpl::put_Presets(const void* records, uint32_t count) {
    if (count != 0 && records == nullptr) return E_POINTER;
    const auto* first = static_cast<const PresetRecord*>(records);
    params->presets.assign(first, first + count);
    return params->Save();
}

int32_t BaseImpl::get_PresetModelName(char16_t tag[64]) {
    if (tag == nullptr) return E_POINTER;
    static_assert(sizeof params->name == 64 * sizeof(char16_t));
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
