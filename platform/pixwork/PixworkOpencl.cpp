// PixworkOpencl.cpp - OpenCL devices through OpenCV: whether there are any, their list, and the choice.
#include <opencv2/core/ocl.hpp>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/pixwork/Pixwork.h"

namespace {

// OpenCV reads the device it opens its first context on from this variable: "platform:type:device".
constexpr const char* kOpenclDeviceVariable = "OPENCV_OPENCL_DEVICE";

// Device types are bit flags, so they are tested with a mask and the first hit wins. Other types
// give an empty name, leaving "platform::device" as the id.
const char* OpenclTypeName(int type) {
    if (type & cv::ocl::Device::TYPE_GPU) return "GPU";
    if (type & cv::ocl::Device::TYPE_ACCELERATOR) return "ACCELERATOR";
    if (type & cv::ocl::Device::TYPE_CPU) return "CPU";
    return "";
}

}  // namespace

bool pwx_has_opencl() {
    return cv::ocl::haveOpenCL();
}

// Returns name and id in turn, ended by a null pointer, or null when there is no device. The
// strings and the list are separate C allocations that pass to the caller.
char** pwx_opencl_enum_device() {
    if (!cv::ocl::haveOpenCL()) return nullptr;
    std::vector<cv::ocl::PlatformInfo> platforms;
    cv::ocl::getPlatfomsInfo(platforms);
    std::vector<std::pair<std::string, std::string>> devices;
    for (const cv::ocl::PlatformInfo& platform : platforms)
        for (int i = 0; i < platform.deviceNumber(); ++i) {
            cv::ocl::Device device;
            platform.getDevice(device, i);
            devices.emplace_back(device.name(),
                                 platform.name() + ":" + OpenclTypeName(device.type()) + ":" + device.name());
        }
    if (devices.empty()) return nullptr;
    // Two entries per device plus the terminator, 5 for two devices; calloc's zeros provide the
    // end mark.
    auto** list = static_cast<char**>(std::calloc(2 * devices.size() + 1, sizeof(char*)));
    if (!list) return nullptr;
    for (size_t i = 0; i < devices.size(); ++i) {
        list[2 * i] = strdup(devices[i].first.c_str());
        list[2 * i + 1] = strdup(devices[i].second.c_str());
        if (list[2 * i] && list[2 * i + 1]) continue;
        // Out of memory: the list ends before this device.
        std::free(list[2 * i]);
        std::free(list[2 * i + 1]);
        list[2 * i] = list[2 * i + 1] = nullptr;
        break;
    }
    return list;
}

bool pwx_use_opencl() {
    return cv::ocl::useOpenCL();
}

// OpenCV keeps this switch per thread, so it affects the calling thread only.
void pwx_set_opencl(bool on) {
    cv::ocl::setUseOpenCL(on);
}

void pwx_opencl_set_device(const char* id) {
    // Takes an id as listed by pwx_opencl_enum_device and replaces an earlier choice. It has to
    // come before OpenCV opens its first context; null or empty changes nothing.
    if (id && *id) setenv(kOpenclDeviceVariable, id, 1);
}
