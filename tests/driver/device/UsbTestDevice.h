// UsbTestDevice.h - a bare USB device object on a simulated device plugged for one test.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/core/Log.h"
#include "driver/core/ModelTable.h"
#include "driver/device/usb/CUsb.h"
#include "driver/device/usb/UsbPath.h"
#include "platform/usb/RegisterGuard.h"
#include "sim/SimBackend.h"

// A USB device object with nothing of its own: the family's common commands on a simulated device.
class UsbTestDevice : public CUsb {
  public:
    // CUsb is constructed before resolution_ and destroyed after it, so the base constructor and
    // destructor may keep the address they are given but must not read or write through it.
    UsbTestDevice(const ModelInfo* model, const std::u16string& path, CfgStore* store = nullptr)
        : CUsb(&resolution_, 1, model, store, path.c_str()) {}
    // Opens by path alone, with no model record and no settings store; explicit keeps a path
    // string from turning into a device by accident.
    explicit UsbTestDevice(const std::u16string& path) : CUsb(&resolution_, path.c_str()) {}

    // The overrides from here on answer at once without sending a request, so the journal of the
    // simulated device holds nothing from them.
    HRESULT DeviceReset() override { return E_NOTIMPL; }
    HRESULT bIspEn(uint8_t) override { return E_NOTIMPL; }
    // The result is unsigned, so this one returns 0 instead of an error code and leaves the vector
    // as it was.
    uint32_t bReadDefect(std::vector<uint8_t>&) override { return 0; }
    // Gives back an empty rectangle whatever was asked for, so no test can rely on an aligned
    // region here.
    void AlignRoi(CamRect& out, const CamRect&) override { out = {}; }
    HRESULT bSetLed(uint8_t, uint8_t, uint16_t) override { return E_NOTIMPL; }
    int32_t bRdEEPROM(uint32_t, uint8_t*, uint32_t) override { return E_NOTIMPL; }
    int32_t bWrEEPROM(uint32_t, const uint8_t*, uint32_t) override { return E_NOTIMPL; }
    int32_t EepromSize() override { return E_NOTIMPL; }
    HRESULT bIspSetWB(int32_t, int32_t, int32_t) override { return E_NOTIMPL; }
    HRESULT bIspSetBB(uint16_t, uint16_t, uint16_t) override { return E_NOTIMPL; }
    HRESULT bIspSetMatrix(const double*) override { return E_NOTIMPL; }
    HRESULT bIspSetAWBRect(uint16_t, uint16_t, uint16_t, uint16_t) override { return E_NOTIMPL; }
    HRESULT bIspSetAERect(uint16_t, uint16_t, uint16_t, uint16_t) override { return E_NOTIMPL; }
    HRESULT bIspSetABBRect(uint16_t, uint16_t, uint16_t, uint16_t) override { return E_NOTIMPL; }
    HRESULT bIspSetGamma(const uint16_t*, uint32_t) override { return E_NOTIMPL; }
    HRESULT SetDdrRealtime(uint8_t) override { return E_NOTIMPL; }
    HRESULT SetSequencerNumber(uint16_t) override { return E_NOTIMPL; }
    HRESULT GetHwEvent(uint16_t) override { return E_NOTIMPL; }
    HRESULT SetHwEvent(uint16_t, uint8_t) override { return E_NOTIMPL; }
    HRESULT SetTestPattern(uint16_t) override { return E_NOTIMPL; }

  private:
    std::atomic<uint8_t> resolution_{0};
};

// A simulated device plugged for one test, with its path and model record.
class SimulatedUsb {
  public:
    // The order matters: the backend must be installed before a device can be plugged, and the
    // path is made from what the plugged device reports. An id pair that the model table lacks
    // leaves model null.
    explicit SimulatedUsb(uint16_t productId, uint16_t vendorId = 0x0547) {
        backend_ = sim::SimBackend::install();
        device = backend_->plug(productId, vendorId);
        path = MakeUsbDevicePath(device->info());
        const ModelEntry* entry = ModelTable::Instance().Find(vendorId, productId);
        model = entry ? &entry->info : nullptr;
    }
    // Driver objects declared after this one are destroyed first, so they close before the device
    // is unplugged.
    ~SimulatedUsb() { device->unplug(); }

    std::shared_ptr<sim::SimDevice> device;
    std::u16string path;
    // Points into the model table's own entry and is not owned here.
    const ModelInfo* model = nullptr;

  private:
    std::shared_ptr<sim::SimBackend> backend_;
};

// Sends the driver log of one test into a file and hands back what was written.
class LogCapture {
  public:
    explicit LogCapture(uint32_t flags) {
        // The process id keeps test processes running side by side apart; two captures alive in
        // one process would share the file.
        file_ = std::filesystem::temp_directory_path() / ("zvusb-" + std::to_string(getpid()) + ".log");
        LogOpenFile(file_.string());
        saved_ = logFlags.exchange(flags);
    }
    ~LogCapture() {
        Stop();
        std::filesystem::remove(file_);
    }
    // Ends the capture before reading, so lines logged after the first call are not in the text.
    std::string Text() {
        Stop();
        std::ifstream in(file_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

  private:
    void Stop() {
        // Swapping in -1 hands the descriptor to one caller only: Text() followed by the
        // destructor closes it once.
        const int fd = logFile.exchange(-1);
        if (fd >= 0) close(fd);
        logFlags = saved_;
    }
    std::filesystem::path file_;
    uint32_t saved_ = 0;
};
