// DriverCamera - a driver camera opened and streamed through the library's prefixed C exports.
#include "platform/framehub/DriverCamera.h"

#include <dlfcn.h>

#include <cstdio>

#include "platform/framehub/ProgramModule.h"

namespace {

constexpr int32_t kDriverCameraFail = static_cast<int32_t>(0x80004005);
constexpr int32_t kDriverCameraNotImpl = static_cast<int32_t>(0x80004001);

// The open argument that keeps a camera's settings (exposure, gain, white balance...) in the registry under
// its model's name: the driver reads them back when the camera is opened again and stores them when it
// stops. An id that brings arguments of its own keeps them.
constexpr char16_t kKeepSettings[] = u";registry";

// The driver's output formats (option 0x0C) of three samples per pixel, the only layout the program's
// demosaicing writes: 24 and 48 bits.
constexpr int32_t kOutputRgb24 = 0, kOutputRgb48 = 1;

std::string DriverCameraNarrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

}  // namespace

DriverCamera::~DriverCamera() {
    Close();
}

template <class Fn>
Fn DriverCamera::Entry(const char* name) const {
    if (!module_) return nullptr;
    const std::string symbol = prefix_ + "_" + name;
    return reinterpret_cast<Fn>(dlsym(module_, symbol.c_str()));
}

int32_t DriverCamera::Open(const std::u16string& library, const std::u16string& id) {
    Close();
    module_ = LoadProgramLibrary(ProgramFolder(), DriverCameraNarrow(library));
    if (!module_) return kDriverCameraFail;
    const auto prefix = reinterpret_cast<decltype(&::DllPrefix)>(dlsym(module_, "DllPrefix"));
    const char* text = prefix ? prefix() : nullptr;
    prefix_ = text ? text : "";
    const auto open = Entry<decltype(&::Zenvoycam_Open)>("Open");
    const std::u16string argument = id.find(u';') == std::u16string::npos ? id + kKeepSettings : id;
    if (open) handle_ = open(argument.c_str());
    if (handle_) return 0;
    dlclose(module_);
    module_ = nullptr;
    return kDriverCameraFail;
}

void DriverCamera::Close() {
    if (handle_) {
        if (const auto close = Entry<decltype(&::Zenvoycam_Close)>("Close")) close(handle_);
        handle_ = nullptr;
    }
    if (module_) dlclose(module_);
    module_ = nullptr;
}

int32_t DriverCamera::StartPull(ZenvoycamEventCallback announce, void* context) {
    const auto start = Entry<decltype(&::Zenvoycam_StartPullModeWithCallback)>("StartPullModeWithCallback");
    return handle_ && start ? start(handle_, announce, context) : kDriverCameraFail;
}

int32_t DriverCamera::Stop() {
    const auto stop = Entry<decltype(&::Zenvoycam_Stop)>("Stop");
    return handle_ && stop ? stop(handle_) : kDriverCameraFail;
}

int32_t DriverCamera::Pause(bool pause) {
    const auto call = Entry<decltype(&::Zenvoycam_Pause)>("Pause");
    return handle_ && call ? call(handle_, pause ? 1 : 0) : kDriverCameraNotImpl;
}

int32_t DriverCamera::WaitImage(uint32_t waitMs, void* data, ZenvoycamFrameInfoV4* info) {
    const auto wait = Entry<decltype(&::Zenvoycam_WaitImageV4)>("WaitImageV4");
    return handle_ && wait ? wait(handle_, waitMs, data, 0, 24, 0, info) : kDriverCameraFail;
}

int32_t DriverCamera::GetSize(int32_t* width, int32_t* height) {
    const auto call = Entry<decltype(&::Zenvoycam_get_Size)>("get_Size");
    return handle_ && call ? call(handle_, width, height) : kDriverCameraFail;
}

int32_t DriverCamera::GetVideoSize(int32_t* width, int32_t* height) {
    const int32_t hr = GetSize(width, height);
    if (hr < 0) return hr;
    const auto binning = Entry<decltype(&::Zenvoycam_get_Binning)>("get_Binning");
    const char* value = nullptr;
    int x = 1, y = 1;
    if (BinningNumber() < 2 || !binning || binning(handle_, &value, nullptr) < 0 || !value ||
        std::sscanf(value, "%dx%d", &x, &y) != 2)
        return hr;
    // Rounded down to even, as the driver sizes its binned frames.
    if (x > 1) *width = *width / x & ~1;
    if (y > 1) *height = *height / y & ~1;
    return hr;
}

