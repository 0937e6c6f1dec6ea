// UvcDevice.h - a plain UVC camera of the capture engine: its video and its controls.
#pragma once

// A camera of the USB video class that the engine opens itself (kind 3 without a family). Whatever
// drives it (the kernel's video capture interface or the simulated device), the program reaches it the
// same way: frames through the engine's live session and controls through the three interfaces that
// framehub_get_interface hands out. Each backend answers the controls of UvcControl; this base maps the
// interfaces onto them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/framehub/CameraControl.h"
#include "platform/framehub/VideoProcAmp.h"

enum class UvcControl {
    Exposure,
    LowLight,
    Gain,
    WhiteBalance,
    Brightness,
    Contrast,
    Hue,
    Saturation,
    Sharpness,
    Gamma,
    PowerLineFrequency
};

// A control's range; flags 1 automatic possible, 2 manual possible.
struct UvcRange {
    int32_t minimum = 0, maximum = 0, step = 1, defaultValue = 0, flags = 0;
};

class UvcDevice : public IVideoProcAmp, public ICameraControl, public IAMCameraControl {
  public:
    virtual ~UvcDevice() = default;

    const std::u16string& Id() const { return id_; }
    const std::u16string& Name() const { return name_; }

    // Streaming; frames are 24-bit BGR, top row first, rows padded to 4 bytes. NextFrame waits up to
    // about 200 ms and returns false when no frame came.
    virtual int32_t StartStream() = 0;
    virtual void StopStream() = 0;
    virtual bool NextFrame(std::vector<uint8_t>& bgr, int* width, int* height) = 0;
    virtual bool Size(int* width, int* height) const = 0;

    // HRESULTs: E_NOTIMPL for a control the device lacks, E_INVALIDARG for a value it refuses.
    virtual int32_t ControlRange(UvcControl control, UvcRange* range) = 0;
    virtual int32_t ControlGet(UvcControl control, int32_t* value, int32_t* flags) = 0;
    virtual int32_t ControlPut(UvcControl control, int32_t value, int32_t flags) = 0;

    int32_t getRange_Gain(int32_t* minimum, int32_t* maximum, int32_t* step, int32_t* defaultValue,
                          int32_t* flags) override;
    int32_t get_Gain(int32_t* value, int32_t* flags) override;
    int32_t put_Gain(int32_t value, int32_t flags) override;
    int32_t getRange_WhiteBalance(int32_t* minimum, int32_t* maximum, int32_t* step, int32_t* defaultValue,
                                  int32_t* flags) override;
    int32_t get_WhiteBalance(int32_t* value, int32_t* flags) override;
    int32_t put_WhiteBalance(int32_t value, int32_t flags) override;
    int32_t getRange_Property(int32_t property, int32_t* minimum, int32_t* maximum, int32_t* step,
                              int32_t* defaultValue, int32_t* flags) override;
    int32_t get_Property(int32_t property, int32_t* value, int32_t* flags) override;
    int32_t put_Property(int32_t property, int32_t value, int32_t flags) override;

    int32_t getRange_Exposure(int32_t* minimum, int32_t* maximum, int32_t* step, int32_t* defaultValue,
                              int32_t* flags) override;
    int32_t get_Exposure(int32_t* value, int32_t* flags) override;
    int32_t put_Exposure(int32_t value, int32_t flags) override;

    int32_t GetRange(int32_t property, int32_t* minimum, int32_t* maximum, int32_t* step,
                     int32_t* defaultValue, int32_t* flags) override;
    int32_t Set(int32_t property, int32_t value, int32_t flags) override;
    int32_t Get(int32_t property, int32_t* value, int32_t* flags) override;

  protected:
    UvcDevice(std::u16string id, std::u16string name) : id_(std::move(id)), name_(std::move(name)) {}

  private:
    int32_t RangeOf(UvcControl control, int32_t* minimum, int32_t* maximum, int32_t* step,
                    int32_t* defaultValue, int32_t* flags);

    std::u16string id_, name_;
};

// What the engine lists of the UVC cameras: the capture devices of the kernel's video interface and,
// when FRAMEHUB_SIM_ENGINE_DEVICES is 1, the simulated one.
struct UvcListing {
    std::u16string id, name;
};
std::vector<UvcListing> EnumerateUvcDevices();
// Opens the UVC camera of an id; null when there is none or it cannot be opened.
std::unique_ptr<UvcDevice> OpenUvcDevice(const std::u16string& id);
