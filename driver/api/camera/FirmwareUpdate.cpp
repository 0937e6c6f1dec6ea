// The firmware update sequence: package checks, then the sensor, FPGA and firmware images written block by
// block with read-back, reporting progress in percent.
#include "driver/api/camera/FirmwareUpdate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "driver/api/camera/CamInterfaces.h"
#include "driver/api/camera/DeviceList.h"
#include "driver/core/HResult.h"
#include "driver/core/Log.h"
#include "driver/core/SleepMs.h"
#include "driver/device/FirmwarePackage.h"
#include "platform/registry/Utf16Text.h"

namespace {

constexpr HRESULT kUpdateMismatch = static_cast<HRESULT>(0x80070017);
constexpr HRESULT kUpdateTimeout = static_cast<HRESULT>(0x8001011F);
constexpr uint32_t kOpenStatusOption = 59;
constexpr uint32_t kUpdateSector = 65536;
constexpr uint32_t kUpdateMaxSectors = 256;
constexpr size_t kUpdateIdUnits = 264;
constexpr auto kUpdateBusyLimit = std::chrono::seconds(5);
constexpr uint64_t kUpdateNetworkFamilies = uint64_t{0xF} << 45;
constexpr uint64_t kUpdateBootloaderModels = uint64_t{3} << 58;

struct UpdateRun {
    ICam* camera = nullptr;
    IUpdate* update = nullptr;
    ICam* led = nullptr;
    UpdateProgressCallback progress = nullptr;
    void* context = nullptr;
    double done = 0;
    bool inBootloader = false;
    uint64_t modelFlag = 0;