int32_t DriverCamera::PutResolution(uint32_t index) {
    const auto call = Entry<decltype(&::Zenvoycam_put_eSize)>("put_eSize");
    return handle_ && call ? call(handle_, index) : kDriverCameraFail;
}

int32_t DriverCamera::PutBinning(const char* value) {
    const auto call = Entry<decltype(&::Zenvoycam_put_Binning)>("put_Binning");
    return handle_ && call ? call(handle_, value, nullptr) : kDriverCameraFail;
}

int32_t DriverCamera::BinningNumber() {
    const auto call = Entry<decltype(&::Zenvoycam_get_BinningNumber)>("get_BinningNumber");
    return handle_ && call ? call(handle_) : 0;
}

int32_t DriverCamera::GetResolution(uint32_t* index) {
    const auto call = Entry<decltype(&::Zenvoycam_get_eSize)>("get_eSize");
    return handle_ && call ? call(handle_, index) : kDriverCameraFail;
}

int32_t DriverCamera::Snap() {
    // The driver's index for "the still resolution chosen, else the preview resolution".
    constexpr uint32_t kDriverCameraChosenStill = 0xEEEEEEEE;
    return handle_ ? handle_->Snap(kDriverCameraChosenStill, 1, 0, 0) : kDriverCameraFail;
}

int32_t DriverCamera::PullStill(void* data, ZenvoycamFrameInfoV4* info) {
    return handle_ ? handle_->PullStillImageExt(0, data, 24, 0, info) : kDriverCameraFail;
}

int32_t DriverCamera::PutStillResolution(uint32_t index) {
    if (!handle_) return kDriverCameraFail;
    void* out = nullptr;
    if (handle_->QueryInterface(ZenvoycamIid::StillImage, &out) < 0 || !out) return kDriverCameraNotImpl;
    auto* still = static_cast<IStillImage*>(out);
    const int32_t hr = still->put_eStillSize(index);
    still->Release();
    return hr;
}

void DriverCamera::Demosaiced(uint32_t fourcc, int32_t width, int32_t height, const void* raw, void* out,
                              uint32_t bitDepth, void* context) {
    const auto* camera = static_cast<const DriverCamera*>(context);
    // An output of one or four samples per pixel would not hold what the program writes: left alone.
    int32_t format = -1;
    if (!camera->getOption_ || camera->getOption_(camera->handle_, ZENVOYCAM_OPTION_RGB, &format) < 0 ||
        (format != kOutputRgb24 && format != kOutputRgb48))
        return;
    if (camera->demosaic_ && width > 0 && height > 0)
        camera->demosaic_(static_cast<int>(fourcc), static_cast<uint32_t>(width),
                          static_cast<uint32_t>(height), const_cast<void*>(raw), out,
                          static_cast<uint8_t>(bitDepth));
}

int32_t DriverCamera::PutDemosaic(CaptureDemosaicCallback demosaic) {
    const auto call = Entry<decltype(&::Zenvoycam_put_Demosaic)>("put_Demosaic");
    if (!handle_ || !call) return kDriverCameraFail;
    demosaic_ = demosaic;
    getOption_ = Entry<decltype(&::Zenvoycam_get_Option)>("get_Option");
    return call(handle_, demosaic ? &DriverCamera::Demosaiced : nullptr, demosaic ? this : nullptr);
}

int32_t DriverCamera::GetRoi(uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height) {
    const auto call = Entry<decltype(&::Zenvoycam_get_Roi)>("get_Roi");
    return handle_ && call ? call(handle_, x, y, width, height) : kDriverCameraFail;
}

int32_t DriverCamera::PutRoi(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    const auto call = Entry<decltype(&::Zenvoycam_put_Roi)>("put_Roi");
    return handle_ && call ? call(handle_, x, y, width, height) : kDriverCameraFail;
}

uint32_t DriverCamera::ResolutionCount() {
    const auto call = Entry<decltype(&::Zenvoycam_query_Model)>("query_Model");
    const ZenvoycamModelV2* model = handle_ && call ? call(handle_) : nullptr;
    return model ? model->preview : 0;
}
