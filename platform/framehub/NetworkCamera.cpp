// NetworkCamera - network cameras through the network-camera library's prefixed exports.
#include "platform/framehub/NetworkCamera.h"

#include <dlfcn.h>

#include "platform/framehub/ProgramModule.h"
#include "platform/registry/Utf16Text.h"

namespace {

constexpr int32_t kNetworkCameraFail = static_cast<int32_t>(0x80004005);
constexpr uint32_t kNetworkCameraMax = 64;

void* LoadNetworkLibrary(const std::u16string& library) {
    return LoadProgramLibrary(ProgramFolder(), registry::Utf16ToUtf8(library));
}

}  // namespace

std::vector<NetworkDevice> EnumerateNetworkDevices(const std::u16string& library) {
    void* module = LoadNetworkLibrary(library);
    if (!module) return {};
    std::vector<NetworkDevice> devices;
    const auto enumerate = reinterpret_cast<decltype(&::Orielnam_Enum)>(dlsym(module, "Orielnam_Enum"));
    if (enumerate) {
        std::vector<OrielnamDevice> list(kNetworkCameraMax);
        const uint32_t count = enumerate(list.data(), kNetworkCameraMax);
        for (uint32_t i = 0; i < count && i < kNetworkCameraMax; ++i) {
            list[i].name[63] = list[i].id[63] = 0;
            devices.push_back({list[i].name, list[i].id});
        }
    }
    dlclose(module);
    return devices;
}

NetworkCamera::~NetworkCamera() {
    Close();
}

template <class Fn>
Fn NetworkCamera::Entry(const char* name) const {
    return module_ ? reinterpret_cast<Fn>(dlsym(module_, name)) : nullptr;
}

int32_t NetworkCamera::Open(const std::u16string& library, const std::u16string& id) {
    Close();
    module_ = LoadNetworkLibrary(library);
    const auto open = Entry<decltype(&::Orielnam_Open)>("Orielnam_Open");
    if (open) handle_ = open(registry::Utf16ToUtf8(id).c_str());
    if (handle_) return 0;
    Close();
    return kNetworkCameraFail;
}

void NetworkCamera::Close() {
    if (handle_) {
        Stop();
        if (const auto close = Entry<decltype(&::Orielnam_Close)>("Orielnam_Close")) close(handle_);
        handle_ = nullptr;
    }
    if (module_) dlclose(module_);
    module_ = nullptr;
}

int32_t NetworkCamera::StartPush(OrielnamFrameCallback callback, void* context) {
    const auto start = Entry<decltype(&::Orielnam_StartPushMode)>("Orielnam_StartPushMode");
    return handle_ && start ? start(handle_, callback, 0, context) : kNetworkCameraFail;
}

int32_t NetworkCamera::Stop() {
    const auto stop = Entry<decltype(&::Orielnam_Stop)>("Orielnam_Stop");
    return handle_ && stop ? stop(handle_) : kNetworkCameraFail;
}

int32_t NetworkCamera::PutPara(uint32_t para, int32_t value) {
    const auto put = Entry<decltype(&::Orielnam_put_Para)>("Orielnam_put_Para");
    return handle_ && put ? put(handle_, para, value) : kNetworkCameraFail;
}

int32_t NetworkCamera::GetNegative(int32_t* value) {
    const auto get = Entry<decltype(&::Orielnam_get_Negative)>("Orielnam_get_Negative");
    return handle_ && get ? get(handle_, value) : kNetworkCameraFail;
}

int32_t NetworkCamera::PutNegative(int32_t value) {
    const auto put = Entry<decltype(&::Orielnam_put_Negative)>("Orielnam_put_Negative");
    return handle_ && put ? put(handle_, value) : kNetworkCameraFail;
}

int32_t NetworkCamera::SetEventCallback(OrielnamEventCallback callback, void* context) {
    const auto install = Entry<decltype(&::Orielnam_put_EventCallback)>("Orielnam_put_EventCallback");
    return handle_ && install ? install(handle_, callback, context) : kNetworkCameraFail;
}

bool NetworkCamera::Size(int* width, int* height) {
    const auto size = Entry<decltype(&::Orielnam_get_Size)>("Orielnam_get_Size");
    int32_t w = 0, h = 0;
    if (!handle_ || !size || size(handle_, &w, &h) < 0 || w <= 0 || h <= 0) return false;
    *width = w;
    *height = h;
    return true;
}
