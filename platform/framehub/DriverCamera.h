// DriverCamera.h - a driver camera reached through the driver library's C exports.
#pragma once

// A camera of the driver library, reached through the library's prefixed C exports that the capture
// engine looks up by name (the library is loaded from the program's folder only).

#include <cstdint>
#include <string>

#include "driver/include/zenvoycam.h"
#include "platform/framehub/CaptureEngineInit.h"

class DriverCamera {
  public:
    DriverCamera() = default;
    ~DriverCamera();
    DriverCamera(const DriverCamera&) = delete;
    DriverCamera& operator=(const DriverCamera&) = delete;

    // Loads the library and opens the device; an HRESULT (E_FAIL without library or device).
    int32_t Open(const std::u16string& library, const std::u16string& id);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    HZenvoycam Handle() const { return handle_; }

    // Starts pulling frames; the driver's camera events go to `announce` on a thread of the driver.
    int32_t StartPull(ZenvoycamEventCallback announce, void* context);
    int32_t Stop();
    int32_t Pause(bool pause);
    int32_t WaitImage(uint32_t waitMs, void* data, ZenvoycamFrameInfoV4* info);
    int32_t GetSize(int32_t* width, int32_t* height);
    // The size of the frames the camera sends: its resolution's, reduced by its hardware binning.
    int32_t GetVideoSize(int32_t* width, int32_t* height);
    int32_t PutResolution(uint32_t index);
    int32_t GetResolution(uint32_t* index);
    // One still at the camera's still resolution (its preview resolution when it has none); the
    // still arrives through PullStill, processed like the live frames.
    int32_t Snap();
    // The still that arrived, as 24-bit rows; with a null `data` only its size goes into `info`.
    // E_PENDING while none is there.
    int32_t PullStill(void* data, ZenvoycamFrameInfoV4* info);
    // Hardware binning by its text ("2x2"); E_NOTIMPL for a camera that does not bin in hardware.
    int32_t PutBinning(const char* value);
    // The number of hardware binning choices; below 2 the camera does not bin in hardware.
    int32_t BinningNumber();
    // The still resolution by the camera's index; E_NOTIMPL for a camera without still resolutions.
    int32_t PutStillResolution(uint32_t index);
    // The program's demosaicing in place of the driver's own, for every raw frame of the open camera.
    int32_t PutDemosaic(CaptureDemosaicCallback demosaic);
    int32_t GetRoi(uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height);
    int32_t PutRoi(uint32_t x, uint32_t y, uint32_t width, uint32_t height);
    // The number of preview resolutions; 0 when the camera does not tell.
    uint32_t ResolutionCount();

  private:
    template <class Fn>
    Fn Entry(const char* name) const;
    static void Demosaiced(uint32_t fourcc, int32_t width, int32_t height, const void* raw, void* out,
                           uint32_t bitDepth, void* context);

    void* module_ = nullptr;
    std::string prefix_;
    HZenvoycam handle_ = nullptr;
    CaptureDemosaicCallback demosaic_ = nullptr;
    decltype(&::Zenvoycam_get_Option) getOption_ = nullptr;
};