    void Report() const {
        if (progress) progress(static_cast<uint32_t>(std::min(done, 100.0)), context);
    }
    void Add(double share) {
        done += share;
        Report();
    }
};

template <typename Interface>
Interface* Companion(ICam* camera, const InterfaceId& id) {
    void* out = nullptr;
    if (camera->QueryInterface(id.data(), &out) != 0) return nullptr;
    return static_cast<Interface*>(out);
}

bool InBootloader(ICam* camera) {
    return camera->ReadPtr("bootloader", nullptr, 0) == 1;
}

// The model name without blanks and the "(USB2.0)" / "(USB3.0)" marks.
std::string PlainModelName(std::string name) {
    for (const char* mark : {"(USB2.0)", "(USB3.0)"})
        for (size_t at = name.find(mark); at != std::string::npos; at = name.find(mark))
            name.erase(at, std::strlen(mark));
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

bool MatchPackageModel(ICam* camera, const FirmwarePackage& package) {
    auto* serial = Companion<ISerialNumber>(camera, Iid::SerialNumber);
    char name[64] = {};
    if (!serial || serial->get_ModelName(name) < 0) return false;
    const std::string plain = PlainModelName(name);
    return std::any_of(package.models.begin(), package.models.end(),
                       [&](const std::string& entry) { return entry == "*" || entry == plain; });
}

bool HardwareFits(ICam* camera, const FirmwarePackage& package) {
    if (!(package.hwMin[0] | package.hwMin[1] | package.hwMax[0] | package.hwMax[1])) return true;
    auto* version = Companion<IVersion>(camera, Iid::Version);
    char text[64] = {};
    unsigned major = 0, minor = 0;
    if (!version || version->get_HwVersion(text) < 0 || std::sscanf(text, "%u.%u", &major, &minor) != 2)
        return false;
    const auto below = [](unsigned a, unsigned b, const uint32_t* v) {
        return a < v[0] || (a == v[0] && b < v[1]);
    };
    const auto above = [](unsigned a, unsigned b, const uint32_t* v) {
        return a > v[0] || (a == v[0] && b > v[1]);
    };
    return !below(major, minor, package.hwMin) && !above(major, minor, package.hwMax);
}

int32_t WriteBlock(IUpdate* update, bool noVerify, bool inBootloader, uint32_t bank, const uint8_t* data,
                   uint32_t length, uint32_t address, uint32_t blockSize) {
    std::vector<uint8_t> block(blockSize, 0xFF);
    std::copy_n(data, length, block.begin());
    std::vector<uint8_t> back(blockSize);
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int32_t written = update->UpdateWrite(bank, block.data(), blockSize, address);
        if (written < 0) return written;
        SleepMs(10);
        if (inBootloader) return S_OK;
        // A device that never stops reporting busy ends the update instead of hanging it.
        const auto start = std::chrono::steady_clock::now();
        while (update->UpdateQuery(bank) != S_OK) {
            if (std::chrono::steady_clock::now() - start >= kUpdateBusyLimit) return kUpdateTimeout;
            SleepMs(10);
        }
        if (noVerify) return S_OK;
        const int32_t read = update->UpdateRead(bank, back.data(), blockSize, address);
        if (read < 0) return read;
        if (std::equal(data, data + length, back.begin())) return S_OK;
    }
    return kUpdateMismatch;
}

struct BlockGeometry {
    uint32_t size;
    uint32_t step;
};

BlockGeometry GeometryOf(const UpdateRun& run) {
    if (run.modelFlag & kUpdateNetworkFamilies) return {1024, 1024};
    if (run.inBootloader) return {512, 512};
    return {4096, 16};
}

int32_t EraseFlash(UpdateRun& run, uint32_t bank, uint32_t size, double step) {
    const double share = size * step;
    if (run.modelFlag & kUpdateNetworkFamilies) {
        const int32_t hr = run.update->UpdateCommand(bank, 0);
        if (hr < 0) return hr;
        run.Add(share);
        return S_OK;
    }
    const uint32_t sectors = (size + kUpdateSector - 1) / kUpdateSector;
    const int32_t first = run.update->UpdateCommand(bank, 0);
    // A failed erase ends the update: writing over unerased sectors would leave a corrupt image.
    if (first < 0) return first;
    run.Add(share / sectors);
    for (uint32_t i = 1; i < sectors; ++i) {
        SleepMs(10);
        const int32_t hr = run.update->UpdateCommand(bank, i & 0xFF);
        if (hr < 0) return hr;
        run.Add(share / sectors);
    }
    return S_OK;
}

int32_t WriteFlashImage(UpdateRun& run, bool noVerify, uint32_t bank, const uint8_t* data, uint32_t size,
                        double step) {
    const double half = noVerify ? 1.0 : 0.5;
    const BlockGeometry g = GeometryOf(run);
    const uint32_t blocks = (size + g.size - 1) / g.size;
    for (uint32_t i = 0; i < blocks; ++i) {
        const uint32_t length = std::min(g.size, size - i * g.size);
        const int32_t hr = WriteBlock(run.update, noVerify, run.inBootloader, bank, data + i * g.size, length,
                                      i * g.step, g.size);
        if (hr < 0) return hr;
        run.Add(length * step * half);
    }
    if (run.inBootloader) {
        SleepMs(100);
        return S_OK;
    }
    if (noVerify) return S_OK;
    std::vector<uint8_t> back(size_t{blocks} * g.size);
    for (uint32_t i = 0; i < blocks; ++i) {
        const int32_t read =
            run.update->UpdateRead(bank, back.data() + size_t{i} * g.size, g.size, i * g.step);
        if (read < 0) return read;
        SleepMs(10);
        run.Add(std::min(g.size, size - i * g.size) * step * half);
    }
    return std::equal(data, data + size, back.begin()) ? S_OK : kUpdateMismatch;
}

int32_t ProgramImages(UpdateRun& run, const FirmwarePackage& p) {
    if (p.sensorSize != 0 && !run.inBootloader) {
        const double step = 10.0 / p.sensorSize;
        int32_t hr = EraseFlash(run, 0, p.sensorSize, step);
        if (hr < 0) return hr;
        SleepMs(10);
        hr = WriteFlashImage(run, false, 0, p.Image(p.sensorOffset), p.sensorSize, step);
        if (hr < 0) return hr;
    } else {
        run.done = 10;
        run.Report();
    }
    bool fpgaWritten = false;
    if (p.fpgaSize != 0 && !run.inBootloader) {
        // Programming the FPGA through its serial port is not offered by any camera of this system.
        if (p.mpfSpi) return E_NOTIMPL;
        const double step = 10.0 / p.fpgaSize;
        int32_t hr = run.update->UpdateSelect(1);
        if (run.led) run.led->put_LEDState(0, 2, 1500);
        if (hr >= 0) hr = EraseFlash(run, 255, p.fpgaSize, step);
        if (hr < 0) return hr;
        SleepMs(10);
        if (run.led) run.led->put_LEDState(0, 2, 500);
        hr = WriteFlashImage(run, p.spi != 0, 255, p.Image(p.fpgaOffset), p.fpgaSize, 58.0 / p.fpgaSize);
        if (hr < 0) return hr;
        run.update->UpdateSelect(0);
        fpgaWritten = true;
    } else {
        run.Add(68);
    }
    bool armed = false;
    if (p.firmwareSize != 0) {
        // Packages for the network families and the older transfer, and cameras that take their firmware
        // only in the boot loader, need paths no camera of this system offers.
        if (p.gige || p.iic || run.inBootloader || (run.modelFlag & kUpdateBootloaderModels))
            return E_NOTIMPL;
        const double step = 20.0 / (2.0 * p.firmwareSize);
        int32_t hr = run.update->UpdateSelect(0);
        if (hr < 0) return hr;
        SleepMs(10);
        hr = EraseFlash(run, 255, p.firmwareSize, step);
        if (hr < 0) return hr;
        SleepMs(10);
        if (run.led) run.led->put_LEDState(0, 2, 500);
        hr = WriteFlashImage(run, false, 255, p.Image(p.firmwareOffset), p.firmwareSize, step);
        if (hr < 0) return hr;
        armed = true;
    } else {
        run.Add(20);
    }
    if (fpgaWritten) {
        SleepMs(10);
        run.update->UpdateReboot();
        SleepMs(2000);
    }
    if (armed) {
        SleepMs(10);
        run.update->UpdateDeviceOp();
    }
    if (run.done < 100 && run.progress) run.progress(100, run.context);
    return S_OK;
}

bool ImagesFit(const FirmwarePackage& p) {
    const uint64_t limit = uint64_t{kUpdateMaxSectors} * kUpdateSector;
    return p.sensorSize <= limit && p.fpgaSize <= limit && p.firmwareSize <= limit;
}

}  // namespace

