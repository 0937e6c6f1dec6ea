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
#include "driver/core/ModelTable.h"
#include "driver/core/SleepMs.h"
#include "driver/device/FirmwarePackage.h"
#include "driver/device/usb/UsbPath.h"
#include "platform/registry/Utf16Text.h"

namespace {

constexpr HRESULT kUpdateMismatch = static_cast<HRESULT>(0x80070017);
constexpr HRESULT kUpdateTimeout = static_cast<HRESULT>(0x8001011F);
constexpr uint32_t kUpdateSector = FirmwarePackage::kFlashSector;
constexpr size_t kUpdateIdUnits = 264;
constexpr uint32_t kUpdateLargestBlock = 4096;  // what one control transfer carries
constexpr uint32_t kUpdateLargestBlockAddress = 0xFFFF;
constexpr auto kUpdateBusyLimit = std::chrono::seconds(5);
constexpr uint64_t kUpdateNetworkFamilies = uint64_t{0xF} << 45;
constexpr uint64_t kUpdateBootloaderModels = uint64_t{3} << 58;
constexpr uint16_t kUpdateBootVendor = 0x04B4;
constexpr uint16_t kUpdateBootProduct = 0x00E1;
constexpr auto kUpdateBootWait = std::chrono::milliseconds(10000);
// The switch requests carry no data, but a named-value write needs an argument to point at.
constexpr uint8_t kUpdateNoArgument = 0;

struct UpdateRun {
    ICam* camera = nullptr;  // the open handle: the camera's, or its boot loader's once switched
    UsbPathParts port;       // where the camera sits: its boot loader must appear there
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

bool MatchPackageModelName(const std::string& name, const FirmwarePackage& package) {
    const std::string plain = PlainModelName(name);
    return std::any_of(package.models.begin(), package.models.end(),
                       [&](const std::string& entry) { return entry == "*" || entry == plain; });
}

bool MatchPackageModel(ICam* camera, const FirmwarePackage& package) {
    auto* serial = Companion<ISerialNumber>(camera, Iid::SerialNumber);
    char name[64] = {};
    if (!serial || serial->get_ModelName(name) < 0) return false;
    return MatchPackageModelName(name, package);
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

// The cameras' id with ";updatefw=" appended, opened; null when the text is too long or nothing opens.
ICam* OpenForUpdate(const std::u16string& id) {
    const std::u16string text = id + u";updatefw=";
    if (text.size() > kUpdateIdUnits) return nullptr;
    if (LogOn(LOGMASK_DEBUG)) LogPrintf("%s: %s", "Api_Open", registry::Utf16ToUtf8(text).c_str());
    return OpenByText(text.c_str());
}

// OpenForUpdate of a device that opened; null when none did, with `status` set to the device's failed
// open status when there was one.
ICam* OpenAndCheck(const std::u16string& id, int32_t& status) {
    status = 0;
    ICam* camera = OpenForUpdate(id);
    if (camera && camera->get_Option(ZENVOYCAM_OPTION_OPEN_RESULT, &status) >= 0 && status < 0) {
        camera->Close();
        return nullptr;
    }
    status = 0;
    return camera;
}

// The id of the boot loader listed on the camera's own port, or empty. A boot loader elsewhere on the bus
// belongs to another device and is never written.
std::u16string BootLoaderOnPort(const UsbPathParts& port) {
    for (const DeviceEntry& entry : ScanDevices()) {
        UsbPathParts parts;
        if (!ParseUsbDevicePath(entry.id, parts)) continue;
        if (parts.vid == kUpdateBootVendor && parts.pid == kUpdateBootProduct &&
            parts.backend == port.backend && parts.busPath == port.busPath)
            return entry.id;
    }
    return {};
}

// Switches the camera to its boot loader and opens that; `budget` percent are reported on the way.
int32_t EnterBootloader(UpdateRun& run, double budget) {
    const double share = budget / 10;
    if (!InBootloader(run.camera)) {
        const int32_t hr = run.camera->WritePtr("bootloader", &kUpdateNoArgument, 0);
        if (hr < 0) return hr;
        run.camera->Close();
        run.camera = nullptr;
        run.update = nullptr;
        const auto start = std::chrono::steady_clock::now();
        while (!run.camera) {
            SleepMs(1000);
            if (budget > share) {
                budget -= share;
                run.Add(share);
            }
            const std::u16string boot = BootLoaderOnPort(run.port);
            if (!boot.empty()) {
                SleepMs(1000);
                run.camera = OpenForUpdate(boot);
                int32_t status = 0;
                if (run.camera && run.camera->get_Option(ZENVOYCAM_OPTION_OPEN_RESULT, &status) >= 0 &&
                    status < 0)
                    return status;
            }
            if (!run.camera && std::chrono::steady_clock::now() - start >= kUpdateBootWait) break;
        }
    }
    if (budget > 0) run.Add(budget);
    if (!run.camera) return kUpdateTimeout;
    run.update = Companion<IUpdate>(run.camera, Iid::Update);
    run.inBootloader = InBootloader(run.camera);
    return run.update ? S_OK : E_NOTIMPL;
}

// Brings the camera back from its boot loader: done once the boot loader has left the bus.
int32_t LeaveBootloader(UpdateRun& run, double budget) {
    const double share = budget / 10;
    const int32_t hr = run.camera->WritePtr("rebootloader", &kUpdateNoArgument, 0);
    if (hr < 0) return hr;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        SleepMs(1000);
        if (budget > share) {
            budget -= share;
            run.Add(share);
        }
        if (BootLoaderOnPort(run.port).empty()) {
            SleepMs(1000);
            run.Add(budget);
            return S_OK;
        }
        if (std::chrono::steady_clock::now() - start >= kUpdateBootWait) return kUpdateTimeout;
    }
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
        if (p.mpfSpi) {
            if (run.led) run.led->put_LEDState(0, 2, 500);
            // The engine reports its own percentages; the run's share is not raised.
            const int32_t hr =
                run.update->UpdateProgram(4, p.Image(p.fpgaOffset), p.fpgaSize, run.progress, run.context);
            if (hr < 0) return hr;
        } else {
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
        }
    } else {
        run.Add(68);
    }
    bool armed = false;
    if (p.firmwareSize != 0) {
        // Packages for the network families and the older transfer need paths no camera of this system
        // offers.
        if (p.gige || p.iic) return E_NOTIMPL;
        const double step = 20.0 / (2.0 * p.firmwareSize);
        const double switchShare = p.firmwareSize * step * 0.5;
        int32_t hr = S_OK;
        if (!(run.modelFlag & kUpdateBootloaderModels) && !run.inBootloader) {
            hr = run.update->UpdateSelect(0);
            if (hr < 0) return hr;
            SleepMs(10);
            hr = EraseFlash(run, 255, p.firmwareSize, step);
            if (hr < 0) return hr;
            SleepMs(10);
        } else {
            hr = EnterBootloader(run, switchShare);
            if (hr < 0) return hr;
        }
        if (run.led) run.led->put_LEDState(0, 2, 500);
        hr = WriteFlashImage(run, false, 255, p.Image(p.firmwareOffset), p.firmwareSize, step);
        if (hr < 0) return hr;
        if (InBootloader(run.camera)) LeaveBootloader(run, switchShare);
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
    const uint32_t limit = FirmwarePackage::kImageMaximum;
    return p.sensorSize <= limit && p.fpgaSize <= limit && p.firmwareSize <= limit;
}

// True when the device reads back the last block an image of `size` bytes is written to: a flash too small
// for the image refuses that read, and the update stops before anything is erased.
bool ImageFitsFlash(const UpdateRun& run, uint32_t bank, uint32_t size) {
    const BlockGeometry g = GeometryOf(run);
    const uint32_t blocks = (size + g.size - 1) / g.size;
    std::vector<uint8_t> last(g.size);
    return run.update->UpdateRead(bank, last.data(), g.size, (blocks - 1) * g.step) ==
           static_cast<int32_t>(g.size);
}

// Every image the update will write fits the flash that takes it. A camera already in its boot loader
// takes the firmware alone and answers no reads: its writes are bounded by the boot loader itself, and an
// update that fails there leaves the boot loader in place for the next one.
bool PackageFitsFlash(const UpdateRun& run, const FirmwarePackage& p) {
    if (run.inBootloader) return true;
    if (p.sensorSize != 0 && !ImageFitsFlash(run, 0, p.sensorSize)) return false;
    if (p.fpgaSize != 0 && !p.mpfSpi) {
        if (run.update->UpdateSelect(1) < 0) return false;
        const bool fits = ImageFitsFlash(run, 255, p.fpgaSize);
        if (run.update->UpdateSelect(0) < 0 || !fits) return false;
    }
    return p.firmwareSize == 0 || p.gige || p.iic || ImageFitsFlash(run, 255, p.firmwareSize);
}

// The name of the camera model that `id` names by its vendor and product, or empty.
std::string ModelNameOfId(const std::u16string& id) {
    UsbPathParts parts;
    if (!ParseUsbDevicePath(id, parts)) return {};
    const ModelEntry* entry = ModelTable::Instance().Find(parts.vid, parts.pid);
    return entry ? registry::Utf16ToUtf8(entry->info.name) : std::string();
}

}  // namespace

int32_t WriteFlashBlockOf(ICam* camera, bool noVerify, uint32_t bank, const uint8_t* data, uint32_t length,
                          uint32_t address, uint32_t blockSize) {
    if (camera == nullptr || data == nullptr) return E_INVALIDARG;
    if (length == 0 || length > blockSize || blockSize > kUpdateLargestBlock) return E_INVALIDARG;
    auto* update = Companion<IUpdate>(camera, Iid::Update);
    if (!update) return E_NOTIMPL;
    const bool inBootloader = InBootloader(camera);
    // Outside the boot loader the block's address travels in a 16-bit field: a larger one would land the
    // block at the wrapped address.
    if (!inBootloader && address > kUpdateLargestBlockAddress) return E_INVALIDARG;
    return WriteBlock(update, noVerify, inBootloader, bank, data, length, address, blockSize);
}

int32_t UpdateFirmwareHelper(const std::u16string& id, const std::u16string& path,
                             UpdateProgressCallback progress, void* context) {
    FirmwarePackage package;
    if (!LoadFirmwarePackage(path, package) || !ImagesFit(package)) return E_INVALIDARG;
    UpdateRun run;
    ParseUsbDevicePath(id, run.port);
    int32_t status = 0;
    ICam* camera = OpenAndCheck(id, status);
    // A camera whose update was cut short (unplugged, or refused part way) comes back as its boot loader on
    // the same port: the update is finished there, for the model the id names.
    std::string recoveredModel;
    if (!camera) {
        const std::u16string boot = BootLoaderOnPort(run.port);
        recoveredModel = ModelNameOfId(id);
        if (!boot.empty() && !recoveredModel.empty()) camera = OpenAndCheck(boot, status);
        if (LogOn(LOGMASK_DEBUG))
            LogPrintf("%s: boot loader on the port, %s", "UpdateFirmware", camera ? "open" : "none");
    }
    if (!camera) return status < 0 ? status : E_INVALIDARG;
    run.camera = camera;
    run.progress = progress;
    run.context = context;
    run.inBootloader = InBootloader(camera);
    const ZenvoycamModelV2* model = camera->query_Model();
    run.modelFlag = model ? model->flag : 0;
    const bool modelFits = recoveredModel.empty()
                               ? MatchPackageModel(camera, package)
                               : run.inBootloader && MatchPackageModelName(recoveredModel, package);
    if (!modelFits || (!run.inBootloader && !HardwareFits(camera, package))) {
        camera->Close();
        return E_INVALIDARG;
    }
    run.update = Companion<IUpdate>(camera, Iid::Update);
    if (run.update && !PackageFitsFlash(run, package)) {
        if (LogOn(LOGMASK_ERROR)) LogPrintf("%s: an image does not fit the flash", "UpdateFirmware");
        camera->Close();
        return E_INVALIDARG;
    }
    if (!(run.modelFlag & kUpdateBootloaderModels) && !run.inBootloader) run.led = camera;
    const int32_t result = run.update ? ProgramImages(run, package) : E_NOTIMPL;
    // The LED handle is the first one, still open whenever it was chosen.
    if (run.led) run.led->put_LEDState(0, 0, 0);
    if (run.camera) run.camera->Close();
    return result;
}
