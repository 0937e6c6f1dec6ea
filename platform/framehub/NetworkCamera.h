// NetworkCamera.h - a camera of the network-camera library, loaded by name.
#pragma once

// A network camera of the network-camera library, loaded by name from the program's folder: listing,
// opening and the frames it pushes.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/orielnam/Orielnam.h"

struct NetworkDevice {
    std::u16string name;
    std::u16string id;
};

// The cameras the library lists; empty when it does not load.
std::vector<NetworkDevice> EnumerateNetworkDevices(const std::u16string& library);

class NetworkCamera {
  public:
    NetworkCamera() = default;
    ~NetworkCamera();
    NetworkCamera(const NetworkCamera&) = delete;
    NetworkCamera& operator=(const NetworkCamera&) = delete;

    // An HRESULT: E_FAIL when the library or the camera is missing.
    int32_t Open(const std::u16string& library, const std::u16string& id);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    OrielnamHandle Handle() const { return handle_; }
    int32_t StartPush(OrielnamFrameCallback callback, void* context);
    int32_t Stop();
    // The camera's change notices; a null callback removes it. Fails when the library has no notices.
    int32_t SetEventCallback(OrielnamEventCallback callback, void* context);
    bool Size(int* width, int* height);
    // Sets one of the camera's numbered parameters; an HRESULT.
    int32_t PutPara(uint32_t para, int32_t value);
    // The camera's negative (0 or 1); HRESULTs.
    int32_t GetNegative(int32_t* value);
    int32_t PutNegative(int32_t value);

  private:
    template <class Fn>
    Fn Entry(const char* name) const;

    void* module_ = nullptr;
    OrielnamHandle handle_ = nullptr;
};
