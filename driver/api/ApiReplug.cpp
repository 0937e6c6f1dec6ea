// Exports that act on a device's place in the device tree: replug, enable and the report of the hubs it
// hangs on.
#include <algorithm>
#include <string>

#include "driver/api/ArgText.h"
#include "driver/api/camera/DeviceNodes.h"
#include "driver/core/CamId.h"
#include "driver/core/HResult.h"
#include "driver/core/Log.h"
#include "driver/include/zenvoycam.h"
#include "platform/registry/Utf16Text.h"

namespace {

// The reduced id, or the refusal: E_INVALIDARG for no id, E_NOTIMPL for what this library cannot reach.
int32_t ReplugId(const char16_t* id, std::u16string& reduced) {
    if (id == nullptr || id[0] == 0) return E_INVALIDARG;
    reduced = StripCamId(id);
    return reduced.empty() || IsNetworkCamId(reduced.c_str()) ? E_NOTIMPL : S_OK;
}

int32_t Replug(const char16_t* id) {
    if (LogOn(LOGMASK_DEBUG)) LogArgs("Api_Replug", "%s", ArgText(id).c_str());
    std::u16string reduced;
    const int32_t checked = ReplugId(id, reduced);
    if (checked != S_OK) return checked;
    return UsbReplugAll(reduced);
}

}  // namespace

int32_t Zenvoycam_Replug(const char16_t* id) {
    return Replug(id);
}

int32_t DllReplug(const char16_t* id) {
    return Replug(id);
}

int32_t Zenvoycam_Enable(const char16_t* id, uint32_t enable) {
    if (LogOn(LOGMASK_DEBUG))
        LogArgs("Api_Enable", "%s, %d", ArgText(id).c_str(), static_cast<int32_t>(enable));
    std::u16string reduced;
    const int32_t checked = ReplugId(id, reduced);
    if (checked != S_OK) return checked;
    return UsbEnable(reduced, enable);
}

void DllDumpStack(const char16_t* id, char16_t lines[][ZENVOYCAM_STACK_LINE]) {
    if (id == nullptr || id[0] == 0 || lines == nullptr) return;
    const std::vector<std::string> chain = DumpDeviceChain(StripCamId(id));
    const size_t count = std::min<size_t>(chain.size(), ZENVOYCAM_STACK_LINES);
    for (size_t i = 0; i < count; ++i) {
        std::u16string line = registry::Utf8ToUtf16(chain[i]);
        line.resize(std::min<size_t>(line.size(), ZENVOYCAM_STACK_LINE - 1));
        std::copy(line.begin(), line.end(), lines[i]);
        lines[i][line.size()] = 0;
    }
}