int32_t WriteFlashBlockOf(ICam* camera, bool noVerify, uint32_t bank, const uint8_t* data, uint32_t length,
                          uint32_t address, uint32_t blockSize) {
    if (camera == nullptr || data == nullptr) return E_INVALIDARG;
    if (length == 0 || length > blockSize) return E_INVALIDARG;
    auto* update = Companion<IUpdate>(camera, Iid::Update);
    if (!update) return E_NOTIMPL;
    return WriteBlock(update, noVerify, InBootloader(camera), bank, data, length, address, blockSize);
}

int32_t UpdateFirmwareHelper(const std::u16string& id, const std::u16string& path,
                             UpdateProgressCallback progress, void* context) {
    FirmwarePackage package;
    if (!LoadFirmwarePackage(path, package) || !ImagesFit(package)) return E_INVALIDARG;
    const std::u16string text = id + u";updatefw=";
    if (text.size() > kUpdateIdUnits) return E_INVALIDARG;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %s", "Api_Open", registry::Utf16ToUtf8(text).c_str());
    ICam* camera = OpenByText(text.c_str());
    if (!camera) return E_INVALIDARG;
    int32_t status = 0;
    if (camera->get_Option(kOpenStatusOption, &status) >= 0 && status < 0) {
        camera->Close();
        return status;
    }
    UpdateRun run;
    run.camera = camera;
    run.progress = progress;
    run.context = context;
    run.inBootloader = InBootloader(camera);
    const ZenvoycamModelV2* model = camera->query_Model();
    run.modelFlag = model ? model->flag : 0;
    if (!MatchPackageModel(camera, package) || (!run.inBootloader && !HardwareFits(camera, package))) {
        camera->Close();
        return E_INVALIDARG;
    }
    run.update = Companion<IUpdate>(camera, Iid::Update);
    if (!(run.modelFlag & kUpdateBootloaderModels) && !run.inBootloader) run.led = camera;
    const int32_t result = run.update ? ProgramImages(run, package) : E_NOTIMPL;
    if (run.led) run.led->put_LEDState(0, 0, 0);
    camera->Close();
    return result;
}
